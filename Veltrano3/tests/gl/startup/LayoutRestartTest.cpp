// The real program keeps its docks across two runs ended by SIGTERM.
#include "support/LayoutFileScript.h"
#include "support/ProgramProbe.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QPoint>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>

#include <signal.h>

namespace {

// Starts the program on the home folder; with a probe file, the navigator
// probe reports there what the navigator shows.
void startProgram(QProcess& program, const QString& home, const QString& documents,
                  const QString& probeFile = QString())
{
    QFile::remove(documents + QStringLiteral("Log/application.log"));
    QProcessEnvironment environment = ProgramProbe::freshHomeEnvironment(home);
    if (!probeFile.isEmpty()) {
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELTRANO_NAVIGATOR_PROBE_LIBRARY));
        environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE"), probeFile);
    }
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/Veltrano"),
                  {QStringLiteral("--noPlugins")});
    ASSERT_TRUE(program.waitForStarted(10000));
}

// Waits until the program's log shows the start-up began, then ends it as a
// desktop session does.
void terminateAfterStartUp(QProcess& program, const QString& documents)
{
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

void runAndTerminate(const QString& home, const QString& documents)
{
    QProcess program;
    startProgram(program, home, documents);
    terminateAfterStartUp(program, documents);
}

// Which of the navigator's top-level rows are selected, as the probe last
// reported them; empty before the first report.
QList<bool> selectedTopRows(const QString& probeFile, QJsonArray* rows = nullptr)
{
    QFile file(probeFile);
    const QJsonArray topRows = file.open(QIODevice::ReadOnly)
        ? QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("topRows")).toArray()
        : QJsonArray();
    if (rows)
        *rows = topRows;
    QList<bool> selected;
    for (const QJsonValue& row : topRows)
        selected.append(row.toObject().value(QStringLiteral("selected")).toBool());
    return selected;
}

// Waits until the probe reports the selection; the last one seen stays in 'seen'.
bool waitForSelection(QProcess& program, const QString& probeFile, const QList<bool>& expected, QList<bool>& seen,
                      QJsonArray* rows = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    do {
        seen = selectedTopRows(probeFile, rows);
        if (seen == expected)
            return true;
        program.waitForFinished(100);
    } while (timer.elapsed() < 30000 && program.state() == QProcess::Running);
    return false;
}

std::string text(const QList<bool>& selection)
{
    std::string result;
    for (bool selected : selection)
        result += selected ? '1' : '0';
    return result;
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

TEST(LayoutRestart, TheNavigatorSelectsAgainTheControllerSelectedAtExit)
{
    QTemporaryDir home;
    const QString documents = home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/"));
    const QString probeFile = home.filePath(QStringLiteral("navigator.json"));
    {
        // Two controllers that are never connected.
        QSettings seeded(documents + QStringLiteral("Config/Veltrano.ini"), QSettings::IniFormat);
        seeded.setValue(QStringLiteral("Preferences/ConfirmVeltranoShutdown"), false);
        seeded.setValue(QStringLiteral("GUI/AutoConnectControllers"), false);
        seeded.setValue(QStringLiteral("systemControllerList/size"), 2);
        seeded.setValue(QStringLiteral("systemControllerList/0"), QStringLiteral("QOR#127.0.0.1:1"));
        seeded.setValue(QStringLiteral("systemControllerList/1"), QStringLiteral("QOR#127.0.0.1:2"));
    }

    // First run, without a layout: the first controller is selected; the
    // user selects the second one and ends the program.
    {
        QProcess program;
        startProgram(program, home.path(), documents, probeFile);
        QList<bool> seen;
        QJsonArray rows;
        ASSERT_TRUE(waitForSelection(program, probeFile, {true, false}, seen, &rows)) << text(seen);
        const QJsonArray centre = rows.at(1).toObject().value(QStringLiteral("centre")).toArray();
        QProcess click;
        click.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                QString::number(centre.at(0).toInt()),
                                                QString::number(centre.at(1).toInt()), QStringLiteral("click"),
                                                QStringLiteral("1")});
        ASSERT_TRUE(click.waitForFinished(20000) && click.exitCode() == 0) << click.readAll().toStdString();
        ASSERT_TRUE(waitForSelection(program, probeFile, {false, true}, seen)) << text(seen);
        terminateAfterStartUp(program, documents);
    }

    // Second run: the second controller is selected again.
    QFile::remove(probeFile);
    QProcess program;
    startProgram(program, home.path(), documents, probeFile);
    QList<bool> seen;
    EXPECT_TRUE(waitForSelection(program, probeFile, {false, true}, seen)) << text(seen);
    terminateAfterStartUp(program, documents);
}
