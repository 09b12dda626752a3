// Streams REQUEST frames with large BIN payloads from the controller simulator
// to Kovlink's transport over loopback; reports the rate at which complete
// frames reach the frame callback.

#include "QorSim/LoopbackAddress.h"
#include "QorSim/Simulator.h"
#include "TLV_Kovlink/codec/TagCodec.h"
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

// Shared between the frame callback, which counts, and the benchmark thread, which waits for a
// total. The mutex guards frames, and the condition variable reports each change.
struct CReceivedCount
{
    std::mutex mutex;
    std::condition_variable changed;
    uint64_t frames = 0;

    // Static, so that it can be passed as a plain function pointer; the object comes back through
    // userData, which must be the pointer given at registration.
    static void onFrame(int32_t, void* userData, uint16_t*, uint32_t)
    {
        auto* self = static_cast<CReceivedCount*>(userData);
        {
            std::lock_guard<std::mutex> lock(self->mutex);
            ++self->frames;
        }
        // Notified after the lock is released, so that the woken thread does not run straight into
        // a held mutex.
        self->changed.notify_one();
    }

    // The predicate is tested before sleeping and after each wake-up, so frames that arrived
    // earlier and spurious wake-ups are both handled. Returns false if the total is not reached in
    // 30 seconds.
    bool waitFor(uint64_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&]() { return frames >= count; });
    }
};

void BM_StreamBinFramesFromSimulator(benchmark::State& state)
{
    const size_t payloadBytes = size_t(state.range(0));
    // About 64 MiB per iteration, so that the setup of one write does not dominate.
    const size_t framesPerIteration = std::max<size_t>(1, (64u << 20) / payloadBytes);

    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    QorSim::CSimulator simulator(options);
    if (!simulator.start()) {
        state.SkipWithError(simulator.errorText().c_str());
        return;
    }
    CReceivedCount received;
    const int32_t id = discoverController(options.address.c_str(), simulator.discoveryPort(), 1);
    // The last condition waits for the simulator's side of the connection, because currentClient()
    // is asked for the session below.
    if (id <= 0 || connectController(id) != CONNECTION_CONNECTED || !simulator.waitForClient(std::chrono::seconds(5))) {
        state.SkipWithError("cannot connect to the simulator");
        return;
    }
    // Registered before the first frame is sent; a frame that arrived earlier would be missing
    // from the count and waitFor would time out.
    setConnectionCallbacks(id, &CReceivedCount::onFrame, nullptr, &received);
    const auto session = simulator.currentClient();

    TOBJ_REQUEST request;
    request.addChild<TOBJ_NAME>("TimedSignalStreamData");
    std::vector<uint8_t> payload(payloadBytes);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = uint8_t(i * 31);
    appendChild(&request, TOBJ_BIN::fromBytes(payload.data(), payload.size()).release());
    const std::vector<uint8_t> frame = serializeFrameBigEndian(request);

    uint64_t expected = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < framesPerIteration; ++i)
            session->sendBytes(frame.data(), frame.size());
        // The total is cumulative because received.frames is not reset between iterations.
        expected += framesPerIteration;
        // Waiting inside the timed loop makes the measured time run until the frames have arrived,
        // not just until they were sent.
        if (!received.waitFor(expected)) {
            state.SkipWithError("frames did not arrive");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations() * framesPerIteration * frame.size()));
    // Closed while received is still in scope, since the callback holds its address.
    closeConnection(id);
}

// Wall-clock time is used because the benchmark thread sleeps while it waits for frames, and its
// CPU time would leave that out.
BENCHMARK(BM_StreamBinFramesFromSimulator)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
