// A machine model of three parts following its device's signal-stream
// channel at 2,000 packets per second for 5 s, streamed by the simulator over
// loopback through Kovlink and the controller layer to the scene node on the
// GUI thread. Reported: packets handled, the event loop's longest delay
// (a queued probe every 10 ms; a growing backlog shows as a growing delay),
// the time from the last packet's arrival until the parts show its matrices,
// and whether they show the last matrices at all.
#include "../TLV_CAL/BenchApplication.h"
#include "QorSim/DataCommands.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/DeviceCommands.h"
#include "QorSim/MachineModelFixture.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "Veltrano3/scene/DeviceModelSceneNode.h"
#include "Veltrano3/scene/ModelSceneNode.h"

#include <Qt3DCore/QTransform>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

using BenchSupport::application;
using BenchSupport::runUntil;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PacketsPerSecond = 2000;
constexpr int Seconds = 5;
constexpr int Packets = PacketsPerSecond * Seconds;
// The position in this array is the part number used by partMatrix and payloads. The channel set
// up in the benchmark lists the same names in the same order, and a change to one needs the same
// change to the other.
const char* const Parts[] = {"Base", "Arm", "Head"};

// Appends the float's four bytes with the most significant first, whatever the host's byte order:
// 1.0f has the bits 0x3F800000 and becomes 3F 80 00 00.
void appendFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(bits >> shift));
}

// Packet k moves part p by (k, p, 0).
QMatrix4x4 partMatrix(int packet, int part)
{
    // Small whole numbers are exact in a float, so a matrix that went through the stream can be
    // compared with this one for equality. The last packet gives part 2 the translation (9999, 2,
    // 0), which no earlier packet contains.
    QMatrix4x4 matrix;
    matrix.translate(float(packet), float(part), 0.0f);
    return matrix;
}

// Builds one payload per packet: 8 zero bytes, then for each of the three parts the upper three
// matrix rows, row by row. That is 8 + 3 * 12 * 4 = 152 bytes. The fourth row is left out, as it
// is 0 0 0 1 for a translation.
std::vector<std::vector<uint8_t>> payloads()
{
    std::vector<std::vector<uint8_t>> all;
    all.reserve(Packets);
    for (int packet = 0; packet < Packets; ++packet) {
        std::vector<uint8_t> bytes(8, 0);
        for (int part = 0; part < 3; ++part) {
            const QMatrix4x4 matrix = partMatrix(packet, part);
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 4; ++column)
                    appendFloat(bytes, matrix(row, column));
        }
        all.push_back(std::move(bytes));
    }
    return all;
}

void FollowTheDeviceChannel(benchmark::State& state)
{
    application();
    QorSim::CSimulator simulator(BenchSupport::CBenchController::options());
    QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
    auto nodes = QorSim::installNodeTreeCommands(simulator);
    auto writes = QorSim::installNodeSetCommands(simulator);
    nodes->tree().loadDeviceFixture();
    QorSim::addMachineModel(nodes->tree(), "Laser1", "L1", "Machine", {0, 0, 0}, {0, 0, 0});
    auto devices = QorSim::installDeviceCommands(simulator, nodes, writes);
    // The installed features are read, extended and handed back as a whole list, so that the
    // existing entries stay in it.
    std::vector<QorSim::CSimFeature> features = commands.session->features();
    features.push_back({"TimedSignalStreamIntegerTimestamp", 1, 0});
    commands.session->setFeatures(features);
    commands.data->setChannels({QorSim::deviceModelChannel("L1", {"Base", "Arm", "Head"})});
    QorSim::CSignalStreamSettings settings;
    settings.samplesPerSecond = PacketsPerSecond;
    // With one sample to a block, the sample rate is also the packet rate, and the 10,000 scripted
    // payloads last 5 s.
    settings.samplesPerBlock = 1;
    settings.scriptedPayloads = payloads();
    commands.data->signalStreams()->setSettings(settings);
    if (!simulator.start()) {
        state.SkipWithError("no simulated controller");
        return;
    }

    TLV_CAL::CSystemControllerList list;
    list.add(QStringLiteral("QOR#%1:%2")
                 .arg(QString::fromStdString(simulator.address()))
                 .arg(simulator.discoveryPort()));
    // The list may still be empty after add, so its size is checked before last() is called.
    TLV_CAL::CAbstractSystemController* controller = list.size() > 0 ? list.last() : nullptr;
    if (!controller) {
        state.SkipWithError("no controller");
        return;
    }
    controller->connectDevice(false);
    // The connection alone is not enough: the search for L1 below needs the node tree to be
    // finished too.
    if (!runUntil([controller] { return controller->getConnectionState() == TLV_CAL::Connected; })
        || !runUntil([controller] { return controller->createNodeTreeIsFinished(); })) {
        state.SkipWithError("not connected");
        return;
    }
    TLV_CAL::CDeviceNode* device = nullptr;
    for (TLV_CAL::CDeviceNode* node : controller->getDeviceNodes())
        if (node->getName() == QLatin1String("L1"))
            device = node;
    if (!device) {
        state.SkipWithError("no device L1");
        return;
    }

    int packets = 0;
    Clock::time_point lastArrival;
    QObject::connect(controller, &TLV_CAL::CAbstractSystemController::tssNewDataReceived, controller, [&] {
        ++packets;
        lastArrival = Clock::now();
    });
    // Each timeout notes the time and posts a call to the same thread's event queue; the wait
    // until that call runs is the delay. The connection must be queued, since a direct call would
    // run at once and measure nothing. The posted time is captured by value because the timeout
    // handler has returned by then.
    double longestDelayMs = 0.0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, &probe, [&] {
        const Clock::time_point posted = Clock::now();
        QMetaObject::invokeMethod(
            &probe,
            [&, posted] {
                longestDelayMs = std::max(
                    longestDelayMs, std::chrono::duration<double, std::milli>(Clock::now() - posted).count());
            },
            Qt::QueuedConnection);
    });

    double settleMs = 0.0;
    bool lastShown = false;
    for (auto _ : state) {
        CDeviceModelSceneNode model(nullptr, nullptr);
        QList<CModelSceneNode*> parts;
        for (const char* name : Parts) {
            auto* part = new CModelSceneNode(&model, nullptr);
            part->setModelSource(QString::fromLatin1(name));
            parts.append(part);
        }
        // The parts exist and carry their source names before the device is set and the channels
        // are processed.
        model.setDeviceNode(device);
        probe.start(10);
        model.processTssChannelsChanged(controller);
        auto showsLast = [&] {
            for (int part = 0; part < 3; ++part)
                if (parts[part]->transform()->matrix() != partMatrix(Packets - 1, part))
                    return false;
            return true;
        };
        // Both conditions are needed, as the count can reach 10,000 before the parts show the
        // final matrices. The result of the wait is not used; showsLast is asked again below, so a
        // wait that ran out is reported as last_matrix_applied = 0.
        runUntil([&] { return packets >= Packets && showsLast(); });
        settleMs = std::chrono::duration<double, std::milli>(Clock::now() - lastArrival).count();
        lastShown = showsLast();
        probe.stop();
    }
    state.counters["packets"] = packets;
    state.counters["last_matrix_applied"] = lastShown ? 1 : 0;
    state.counters["settle_after_last_packet_ms"] = settleMs;
    state.counters["event_loop_delay_ms_max"] = longestDelayMs;
    // The two goals are constants reported beside the measured values for comparison; nothing here
    // enforces them.
    state.counters["goal_settle_ms"] = 50;
    state.counters["goal_event_loop_delay_ms"] = 50;
    controller->disconnectDevice();
}
// A single iteration, because packets is not reset inside the loop and a second pass would start
// with the count already reached. Real time is used since much of the run is spent waiting for
// packets, which CPU time would not show.
BENCHMARK(FollowTheDeviceChannel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
