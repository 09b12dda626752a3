// The job preview node drawing what the simulator streams on its line-data
// channel "LineDataCartesianXY": 100,000 records per second in blocks of
// 1,000 for 10 s, in a Qt3D window that renders while the lines come in.
// Reported: the records drawn per second (the stream's rate when nothing
// backs up), how late the last block is drawn, the GUI time of the node per
// block over the first and the last 100 blocks (equal when a block costs what
// it adds, not what the drawing already holds), the longest block, and how
// late a 20-ms timer of the GUI thread fires. Needs an OpenGL 3.2 core
// display; run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" bench/bench_JobPreviewStream
#include "GLApplication.h"
#include "../TLV_CAL/BenchApplication.h"
#include "QorSim/DataCommands.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TestSupport/Qt3DCaptureWindow.h"
#include "Veltrano3/scene/JobPreviewSceneNode.h"
#include "Veltrano3/scene/PreviewNodesMaterial.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QReadLocker>
#include <QSurfaceFormat>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

using namespace TLV_CAL;

namespace {

constexpr int RecordsPerSecond = 100000;
constexpr int RecordsPerBlock = 1000;
constexpr int Blocks = 1000;
constexpr int Records = RecordsPerBlock * Blocks;
constexpr double BlockPeriodMs = 1000.0 * RecordsPerBlock / RecordsPerSecond;
constexpr int TimerPeriodMs = 20;
constexpr int BoundMs = 60000;

QApplication* application() { return glApplication("bench_JobPreviewStream"); }

// Runs the event loop until `done` or the bound.
void runUntil(const std::function<bool()>& done, int boundMs)
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > boundMs)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[size_t(p * double(values.size() - 1))];
}

double mean(const std::vector<double>& values, size_t from, size_t to)
{
    to = std::min(to, values.size());
    if (from >= to)
        return 0.0;
    return std::accumulate(values.begin() + long(from), values.begin() + long(to), 0.0) / double(to - from);
}

// A spiral of body lines inside the camera's view, a move every 100 records.
std::vector<std::vector<uint8_t>> blocks()
{
    std::vector<std::vector<uint8_t>> payloads(Blocks);
    for (int block = 0; block < Blocks; ++block) {
        std::vector<uint8_t>& bytes = payloads[size_t(block)];
        bytes.reserve(size_t(RecordsPerBlock) * 14);
        for (int i = 0; i < RecordsPerBlock; ++i) {
            const int record = block * RecordsPerBlock + i;
            const double angle = double(record) * 0.01;
            const double radius = 0.9 * double(record) / double(Records);
            const uint16_t kind = record % 100 == 0 ? 0 : uint16_t(1 + record % 4);
            const std::vector<uint8_t> one = QorSim::lineDataRecord(
                kind, 1.0f, float(radius * std::cos(angle)), float(radius * std::sin(angle)));
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
    }
    return payloads;
}

void BM_StreamedPreviewRecords(benchmark::State& state)
{
    application();
    QorSim::CSimulator simulator(BenchSupport::CBenchController::options());
    QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
    std::vector<QorSim::CSimFeature> features = commands.session->features();
    features.push_back({"TimedSignalStreamIntegerTimestamp", 1, 0});
    commands.session->setFeatures(features);
    commands.data->setChannels(QorSim::lineDataChannels());
    QorSim::CSignalStreamSettings settings;
    settings.samplesPerSecond = RecordsPerSecond;
    settings.samplesPerBlock = RecordsPerBlock;
    settings.scriptedPayloads = blocks();
    commands.data->signalStreams()->setSettings(settings);
    if (!simulator.start()) {
        state.SkipWithError("no simulated controller");
        return;
    }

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
    if (!BenchSupport::runUntil([controller] { return controller->getConnectionState() == Connected; })
        || !BenchSupport::runUntil([controller] { return controller->createNodeTreeIsFinished(); })) {
        state.SkipWithError("not connected");
        return;
    }

    TestSupport::Qt3DCaptureWindow window(QSize(800, 800));
    window.setClearColor(Qt::white);
    QObject owner;
    auto* parent = new CVectorEditorSceneNode(window.scene(), &owner);
    auto* preview = new CJobPreviewSceneNode(parent, &owner);
    preview->material()->setLineEndPointArrowsShow(false);
    if (window.capture().isNull()) {
        state.SkipWithError("no window: run under Xvfb with GLX");
        return;
    }

    // The node's own work per block, timed around its slot: connections of
    // one signal run in the order they were made.
    QElapsedTimer clock;
    qint64 blockStart = 0;
    bool counting = false;
    std::vector<double> blockMs;
    std::vector<double> doneAtMs;
    QObject::connect(controller, &CAbstractSystemController::tssNewDataReceived, &owner,
                     [&](CAbstractSystemController*, const CTssPacketInfo&, const QByteArray&) {
                         counting = preview->isPreviewRunning();
                         blockStart = clock.nsecsElapsed();
                     });
    preview->setViewedController(controller);
    int drawnRecords = 0;
    QObject::connect(controller, &CAbstractSystemController::tssNewDataReceived, &owner,
                     [&](CAbstractSystemController*, const CTssPacketInfo&, const QByteArray&) {
                         if (!counting)
                             return;
                         const qint64 now = clock.nsecsElapsed();
                         blockMs.push_back(double(now - blockStart) / 1e6);
                         doneAtMs.push_back(double(now) / 1e6);
                         // A backlog that would take longer ends the run: what
                         // was drawn by then is reported.
                         if (preview->isPreviewRunning() && now > qint64(BoundMs) * 1000000) {
                             QReadLocker locker(preview->geometryLock());
                             drawnRecords = preview->vertices().size() / 2;
                             locker.unlock();
                             preview->abortPreview();
                         }
                     });

    std::vector<double> timerLateness;
    for (auto _ : state) {
        blockMs.clear();
        doneAtMs.clear();
        timerLateness.clear();
        QElapsedTimer timerClock;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (timerClock.isValid())
                timerLateness.push_back(double(timerClock.nsecsElapsed()) / 1e6 - TimerPeriodMs);
            timerClock.restart();
        });
        timer.start(TimerPeriodMs);
        clock.start();
        preview->requestTssData();
        runUntil([&] { return !preview->isPreviewRunning(); }, BoundMs);
        timer.stop();
        window.capture();
        if (preview->isPreviewRunning() || drawnRecords == 0) {
            QReadLocker locker(preview->geometryLock());
            drawnRecords = preview->vertices().size() / 2;
        }
        preview->abortPreview();
    }

    // Block i is due a block period after block i - 1; the first one sets the clock.
    const double firstDone = doneAtMs.empty() ? 0.0 : doneAtMs.front();
    const double lastDone = doneAtMs.empty() ? 0.0 : doneAtMs.back();
    const double streamMs = (double(doneAtMs.size()) - 1.0) * BlockPeriodMs;
    const double drawnSeconds = (lastDone - firstDone + BlockPeriodMs) / 1000.0;
    // 99 of 100 records draw a line.
    const int sentLines = Records - Records / 100;
    state.counters["blocks_drawn"] = double(doneAtMs.size());
    state.counters["lines_drawn"] = double(drawnRecords);
    state.counters["lines_missing"] = double(sentLines - drawnRecords);
    state.counters["records_per_second_streamed"] = RecordsPerSecond;
    state.counters["records_per_second_drawn"] = drawnSeconds > 0.0 ? double(doneAtMs.size()) * RecordsPerBlock / drawnSeconds : 0.0;
    state.counters["last_block_late_ms"] = lastDone - firstDone - streamMs;
    state.counters["block_ms_first_100"] = mean(blockMs, 0, 100);
    state.counters["block_ms_last_100"] = mean(blockMs, blockMs.size() >= 100 ? blockMs.size() - 100 : 0, blockMs.size());
    state.counters["block_ms_p99"] = percentile(blockMs, 0.99);
    state.counters["block_ms_max"] = percentile(blockMs, 1.0);
    state.counters["block_of_max"] =
        blockMs.empty() ? 0.0 : double(std::max_element(blockMs.begin(), blockMs.end()) - blockMs.begin() + 1);
    state.counters["gui_latency_ms_p99"] = percentile(timerLateness, 0.99);
    state.counters["gui_latency_ms_max"] = percentile(timerLateness, 1.0);
    preview->setViewedController(nullptr);
    controller->disconnectDevice();
}
BENCHMARK(BM_StreamedPreviewRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
