// Kovlink callbacks through the bridge to a receiver on the GUI thread: value
// notifications from a simulated controller, and signal-stream records through
// the distributor's blocking hand-over (with its latency).
#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/NotificationFloods.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/callbacks/CallbackManager.h"
#include "TLV_CAL/callbacks/KovlinkCallbacks.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

using namespace TLV_CAL;

namespace {

QCoreApplication* application()
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    // The object is created on the first call, shared by the benchmarks here and never deleted.
    static int argc = 1;
    static char name[] = "bench_CallbackBridge";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

// Runs the event loop until `count` reaches `target`; false after 10 s.
bool runUntil(const int& count, int target)
{
    // count is raised by slots that run in this same loop, so it needs no lock. The timer looks at
    // it every millisecond, and the check after the loop tells a reached target from a timeout.
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (count >= target || clock.elapsed() > 10000)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    return count >= target;
}

void ValueNotificationsToGuiThread(benchmark::State& state)
{
    application();
    CCallbackManager* bridge = CCallbackManager::instance();
    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    QorSim::CSimulator simulator(options);
    // The command handlers are installed before start, so the first request already finds them.
    QorSim::installDefaultCommands(simulator);
    auto nodes = QorSim::installNodeTreeCommands(simulator);
    QorSim::installNodeSetCommands(simulator);
    if (!simulator.start()) {
        state.SkipWithError("simulator did not start");
        return;
    }
    InitKovlink();
    // The options ask for port 0, so the port to connect to is read back from the started
    // simulator.
    const HController ctrl = DetectRemoteController(simulator.address().c_str(), simulator.discoveryPort());
    if (ctrl <= 0 || EnableVariableCache(ctrl) != 0) {
        state.SkipWithError("no controller");
        return;
    }
    RegisterOnValueChangedGlobal(ctrl, &KovlinkCallbacks::onNodeValueChanged, nullptr);
    int received = 0;
    // As the context object of the connection, receiver makes the lambda run on this thread,
    // whichever thread the callback came from. received can therefore be a plain int. The
    // connection ends with receiver, which matters because the handler outlives this function.
    QObject receiver;
    QObject::connect(bridge->getNodeNotificationsHandler(), &CNodeNotificationsHandler::nodeValueChanged, &receiver,
                     [&](HController, HNodeObject) { ++received; });

    const int perIteration = int(state.range(0));
    for (auto _ : state) {
        received = 0;
        // The flood needs a thread of its own, since this one has to run the event loop that takes
        // the notifications. The join therefore comes after the wait.
        std::thread flood([&] { QorSim::floodModified(*nodes, "usr.vars.Int32", perIteration); });
        const bool complete = runUntil(received, perIteration);
        flood.join();
        if (!complete) {
            state.SkipWithError("notifications missing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * perIteration);

    // The order matters: deliveries are closed first, then the callback is unregistered, then the
    // controller is disconnected, so nothing is still handed to the receiver for a handle that is
    // gone. The bridge is shared by the process, so the handle value is opened again at the end
    // for a later connection that may be given the same number.
    bridge->closeDeliveries(ctrl);
    UnregisterOnValueChangedGlobal(ctrl);
    DisconnectController(ctrl);
    bridge->reopenDeliveries(ctrl);
    DeinitKovlink();
}
BENCHMARK(ValueNotificationsToGuiThread)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void DistributorHandOvers(benchmark::State& state)
{
    application();
    // No simulator is involved here; the producer below calls the callback directly with the
    // handle value 1.
    CNodeNotificationsHandler* handler = CCallbackManager::instance()->getNodeNotificationsHandler();
    int received = 0;
    double latencySum = 0.0;
    QObject receiver;
    QObject::connect(handler, &CNodeNotificationsHandler::tssNewDataReceived, &receiver,
                     [&](HController, CTssPacketInfo info, QByteArray) {
                         // The producer put its send time into the start stamp, taken from the
                         // same steady clock, so the difference is the way from the callback to
                         // this slot, including any wait for the event loop. Sent at 5,000,000 ns
                         // and received at 5,012,000 ns adds 12,000.
                         const auto now = std::chrono::steady_clock::now().time_since_epoch();
                         latencySum += double(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()
                                              - qint64(info.startTimeStampInt));
                         ++received;
                     });
    const int perIteration = int(state.range(0));
    // The records share this buffer and merely point to it. It stays valid because the producer is
    // joined in every round before the function can return.
    uint16_t payload[64] = {};
    for (auto _ : state) {
        received = 0;
        std::thread producer([&] {
            for (int i = 0; i < perIteration; ++i) {
                // The record lives on the producer's stack for one pass of the loop, so the
                // receiver has to work with what the signal carries and not with this object.
                TLV_TSS_DATA record{};
                record.channelName = "CommandedScannerPositionXYZ";
                record.channelSpecifier = "";
                record.blockNumber = i;
                record.startTimeStampInt = quint64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                       std::chrono::steady_clock::now().time_since_epoch())
                                                       .count());
                // The size is in bytes: 64 values of 2 bytes give 128.
                record.dataSize = sizeof payload;
                record.data = payload;
                KovlinkCallbacks::onTssData(1, &record, nullptr);
            }
        });
        // The hand-over blocks the producer until this thread takes the record, so the loop has to
        // run before the join; joining first would leave both threads waiting for each other.
        const bool complete = runUntil(received, perIteration);
        producer.join();
        if (!complete) {
            state.SkipWithError("records missing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * perIteration);
    // The sum is in nanoseconds over the records of all rounds. 48,000,000 ns for one round of
    // 4000 records gives 48,000 µs / 4000 = 12 µs per record.
    state.counters["latency_us"] =
        benchmark::Counter(latencySum / 1000.0 / double(state.iterations() * perIteration));
}
BENCHMARK(DistributorHandOvers)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One record at a time: from the callback on a foreign thread to the
// receiver on the GUI thread, which ends the event loop it runs in.
void DistributorHandOverLatency(benchmark::State& state)
{
    application();
    CNodeNotificationsHandler* handler = CCallbackManager::instance()->getNodeNotificationsHandler();
    QEventLoop loop;
    QObject receiver;
    QObject::connect(handler, &CNodeNotificationsHandler::tssNewDataReceived, &receiver,
                     [&](HController, CTssPacketInfo, QByteArray) { loop.quit(); });
    uint16_t payload[64] = {};
    for (auto _ : state) {
        // A new thread per record, so the measured time also holds starting and joining it.
        std::thread producer([&] {
            TLV_TSS_DATA record{};
            record.channelName = "CommandedScannerPositionXYZ";
            record.channelSpecifier = "";
            record.dataSize = sizeof payload;
            record.data = payload;
            KovlinkCallbacks::onTssData(1, &record, nullptr);
        });
        // The slot belongs to this thread and runs when its events are processed, so quit cannot
        // come before exec has started and be lost.
        loop.exec();
        producer.join();
    }
}
BENCHMARK(DistributorHandOverLatency)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
