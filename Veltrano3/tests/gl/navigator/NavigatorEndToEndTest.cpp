// The real program against the simulator program serving a large tree, under
// Xvfb: the navigator shows the controller, its containers and every job; a
// real click into the navigator activates its dock. A probe preloaded into the
// program reports what the navigator shows; a screenshot is kept.
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <signal.h>

#include <functional>

namespace {

const int kBulkJobNodes = 20000;

// The jobs the simulator program serves with --bulk-job-nodes, built the same way.
QSet<QString> servedJobs()
{
    QorSim::CNodeTree tree;
    tree.loadFixture();
    tree.addBulkJobNodes(kBulkJobNodes);
    QSet<QString> names;
    for (const std::string& name : tree.childNames("usr.job")) {
        std::string type;
        QorSim::CSimValue value;
        if (tree.nodeInfo("usr.job." + name, type, value) && type == "JOB:Job")
            names.insert(QString::fromStdString(name));
    }
    return names;
}

QJsonObject readReport(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

QStringList texts(const QJsonArray& rows)
{
    QStringList result;
    for (const QJsonValue& row : rows)
        result << row.toObject().value("text").toString();
    return result;
}

QJsonArray childrenNamed(const QJsonArray& rows, const QString& text)
{
    for (const QJsonValue& row : rows)
        if (row.toObject().value("text").toString() == text)
            return row.toObject().value("children").toArray();
    return QJsonArray();
}

QPoint pointOf(const QJsonValue& value)
{
    const QJsonArray pair = value.toArray();
    return QPoint(pair.at(0).toInt(), pair.at(1).toInt());
}

bool runTool(const QString& command)
{
    QProcess tool;
    tool.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    return tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool click(const QPoint& at)
{
    return runTool(QStringLiteral("xdotool mousemove --sync %1 %2 click 1").arg(at.x()).arg(at.y()));
}

class NavigatorEndToEnd : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (QProcess* process : {&program, &simulator})
            if (process->state() != QProcess::NotRunning) {
                ::kill(pid_t(process->processId()), SIGTERM);
                if (!process->waitForFinished(10000))
                    process->kill();
                process->waitForFinished(5000);
            }
    }

    // Waits for a report the predicate accepts; the last report read stays in `report`.
    bool waitForReport(const std::function<bool(const QJsonObject&)>& accepted, int milliseconds)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            report = readReport(reportFile);
            if (accepted(report))
                return true;
            program.waitForFinished(100);
        } while (timer.elapsed() < milliseconds && program.state() == QProcess::Running);
        return false;
    }

    QProcess simulator;
    QProcess program;
    QString reportFile;
    QJsonObject report;
};

TEST_F(NavigatorEndToEnd, ShowsTheLargeTreeAndAClickActivatesTheNavigatorDock)
{
    const QString binaries = qEnvironmentVariable("VELTRANO_BINARY_DIR");
    simulator.setProcessChannelMode(QProcess::MergedChannels);
    simulator.start(binaries + QStringLiteral("/bin/qorsim"),
                    {QStringLiteral("--address"), QString::fromStdString(QorSim::uniqueLoopbackAddress()),
                     QStringLiteral("--discovery-port"), QStringLiteral("0"), QStringLiteral("--remote-control-port"),
                     QStringLiteral("0"), QStringLiteral("--bulk-job-nodes"), QString::number(kBulkJobNodes)});
    ASSERT_TRUE(simulator.waitForReadyRead(20000)) << simulator.readAll().toStdString();
    const QString announcement = QString::fromLocal8Bit(simulator.readLine());
    const QRegularExpressionMatch served =
        QRegularExpression(QStringLiteral(" on ([0-9.]+): discovery ([0-9]+)/udp")).match(announcement);
    ASSERT_TRUE(served.hasMatch()) << announcement.toStdString();
    const QString identifier = QStringLiteral("QOR#%1:%2").arg(served.captured(1), served.captured(2));

    QTemporaryDir home;
    reportFile = home.filePath(QStringLiteral("navigator.json"));
    {
        QSettings seeded(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini")),
                         QSettings::IniFormat);
        seeded.setValue(QStringLiteral("Preferences/ConfirmVeltranoShutdown"), false);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("TMPDIR"), home.path());
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELTRANO_NAVIGATOR_PROBE_LIBRARY));
    environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE"), reportFile);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer sinceStart;
    sinceStart.start();
    program.start(binaries + QStringLiteral("/bin/Veltrano"), {QStringLiteral("--controller"), identifier});
    ASSERT_TRUE(program.waitForStarted(10000));

    const QSet<QString> jobs = servedJobs();
    ASSERT_GT(jobs.size(), 100);
    // The simulated controller holds no "usr.data.fonts": the Fonts container has a row but no node.
    const QStringList containers{"Jobs", "Pens", "", "Devices"};
    const bool complete = waitForReport(
        [&](const QJsonObject& state) {
            const QJsonArray controllers = state.value("rows").toArray();
            if (controllers.size() != 1)
                return false;
            const QJsonArray children = controllers.at(0).toObject().value("children").toArray();
            const QStringList shownContainers = texts(children);
            const QStringList shownJobs = texts(childrenNamed(children, QStringLiteral("Jobs")));
            return shownContainers == containers &&
                   QSet<QString>(shownJobs.begin(), shownJobs.end()) == jobs;
        },
        60000);
    const qint64 elapsed = sinceStart.elapsed();
    if (!complete) {
        const QJsonArray controllers = report.value("rows").toArray();
        const QJsonArray children = controllers.at(0).toObject().value("children").toArray();
        const QStringList shown = texts(childrenNamed(children, QStringLiteral("Jobs")));
        const QSet<QString> shownSet(shown.begin(), shown.end());
        FAIL() << "controllers " << texts(controllers).join(' ').toStdString() << "; containers "
               << texts(children).join(' ').toStdString() << "; jobs missing "
               << QStringList((jobs - shownSet).values()).join(' ').toStdString() << "; jobs not served "
               << QStringList((shownSet - jobs).values()).join(' ').toStdString();
    }
    EXPECT_LT(elapsed, 10000);
    // The one controller row: its address, with the controller's name once it is known.
    const QStringList rows = texts(report.value("rows").toArray());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().startsWith(served.captured(1))) << rows.first().toStdString();

    const QString artefacts = binaries + QStringLiteral("/test-artefacts");
    QDir().mkpath(artefacts);
    const QString screenshot = artefacts + QStringLiteral("/navigator-end-to-end.png");
    QFile::remove(screenshot);
    EXPECT_TRUE(runTool(QStringLiteral("xwd -root -silent | /usr/bin/convert xwd:- '%1'").arg(screenshot)));
    EXPECT_GT(QFile(screenshot).size(), 0);

    // Another dock first, so that the click into the navigator has something to change.
    // The dock that is active already and the fixed docks announce nothing: the
    // docks are tried in turn until a click makes one of them the active view.
    const QString navigatorDock = report.value("navigatorDock").toString();
    ASSERT_FALSE(navigatorDock.isEmpty());
    const auto lastActivated = [](const QString& name) {
        return [name](const QJsonObject& state) {
            const QJsonArray activated = state.value("activated").toArray();
            return !activated.isEmpty() && activated.last().toString() == name;
        };
    };
    QString otherDock;
    for (const QJsonValue& value : report.value("docks").toArray()) {
        const QJsonObject dock = value.toObject();
        const QString name = dock.value("name").toString();
        if (name == navigatorDock || name.isEmpty())
            continue;
        ASSERT_TRUE(click(pointOf(dock.value("centre"))));
        if (waitForReport(lastActivated(name), 3000)) {
            otherDock = name;
            break;
        }
    }
    ASSERT_FALSE(otherDock.isEmpty()) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(click(pointOf(report.value("firstRow"))));
    EXPECT_TRUE(waitForReport(lastActivated(navigatorDock), 10000))
        << QJsonDocument(report.value("activated").toArray()).toJson().toStdString();

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000)) << program.readAll().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
}

} // namespace
