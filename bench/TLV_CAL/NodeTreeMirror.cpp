// Mirroring a 20,000-node controller tree: time from Connected until the six
// subtree workers are done, and resident memory per mirrored node object.
#include "BenchApplication.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <functional>

using namespace TLV_CAL;

using BenchSupport::application;
using BenchSupport::runUntil;

namespace {

double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0.0;
}

void MirrorTreeAfterConnect(benchmark::State& state)
{
    application();
    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    QorSim::CSimulator simulator(options);
    QorSim::installDefaultCommands(simulator);
    auto nodes = QorSim::installNodeTreeCommands(simulator);
    QorSim::installNodeSetCommands(simulator);
    nodes->tree().addBulkVariables(int(state.range(0)));
    if (!simulator.start()) {
        state.SkipWithError("simulator did not start");
        return;
    }
    const QString identifier = QStringLiteral("QOR#%1:%2")
                                   .arg(QString::fromStdString(simulator.address()))
                                   .arg(simulator.discoveryPort());
    CSystemControllerList list;
    list.add(identifier);
    CAbstractSystemController* controller = list.last();
    if (!controller) {
        state.SkipWithError("no controller");
        return;
    }
    double bytesPerNode = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = residentBytes();
        controller->connectDevice(false);
        if (!runUntil([controller] { return controller->getConnectionState() == Connected; })) {
            state.SkipWithError("not connected");
            break;
        }
        state.ResumeTiming();
        const bool finished = runUntil([controller] { return controller->createNodeTreeIsFinished(); });
        state.PauseTiming();
        if (!finished) {
            state.SkipWithError("tree not finished");
            break;
        }
        const double count = double(nodes->tree().nodeCount());
        bytesPerNode = (residentBytes() - before) / count;
        controller->disconnectDevice();
        state.ResumeTiming();
    }
    // Kovlink's cache is filled before Connected and counted here as well.
    state.counters["bytes_per_node"] = bytesPerNode;
}
BENCHMARK(MirrorTreeAfterConnect)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
