// The real program against controllers that misbehave, under Xvfb: one that
// sends a storm of hostile frames, one stopped by SIGSTOP, one that accepts
// the connection and never answers, and the demo while a second client comes
// and goes. Whatever the controller does, the window keeps answering, a
// silent controller is reported within seconds, and SIGTERM ends the program
// with code 0 and no crash dump.
#include "support/ProgramProbe.h"
#include "TestSupport/WaitBounds.h"

#include <QDir>
#include <QFile>

namespace {

using namespace ProgramProbe;

class MisbehavingControllerEndToEnd : public EndToEndTest
{
protected:
    QString logFolder() const { return home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Log")); }

    QStringList crashDumps() const
    {
        return QDir(logFolder()).entryList({QStringLiteral("*.dmp")}, QDir::Files);
    }

    QString messageLog() const
    {
        QFile file(logFolder() + QStringLiteral("/message.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Reads the simulator's output until a line contains `text`.
    bool waitForSimulatorLine(const QString& text, int milliseconds = TestSupport::WaitBoundMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) {
            simulatorOutput += QString::fromLocal8Bit(simulator.readAll());
            if (simulatorOutput.contains(text))
                return true;
            if (simulator.state() != QProcess::Running)
                return false;
            simulator.waitForReadyRead(100);
        }
        return false;
    }

    static QString statusText(const QJsonObject& state)
    {
        return reportedObject(state, "lab_firmwareInfo").value("text").toString();
    }

    static bool saysNotAnswering(const QJsonObject& state)
    {
        return statusText(state).contains(QLatin1String("does not answer"));
    }

    static QJsonValue fileMenu(const QJsonObject& state)
    {
        for (const QJsonValue& entry : state.value("menuBar").toArray())
            if (entry.toObject().value("text").toString() == QLatin1String("&File"))
                return entry.toObject().value("centre");
        return QJsonValue(QJsonValue::Undefined);
    }

    // SIGTERM; the milliseconds until the program ended with code 0, or -1.
    qint64 terminatedWithin()
    {
        QElapsedTimer timer;
        timer.start();
        ::kill(pid_t(program.processId()), SIGTERM);
        if (!program.waitForFinished(TestSupport::ProcessWaitBoundMs) || program.exitStatus() != QProcess::NormalExit ||
            program.exitCode() != 0)
            return -1;
        return timer.elapsed();
    }

    QString simulatorOutput;
};

class HostileSession : public MisbehavingControllerEndToEnd, public ::testing::WithParamInterface<int>
{
};

// Seed 1 deletes and moves the navigator's containers; seed 4 leaves the
// program's receive side waiting for a frame that never ends, so that the
// controller answers nothing more. The session lasts twice as long as the
// program took to connect and take the storm, at least 10 s: both faults
// showed within that time (the freeze as a File menu that does not open, the
// crash at the end).
TEST_P(HostileSession, EndsOnSigtermWithCodeZeroAndNoCrashDump)
{
    const QString identifier = startSimulator({QStringLiteral("--hostile"), QString::number(GetParam())});
    ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
    QElapsedTimer session;
    session.start();
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}, {QStringLiteral("lab_firmwareInfo")}));
    ASSERT_TRUE(waitForSimulatorLine(QStringLiteral("frames sent"))) << simulatorOutput.toStdString();
    // The session the faults needed to show; the program is not watched meanwhile.
    const qint64 end = qMax<qint64>(2 * session.elapsed(), 10000);
    program.waitForFinished(int(qMax<qint64>(0, end - session.elapsed())));
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAll().toStdString();
    // The window answers: its File menu opens.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !fileMenu(state).isUndefined(); }));
    ASSERT_TRUE(click(pointOf(fileMenu(report))));
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) { return !state.value("popupMenu").toArray().isEmpty(); },
                              5000))
        << "the window does not answer: " << threadsOf(program.processId());
    runTool(QStringLiteral("xdotool key Escape"));
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAll().toStdString();
    screenshot(QStringLiteral("hostile-seed-%1.png").arg(GetParam()));
    EXPECT_GE(terminatedWithin(), 0) << program.readAll().toStdString() << threadsOf(program.processId());
    EXPECT_EQ(crashDumps(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Seeds, HostileSession, ::testing::Values(1, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

// A controller stopped by SIGSTOP: a click on "Jobs" (its form reads the job
// list from the controller) leaves the window answering, the status bar says
// within seconds that the controller does not answer, and a menu opens at
// once also while it stays stopped; once it runs again, it answers again.
TEST_F(MisbehavingControllerEndToEnd, StoppedControllerIsReportedAndTheWindowKeepsAnswering)
{
    const QString identifier = startSimulator({QStringLiteral("--demo")});
    ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier},
                             {QStringLiteral("lab_firmwareInfo"), QStringLiteral("job_start_btn")}));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return reportedObject(state, "job_start_btn").value("enabled").toBool() &&
               !navigatorRowCentre(state, "Jobs", QString()).isUndefined();
    })) << QJsonDocument(report).toJson().toStdString();
    ASSERT_FALSE(saysNotAnswering(report)) << statusText(report).toStdString();

    ::kill(pid_t(simulator.processId()), SIGSTOP);
    struct Resume
    {
        qint64 pid;
        ~Resume() { ::kill(pid_t(pid), SIGCONT); }
    } resume{simulator.processId()};
    ASSERT_TRUE(click(pointOf(navigatorRowCentre(report, "Jobs", QString()))));
    QElapsedTimer noticed;
    noticed.start();
    ASSERT_TRUE(waitForReport(saysNotAnswering, 15000)) << statusText(report).toStdString();
    EXPECT_LT(noticed.elapsed(), 10000);

    // Another click on the stopped controller's rows, then the File menu.
    ASSERT_TRUE(click(pointOf(navigatorRowCentre(report, "Pens", QString()))));
    ASSERT_TRUE(click(pointOf(navigatorRowCentre(report, "Jobs", QString()))));
    ASSERT_FALSE(fileMenu(report).isUndefined()) << QJsonDocument(report).toJson().toStdString();
    QElapsedTimer opening;
    opening.start();
    ASSERT_TRUE(click(pointOf(fileMenu(report))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !state.value("popupMenu").toArray().isEmpty(); },
                              10000))
        << threadsOf(program.processId());
    EXPECT_LT(opening.elapsed(), 500) << "the menu took " << opening.elapsed() << " ms";
    screenshot(QStringLiteral("stopped-controller.png"));
    ASSERT_TRUE(runTool(QStringLiteral("xdotool key Escape")));

    ::kill(pid_t(simulator.processId()), SIGCONT);
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) { return !saysNotAnswering(state); }, 30000))
        << statusText(report).toStdString();
    EXPECT_GE(terminatedWithin(), 0) << program.readAll().toStdString();
    EXPECT_EQ(crashDumps(), QStringList());
}

// A peer that answers discovery and accepts the connection but answers no
// request: SIGTERM during the connect ends the program at once, and a connect
// left alone gives up with a message naming the controller and the request
// that got no answer, and the TCP port that accepted the connection.
TEST_F(MisbehavingControllerEndToEnd, SilentListenerGivesUpWithAMessageNamingTheControllerAndTheStep)
{
    const QString identifier = startSimulator({QStringLiteral("--silent")});
    ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
    const auto listed = [](const QJsonObject& state) { return !state.value("rows").toArray().isEmpty(); };

    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}));
    ASSERT_TRUE(waitForReport(listed)) << QJsonDocument(report).toJson().toStdString();
    const qint64 ended = terminatedWithin();
    EXPECT_GE(ended, 0) << program.readAll().toStdString();
    EXPECT_LT(ended, 2000);

    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}));
    QElapsedTimer connecting;
    connecting.start();
    const QString given = QStringLiteral("Name=\"CAL_ConnectStepNotAnswered\"");
    while (!messageLog().contains(given) && connecting.elapsed() < 60000 && program.state() == QProcess::Running)
        program.waitForFinished(200);
    const QString log = messageLog();
    ASSERT_TRUE(log.contains(given)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("<PARAM Name=\"IP\" Value=\"%1\"/>").arg(address))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("<PARAM Name=\"STEP\" Value=\"GetBootStatus\"/>"))) << log.toStdString();
    ASSERT_NE(remoteControlPort, identifier.section(QLatin1Char(':'), -1));
    EXPECT_TRUE(log.contains(QStringLiteral("<PARAM Name=\"PORT\" Value=\"%1\"/>").arg(remoteControlPort)))
        << log.toStdString();
    screenshot(QStringLiteral("silent-listener.png"));
    EXPECT_GE(terminatedWithin(), 0) << program.readAll().toStdString();
    EXPECT_EQ(crashDumps(), QStringList());
}

// A second client that connects to the demo and leaves again takes nothing
// from the program: its job still starts and runs.
TEST_F(MisbehavingControllerEndToEnd, SecondClientThatComesAndGoesLeavesTheDemoServingTheProgram)
{
    const QString identifier = startSimulator({QStringLiteral("--demo")});
    ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier},
                             {QStringLiteral("job_start_btn"), QStringLiteral("job_abort_btn")}));
    const auto enabled = [](const QJsonObject& state, const char* name) {
        const QJsonObject entry = reportedObject(state, name);
        return entry.value("enabled").toBool() && entry.value("visible").toBool();
    };
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) { return enabled(state, "job_start_btn"); }))
        << QJsonDocument(report).toJson().toStdString();

    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/qorprobe"),
                {address, identifier.section(QLatin1Char(':'), -1)});
    ASSERT_TRUE(probe.waitForFinished(TestSupport::ProcessWaitBoundMs));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAll().toStdString();

    ASSERT_TRUE(click(pointOf(reportedObject(report, "job_start_btn").value("centre"))));
    EXPECT_TRUE(waitForReport([&](const QJsonObject& state) { return enabled(state, "job_abort_btn"); }, 30000))
        << QJsonDocument(report).toJson().toStdString();
    EXPECT_GE(terminatedWithin(), 0) << program.readAll().toStdString();
    EXPECT_EQ(crashDumps(), QStringList());
}

// The containers the program works in stay, whatever the controller allows:
// the context menu of "Fonts" (and of "Jobs", "Pens" and "Devices") offers
// neither Delete nor Rename.
TEST_F(MisbehavingControllerEndToEnd, ContainersOfferNoDeleteOrRename)
{
    const QString identifier = startSimulator({QStringLiteral("--demo")});
    ASSERT_FALSE(identifier.isEmpty()) << simulator.readAll().toStdString();
    const QStringList actions{QStringLiteral("action_nodeDelete"), QStringLiteral("action_nodeDeleteConfirmed"),
                              QStringLiteral("action_nodeRename")};
    ASSERT_TRUE(startProgram({QStringLiteral("--controller"), identifier}, actions));
    ASSERT_TRUE(waitForReport(
        [](const QJsonObject& state) { return !navigatorRowCentre(state, "Fonts", QString()).isUndefined(); }))
        << QJsonDocument(report).toJson().toStdString();
    for (const char* container : {"Fonts", "Jobs", "Pens", "Devices"}) {
        SCOPED_TRACE(container);
        const QPoint row = pointOf(navigatorRowCentre(report, container, QString()));
        ASSERT_TRUE(click(row));
        ASSERT_TRUE(runTool(QStringLiteral("xdotool click 3")));
        ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !state.value("popupMenu").toArray().isEmpty(); },
                                  10000))
            << QJsonDocument(report).toJson().toStdString();
        for (const QJsonValue& entry : report.value("popupMenu").toArray()) {
            const QString text = plain(entry.toObject().value("text").toString());
            if (text.startsWith(QLatin1String("Delete")) || text.startsWith(QLatin1String("Rename"))) {
                EXPECT_FALSE(entry.toObject().value("enabled").toBool()) << text.toStdString();
            }
        }
        for (const QString& action : actions)
            EXPECT_FALSE(reportedObject(report, action).value("enabled").toBool()) << action.toStdString();
        if (QLatin1String(container) == QLatin1String("Fonts"))
            screenshot(QStringLiteral("fonts-context-menu.png"));
        ASSERT_TRUE(runTool(QStringLiteral("xdotool key Escape")));
        ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return state.value("popupMenu").toArray().isEmpty(); },
                                  10000));
    }
    EXPECT_GE(terminatedWithin(), 0) << program.readAll().toStdString();
    EXPECT_EQ(crashDumps(), QStringList());
}

} // namespace
