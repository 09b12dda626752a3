// The mirror following the controller: a NodeCreated burst applied to a
// mirrored parent (time until the last nodeCreated), and NodeModified
// notifications reaching the controller's nodeValueChanged (per second).
#include "BenchApplication.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/NotificationFloods.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/VariableNode.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace TLV_CAL;

using BenchSupport::application;
using BenchSupport::runUntil;

namespace {

// A connected controller over the fixture, its tree mirrored.
struct CMirroredController : BenchSupport::CBenchController
{
    // The base constructor has already started the simulator and filled the list. controller is
    // null if the start failed or the list stayed empty, and ready then keeps its false.
    CMirroredController()
    {
        if (!controller)
            return;
        controller->connectDevice(false);
        // The second wait starts only after the first has succeeded, so the tree is not asked for
        // before the controller is connected. Each wait has its own limit of 30 s.
        ready = runUntil([this] { return controller->getConnectionState() == Connected; })
                && runUntil([this] { return controller->createNodeTreeIsFinished(); });
    }

    // Must be checked before controller is used, which may be null while this is false.
    bool ready = false;
};

void NodeCreatedBurst(benchmark::State& state)
{
    application();
    CMirroredController bench;
    if (!bench.ready) {
        state.SkipWithError("no mirrored controller");
        return;
    }
    const int count = int(state.range(0));
    int created = 0;
    QObject::connect(bench.controller, &CAbstractSystemController::nodeCreated, bench.controller,
                     [&created](CAbstractSystemController*, QString) { ++created; });
    const HController handle = bench.controller->getControllerHandle();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            // The round number in the name keeps paths from coming back in a later round: round 1
            // with i = 7 gives "usr.vars.B1_7". A notification left over from an earlier round
            // thus never names a new node.
            const std::string name = "B" + std::to_string(round) + "_" + std::to_string(i);
            bench.nodes->tree().add("usr.vars", name, "VAR:INT32", QorSim::CSimValue::int32(i));
            paths.push_back("usr.vars." + name);
        }
        ++round;
        // Set back while the clock is stopped and before the announcement, so signals of this
        // burst are not lost from the count.
        created = 0;
        state.ResumeTiming();
        // The nodes are already in the simulator's tree, so the time covers the announcement and
        // its way into the mirror, not the making of the nodes.
        bench.nodes->notifyCreated(paths);
        // The signals are counted while runUntil runs the event loop. The comparison is exact, so
        // a surplus signal that takes the count past the target makes the wait run into its limit
        // just as a missing one does.
        const bool applied = runUntil([&] { return created == count; });
        state.PauseTiming();
        // Removing the burst outside the timing keeps the parent from growing, so that later
        // rounds meet a tree of the same size.
        bench.nodes->notifyDeleted(paths);
        const std::string last = paths.back();
        // The last path stands for the whole burst, on the footing that deletions are applied in
        // the order of the list. The result is not looked at; after 30 s the run simply goes on.
        runUntil([&] { return GetNodeFromCache(handle, last.c_str()) == TLV_INVALID_HANDLE_VALUE; });
        state.ResumeTiming();
        if (!applied) {
            state.SkipWithError("burst not applied");
            break;
        }
    }
}
BENCHMARK(NodeCreatedBurst)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void NodeModifiedToValueChanged(benchmark::State& state)
{
    application();
    CMirroredController bench;
    if (!bench.ready) {
        state.SkipWithError("no mirrored controller");
        return;
    }
    const int count = int(state.range(0));
    int changed = 0;
    // The count rises with the controller's own signal, so a notification is counted after it has
    // passed through the mirror and not when it reaches the library.
    QObject::connect(bench.controller, &CAbstractSystemController::nodeValueChanged, bench.controller,
                     [&changed](CAbstractSystemController*, CVariableNode*) { ++changed; });
    for (auto _ : state) {
        changed = 0;
        // Every notification names the same variable, so the rate is that of repeated changes to
        // one node. The flood runs beside this thread, which has to keep its event loop going to
        // receive them.
        std::thread flood([&] { QorSim::floodModified(*bench.nodes, "usr.vars.Int32", count); });
        const bool arrived = runUntil([&] { return changed == count; });
        flood.join();
        if (!arrived) {
            state.SkipWithError("notifications lost");
            break;
        }
    }
    // With 10,000 notifications a round, this gives the rate in notifications per second.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(NodeModifiedToValueChanged)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
