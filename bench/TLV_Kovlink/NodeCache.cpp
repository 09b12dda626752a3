// The node cache against the simulator: the full connect sequence and enabling the variable
// cache over a tree of 20,000 variables, and "NodeModified" notifications
// delivered to value callbacks.

#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/model/ControllerListenerManager.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/transport/Transport.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace TLV_Kovlink;

namespace {

// Measures the controller's node cache against a simulator in the same process: the time and heap
// taken by connecting and filling the cache, and the time for notifications to reach value
// callbacks. A CSession owns the simulator and the controller for one run, while the node tree
// comes from the caller and can serve several sessions. start() must succeed before connect(),
// which asks the running simulator for its address and discovery port. The destructor also cleans
// up after a start or connect that failed halfway.
struct CSession {
    std::unique_ptr<QorSim::CSimulator> simulator;
    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
    std::shared_ptr<CController> controller;

    bool start(const std::shared_ptr<QorSim::CNodeTree>& tree)
    {
        QorSim::CSimulatorOptions options;
        options.address = QorSim::uniqueLoopbackAddress();
        options.discoveryPort = 0;
        options.remoteControlPort = 0;
        simulator = std::make_unique<QorSim::CSimulator>(options);
        if (!simulator->start())
            return false;
        // Installed before any client connects, because the connect sequence needs the answers.
        QorSim::installDefaultCommands(*simulator);
        nodes = QorSim::installNodeTreeCommands(*simulator, tree);
        return true;
    }
    // True only if discovery gave a positive id, the connect sequence returned 0 and the simulator
    // saw the client within 5 seconds.
    bool connect()
    {
        const int32_t id = discoverController(simulator->address().c_str(), simulator->discoveryPort(), 1);
        if (id <= 0)
            return false;
        controller = std::make_shared<CController>(id, simulator->address());
        return controller->connect() == 0 && simulator->waitForClient(std::chrono::seconds(5));
    }
    ~CSession()
    {
        // Explicit resets, because members would otherwise be destroyed after this body and so
        // after the collection. The controller goes first, while its simulator still exists.
        controller.reset();
        simulator.reset();
        CControllerCollection::destroyInstance();
    }
};

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // malloc serves large blocks by mmap and counts them in hblkhd, so uordblks alone would miss a
    // big table.
    return info.uordblks + info.hblkhd;
}

void BM_ConnectAndEnableCache20000(benchmark::State& state)
{
    // Built once outside the loop and shared by the sessions of all iterations.
    auto tree = std::make_shared<QorSim::CNodeTree>();
    for (const char* top : {"dev", "drv", "sys", "stat", "dbg"})
        tree->add("", top, "VAR:SET");
    tree->addBulkVariables(20000);
    const double nodeCount = double(tree->nodeCount());
    double bytesPerNode = 0.0;
    for (auto _ : state) {
        CSession session;
        if (!session.start(tree)) {
            state.SkipWithError("simulator did not start");
            break;
        }
        // Taken after start(), so the simulator's start is left out and connecting and caching are
        // counted.
        const auto begin = std::chrono::steady_clock::now();
        if (!session.connect()) {
            state.SkipWithError("no connection");
            break;
        }
        // Covers the whole process, so anything the simulator still holds from answering counts as
        // well.
        const size_t before = heapInUse();
        const int32_t result = session.controller->enableVariableCache();
        const size_t after = heapInUse();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        if (result != 0 || session.controller->nodeObjectCount() < size_t(nodeCount)) {
            state.SkipWithError("cache incomplete");
            break;
        }
        // The sizes are unsigned, so a heap that shrank would wrap to a huge number; it counts as
        // 0 instead. The counter shows the last complete iteration.
        bytesPerNode = double(after > before ? after - before : 0) / nodeCount;
    }
    state.counters["nodes"] = nodeCount;
    state.counters["bytes_per_node"] = bytesPerNode;
}

struct CCounter {
    // Atomic, because the callback runs on another thread than the benchmark's loop that reads it.
    std::atomic<int64_t> calls{0};
    static void call(int32_t, int32_t, void* user) { ++static_cast<CCounter*>(user)->calls; }
};

void BM_NodeModifiedToValueCallbacks(benchmark::State& state)
{
    const int batch = int(state.range(0));
    auto tree = std::make_shared<QorSim::CNodeTree>();
    tree->loadFixture();
    CSession session;
    if (!session.start(tree) || !session.connect() || session.controller->enableVariableCache() != 0) {
        state.SkipWithError("no session");
        return;
    }
    CNodeObject* node = session.controller->findNodeObjectByName("stat.counters.C5");
    CCounter global;
    CCounter own;
    // Both kinds of listener are registered so that the cost of both is included, but the loop
    // waits for the node's own counter alone.
    session.controller->listenerManager().setValueChangedGlobal(&CCounter::call, &global);
    node->listenerManager().addValueListenerExt(&CCounter::call, &own);
    const int64_t id = node->nodeId();
    std::vector<std::unique_ptr<TOBJ_REQUEST>> requests;
    std::vector<const TAGOBJECT*> frames;
    for (int i = 0; i < batch; ++i) {
        auto request = QorSim::CSimulator::makeRequest("NodeModified");
        request->addChild<TOBJ_UINT32>(0x2008u);
        // Neighbouring notifications carry different values, also from one batch to the next: with
        // 2000 frames, 1999 is followed by 0.
        request->addChild<TOBJ_INT32>(i);
        request->addChild<TOBJ_INT64>(id);
        request->requestId = uint32_t(i + 1);
        requests.push_back(std::move(request));
        frames.push_back(requests.back().get());
    }
    // Starts from the present count, so that calls made before the loop are not taken for answers
    // to the first batch.
    int64_t expected = own.calls.load();
    for (auto _ : state) {
        session.simulator->sendFramesInOneWrite(frames);
        expected += batch;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (own.calls.load() < expected && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // The wait ends on the full count or on the deadline, so the count has to be looked at
        // again.
        if (own.calls.load() < expected) {
            state.SkipWithError("not every notification arrived");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * batch);
}

} // namespace

// Manual time reports what SetIterationTime() was given, which leaves out building and tearing
// down the session.
BENCHMARK(BM_ConnectAndEnableCache20000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeModifiedToValueCallbacks)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);
