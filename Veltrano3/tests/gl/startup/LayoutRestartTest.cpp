// The real program keeps its docks across two runs ended by SIGTERM.
#include "support/LayoutFileScript.h"

#include <QFile>
#include <QJsonArray>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>

#include <signal.h>

namespace {

// Runs the program until its log shows the start-up began, then ends it as a
// desktop session does.
void runAndTerminate(const QString& home, const QString& documents)
{
    QFile::remove(documents + QStringLiteral("Log/application.log"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("TMPDIR"), home);
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/Veltrano"),
                  {QStringLiteral("--noPlugins")});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The signal watcher exists before this line is logged; a SIGTERM is
    // only handled once the event loop runs, after the layout was loaded.
    QFile log(documents + QStringLiteral("Log/application.log"));
    bool started = false;
    for (int i = 0; i < 600 && !started; ++i) {
        program.waitForFinished(100);
        if (log.open(QIODevice::ReadOnly)) {
            started = log.readAll().contains(" Quorvale Veltrano, version ");
            log.close();
        }
    }
    ASSERT_TRUE(started) << program.readAll().toStdString();
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000)) << program.readAll().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
}

QJsonArray recordsWithoutData(const QString& fileName)
{
    QJsonArray records;
    for (const QJsonValue& value : readLayout(fileName).value(QStringLiteral("records")).toArray()) {
        QJsonObject record = value.toObject();
        record.remove(QStringLiteral("view"));
        records.append(record);
    }
    return records;
}

} // namespace

TEST(LayoutRestart, TwoRunsEndedBySigtermKeepTheDocks)
{
    QTemporaryDir home;
    const QString documents = home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/"));
    const QString layoutFile = documents + QStringLiteral("Config/standard.lay3");
    {
        QSettings seeded(documents + QStringLiteral("Config/Veltrano.ini"), QSettings::IniFormat);
        seeded.setValue(QStringLiteral("Preferences/ConfirmVeltranoShutdown"), false);
    }
    writeLayouts(QJsonObject{{layoutFile, QJsonDocument::fromJson(R"({"version":0,"records":[
        ["CInspectorDockWidget","DetailViewDock2",0,2],
        ["CNodePropertiesDockWidget","DetailViewDock1",2,1]]})")
                                                 .object()}});
    const QJsonArray expected{
        QJsonObject{{"class", "CInspectorDockWidget"}, {"name", "DetailViewDock2"}, {"state", 0}, {"number", 2},
                    {"ext", QJsonValue::Null}, {"extid", QJsonValue::Null}},
        QJsonObject{{"class", "CNodePropertiesDockWidget"}, {"name", "DetailViewDock1"}, {"state", 2},
                    {"number", 1}, {"ext", QJsonValue::Null}, {"extid", QJsonValue::Null}}};

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        runAndTerminate(home.path(), documents);
        EXPECT_EQ(recordsWithoutData(layoutFile), expected);
        // Rewritten by the program: the prepared file held no window geometry.
        EXPECT_FALSE(readLayout(layoutFile).value(QStringLiteral("nulls")).toArray().at(0).toBool());
        QSettings options(documents + QStringLiteral("Config/Veltrano.ini"), QSettings::IniFormat);
        EXPECT_TRUE(options.contains(QStringLiteral("CMainWindow/pos")));
        EXPECT_TRUE(options.contains(QStringLiteral("CMainWindow/size")));
    }
}
