// 1,000 asynchronous value writes against the simulator: time until every
// operation has ended, operations per second and the peak thread count
// (beside the threads the process had before the writes started), and the
// count once the operation pool's idle threads have expired after the writes.
// Writes of one node run one after the other, so they go to the 20 pens'
// frequencies (Arg 20) or all to one node (Arg 1).
#include "BenchApplication.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/operations/OperationOrder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>

using namespace TLV_CAL;

using BenchSupport::application;
using BenchSupport::runUntil;

namespace {

int threadCount()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return 0;
}

void ValueWrites(benchmark::State& state)
{
    application();
    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    QorSim::CSimulator simulator(options);
    QorSim::installDefaultCommands(simulator);
    QorSim::installNodeTreeCommands(simulator);
    QorSim::installNodeSetCommands(simulator);
    if (!simulator.start()) {
        state.SkipWithError("simulator did not start");
        return;
    }
    CSystemControllerList list;
    list.add(QStringLiteral("QOR#%1:%2")
                 .arg(QString::fromStdString(simulator.address()))
                 .arg(simulator.discoveryPort()));
    CAbstractSystemController* controller = list.last();
    controller->connectDevice(false);
    if (!runUntil([controller] { return controller->getConnectionState() == Connected; })) {
        state.SkipWithError("not connected");
        return;
    }
    QList<HNodeObject> nodes;
    for (int pen = 0; pen < int(state.range(1)); ++pen)
        nodes << controller->getNodeHandle(QStringLiteral("usr.pens.Pen%1.Frequency").arg(pen));
    const int count = int(state.range(0));
    int ended = 0;
    // An earlier row's idle pool threads would still be counted for a few seconds.
    TLV_CAL::operationPool()->waitForDone();
    const int threadsBefore = threadCount();
    int peakThreads = 0;
    double seconds = 0.0;
    QObject::connect(controller, &CAbstractSystemController::operationFinished, controller, [&](uint, bool) {
        ++ended;
        peakThreads = std::max(peakThreads, threadCount());
    });
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        ended = 0;
        for (int i = 0; i < count; ++i)
            controller->setNodeValueAsInt(nodes.at(i % nodes.size()), 20000 + i);
        peakThreads = std::max(peakThreads, threadCount());
        if (!runUntil([&] { return ended >= count; })) {
            state.SkipWithError("operations missing");
            break;
        }
        seconds += double(clock.nsecsElapsed()) / 1e9;
    }
    // The pool's threads end a few seconds after their last write; the
    // operation dispatch thread, started by the first write, stays.
    QElapsedTimer idle;
    idle.start();
    const int expiry = TLV_CAL::operationPool()->expiryTimeout();
    runUntil([&] { return idle.elapsed() > expiry + 1000; });
    state.counters["threads_after_idle"] = threadCount();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["peak_threads"] = peakThreads;
    state.counters["threads_before"] = threadsBefore;
    if (seconds > 0.0)
        state.counters["writes_per_s"] = double(state.iterations() * count) / seconds;
    state.counters["goal_writes_per_s"] = 5000;
    controller->disconnectDevice();
}
BENCHMARK(ValueWrites)->Args({1000, 20})->Args({1000, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
