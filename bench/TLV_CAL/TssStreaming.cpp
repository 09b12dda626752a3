// Four signal-stream channels (one of each type) streamed at 100,000 samples
// per second in 1-ms blocks for 10 s from the simulator through Kovlink, the
// callback bridge, the data handler and the data manager into their data
// objects. Reported: packets lost, the longest distributor queue seen, and the
// time per packet from Kovlink's data callback to the data object's
// dataHasChanged (the callback is registered after the layer's own, so it
// runs just after the record was queued). The first second, in which the
// rings are allocated and first uploaded, is also left out in the "steady"
// figures.
#include "BenchApplication.h"
#include "QorSim/DataCommands.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/callbacks/CallbackManager.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "TLV_CAL/signalstreams/TssDistributor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

using namespace TLV_CAL;

using BenchSupport::application;
using BenchSupport::runUntil;

namespace {

using Clock = std::chrono::steady_clock;

// A block of 100 samples at 100,000 per second lasts 1 ms, so 10,000 blocks make 10 s per channel.
// The four channels together give the 40,000 packets that the wait loop and the loss count expect;
// changing one constant shifts these figures.
constexpr int SamplesPerSecond = 100000;
constexpr int SamplesPerBlock = 100;
constexpr int BlocksPerStream = 10000;

// When each block reached Kovlink's data callbacks, by (connection, end time).
struct CArrivals
{
    // Guards the map, so record() and take() may run on different threads.
    std::mutex mutex;
    // The end time alone would not do as a key, because the channels stream at the same rate and
    // their blocks can end at the same time.
    std::map<std::pair<int, quint64>, Clock::time_point> times;

    // Static with a user pointer, as the C-style registration has no place for an object. The
    // clock is read before locking, so that waiting for the mutex counts towards the latency
    // instead of being hidden. A second block with the same key overwrites the first time.
    static void record(HController, const TLV_TSS_DATA* data, void* user)
    {
        auto* self = static_cast<CArrivals*>(user);
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> lock(self->mutex);
        self->times[{data->connectionId, data->endTimeStampInt}] = now;
    }

    // Hands out the arrival time of a block once: the entry is erased, so the map holds just the
    // blocks not yet matched. When it returns false, *time is left unwritten.
    bool take(int connection, quint64 end, Clock::time_point* time)
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = times.find({connection, end});
        if (found == times.end())
            return false;
        *time = found->second;
        times.erase(found);
        return true;
    }
};

QorSim::CSimulatorOptions loopbackOptions()
{
    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    return options;
}

void StreamFourChannelsThroughTheManager(benchmark::State& state)
{
    application();
    QorSim::CSimulator simulator(loopbackOptions());
    QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
    // The default features are read, extended and set again as a whole list, so that the added one
    // joins them rather than replacing them.
    std::vector<QorSim::CSimFeature> features = commands.session->features();
    features.push_back({"TimedSignalStreamIntegerTimestamp", 1, 0});
    commands.session->setFeatures(features);
    // The names must match those registered with the manager further down.
    commands.data->setChannels({{"Pos", "mmCartesianSample", {"X", "Y", "Z"}},
                                {"Trig", "digital16bit", {"Gate"}},
                                {"Temp", "degreeCelsius", {}},
                                {"Qmd", "qmdPayload", {}}});
    QorSim::CSignalStreamSettings settings;
    settings.samplesPerSecond = SamplesPerSecond;
    settings.samplesPerBlock = SamplesPerBlock;
    settings.blocksPerStream = BlocksPerStream;
    commands.data->signalStreams()->setSettings(settings);
    if (!simulator.start()) {
        state.SkipWithError("no simulated controller");
        return;
    }

    // Declared outside the inner block so that the controller list, and with it the manager, is
    // destroyed first, on the early returns as well.
    std::vector<std::unique_ptr<CTssAbstractData>> objects;
    {
        CSystemControllerList list;
        list.add(QStringLiteral("QOR#%1:%2")
                     .arg(QString::fromStdString(simulator.address()))
                     .arg(simulator.discoveryPort()));
        CAbstractSystemController* controller = list.size() > 0 ? list.last() : nullptr;
        if (!controller) {
            state.SkipWithError("no controller");
            return;
        }
        controller->connectDevice(false);
        // Streaming starts once the mirror is built, which keeps the GUI
        // thread busy at first.
        if (!runUntil([controller] { return controller->getConnectionState() == Connected; })
            || !runUntil([controller] { return controller->createNodeTreeIsFinished(); })) {
            state.SkipWithError("not connected");
            return;
        }
        CArrivals arrivals;
        // The pointer to arrivals stays registered until the unregister call after the loop, so
        // arrivals must live at least that long.
        RegisterOnTssData(controller->getControllerHandle(), &CArrivals::record, &arrivals);

        CTssDataManager* manager = controller->getTssDataManager();
        CTssDistributor& distributor = CCallbackManager::instance()->getNodeNotificationsHandler()->distributor();
        std::vector<double> latencies;
        std::vector<double> steadyLatencies;
        // Room for all 40,000 expected values, so that push_back does not reallocate in the middle
        // of the measurement.
        latencies.reserve(4 * BlocksPerStream);
        int packets = 0;
        int longestQueue = 0;
        int longestSteadyQueue = 0;
        Clock::time_point start = Clock::now();
        // Takes start by reference: the loop sets it again just before the requests, and the first
        // second is counted from there.
        auto steady = [&start] { return Clock::now() - start > std::chrono::seconds(1); };
        // Samples the queue length when the wait loop evaluates its condition. A peak between two
        // evaluations goes unseen, so the reported maximum is a lower bound.
        auto watchQueue = [&] {
            const int queued = distributor.queuedCount();
            longestQueue = std::max(longestQueue, queued);
            if (steady())
                longestSteadyQueue = std::max(longestSteadyQueue, queued);
        };
        std::vector<unsigned int> ids;
        for (const char* name : {"Pos", "Trig", "Temp", "Qmd"}) {
            const unsigned int id = manager->registerChannel(name);
            CTssAbstractData* data = manager->getGeometry(id);
            // From here the vector owns the data object.
            objects.emplace_back(data);
            ids.push_back(id);
            // The data object is also the context, so the connection ends with it. The packet is
            // counted before its arrival is looked up: one without a recorded arrival still counts
            // as received but adds no latency, which is why latency_samples is reported beside
            // packets.
            QObject::connect(data, &CTssAbstractData::dataHasChanged, data, [&, data] {
                ++packets;
                Clock::time_point arrived;
                if (!arrivals.take(data->connectionId(), data->endTimeStampInt(), &arrived))
                    return;
                const double latency = std::chrono::duration<double, std::micro>(Clock::now() - arrived).count();
                latencies.push_back(latency);
                if (steady())
                    steadyLatencies.push_back(latency);
            });
        }

        // packets is not reset per iteration, so the wait condition and the loss count hold for a
        // single iteration, as fixed by Iterations(1) at the registration.
        for (auto _ : state) {
            start = Clock::now();
            for (const unsigned int id : ids)
                manager->requestDataForChannel(id);
            // The result is not checked. A wait that ends early shows up as packets_lost instead
            // of an error.
            runUntil([&] {
                watchQueue();
                return packets >= 4 * BlocksPerStream;
            });
            for (const unsigned int id : ids)
                manager->abortDataForChannel(id);
        }
        UnregisterOnTssDataSingle(controller->getControllerHandle(), &CArrivals::record);

        std::sort(latencies.begin(), latencies.end());
        std::sort(steadyLatencies.begin(), steadyLatencies.end());
        // Expects sorted values and cuts the index down to a whole number: with 40,000 values, p =
        // 0.99 gives 0.99 * 39,999 = 39,599.01, thus element 39,599, and p = 1.0 gives the last
        // one. An empty list yields 0.
        auto percentile = [](const std::vector<double>& values, double p) {
            return values.empty() ? 0.0 : values[size_t(p * double(values.size() - 1))];
        };
        state.counters["packets"] = packets;
        state.counters["packets_lost"] = 4 * BlocksPerStream - packets;
        state.counters["distributor_queue_max"] = longestQueue;
        state.counters["distributor_queue_max_steady"] = longestSteadyQueue;
        state.counters["latency_samples"] = double(latencies.size());
        state.counters["latency_us_p50"] = percentile(latencies, 0.5);
        state.counters["latency_us_p99"] = percentile(latencies, 0.99);
        state.counters["latency_us_max"] = percentile(latencies, 1.0);
        state.counters["latency_us_p50_steady"] = percentile(steadyLatencies, 0.5);
        state.counters["latency_us_p99_steady"] = percentile(steadyLatencies, 0.99);
        // The goal in microseconds (20 ms) is just printed beside the measured figures; nothing
        // here compares them.
        state.counters["goal_latency_us_p99"] = 20000;
        controller->disconnectDevice();
    }
    // The manager never deletes its data objects; they go after it.
    objects.clear();
}
BENCHMARK(StreamFourChannelsThroughTheManager)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
