// Asynchronous value and property operations of a controller connected to the
// simulator: identifiers, results, reports and waiting from another thread.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/operations/OperationOrder.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TestSupport/WaitBounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// Starts asynchronous writes on a controller connected to the simulator and checks their
// identifiers, results, reports and order. A setter returns an identifier at once, or 0 if nothing
// started; the end arrives later through operationFinished, whose slot stores the success in
// results, where ended() looks for it. Tests that need operations to be still running delay the
// simulator's answers before they start a write. The tests of order start many writes without
// waiting and compare what the simulator received or echoed with the order of the calls.
class ValueOperationsTest : public CControllerTest
{
protected:
    void SetUp() override
    {
        // The range is set before the controller connects. It makes the write of 1000 fail later
        // on, while the loops of the order tests stay inside it with 0 to 30 and 0 to 100.
        sim.nodes->tree().setRange("usr.vars.Int32", 0.0f, 100.0f);
        CControllerTest::SetUp();
        controller = addController();
        ASSERT_TRUE(controller && connectThreaded(controller));
        QObject::connect(controller, &CAbstractSystemController::operationFinished, controller,
                         [this](uint id, bool success) { results.insert(id, success); });
    }

    HNodeObject handle(const char* name) { return controller->getNodeHandle(QString::fromLatin1(name)); }
    bool ended(uint id) { return waitUntil([&] { return results.contains(id); }, 10000); }

    CAbstractSystemController* controller = nullptr;
    // Identifiers are unique, so the size of this map is the number of ended operations; the order
    // tests wait on that.
    QMap<uint, bool> results;
};

} // namespace

TEST_F(ValueOperationsTest, IdentifiersCountFromTwoAndNothingStartsWhileDisconnected)
{
    const uint first = controller->setNodeValueAsInt(handle("usr.vars.Int32"), 7);
    EXPECT_EQ(first, 2u);
    EXPECT_TRUE(controller->isOperationRunning(first));
    ASSERT_TRUE(ended(first));
    EXPECT_TRUE(results.value(first));
    // Once the result has been signalled, the identifier must no longer count as running.
    EXPECT_FALSE(controller->isOperationRunning(first));
    EXPECT_TRUE(sim.simulator.frames().waitForCommand("ND_Set", TestSupport::WaitBound).has_value());

    // A second end for the same identifier emits nothing.
    const int before = results.size();
    controller->onFunctionWorkerFinished(first, false);
    EXPECT_EQ(results.size(), before);
    // A repeated signal would replace the stored true by false but leave the size as it is,
    // because the key already exists. This check is the one that would show it.
    EXPECT_TRUE(results.value(first));

    controller->disconnectDevice();
    EXPECT_EQ(controller->setNodeValueAsInt(handle("usr.vars.Int32"), 8), 0u);
    ASSERT_TRUE(connectThreaded(controller));
    const uint afterReconnect = controller->setNodeValueAsBool(handle("usr.vars.Bool"), false);
    // The refused write used up no identifier and the reconnect did not restart the count: 2, then
    // 0 for the refusal, then 3.
    EXPECT_EQ(afterReconnect, 3u);
    ASSERT_TRUE(ended(afterReconnect));
}

TEST_F(ValueOperationsTest, EveryValueKindEndsWithItsResultAndReportsItsFailingCall)
{
    sim.writes->refuseNode(sim.nodes->tree().idOf("usr.vars.Real64"));
    CReportRecorder reports;
    QByteArray bytes("\x01\x02", 2);
    QByteArray empty("");
    QByteArray null;
    // Each case holds a function, so its write starts only when the loop reaches it. The lambdas
    // refer to the byte arrays above, which must outlive the loop. 1000 lies outside the range 0
    // to 100 from SetUp(), and 1LL << 41 does not fit into 32 bits, so a value cut on its way
    // would matter there.
    const struct
    {
        const char* what;
        std::function<uint()> start;
        bool success;
        QString name; // reported NAME or PARAM on failure
    } cases[] = {
        {"int", [&] { return controller->setNodeValueAsInt(handle("usr.vars.Int32"), 9); }, true, {}},
        {"int out of range", [&] { return controller->setNodeValueAsInt(handle("usr.vars.Int32"), 1000); }, false,
         "SetNodeValueInt32"},
        {"int64", [&] { return controller->setNodeValueAsInt64(handle("usr.vars.Int64"), 1LL << 41); }, true, {}},
        {"float", [&] { return controller->setNodeValueAsFloat(handle("usr.vars.Real32"), 2.5f); }, true, {}},
        {"double refused", [&] { return controller->setNodeValueAsFloat64(handle("usr.vars.Real64"), 1.0); }, false,
         "WriteNode"},
        {"bool", [&] { return controller->setNodeValueAsBool(handle("usr.vars.Bool"), false); }, true, {}},
        {"string", [&] { return controller->setNodeValueAsString(handle("usr.vars.String"), "new"); }, true, {}},
        {"binary", [&] { return controller->setNodeValueAsBinary(handle("usr.vars.Bin"), bytes); }, true, {}},
        {"empty binary", [&] { return controller->setNodeValueAsBinaryAndStoreLocal(handle("usr.vars.Bin"), empty); },
         true, {}},
        {"null binary", [&] { return controller->setNodeValueAsBinary(handle("usr.vars.Bin"), null); }, false,
         "value"},
        {"no node", [&] { return controller->setNodeValueAsInt(TLV_INVALID_HANDLE_VALUE, 1); }, false, "nodeHandle"},
        {"flags", [&] { return controller->setNodeFlags(handle("usr.vars.Int64"), 0); }, true, {}},
    };
    for (const auto& c : cases) {
        // Marks where this case's reports begin. That works because each operation is waited for
        // before the next one starts, so no report can fall into another case.
        const int reportsBefore = reports.reports().size();
        const uint id = c.start();
        ASSERT_GE(id, 2u) << c.what;
        ASSERT_TRUE(ended(id)) << c.what;
        EXPECT_EQ(results.value(id), c.success) << c.what;
        const QList<CReport> made = reports.reports().mid(reportsBefore);
        if (c.success) {
            EXPECT_TRUE(made.isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(made.size(), 1) << c.what;
        // A failed call is reported with NAME, a refused argument with PARAM. The absent one
        // yields an empty text, so the joined string equals whichever is there.
        const QString reported = made.first().parameters.value("NAME").toString()
                                 + made.first().parameters.value("PARAM").toString();
        EXPECT_EQ(reported, c.name) << c.what;
    }
    const QList<CReport> range = reports.reportsOf(CAL_KovlinkFunctionCallFailed);
    ASSERT_FALSE(range.isEmpty());
    // Reports keep the order of the table: the first is the integer out of range, the last the
    // double the simulator refused.
    EXPECT_EQ(range.first().parameters.value("DETAILS").toString(),
              QString("The value is less than the minimum value or greater than the maximum value."));
    EXPECT_EQ(range.last().parameters.value("DETAILS").toString(), QString("Failure"));
}

TEST_F(ValueOperationsTest, WaitingWorksOnlyOffTheGuiThread)
{
    CReportRecorder reports;
    // No operation has this identifier, and off the GUI thread an unknown one counts as finished
    // (see below). The false can therefore come only from the check of the calling thread.
    EXPECT_FALSE(controller->waitForOperationFinished(12345, 100));
    const QList<CReport> refused = reports.reportsOf(CAL_OperationFailed);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().parameters.value("REMEDY").toString(),
              QString("Call this method from inside a thread only."));

    // The answer comes late, so the operation still runs at the first check.
    sim.simulator.setAnswerFault("ND_Set", QorSim::CAnswerFault::delayed(std::chrono::milliseconds(400)));
    const uint id = controller->setNodeValueAsInt(handle("usr.vars.Int32"), 5);
    // -1 means not yet written; the waiter stores 0 or 1. They are atomic because this thread
    // reads them while the other still runs.
    std::atomic<int> negative{-1}, waited{-1}, unknown{-1};
    std::thread waiter([&] {
        // A negative time asks for the state without waiting: with the answer held back for 400 ms
        // the write is still running, which gives false. The next call waits and gives true.
        negative = controller->waitForOperationFinished(id, -1) ? 1 : 0;
        waited = controller->waitForOperationFinished(id, 10000) ? 1 : 0;
        unknown = controller->waitForOperationFinished(999999, -1) ? 1 : 0;
    });
    // The value of unknown is written last, so it stands for all three. Waiting this way keeps
    // this thread's event loop going; a join() straight away would block it, and with it the end
    // of the operation.
    EXPECT_TRUE(waitUntil([&] { return unknown.load() >= 0; }, TestSupport::WaitBoundMs));
    waiter.join();
    EXPECT_EQ(negative.load(), 0);
    EXPECT_EQ(waited.load(), 1);
    EXPECT_EQ(unknown.load(), 1);
}

TEST_F(ValueOperationsTest, WorkersOutliveTheirDeletedControllerWithoutTouchingIt)
{
    // The delay keeps the writes unanswered until the controller has been deleted.
    sim.simulator.setAnswerFault("ND_Set", QorSim::CAnswerFault::delayed(std::chrono::milliseconds(300)));
    QList<uint> ids;
    for (int i = 0; i < 5; ++i)
        ids << controller->setNodeValueAsInt(handle("usr.vars.Int32"), i);
    for (uint id : ids)
        EXPECT_GE(id, 2u);
    list.reset(); // the controller goes while its workers wait for their answers
    // The object was deleted with the list, so the pointer must not be used again.
    controller = nullptr;
    // The workers end on their own (their calls fail or finish); nothing reaches the deleted controller.
    QElapsedTimer clock;
    clock.start();
    // 1500 ms is five delays of 300 ms end to end. Events have to be processed meanwhile, because
    // a late call queued for this thread would show up only then.
    while (clock.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(results.isEmpty());
}

TEST_F(ValueOperationsTest, WritesOfOneNodeReachTheControllerInTheOrderTheyStarted)
{
    sim.writes->setEchoNodeModified(true);
    const HNodeObject node = handle("usr.vars.Int32");
    QList<uint> ids;
    // 31 writes of the same node are started without waiting for any of them, so they have to
    // queue up.
    for (int value = 0; value <= 30; ++value)
        ids << controller->setNodeValueAsInt(node, value);
    ASSERT_TRUE(waitUntil([&] { return results.size() == ids.size(); }, TestSupport::WaitBoundMs));
    for (uint id : ids)
        EXPECT_TRUE(results.value(id));
    // Each accepted write is echoed; the last one sent must be the last value.
    auto cached = [&] {
        QString text;
        // The returned structure belongs to the caller: its text is copied first, then it is
        // released. Without one the text stays empty and the poll below goes on.
        if (TLV_NODEINFO* info = GetNodeInfoExt(controller->getControllerHandle(), node, TLV_NODEINFO_VALUE)) {
            text = QString::fromUtf8(info->value);
            DestroyNodeInfo(info);
        }
        return text;
    };
    // The echo may arrive after the write has ended, so the value is polled. Had an earlier write
    // overtaken the last one, another number would stay in the cache.
    EXPECT_TRUE(waitUntil([&] { return cached() == QLatin1String("30"); },
        TestSupport::WaitBoundMs)) << cached().toStdString();
    std::vector<QorSim::CRecordedFrame> frames = sim.simulator.frames().frames();
    int sets = 0;
    for (const auto& frame : frames)
        sets += frame.isRequest() && frame.command == "ND_Set" ? 1 : 0;
    // One request for each call: no write was merged with a later one or dropped.
    EXPECT_EQ(sets, ids.size());
}

namespace {

// Reads the line "Threads:" of the Linux process status: for "Threads:\t12" mid(8) cuts the label,
// trimmed() the tab, and 12 remains. Without that file it returns 0 each time, so the difference
// taken by the caller is 0 as well.
int processThreadCount()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return 0;
}

} // namespace

TEST_F(ValueOperationsTest, InterleavedWritesReachTheControllerInOrderPerNodeWithABoundedThreadCount)
{
    // The simulator sees the values in the order its connection delivered them.
    std::mutex mutex;
    std::map<int64_t, std::vector<int64_t>> written;
    sim.writes->setWriteObserver([&](int64_t nodeId, const TLV_Kovlink::TAGOBJECT* value) {
        // A value of neither type is recorded as -1, which appears in no expected list and so
        // fails the comparison.
        int64_t number = -1;
        if (const auto* int32 = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_INT32>(value))
            number = int32->value;
        else if (const auto* int64 = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_INT64>(value))
            number = int64->value;
        std::lock_guard<std::mutex> lock(mutex);
        written[nodeId].push_back(number);
    });
    // Slow answers keep many writes queued at once.
    sim.simulator.setAnswerFault("ND_Set", QorSim::CAnswerFault::delayed(std::chrono::milliseconds(2)));
    const HNodeObject small = handle("usr.vars.Int32");
    const HNodeObject large = handle("usr.vars.Int64");
    // Taken after connecting, so the threads of the connection belong to the baseline and only
    // those added by the writes count.
    const int threadsBefore = processThreadCount();
    int peakThreads = threadsBefore;
    QList<uint> ids;
    std::vector<int64_t> expectedSmall;
    std::vector<int64_t> expectedLarge;
    // 101 rounds with three writes each make 303 operations. The Int64 node gets 1000, 5000, 1001,
    // 5001 and so on, so two swapped neighbours are seen at once, also within a round.
    for (int value = 0; value <= 100; ++value) {
        ids << controller->setNodeValueAsInt(small, value);
        expectedSmall.push_back(value);
        ids << controller->setNodeValueAsInt64(large, 1000 + value);
        ids << controller->setNodeValueAsInt64(large, 5000 + value);
        expectedLarge.push_back(1000 + value);
        expectedLarge.push_back(5000 + value);
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            // Sampled at each poll while the queue drains. One thread for each waiting write would
            // push this towards 303 above the baseline.
            peakThreads = std::max(peakThreads, processThreadCount());
            return results.size() == ids.size();
        },
        60000));
    for (uint id : ids)
        EXPECT_TRUE(results.value(id)) << id;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The observer files values under the simulator's own node identifiers, not the
        // controller's handles, hence idOf(). A node without writes yields an empty list and a
        // failed comparison.
        EXPECT_EQ(written[sim.nodes->tree().idOf("usr.vars.Int32")], expectedSmall);
        EXPECT_EQ(written[sim.nodes->tree().idOf("usr.vars.Int64")], expectedLarge);
    }
    // Waiting writes hold no thread: at most the operation pool's run, whatever
    // the queue's length (beside the simulator's threads for late answers).
    EXPECT_LE(peakThreads - threadsBefore, operationPool()->maxThreadCount() + 4)
        << threadsBefore << " before, " << peakThreads << " at most";
    // The observer refers to mutex and written, which end with this test, so it is removed before
    // they go.
    sim.writes->setWriteObserver({});
}
