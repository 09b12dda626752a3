// Order, blocking and the ways a blocking delivery ends, against a simulated
// controller flooding node notifications.

#include "support/BridgeFixture.h"
#include "support/GapMeter.h"

#include "QorSim/NodeTree.h"
#include "QorSim/NotificationFloods.h"
#include "TLV_CAL/callbacks/CallbackManager.h"
#include "TLV_CAL/callbacks/KovlinkCallbacks.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TestSupport/WaitBounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <map>
#include <thread>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// Counts the creation callbacks Kovlink made after the bridge's own entry
// returned: registered after the bridge, it runs once the bridge's blocking
// delivery for the same notification is over.
std::atomic<int> g_kovlinkCreatedAfterBridge{0};

void countCreated(HController, const char*, void*)
{
    ++g_kovlinkCreatedAfterBridge;
}

class BlockingDeliveryTest : public CBridgeTest
{
};

class LocalDeletionTest : public CBridgeTest
{
protected:
    LocalDeletionTest() { useVariableCache = false; }
};

} // namespace

TEST_F(BlockingDeliveryTest, InterleavedCreationsAndDeletionsArriveInOrderEachBeforeTheNext)
{
    g_kovlinkCreatedAfterBridge = 0;
    ASSERT_EQ(RegisterOnNodeCreatedExt(ctrl, &countCreated, nullptr), 0);
    QStringList received;
    std::map<HNodeObject, QString> names;
    int createdSlots = 0;
    bool overlapped = false;
    bool offThread = false;
    auto* handler = bridge->getNodeNotificationsHandler();
    QObject receiver;
    QObject::connect(handler, &CNodeNotificationsHandler::nodeCreated, &receiver, [&](HController, QString name) {
        offThread |= QThread::currentThread() != qApp->thread();
        // Kovlink has not gone on to the next creation while this slot runs.
        overlapped |= g_kovlinkCreatedAfterBridge.load() != createdSlots;
        ++createdSlots;
        names[GetNodeFromCache(ctrl, name.toUtf8().constData())] = name;
        received << "+" + name;
    });
    QObject::connect(handler, &CNodeNotificationsHandler::nodeDeleted, &receiver,
                     [&](HController, HNodeObject node) { received << "-" + names[node]; });

    std::vector<std::string> sent;
    std::thread flood([&] { sent = QorSim::floodCreateDelete(*nodes, "usr.vars", "Flood", 500); });
    EXPECT_TRUE(waitUntil([&] { return received.size() >= 500; }, TestSupport::WaitBoundMs)) << received.size();
    flood.join();

    ASSERT_EQ(sent.size(), 500u);
    QStringList expected;
    for (const std::string& line : sent)
        expected << QString::fromStdString(line);
    EXPECT_EQ(received, expected);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(offThread);
    UnregisterOnNodeCreatedSingleExt(ctrl, &countCreated);
}

TEST_F(BlockingDeliveryTest, ClosingUnregisteringAndDisconnectingDuringAFloodEndsQuicklyWithoutBlockingTheGui)
{
    int slotCount = 0;
    QObject receiver;
    const auto slow = [&] {
        ++slotCount;
        QThread::msleep(20);
    };
    auto* handler = bridge->getNodeNotificationsHandler();
    QObject::connect(handler, &CNodeNotificationsHandler::nodeCreated, &receiver, slow);
    QObject::connect(handler, &CNodeNotificationsHandler::nodeDeleted, &receiver, slow);
    CGapMeter meter;

    std::atomic<bool> stop{false};
    std::thread flood([&] { QorSim::floodCreateDelete(*nodes, "usr.vars", "Flood", 1000000, &stop); });
    ASSERT_TRUE(waitUntil([&] { return slotCount >= 10; }));

    QElapsedTimer elapsed;
    elapsed.start();
    bridge->closeDeliveries(ctrl);
    unregisterBridge(ctrl);
    DisconnectController(ctrl);
    bridge->reopenDeliveries(ctrl);
    ctrl = -1;
    // Delivering the flood's backlog first would take hours.
    EXPECT_LT(elapsed.elapsed(), TestSupport::WaitBoundMs);
    // The GUI thread goes on serving its timer.
    waitUntil([] { return false; }, 300);
    stop = true;
    flood.join();
    EXPECT_LT(meter.longest(), 1000);
}

TEST_F(LocalDeletionTest, AGuiThreadCallThatFiresAStructureCallbackCompletes)
{
    const HNodeObject node = GetNode(ctrl, "usr.vars.Int32");
    ASSERT_GT(node, 0);
    QList<HNodeObject> deleted;
    QObject receiver;
    QObject::connect(bridge->getNodeNotificationsHandler(), &CNodeNotificationsHandler::nodeDeleted, &receiver,
                     [&](HController, HNodeObject h) { deleted << h; });
    // The callbacks run on this thread, inside the call.
    EXPECT_EQ(DeleteNode(ctrl, node), 0);
    EXPECT_EQ(deleted, QList<HNodeObject>{node});
}

TEST_F(BlockingDeliveryTest, ClosedDeliveriesDropTheCallsOfThatHandleOnly)
{
    CBlockingHandOver& handOver = bridge->getNodeNotificationsHandler()->handOver();
    QObject receiver;
    int ran = 0;
    const auto fromThread = [&](HController handle) {
        bool result = true;
        std::thread caller([&] { result = handOver.deliver(handle, &receiver, [&] { ++ran; }); });
        waitUntil([&] { return false; }, 50);
        caller.join();
        return result;
    };
    handOver.closeDeliveries(4711);
    EXPECT_FALSE(fromThread(4711));
    EXPECT_FALSE(handOver.deliver(4711, &receiver, [&] { ++ran; }));
    EXPECT_TRUE(fromThread(4712));
    EXPECT_EQ(ran, 1);
    handOver.reopenDeliveries(4711);
    EXPECT_TRUE(fromThread(4711));
    EXPECT_EQ(ran, 2);
}

TEST(BlockingHandOver, AWaitEndsWhenTheHandleIsClosedTheReceiverGoesOrItShutsDown)
{
    struct Case
    {
        const char* ending;
        std::function<void(CBlockingHandOver&, QObject*&)> end;
    };
    const Case cases[] = {
        {"handle closed", [](CBlockingHandOver& h, QObject*&) { h.closeDeliveries(7); }},
        {"receiver deleted",
         [](CBlockingHandOver&, QObject*& receiver) {
             delete receiver;
             receiver = nullptr;
         }},
        {"shut down", [](CBlockingHandOver& h, QObject*&) { h.shutDown(); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.ending);
        CBlockingHandOver handOver;
        QObject* receiver = new QObject;
        bool ran = false;
        std::atomic<int> result{-1};
        // The event loop does not run: the posted call stays pending.
        std::thread caller([&] { result = handOver.deliver(7, receiver, [&] { ran = true; }) ? 1 : 0; });
        QThread::msleep(50);
        EXPECT_EQ(result.load(), -1);
        test.end(handOver, receiver);
        caller.join();
        EXPECT_EQ(result.load(), 0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(ran);
        delete receiver;
    }
}

// Run by the next test in a process of its own: a program that used the
// bridge and leaves the bridge's tear-down to the application's exit.
TEST_F(BlockingDeliveryTest, ChildUsesTheBridgeAndExits)
{
    if (qEnvironmentVariableIsEmpty("TLV_CAL_BRIDGE_EXIT_CHILD"))
        GTEST_SKIP() << "runs only as the child of ABridgeUserExitsCleanly";
    QStringList received;
    QObject receiver;
    QObject::connect(bridge->getNodeNotificationsHandler(), &CNodeNotificationsHandler::nodeCreated, &receiver,
                     [&](HController, QString name) { received << name; });
    std::thread flood([&] { QorSim::floodCreateDelete(*nodes, "usr.vars", "Exit", 20); });
    EXPECT_TRUE(waitUntil([&] { return received.size() >= 10; }));
    flood.join();
}

TEST(BridgeExit, ABridgeUserExitsCleanly)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TLV_CAL_BRIDGE_EXIT_CHILD", "1");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=BlockingDeliveryTest.ChildUsesTheBridgeAndExits"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray errors = child.readAllStandardError();
    const QByteArray output = child.readAllStandardOutput();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.constData() << errors.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    EXPECT_FALSE(errors.contains("QThread")) << errors.constData();
}
