// Mirroring a 20,000-node controller tree: time from Connected until the six
// subtree workers are done, and resident memory per mirrored node object;
// the cost of typed value reads through the mirrored variable objects.
#include "BenchApplication.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/IntVariableNode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <functional>
#include <memory>

using namespace TLV_CAL;

using BenchSupport::application;
using BenchSupport::runUntil;

namespace {

double residentBytes()
{
    // The second field of statm is the resident size in pages, so it is multiplied by the page
    // size: 2,500 pages of 4,096 bytes are 10,240,000 bytes. A file that cannot be read or has too
    // few fields gives 0.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0.0;
}

// A simulator serving the fixture and `bulk` more INT32 variables.
BenchSupport::CBenchController bulkController(int bulk)
{
    // The fill function runs in the constructor before the simulator starts, so the variables are
    // there before a client can connect. The object is returned as a temporary, which from C++17
    // on is built directly in the caller's variable without a move.
    return BenchSupport::CBenchController([bulk](QorSim::CNodeTree& tree) { tree.addBulkVariables(bulk); });
}

void MirrorTreeAfterConnect(benchmark::State& state)
{
    application();
    BenchSupport::CBenchController bench = bulkController(int(state.range(0)));
    CAbstractSystemController* controller = bench.controller;
    // The two can fail apart: the simulator may not start, or it starts and the list finds no
    // controller.
    if (!bench.started || !controller) {
        state.SkipWithError("no simulated controller");
        return;
    }
    const std::shared_ptr<QorSim::CNodeTreeCommands>& nodes = bench.nodes;
    double bytesPerNode = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // Taken before connecting, so the growth covers everything the connection brings into
        // memory.
        const double before = residentBytes();
        controller->connectDevice(false);
        if (!runUntil([controller] { return controller->getConnectionState() == Connected; })) {
            state.SkipWithError("not connected");
            break;
        }
        // The clock was stopped during the connection and runs from Connected until the controller
        // reports its tree as finished.
        state.ResumeTiming();
        const bool finished = runUntil([controller] { return controller->createNodeTreeIsFinished(); });
        state.PauseTiming();
        if (!finished) {
            state.SkipWithError("tree not finished");
            break;
        }
        // The simulator's own node count is the divisor, the fixture's nodes included and not just
        // the added variables. A growth of 42,000,000 bytes over 21,000 nodes gives 2,000 per
        // node. The value is overwritten in each round, so the counter shows the last one.
        const double count = double(nodes->tree().nodeCount());
        bytesPerNode = (residentBytes() - before) / count;
        // Disconnecting outside the timing lets the next round connect and mirror anew.
        controller->disconnectDevice();
        state.ResumeTiming();
    }
    // Kovlink's cache is filled before Connected and counted here as well.
    state.counters["bytes_per_node"] = bytesPerNode;
}
BENCHMARK(MirrorTreeAfterConnect)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Reads of INT32 values through their mirror objects (Kovlink's cache, no
// request to the controller), per batch of 10,000.
void TypedValueReads(benchmark::State& state)
{
    application();
    BenchSupport::CBenchController bench = bulkController(int(state.range(0)));
    CAbstractSystemController* controller = bench.controller;
    if (!bench.started || !controller) {
        state.SkipWithError("no simulated controller");
        return;
    }
    controller->connectDevice(false);
    if (!runUntil([controller] { return controller->getConnectionState() == Connected; })
        || !runUntil([controller] { return controller->createNodeTreeIsFinished(); })) {
        state.SkipWithError("tree not mirrored");
        return;
    }
    // The objects are looked up once before the timing, so the loop measures getValue and not the
    // path search. The list only borrows the pointers from the controller and uses them up to the
    // disconnect at the end.
    QList<CIntVariableNode*> variables;
    // The variables lie in groups of 100, so i = 1234 is found at "usr.bulk.G12.V1234".
    for (int i = 0; i < state.range(0); ++i)
        variables.append(qobject_cast<CIntVariableNode*>(
            controller->getNode(QStringLiteral("usr.bulk.G%1.V%2").arg(i / 100).arg(i))));
    // qobject_cast gives null both for a node that was not found and for one of another type, so
    // this one check covers both before the pointers are used.
    if (variables.contains(nullptr)) {
        state.SkipWithError("a variable is not mirrored as INT32");
        return;
    }
    // 64 bits wide, because 10,000 values of 32 bits can add up to far more than 32 bits hold.
    // Handing the sum to DoNotOptimize after the loop keeps the reads from being dropped as
    // unused.
    qint64 sum = 0;
    for (auto _ : state)
        for (CIntVariableNode* variable : variables)
            sum += variable->getValue();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * variables.size());
    controller->disconnectDevice();
}
BENCHMARK(TypedValueReads)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
