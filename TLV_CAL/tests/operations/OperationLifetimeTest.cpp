// Workers' threads, the busy cursor they raise, and operations across a lost
// connection and a deleted controller.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/operations/OperationOrder.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "TestSupport/WaitBounds.h"

#include <QDir>
#include <QMap>
#include <QThreadPool>

#include <algorithm>
#include <chrono>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

class OperationLifetimeTest : public CControllerTest
{
protected:
    void SetUp() override
    {
        QorSim::CNodeTree& tree = sim.nodes->tree();
        tree.add("stat", "clienttime", "VAR:SET");
        tree.add("stat.clienttime", "TimeStr", "VAR:STRING", QorSim::CSimValue::string("12:00:00"));
        CControllerTest::SetUp();
        controller = addController();
        ASSERT_TRUE(controller && connectThreaded(controller));
        QObject::connect(controller, &CAbstractSystemController::operationFinished, controller,
                         [this](uint id, bool success) { results.insert(id, success); });
    }

    HNodeObject handle(const char* name) { return controller->getNodeHandle(QString::fromLatin1(name)); }

    CAbstractSystemController* controller = nullptr;
    QMap<uint, bool> results;
};

} // namespace

TEST_F(OperationLifetimeTest, TwoHundredOperationsAllEndAndTheirThreadsGo)
{
    const char* nodes[] = {"usr.vars.Int32", "usr.vars.Int64", "usr.vars.Real32", "usr.vars.Real64"};
    const uint warmUp = controller->setNodeValueAsInt(handle(nodes[0]), 1);
    ASSERT_TRUE(waitUntil([&] { return results.contains(warmUp); }));
    const int before = threadCount();
    ASSERT_TRUE(waitUntil([&] { return threadCount() <= before; }));

    QList<uint> ids;
    for (int i = 0; i < 200; ++i) {
        const HNodeObject node = handle(nodes[i % 4]);
        ids << (i % 5 == 4 ? controller->setNodeFlags(node, 0x2) : controller->setNodeValueAsInt(node, i % 50));
    }
    int peak = threadCount();
    ASSERT_TRUE(waitUntil(
        [&] {
            peak = std::max(peak, threadCount());
            return std::all_of(ids.begin(), ids.end(), [&](uint id) { return results.contains(id); });
        },
        TestSupport::WaitBoundMs));
    for (uint id : ids)
        EXPECT_TRUE(results.value(id)) << id;
    // They run on the operation pool: no thread per operation, and none stays.
    EXPECT_LE(peak - before, operationPool()->maxThreadCount());
    EXPECT_TRUE(waitUntil([&] { return threadCount() <= before; }, TestSupport::WaitBoundMs))
        << "threads: " << threadCount() << ", before: " << before;
}

TEST_F(OperationLifetimeTest, StringWritesShowTheBusyCursorExceptForTheClientTime)
{
    // Slow answers keep each write running while the level is watched.
    sim.simulator.setAnswerFault("ND_Set", QorSim::CAnswerFault::delayed(std::chrono::milliseconds(300)));
    TLV_Common::CBackgroundActivity* busy = TLV_Common::CBackgroundActivity::instance();
    ASSERT_EQ(busy->getLevel(), 0);
    auto highestLevelWhile = [&](uint id) {
        int highest = 0;
        EXPECT_TRUE(waitUntil(
            [&] {
                highest = std::max(highest, busy->getLevel());
                return results.contains(id);
            },
            TestSupport::WaitBoundMs));
        return highest;
    };
    EXPECT_EQ(highestLevelWhile(controller->setNodeValueAsString(handle("stat.clienttime.TimeStr"), "12:00:01")), 0);
    EXPECT_EQ(highestLevelWhile(controller->setNodeValueAsString(handle("usr.vars.String"), "busy")), 1);
    EXPECT_EQ(busy->getLevel(), 0);
}

TEST_F(OperationLifetimeTest, ALostConnectionRefusesNewOperationsAndFailsRunningOnes)
{
    sim.simulator.setAnswerFault("ND_Set", QorSim::CAnswerFault::delayed(std::chrono::milliseconds(2000)));
    QList<uint> running;
    for (int i = 0; i < 5; ++i)
        running << controller->setNodeValueAsInt(handle("usr.vars.Int32"), i);
    ASSERT_TRUE(sim.simulator.frames().waitForCommand("ND_Set", TestSupport::WaitBound).has_value());
    sim.simulator.closeClientConnection();
    ASSERT_TRUE(waitUntil([&] { return controller->getConnectionState() == Disconnected; }, TestSupport::WaitBoundMs));
    EXPECT_EQ(controller->setNodeValueAsInt(handle("usr.vars.Int32"), 9), 0u);
    EXPECT_EQ(controller->createNode(QStringLiteral("usr.vars.Late"), VAR_TYPE_INT32, -1), 0u);
    ASSERT_TRUE(waitUntil(
        [&] { return std::all_of(running.begin(), running.end(), [&](uint id) { return results.contains(id); }); },
        TestSupport::WaitBoundMs));
    for (uint id : running)
        EXPECT_FALSE(results.value(id)) << id;
}

TEST_F(OperationLifetimeTest, WorkersOfAControllerDeletedMeanwhileStillEnd)
{
    sim.simulator.setAnswerFault("ND_Set", QorSim::CAnswerFault::delayed(std::chrono::milliseconds(2000)));
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(controller->setNodeValueAsInt(handle("usr.vars.Int32"), i), 2u);
    ASSERT_TRUE(sim.simulator.frames().waitForCommand("ND_Set", TestSupport::WaitBound).has_value());
    CReportRecorder reports;
    sim.simulator.closeClientConnection();
    // Deleted while its workers' calls fail and they report: the deletion
    // waits for them, so that none runs on once its controller (or the
    // program) is gone.
    list.reset();
    controller = nullptr;
    int workerReports = 0;
    for (const CReport& report : reports.reports())
        workerReports += report.place.startsWith(QLatin1String("CKovlinkFunctionWorker::")) ? 1 : 0;
    EXPECT_EQ(workerReports, 5);
}
