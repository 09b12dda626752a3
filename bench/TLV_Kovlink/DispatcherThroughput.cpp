// Controller REQUESTs shaped like node notifications ("NodeModified" with a
// node description) sent by the simulator and run one by one by Kovlink's
// dispatcher thread: receive, parse, queue, dispatch and handle.

#include "QorSim/LoopbackAddress.h"
#include "QorSim/Simulator.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/receive/ReceiveHandler.h"
#include "TLV_Kovlink/transport/Transport.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

using namespace TLV_Kovlink;

namespace {

// Counts the requests and reads their arguments as a notification handler would.
class CCountingHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    // Adding up the types forces a visit to each argument, and DoNotOptimize keeps the compiler
    // from dropping the walk.
    void handle() override
    {
        uint64_t items = 0;
        for (const TAGOBJECT* item = firstArgument(); item; item = item->nextSibling())
            items += item->type();
        benchmark::DoNotOptimize(items);
        // The count changes under the mutex that waitFor() holds while testing it; otherwise a
        // notification could fall between its test and its sleep and be lost.
        std::lock_guard<std::mutex> guard(mutex);
        ++handled;
        changed.notify_all();
    }
    // Takes the total since the handler was made, not the size of a batch. Returns at once if that
    // total is already reached, and false if it is not reached within 30 seconds.
    bool waitFor(uint64_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&]() { return handled >= count; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    uint64_t handled = 0;
};

// The value goes in twice, as it is and shifted by 1000: 7 gives the arguments 7 and 1007.
std::unique_ptr<TOBJ_REQUEST> nodeModified(int32_t value)
{
    // A name of its own: "NodeModified" has the library's real handler.
    auto request = QorSim::CSimulator::makeRequest("NodeModifiedShape");
    request->addChild<TOBJ_UINT32>(0x200Eu);
    request->addChild<TOBJ_STRING>("VAR:INT32");
    request->addChild<TOBJ_UINT32>(0x22u);
    request->addChild<TOBJ_INT32>(value);
    request->addChild<TOBJ_INT64>(int64_t(1000 + value));
    return request;
}

void BM_NodeModifiedThroughDispatcher(benchmark::State& state)
{
    const int batch = int(state.range(0));
    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    QorSim::CSimulator simulator(options);
    if (!simulator.start()) {
        state.SkipWithError(simulator.errorText().c_str());
        return;
    }
    const int32_t connectionId = discoverController(simulator.address().c_str(), simulator.discoveryPort(), 1);
    auto controller = std::make_shared<CController>(connectionId, simulator.address());
    if (connectionId <= 0 || controller->openConnection() != 0 || !simulator.waitForClient(std::chrono::seconds(5))) {
        state.SkipWithError("no connection to the simulator");
        return;
    }
    auto handler = std::make_unique<CCountingHandler>(controller.get());
    // Ownership moves to the handler manager on the next line, so this plain pointer is the way to
    // reach the counter afterwards.
    CCountingHandler* counting = handler.get();
    controller->receiveHandler().handlerManager().registerHandler("NodeModifiedShape", std::move(handler));

    // The frames are made once; the simulator writes them in one go per batch.
    std::vector<std::unique_ptr<TOBJ_REQUEST>> requests;
    // Points at the objects owned by requests, which must outlive the loop. Growth of that vector
    // moves the owners, not the requests, so the pointers stay valid.
    std::vector<const TAGOBJECT*> frames;
    for (int i = 0; i < batch; ++i) {
        requests.push_back(nodeModified(i));
        // Ids run from 1 to batch and come again in each iteration, as the same frames are sent
        // again.
        requests.back()->requestId = uint32_t(i + 1);
        frames.push_back(requests.back().get());
    }
    // Grows along with the handler's count, which is not reset between iterations: with batches of
    // 1000 the third iteration waits for 3000.
    uint64_t expected = 0;
    for (auto _ : state) {
        simulator.sendFramesInOneWrite(frames);
        expected += uint64_t(batch);
        if (!counting->waitFor(expected)) {
            state.SkipWithError("the dispatcher did not handle every request");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(expected));
    // The counter must not be used through the plain pointer from here on, since its owner may go
    // with the controller.
    controller.reset();
    CControllerCollection::destroyInstance();
}

} // namespace

// Real time, since the handling runs on another thread while this one sleeps in waitFor().
BENCHMARK(BM_NodeModifiedThroughDispatcher)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);
