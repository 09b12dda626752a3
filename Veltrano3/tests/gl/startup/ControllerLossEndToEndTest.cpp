// The real program under Xvfb against the simulator program's demo
// controllers, when nodes and connections go away under the navigator and the
// job control view: drags in the navigator followed by a reconnect and by the
// loss of a controller that runs a job, the selected job deleted, and one of
// two controllers lost while the other runs a job.
#include "support/DemoWalk.h"

#include "QorSim/LoopbackAddress.h"

#include <QSettings>

#include <signal.h>

// Named, so that the helpers stay apart from those of the tests beside it in one unity batch.
namespace ControllerLossEndToEndTesting {

using namespace ProgramProbe;

const QStringList kObjects{QStringLiteral("menu_Controller"),  QStringLiteral("job_start_btn"),
                           QStringLiteral("job_abort_btn"),    QStringLiteral("qsj_job"),
                           QStringLiteral("lab_controllerName"), QStringLiteral("lab_jobReadyLED"),
                           QStringLiteral("lab_jobActiveLED"), QStringLiteral("lab_devReadyLED")};

QString pixmapOf(const QJsonObject& state, const char* name)
{
    return demoObject(state, name).value("pixmap").toString();
}

// Starts "qorsim --demo" on the address with the options; the controller
// identifier the program is given, empty when it does not serve.
QString startDemo(QProcess& process, const QString& address, const QString& discoveryPort,
                  const QStringList& options = QStringList())
{
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/qorsim"),
                  QStringList{QStringLiteral("--demo"), QStringLiteral("--address"), address,
                              QStringLiteral("--discovery-port"), discoveryPort,
                              QStringLiteral("--remote-control-port"), QStringLiteral("0")} +
                      options);
    if (!process.waitForReadyRead(TestSupport::WaitBoundMs))
        return QString();
    const QRegularExpressionMatch served = QRegularExpression(QStringLiteral(" on ([0-9.]+): discovery ([0-9]+)/udp"))
                                               .match(QString::fromLocal8Bit(process.readLine()));
    return served.hasMatch() ? QStringLiteral("QOR#%1:%2").arg(served.captured(1), served.captured(2)) : QString();
}

void stopProcess(QProcess& process, int signal)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), signal);
    if (!process.waitForFinished(TestSupport::ProcessWaitBoundMs))
        process.kill();
    process.waitForFinished(5000);
}

// The controller's row of the navigator's top level, by the row's place.
QJsonObject topRow(const QJsonObject& state, int row)
{
    return state.value("topRows").toArray().at(row).toObject();
}

bool connectedRow(const QJsonObject& state, int row)
{
    return !state.value("rows").toArray().at(row).toObject().value("children").toArray().isEmpty();
}

// One demo controller, its jobs opened in the navigator.
class ControllerLossEndToEnd : public DemoWalkTest
{
protected:
    bool openRow(const QStringList& path)
    {
        const auto shown = [&](const QJsonObject& state) {
            return !navigatorRow(state, path).value("children").toArray().isEmpty() &&
                   navigatorRow(state, path).value("children").toArray().at(0).toObject().contains("centre");
        };
        QElapsedTimer opening;
        opening.start();
        do {
            if (!waitForReport([&](const QJsonObject& state) { return navigatorRow(state, path).contains("centre"); }) ||
                !click(pointOf(navigatorRow(report, path).value("centre"))) || !xdotool(QStringLiteral("key Right")))
                return false;
        } while (!waitForReport(shown, 1000) && opening.elapsed() < TestSupport::WaitBoundMs);
        return shown(report);
    }

    // Pressed at `from` and carried in small steps to `to`; there released,
    // or Escape pressed before the release.
    static bool carry(const QPoint& from, const QPoint& to, bool cancel)
    {
        // Without --sync where the pointer does not move, which it would wait
        // for in vain; the press after the double-click time, so that a click
        // on the row just before does not make it a double click.
        if (!xdotool(QStringLiteral("mousemove %1 %2 sleep 0.8 mousedown 1").arg(from.x()).arg(from.y())))
            return false;
        QPoint at = from;
        for (int step = 1; step <= 20; ++step) {
            const QPoint next = from + (to - from) * step / 20;
            if (next != at && !xdotool(QStringLiteral("sleep 0.05 mousemove --sync %1 %2").arg(next.x()).arg(next.y())))
                return false;
            at = next;
        }
        return (!cancel || xdotool(QStringLiteral("sleep 0.2 key Escape"))) && xdotool(QStringLiteral("sleep 0.3 mouseup 1"));
    }

    QPoint rowCentre(const QStringList& path) const { return pointOf(navigatorRow(report, path).value("centre")); }

    bool jobsShown()
    {
        return waitForReport(
            [](const QJsonObject& state) {
                return childTexts(state, {QStringLiteral("Jobs")}).contains(QStringLiteral("Logo"));
            },
            60000);
    }

    // What the program wrote, and how it ended when it did.
    std::string ended()
    {
        QString text = QString::fromLocal8Bit(program.readAll());
        if (program.state() == QProcess::NotRunning)
            text += QStringLiteral("\nended with %1 %2").arg(program.exitStatus() == QProcess::CrashExit ? "signal" : "code")
                        .arg(program.exitCode());
        return text.toStdString();
    }

    // Disconnected once the controller's row has no rows below it.
    bool disconnected()
    {
        return waitForReport([](const QJsonObject& state) {
            return state.value("rows").toArray().size() == 1 && !connectedRow(state, 0);
        });
    }

    // The program still runs a while after the connect, when the rows of the
    // controller's tree come.
    bool reconnected()
    {
        return runMenuEntry("menu_Controller", QStringLiteral("Connect")) && jobsShown() &&
               !program.waitForFinished(1500) && program.state() == QProcess::Running;
    }
};

// Drags in the navigator, then a reconnect, then the controller lost while it
// runs a job and connected again: the program shows the tree each time and
// ends cleanly.
TEST_F(ControllerLossEndToEnd, AReconnectAfterDragsAndAfterALossDuringARunShowsTheTreeAndEndsCleanly)
{
    ASSERT_NO_FATAL_FAILURE(startConnected(kObjects));
    const QStringList jobs{QStringLiteral("Jobs")};
    const QStringList logo{QStringLiteral("Jobs"), QStringLiteral("Logo")};
    const QStringList serialNumber{QStringLiteral("Jobs"), QStringLiteral("SerialNumber")};
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return editorOf(state).contains("topLeft"); }, 60000))
        << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(openRow(jobs)) << QJsonDocument(report).toJson().toStdString();

    // "Logo" dropped onto the vector editor, which takes it and locks.
    ASSERT_TRUE(click(rowCentre(logo)));
    const QJsonArray size = editorOf(report).value("size").toArray();
    const QPoint editor =
        pointOf(editorOf(report).value("topLeft")) + QPoint(size.at(0).toInt() / 2, size.at(1).toInt() / 2);
    ASSERT_TRUE(carry(rowCentre(logo), editor, false));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return editorOf(state).value("locked").toBool() &&
               editorOf(state).value("node").toString() == QLatin1String("usr.job.Logo");
    })) << QJsonDocument(editorOf(report)).toJson().toStdString();

    // A drag of "Lines" given up with Escape.
    const QStringList lines{QStringLiteral("Jobs"), QStringLiteral("Lines")};
    ASSERT_TRUE(carry(rowCentre(lines), editor, true));
    ASSERT_TRUE(childTexts(report, jobs).contains(QStringLiteral("Lines")));

    // "Star" of "Logo" moved into "SerialNumber".
    ASSERT_TRUE(openRow(logo)) << QJsonDocument(report).toJson().toStdString();
    const QStringList star{QStringLiteral("Jobs"), QStringLiteral("Logo"), QStringLiteral("Star")};
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) { return navigatorRow(state, star).contains("centre"); }))
        << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    ASSERT_TRUE(carry(rowCentre(star), rowCentre(serialNumber), false));
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return childTexts(state, serialNumber).contains(QStringLiteral("Star")) &&
               !childTexts(state, logo).contains(QStringLiteral("Star"));
    })) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();

    // Controller > Disconnect, Controller > Connect.
    ASSERT_TRUE(runMenuEntry("menu_Controller", QStringLiteral("Disconnect")));
    ASSERT_TRUE(disconnected()) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    ASSERT_TRUE(reconnected()) << ended();
    screenshot(QStringLiteral("controller-loss-reconnected-after-drags.png"));

    // The controller lost while its job runs, then back at its address and connected again.
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return demoUsable(state, "job_start_btn"); }));
    ASSERT_TRUE(click(pointOf(demoObject(report, "job_start_btn").value("centre"))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return demoUsable(state, "job_abort_btn"); }))
        << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    const QString port = controllerIdentifier.section(QLatin1Char(':'), -1);
    stopProcess(simulator, SIGKILL);
    ASSERT_TRUE(disconnected()) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    ASSERT_EQ(startDemo(simulator, address, port), controllerIdentifier) << simulator.readAll().toStdString();
    ASSERT_TRUE(reconnected()) << ended();
    screenshot(QStringLiteral("controller-loss-reconnected-after-run.png"));

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
    EXPECT_EQ(crashDumps(), QStringList());
}

// The selected job deleted: nothing is left to start, and the view says so.
TEST_F(ControllerLossEndToEnd, DeletingTheSelectedJobLeavesNothingToStart)
{
    ASSERT_NO_FATAL_FAILURE(startConnected(kObjects));
    const QStringList serialNumber{QStringLiteral("Jobs"), QStringLiteral("SerialNumber")};
    ASSERT_TRUE(openRow({QStringLiteral("Jobs")})) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return demoUsable(state, "job_start_btn"); }));
    const QString ready = pixmapOf(report, "lab_jobReadyLED");
    const QString off = pixmapOf(report, "lab_jobActiveLED");
    ASSERT_NE(ready, off);

    const auto rowMenu = [&](const QString& entry) {
        const QPoint at = pointOf(navigatorRow(report, serialNumber).value("centre"));
        return xdotool(QStringLiteral("mousemove --sync %1 %2 click 3").arg(at.x()).arg(at.y())) &&
               clickPopupEntry(entry);
    };
    ASSERT_TRUE(rowMenu(QStringLiteral("Select"))) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return demoObject(state, "qsj_job").value("text").toString() == QLatin1String("SerialNumber");
    })) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    EXPECT_TRUE(demoUsable(report, "job_start_btn"));

    ASSERT_TRUE(rowMenu(QStringLiteral("Delete job"))) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return !childTexts(state, {QStringLiteral("Jobs")}).contains(QStringLiteral("SerialNumber"));
    })) << QJsonDocument(report.value("rows").toArray()).toJson().toStdString();
    EXPECT_TRUE(waitForReport([&](const QJsonObject& state) {
        return !demoObject(state, "job_start_btn").value("enabled").toBool() && pixmapOf(state, "lab_jobReadyLED") == off &&
               demoObject(state, "qsj_job").value("text").toString() == QLatin1String("> No job selected <");
    })) << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    screenshot(QStringLiteral("controller-loss-selected-job-deleted.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

// How the second controller goes: its simulator ends, or it closes the connection.
enum class Loss { SimulatorEnds, ConnectionClosed };

void PrintTo(Loss loss, std::ostream* out)
{
    *out << (loss == Loss::SimulatorEnds ? "its simulator ends" : "its simulator closes the connection");
}

// Two demo controllers restored at start; the first one runs a job while the
// second one is lost.
class TwoControllersEndToEnd : public EndToEndTest, public ::testing::WithParamInterface<Loss>
{
protected:
    void TearDown() override
    {
        EndToEndTest::TearDown();
        stopProcess(second, SIGTERM);
    }

    // The controllers' rows in the order of the list, each connected.
    bool bothConnected()
    {
        return waitForReport(
            [](const QJsonObject& state) {
                return state.value("topRows").toArray().size() == 2 && connectedRow(state, 0) && connectedRow(state, 1);
            },
            60000);
    }

    QProcess second;
};

TEST_P(TwoControllersEndToEnd, ALostControllerLeavesTheSelectionAndJobControlOnTheRunningOne)
{
    // Long runs: the job still runs whenever the loss is looked at.
    const QStringList longRuns{QStringLiteral("--job-duration"), QStringLiteral("600000")};
    const QString first = startDemo(simulator, QString::fromStdString(QorSim::uniqueLoopbackAddress()),
                                    QStringLiteral("0"), longRuns);
    const QString other = startDemo(second, QString::fromStdString(QorSim::uniqueLoopbackAddress()),
                                    QStringLiteral("0"), longRuns);
    ASSERT_FALSE(first.isEmpty()) << simulator.readAll().toStdString();
    ASSERT_FALSE(other.isEmpty()) << second.readAll().toStdString();
    {
        QSettings seeded(home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/Config/Veltrano.ini")),
                         QSettings::IniFormat);
        seeded.setValue(QStringLiteral("GUI/AutoConnectControllers"), true);
        seeded.setValue(QStringLiteral("systemControllerList/size"), 2);
        seeded.setValue(QStringLiteral("systemControllerList/0"), first);
        seeded.setValue(QStringLiteral("systemControllerList/1"), other);
        for (const QString& identifier : {first, other})
            seeded.setValue(identifier + QStringLiteral("/connected"), true);
    }
    ASSERT_TRUE(startProgram({}, kObjects));
    ASSERT_TRUE(bothConnected()) << QJsonDocument(report).toJson().toStdString();

    // The first controller chosen, its job started.
    const QString running = topRow(report, 0).value("text").toString();
    ASSERT_TRUE(click(pointOf(topRow(report, 0).value("centre"))));
    ASSERT_TRUE(waitForReport([&](const QJsonObject& state) {
        return topRow(state, 0).value("selected").toBool() && demoUsable(state, "job_start_btn") &&
               demoObject(state, "lab_controllerName").value("text").toString() == running;
    })) << QJsonDocument(report).toJson().toStdString();
    const QString job = demoObject(report, "qsj_job").value("text").toString();
    ASSERT_FALSE(job.isEmpty());
    ASSERT_TRUE(click(pointOf(demoObject(report, "job_start_btn").value("centre"))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return demoUsable(state, "job_abort_btn"); }))
        << QJsonDocument(report.value("objects").toObject()).toJson().toStdString();
    const QString runningLamp = pixmapOf(report, "lab_jobReadyLED");

    // The second controller lost; the selection and the view stay with the running job.
    if (GetParam() == Loss::SimulatorEnds)
        stopProcess(second, SIGKILL);
    else
        ASSERT_EQ(::kill(pid_t(second.processId()), SIGUSR1), 0);
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) { return !connectedRow(state, 1); }))
        << QJsonDocument(report).toJson().toStdString();
    program.waitForFinished(1000);
    ASSERT_TRUE(waitForReport([](const QJsonObject&) { return true; }));
    screenshot(QStringLiteral("controller-loss-other-lost.png"));
    EXPECT_TRUE(topRow(report, 0).value("selected").toBool()) << QJsonDocument(report).toJson().toStdString();
    EXPECT_FALSE(topRow(report, 1).value("selected").toBool());
    EXPECT_FALSE(topRow(report, 1).value("expanded").toBool());
    EXPECT_EQ(demoObject(report, "lab_controllerName").value("text").toString(), running);
    EXPECT_EQ(demoObject(report, "qsj_job").value("text").toString(), job);
    EXPECT_TRUE(demoUsable(report, "job_abort_btn"));
    EXPECT_EQ(pixmapOf(report, "lab_jobReadyLED"), runningLamp);

    // A row inside the running controller current as that controller goes:
    // the selection moves up to its row, which folds.
    const QJsonArray containers = report.value("rows").toArray().at(0).toObject().value("children").toArray();
    ASSERT_FALSE(containers.isEmpty());
    ASSERT_TRUE(click(pointOf(containers.at(0).toObject().value("centre"))));
    ASSERT_TRUE(waitForReport([](const QJsonObject& state) {
        return !topRow(state, 0).value("selected").toBool() &&
               state.value("rows").toArray().at(0).toObject().value("children").toArray().at(0).toObject()
                       .value("selected").toBool();
    })) << QJsonDocument(report).toJson().toStdString();
    stopProcess(simulator, SIGKILL);
    EXPECT_TRUE(waitForReport([](const QJsonObject& state) {
        return !connectedRow(state, 0) && topRow(state, 0).value("selected").toBool() &&
               !topRow(state, 0).value("expanded").toBool() && !topRow(state, 1).value("selected").toBool();
    })) << QJsonDocument(report).toJson().toStdString();

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Losses, TwoControllersEndToEnd, ::testing::Values(Loss::SimulatorEnds, Loss::ConnectionClosed),
                         [](const ::testing::TestParamInfo<Loss>& info) {
                             return info.param == Loss::SimulatorEnds ? std::string("SimulatorEnds")
                                                                      : std::string("ConnectionClosed");
                         });

} // namespace ControllerLossEndToEndTesting
