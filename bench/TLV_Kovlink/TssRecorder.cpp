// The signal-stream recorder writing four channels of 100,000 samples a second
// each, in blocks of 1 ms (100 samples), to CSV and to binary files.
//
// BM_TssRecorderFullSpeed: the dispatcher's work per block (decoding the
// request, copying the block for the writer, queueing) run back to back on the
// benchmark thread; then the writers finish. Reports the dispatcher time per
// block and what the writers reach in samples and bytes a second.
//
// BM_TssRecorderLive: the controller simulator streams in real time for one
// second over loopback; every block must reach the files. Reports the blocks
// dropped (must be 0) and the recorder's share of the dispatcher time per block.

#include "QorSim/DataCommands.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/SignalStreamCommands.h"
#include "QorSim/Simulator.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/requests/DataRequests.h"
#include "TLV_Kovlink/streams/TssDataHandler.h"
#include "TLV_Kovlink/streams/TssRecorder.h"
#include "TLV_Kovlink/transport/Transport.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace TLV_Kovlink;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int32_t SAMPLES_PER_SECOND = 100000;
constexpr int32_t SAMPLES_PER_BLOCK = 100;
// 32,000,000,000 / 100,000 gives 320,000 ticks per sample with no remainder. The ULL suffix keeps
// the arithmetic in 64 unsigned bits.
constexpr uint64_t TICKS_PER_SAMPLE = 32000000000ULL / SAMPLES_PER_SECOND;
// Paired by index with TYPES: entry i of both lists describes the same channel, so they must keep
// the same order and length.
const std::vector<std::string> CHANNELS{"TrackedScannerPositionXYZ", "CommandedScannerPositionXYZ",
                                        "TrackedLaserSwitchingTime", "CommandedLaserSwitchingTime"};
const std::vector<std::string> TYPES{"mmCartesianSample", "mmCartesianSample", "digital32bit", "digital32bit"};

// Owns a temporary directory and deletes it, with its files, on destruction. The path stays empty
// if the directory could not be created, which both benchmarks check before they use it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // An unset TMPDIR and an empty one both fall back to /tmp.
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/veltrano-bench-XXXXXX";
        // mkdtemp replaces the six X characters inside the string's own buffer, so on success
        // pattern already holds the real folder name.
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        // rmdir removes only an empty directory, so the files have to go first.
        clear();
        rmdir(m_path.c_str());
    }
    const std::string& path() const { return m_path; }
    uint64_t totalBytes() const
    {
        uint64_t total = 0;
        forEach([&](const std::string& file) {
            struct stat info {};
            // A file whose size cannot be read adds nothing to the total.
            if (stat(file.c_str(), &info) == 0)
                total += uint64_t(info.st_size);
        });
        return total;
    }
    // Samples in the files: 12-byte records after each binary header, or CSV
    // lines after each header line and empty line.
    uint64_t samplesInFiles(bool binary) const
    {
        uint64_t samples = 0;
        forEach([&](const std::string& file) {
            std::FILE* stream = std::fopen(file.c_str(), "rb");
            if (!stream)
                return;
            std::vector<char> buffer(1 << 16);
            uint64_t size = 0, lineFeeds = 0;
            int32_t typeLength = 0;
            for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), stream)) > 0;) {
                // The first four bytes hold a little-endian length, read from the first chunk
                // only, while size is still 0. Bytes 17, 0, 0, 0 give 17. The casts to uint8_t
                // stop a negative char from spreading its sign into the higher bytes.
                if (size == 0 && got >= 4)
                    typeLength = int32_t(uint8_t(buffer[0]) | uint8_t(buffer[1]) << 8 | uint8_t(buffer[2]) << 16 |
                                         uint32_t(uint8_t(buffer[3])) << 24);
                size += got;
                for (size_t i = 0; i < got; ++i)
                    lineFeeds += buffer[i] == '\n';
            }
            std::fclose(stream);
            // A binary file has 24 fixed header bytes plus typeLength more. With typeLength 17 and
            // 12,041 bytes in all, 12,000 remain, which is 1000 records. A CSV file with 1002 line
            // feeds also gives 1000 samples. Both formulas rely on a completely written header.
            samples += binary ? (size - 24 - uint64_t(typeLength)) / 12 : lineFeeds - 2;
        });
        return samples;
    }
    void clear()
    {
        forEach([](const std::string& file) { unlink(file.c_str()); });
    }

private:
    // Calls function with the full path of each entry except the two directory links. If the
    // folder cannot be opened there are no calls, so the totals built on it are 0.
    template <class Function>
    void forEach(Function function) const
    {
        if (DIR* folder = opendir(m_path.c_str())) {
            while (const dirent* entry = readdir(folder)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    function(m_path + "/" + name);
            }
            closedir(folder);
        }
    }
    std::string m_path;
};

// A simulator with four channels and a controller connected to it.
struct Setup {
    // Declared first, so it is constructed before the other members and destroyed after them.
    // options() is static because it runs before the rest of the object exists.
    QorSim::CSimulator simulator{options()};
    QorSim::CDefaultCommands commands;
    std::shared_ptr<CController> controller;

    static QorSim::CSimulatorOptions options()
    {
        QorSim::CSimulatorOptions options;
        options.address = QorSim::uniqueLoopbackAddress();
        options.discoveryPort = 0;
        options.remoteControlPort = 0;
        return options;
    }

    // Prepares the simulator fully before starting it, then connects from the controller's side.
    // Returns false at the first step that fails; the destructor copes with a half-finished setup.
    bool start()
    {
        commands = QorSim::installDefaultCommands(simulator);
        std::vector<QorSim::CSimChannel> channels;
        for (size_t i = 0; i < CHANNELS.size(); ++i)
            channels.push_back({CHANNELS[i], TYPES[i], {}});
        commands.data->setChannels(channels);
        QorSim::CSignalStreamSettings settings;
        // 100,000 samples a second in blocks of 100 make 1000 blocks a second for each channel.
        settings.samplesPerSecond = SAMPLES_PER_SECOND;
        settings.samplesPerBlock = SAMPLES_PER_BLOCK;
        commands.data->signalStreams()->setSettings(settings);
        if (!simulator.start())
            return false;
        const int32_t id = discoverController(simulator.address().c_str(), simulator.discoveryPort(), 1);
        // An id of zero or below counts as a failed discovery.
        if (id <= 0)
            return false;
        controller = std::make_shared<CController>(id, simulator.address());
        // Success needs both ends: the controller's connection is open and the simulator has seen
        // its client.
        if (controller->openConnection() != 0 || !simulator.waitForClient(std::chrono::seconds(5)))
            return false;
        controller->addFeature({"TimedSignalStreamIntegerTimestamp", 1, 0});
        return queryTssChannelTypes(controller.get()) == 0;
    }

    // Stops the streams first, so that the simulator is no longer producing blocks while the
    // controller goes away. The controller reference is dropped before the collection is
    // destroyed. The null checks cover a start() that was not run or did not get far.
    ~Setup()
    {
        if (commands.data && commands.data->signalStreams())
            commands.data->signalStreams()->stop();
        controller.reset();
        CControllerCollection::destroyInstance();
    }
};

// Builds the request that carries one block of one channel. Its two time stamps are the block's
// start and the start of the next block: block 3 begins at sample 300 and runs from 96,000,000 to
// 128,000,000 ticks. The children are added in a fixed order.
std::unique_ptr<TOBJ_REQUEST> blockRequest(int32_t connectionId, int32_t blockNumber, const std::string& type)
{
    auto request = QorSim::CSimulator::makeRequest("TimedSignalStreamData");
    // Widened before multiplying, so that the sample index is computed in 64 bits.
    const uint64_t first = uint64_t(blockNumber) * SAMPLES_PER_BLOCK;
    request->addChild<TOBJ_INT32>(connectionId);
    request->addChild<TOBJ_INT32>(blockNumber);
    request->addChild<TOBJ_INT32>(0);
    request->addChild<TOBJ_INT16>(int16_t(0));
    request->addChild<TOBJ_UINT64>(first * TICKS_PER_SAMPLE);
    request->addChild<TOBJ_UINT64>((first + SAMPLES_PER_BLOCK) * TICKS_PER_SAMPLE);
    request->addChild<TOBJ_INT32>(SAMPLES_PER_SECOND);
    const auto bytes =
        QorSim::CSignalStreamState::makePayload(type, int64_t(first), SAMPLES_PER_BLOCK, TICKS_PER_SAMPLE);
    request->addChild(TOBJ_BIN::fromBytes(bytes.data(), bytes.size()));
    return request;
}

// Each iteration prepares 4000 requests (1000 blocks for four channels) with the timer paused,
// then passes them to the handler on this thread. Two clock intervals come out of it: up to the
// last handle() for the dispatcher, and up to the closed files for the overall rates.
void BM_TssRecorderFullSpeed(benchmark::State& state)
{
    const bool binary = state.range(0) != 0;
    Setup setup;
    ScratchFolder folder;
    if (!setup.start() || folder.path().empty()) {
        state.SkipWithError("no simulator, controller or folder");
        return;
    }
    // The controller itself must not stream: the benchmark thread is the dispatcher here.
    setup.simulator.setCommandHandler("RequestTimedSignalStreamData", [](const QorSim::CCommandContext& context) {
        // Static, so the ids go on counting from 100 across iterations and across the CSV and
        // binary runs, and no two requests get the same one.
        static std::atomic<int32_t> next{100};
        QorSim::CAnswer answer;
        answer.addPiece(context.requestId()).addChild<TOBJ_INT32>(next++);
        return answer;
    });
    CRequestTssDataHandler handler(setup.controller.get());
    constexpr int32_t BLOCKS_PER_CHANNEL = 1000; // one second of samples
    double dispatcherSeconds = 0;
    double totalSeconds = 0;
    uint64_t samples = 0, bytes = 0, blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Removes the previous iteration's files, which would otherwise be added to the byte total
        // again.
        folder.clear();
        CTssRecorder recorder(setup.controller, CHANNELS, folder.path(), binary);
        if (!recorder.start()) {
            state.SkipWithError("the recorder did not start");
            break;
        }
        const auto ids = recorder.connectionIds();
        std::vector<std::unique_ptr<TOBJ_REQUEST>> requests;
        // Blocks are the outer loop, so the channels take turns as they would in a live stream,
        // and each channel's block numbers rise. ids[channel] is paired with TYPES[channel], so
        // the ids must be in the order of CHANNELS.
        for (int32_t block = 0; block < BLOCKS_PER_CHANNEL; ++block)
            for (size_t channel = 0; channel < ids.size(); ++channel)
                requests.push_back(blockRequest(ids[channel], block, TYPES[channel]));
        state.ResumeTiming();

        const auto start = Clock::now();
        for (auto& request : requests) {
            // The handler gets a raw pointer; the requests vector keeps the ownership.
            handler.setRequest(request.get());
            handler.handle();
        }
        const auto dispatched = Clock::now();
        // Waits for the queued blocks before stopping, so that the writers' remaining work is part
        // of the total time.
        recorder.waitUntilIdle(std::chrono::seconds(60));
        recorder.stop(); // closes the files
        const auto written = Clock::now();

        dispatcherSeconds += std::chrono::duration<double>(dispatched - start).count();
        totalSeconds += std::chrono::duration<double>(written - start).count();
        blocks += requests.size();
        samples += uint64_t(requests.size()) * SAMPLES_PER_BLOCK;
        state.PauseTiming();
        bytes += folder.totalBytes();
        // Detaches the handler from the last request before clear() destroys it.
        handler.setRequest(nullptr);
        requests.clear();
        state.ResumeTiming();
    }
    // Seconds to microseconds per block: 4000 blocks in 0.02 s give 5. The divisor is at least 1,
    // so a run without blocks reports 0.
    state.counters["dispatcher_us_per_block"] = 1e6 * dispatcherSeconds / double(blocks ? blocks : 1);
    // Uses the longer interval, including the writers and the closing of the files, so it is the
    // rate of the whole recorder.
    state.counters["samples_per_s"] = double(samples) / totalSeconds;
    state.counters["MB_per_s"] = double(bytes) / 1e6 / totalSeconds;
    state.SetLabel(binary ? "binary" : "CSV");
}

// Times the recorder's share of the dispatcher: a data callback registered
// before the recorder's notes the time, one registered after it reads it.
thread_local Clock::time_point g_blockStart;
// These three counters are atomic because the callbacks update them while the benchmark thread
// reads them.
std::atomic<uint64_t> g_recorderNanoseconds{0};
std::atomic<uint64_t> g_blocksTimed{0};
std::atomic<uint64_t> g_blocksDelivered{0};

// Takes the time last, so that its own counting stays out of the measured interval. It also counts
// blocks that arrive before afterRecorder is registered, which keeps the delivered total complete.
void beforeRecorder(int32_t, const TLV_TSS_DATA*, void*)
{
    ++g_blocksDelivered;
    g_blockStart = Clock::now();
}

// The difference is meaningful only if this runs on the same thread as beforeRecorder, since
// g_blockStart is thread-local, and if callbacks run in the order they were registered.
void afterRecorder(int32_t, const TLV_TSS_DATA*, void*)
{
    g_recorderNanoseconds +=
        uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - g_blockStart).count());
    ++g_blocksTimed;
}

// Brackets the recorder's data callback with two others, streams for about a second, then shuts
// down in stages: stop sending, wait for delivery, let the writers finish, close the files. Sent
// blocks, delivered blocks and samples in the files are then compared.
void BM_TssRecorderLive(benchmark::State& state)
{
    const bool binary = state.range(0) != 0;
    Setup setup;
    ScratchFolder folder;
    if (!setup.start() || folder.path().empty()) {
        state.SkipWithError("no simulator, controller or folder");
        return;
    }
    auto streams = setup.commands.data->signalStreams();
    CTimedSignalStreamManager& manager = setup.controller->signalStreams();
    uint64_t sent = 0, delivered = 0, samplesWritten = 0;
    for (auto _ : state) {
        folder.clear();
        // The counters are globals shared by the CSV and binary runs, so each iteration has to
        // reset them before any callback is registered.
        g_recorderNanoseconds = 0;
        g_blocksDelivered = 0;
        g_blocksTimed = 0;
        // Must come before recorder.start(), or the recorder's callback would be ahead of this one
        // and its time would not be covered.
        manager.registerDataCallback(&beforeRecorder, nullptr);
        CTssRecorder recorder(setup.controller, CHANNELS, folder.path(), binary);
        if (!recorder.start()) {
            state.SkipWithError("the recorder did not start");
            break;
        }
        // Registered behind the recorder's callback. Blocks delivered before
        // it are not timed and not counted, and they are few: they only come
        // while the last connection is being opened.
        manager.registerDataCallback(&afterRecorder, nullptr);
        const auto ids = recorder.connectionIds();
        // The streams run side by side, so waiting for them in turn still takes about one second:
        // 1000 blocks of 1 ms. A timeout is not treated as an error; the counts below use whatever
        // was sent.
        for (const int32_t id : ids)
            streams->waitForBlocks(id, 1000, std::chrono::seconds(10));
        // Stopped before the blocks are counted, so that the numbers read next no longer grow.
        streams->stop();
        uint64_t sentNow = 0;
        for (const int32_t id : ids)
            sentNow += uint64_t(streams->blocksSent(id));
        // Every block sent has passed the dispatcher and the writers.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        // Gives up after 10 seconds; blocks still missing then show up in blocks_dropped instead
        // of hanging the benchmark.
        while (g_blocksDelivered.load() < sentNow && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The recorder's callback for the last block runs right behind the count.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        recorder.waitUntilIdle(std::chrono::seconds(30));
        recorder.stop();
        // Both callbacks are removed, so that the next iteration can register them again around a
        // new recorder.
        manager.unregisterDataCallback(&beforeRecorder);
        manager.unregisterDataCallback(&afterRecorder);
        sent += sentNow;
        delivered += g_blocksDelivered.load();
        const uint64_t bytes = folder.totalBytes();
        // Read after stop(), when the files are complete on the recorder's side.
        samplesWritten += folder.samplesInFiles(binary);
        // Nanoseconds to microseconds, averaged over the timed blocks, which can be fewer than the
        // delivered ones: 8,000,000 ns over 4000 blocks give 2. The divisor is at least 1.
        state.counters["dispatcher_us_per_block"] =
            1e-3 * double(g_recorderNanoseconds.load()) / double(g_blocksTimed.load() ? g_blocksTimed.load() : 1);
        state.counters["MB_written"] = double(bytes) / 1e6;
    }
    state.counters["blocks_sent"] = double(sent);
    state.counters["blocks_dropped"] = double(sent - delivered);
    // Both sides become double before the subtraction, so a surplus in the files would appear as a
    // negative number instead of wrapping around.
    state.counters["samples_missing_in_files"] = double(sent * SAMPLES_PER_BLOCK) - double(samplesWritten);
    state.SetLabel(binary ? "binary" : "CSV");
}

} // namespace

// Argument 0 selects CSV and 1 binary. Wall-clock time is used because much of the work runs on
// threads other than the benchmark's.
BENCHMARK(BM_TssRecorderFullSpeed)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TssRecorderLive)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
