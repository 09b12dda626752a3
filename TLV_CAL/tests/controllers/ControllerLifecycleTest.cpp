// Connect, disconnect, abort and the lost connection of controllers made by
// the list, against simulated controllers over loopback.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/GapMeter.h"

#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TestSupport/WaitBounds.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <chrono>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;
using namespace std::chrono_literals;

namespace {

bool sessionClosed(QorSim::CSimulator& simulator)
{
    return waitUntil([&] {
        const auto client = simulator.currentClient();
        return !client || !client->isOpen();
    });
}

class ControllerLifecycleTest : public CControllerTest
{
};

} // namespace

TEST_F(ControllerLifecycleTest, AThreadedConnectKeepsTheGuiRunningAndEndsConnected)
{
    CAbstractSystemController* controller = addController();
    ASSERT_TRUE(controller);
    sim.commands.session->setBootDelay(2000ms);
    QSignalSpy relayed(list.get(), &CSystemControllerList::connectionStateChanged);
    CStateLog log(controller);
    CGapMeter meter;
    const HController wholeLife = controller->getWholeLifeHandle();

    controller->connectDevice(false);
    ASSERT_TRUE(controller->connectThread());
    EXPECT_EQ(controller->connectThread()->objectName(), QString("ConnectControllerThread"));
    // Asking again while Connecting changes nothing.
    controller->connectDevice(false);
    ASSERT_TRUE(waitUntil([&] { return controller->getConnectionState() == Connected; }, TestSupport::WaitBoundMs));
    controller->connectDevice(false);
    controller->connectDevice(true);
    waitUntil([] { return false; }, 50);

    EXPECT_EQ(log.changes(), (QList<std::pair<int, int>>{{Connecting, Disconnected}, {Connected, Connecting}}));
    EXPECT_EQ(relayed.count(), 2);
    EXPECT_LT(meter.longest(), 1000);
    EXPECT_EQ(controller->getFirmwareBuildName(), QString("sim-1.0"));
    EXPECT_GT(controller->getControllerHandle(), 0);
    EXPECT_EQ(controller->connectThread(), nullptr);
    EXPECT_EQ(controller->getWholeLifeHandle(), wholeLife);
}

TEST_F(ControllerLifecycleTest, DisconnectLeavesTheControllerAndKeepsTheWholeLifeHandle)
{
    CAbstractSystemController* controller = addController();
    const HController wholeLife = controller->getWholeLifeHandle();
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(connectThreaded(controller));
        CStateLog log(controller);
        sim.simulator.frames().clear();
        controller->disconnectDevice(true);
        EXPECT_EQ(log.states(), (QList<int>{Disconnecting, Disconnected}));
        EXPECT_TRUE(sim.simulator.frames().waitForCommand("AppLeave", TestSupport::WaitBound));
        EXPECT_TRUE(sessionClosed(sim.simulator));
        EXPECT_EQ(controller->getControllerHandle(), TLV_INVALID_HANDLE_VALUE);
        EXPECT_EQ(controller->getFirmwareBuildName(), QString());
        EXPECT_EQ(controller->getWholeLifeHandle(), wholeLife);
    }
}

TEST_F(ControllerLifecycleTest, APvxControllerEndsDisconnectedWithoutAReportInBothModes)
{
    CAbstractSystemController* controller = addController("PVX#3");
    ASSERT_TRUE(controller);
    for (bool blocking : {true, false}) {
        SCOPED_TRACE(blocking);
        CReportRecorder recorder;
        CStateLog log(controller);
        controller->connectDevice(blocking);
        EXPECT_TRUE(waitUntil([&] { return log.states().size() == 2; }));
        EXPECT_EQ(log.states(), (QList<int>{Connecting, Disconnected}));
        EXPECT_TRUE(waitUntil([&] { return controller->connectThread() == nullptr; }));
        EXPECT_EQ(controller->getControllerHandle(), TLV_INVALID_HANDLE_VALUE);
        EXPECT_TRUE(recorder.reports().isEmpty());
    }
}

TEST_F(ControllerLifecycleTest, AnAbortDuringTheBootEndsDisconnectedAndALaterConnectSucceeds)
{
    CAbstractSystemController* controller = addController();
    sim.commands.session->setBootDelay(1500ms);
    CReportRecorder recorder;
    CStateLog log(controller);
    controller->connectDevice(false);
    ASSERT_TRUE(sim.simulator.waitForClient(5s));
    controller->abortConnectionThread();
    EXPECT_EQ(controller->getConnectionState(), Disconnected);
    EXPECT_EQ(log.states(), (QList<int>{Connecting, Disconnected}));
    EXPECT_EQ(controller->getControllerHandle(), TLV_INVALID_HANDLE_VALUE);
    EXPECT_TRUE(sessionClosed(sim.simulator));
    EXPECT_TRUE(recorder.reports().isEmpty());

    sim.commands.session->setBootDelay(0ms);
    EXPECT_TRUE(connectThreaded(controller));
}

TEST_F(ControllerLifecycleTest, ConnectionStatesAreSavedAndRestored)
{
    CSimulatedController other;
    ASSERT_TRUE(other.simulator.start());
    CAbstractSystemController* connected = addController();
    CAbstractSystemController* idle = addController(other.identifier());
    ASSERT_TRUE(connectThreaded(connected));
    QTemporaryDir folder;
    QSettings settings(folder.filePath("Veltrano.ini"), QSettings::IniFormat);
    list->saveConnectionState(&settings);
    connected->disconnectDevice(true);

    list->restoreConnectionState(&settings, false);
    EXPECT_TRUE(waitUntil([&] { return connected->getConnectionState() == Connected; }, TestSupport::WaitBoundMs));
    EXPECT_EQ(idle->getConnectionState(), Disconnected);
    EXPECT_EQ(settings.value(other.identifier() + "/connected").toBool(), false);
}

TEST_F(ControllerLifecycleTest, ALostConnectionResetsOnlyThatController)
{
    CSimulatedController other;
    ASSERT_TRUE(other.simulator.start());
    CAbstractSystemController* lost = addController();
    CAbstractSystemController* kept = addController(other.identifier());
    ASSERT_TRUE(connectThreaded(lost));
    ASSERT_TRUE(connectThreaded(kept));
    CStateLog lostLog(lost);
    CStateLog keptLog(kept);
    CReportRecorder recorder;

    sim.simulator.closeClientConnection();
    ASSERT_TRUE(waitUntil([&] { return lost->getConnectionState() == Disconnected; }));
    waitUntil([] { return false; }, 100);
    const QList<CReport> closed = recorder.reportsOf(CAL_ConnectionClosed);
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed[0].sender, lost);
    EXPECT_EQ(lostLog.states(), (QList<int>{Disconnecting, Disconnected}));
    EXPECT_TRUE(keptLog.states().isEmpty());
    EXPECT_EQ(kept->getConnectionState(), Connected);
    EXPECT_EQ(lost->getControllerHandle(), TLV_INVALID_HANDLE_VALUE);
}

// Kovlink may already be initialised when a list is made (a proxy widget holds
// it for its own life): that list, and the next one after it, still hear each
// time a connection drops.
TEST_F(ControllerLifecycleTest, ADroppedConnectionIsHeardWhenKovlinkIsHeldElsewhereAndByALaterList)
{
    list.reset();
    ASSERT_EQ(InitKovlink(), 0);
    struct Release
    {
        ~Release() { DeinitKovlink(); }
    } release;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        list = std::make_unique<CSystemControllerList>();
        CAbstractSystemController* controller = addController();
        ASSERT_NE(controller, nullptr);
        for (int drop = 0; drop < 2; ++drop) {
            SCOPED_TRACE(drop);
            ASSERT_TRUE(connectThreaded(controller));
            sim.simulator.closeClientConnection();
            ASSERT_TRUE(waitUntil([&] { return controller->getConnectionState() == Disconnected; }));
        }
        list.reset();
    }
}

TEST_F(ControllerLifecycleTest, ErrorKindsBecomeTheirReportsAndSystemMessagesAreRelayed)
{
    CAbstractSystemController* controller = addController();
    ASSERT_TRUE(connectThreaded(controller));
    CReportRecorder recorder;
    QSignalSpy messages(list.get(), &CSystemControllerList::newXMLMessage);
    list->processErrorMessage(987654, 1, "gone");
    list->processErrorMessage(-1, 2, "10.0.0.9");
    list->processErrorMessage(-1, 4, "12 bytes dropped");
    list->processErrorMessage(-1, 99, "odd");
    list->processSystemMessage(controller->getControllerHandle(), "<SYSMESSAGE/>");
    const QList<CReport> reports = recorder.reports();
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports[0].identifier, CAL_ControllerOccupied);
    EXPECT_EQ(reports[1].identifier, CAL_CorruptedData);
    EXPECT_EQ(reports[1].parameters.value("DETAILS").toString(), QString("12 bytes dropped"));
    EXPECT_EQ(reports[2].identifier, CAL_UnknownKovlinkError);
    EXPECT_EQ(reports[2].parameters.value("DESCRIPTION").toString(), QString("odd"));
    EXPECT_EQ(controller->getConnectionState(), Connected);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).value<QObject*>(), controller);
}

// Kovlink's word that a connected controller stopped answering, and that it
// answers again, each reported once and kept on the controller.
TEST_F(ControllerLifecycleTest, NotAnsweringAndAnsweringAgainAreReportedOnceEach)
{
    CAbstractSystemController* controller = addController();
    ASSERT_TRUE(connectThreaded(controller));
    CReportRecorder recorder;
    QSignalSpy changes(controller, &CAbstractSystemController::answeringChanged);
    const HController handle = controller->getControllerHandle();
    list->processErrorMessage(handle, 8, "127.0.0.9");
    EXPECT_FALSE(controller->isAnswering());
    list->processErrorMessage(handle, 8, "127.0.0.9");
    list->processErrorMessage(-1, 8, "not ours");
    list->processErrorMessage(handle, 9, "127.0.0.9");
    EXPECT_TRUE(controller->isAnswering());
    const QList<CReport> reports = recorder.reports();
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].identifier, CAL_ControllerDoesNotAnswer);
    EXPECT_EQ(reports[0].parameters.value("IP").toString(), QString("127.0.0.9"));
    EXPECT_EQ(reports[1].identifier, CAL_ControllerAnswersAgain);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(controller->getConnectionState(), Connected);
}

TEST_F(ControllerLifecycleTest, DeletingTheListDisconnectsAndStopsAPendingConnect)
{
    CSimulatedController never;
    never.commands.session->setNeverBoots();
    ASSERT_TRUE(never.simulator.start());
    CAbstractSystemController* connected = addController();
    CAbstractSystemController* waiting = addController(never.identifier());
    ASSERT_TRUE(connectThreaded(connected));
    waiting->connectDevice(false);
    ASSERT_TRUE(never.simulator.waitForClient(5s));
    int sizesSeen = 0;
    QObject receiver;
    CSystemControllerList* raw = list.get();
    QObject::connect(raw, &CSystemControllerList::connectionStateChanged, &receiver,
                     [&](CAbstractSystemController*, SystemControllerConnectionState, SystemControllerConnectionState) {
                         sizesSeen += raw->size() >= 0 ? 1 : 0;
                     });
    QElapsedTimer timer;
    timer.start();
    list.reset();
    // The controller that never boots would keep a connect that is not stopped waiting for ever.
    EXPECT_LT(timer.elapsed(), TestSupport::WaitBoundMs);
    EXPECT_GE(sizesSeen, 2);
    EXPECT_TRUE(sim.simulator.frames().waitForCommand("AppLeave", TestSupport::WaitBound));
    EXPECT_FALSE(IsInitialized());
}

TEST_F(ControllerLifecycleTest, GarbageBetweenFramesReachesTheListAsCorruptedData)
{
    CAbstractSystemController* controller = addController();
    ASSERT_TRUE(connectThreaded(controller));
    CReportRecorder recorder;
    // Bytes that start no frame, then a frame.
    ASSERT_TRUE(sim.simulator.sendBytes({0x01, 0x02, 0x03, 0x04, 0x05, 0x06}));
    sim.nodes->sendPlcState(0, 1);
    EXPECT_TRUE(waitUntil([&] { return !recorder.reportsOf(CAL_CorruptedData).isEmpty(); }));
    EXPECT_FALSE(recorder.reportsOf(CAL_CorruptedData).value(0).parameters.value("DETAILS").toString().isEmpty());
    EXPECT_EQ(controller->getConnectionState(), Connected);
}
