// The cartesian sample node showing "TrackedScannerPositionXYZ" while the
// simulator streams it at 100,000 samples/s in 1,000-sample blocks for 10 s,
// in a Qt3D window with the editor's frame graph. Reported: the samples that
// reached the ring (none may be dropped), the points drawn per frame at the
// end, the intervals between frames read back through a render capture while
// streaming, and how late a 20-ms timer of the GUI thread fires. Targets:
// frame interval <= 200 ms at 1 M points, GUI latency <= 100 ms (reported,
// not enforced on llvmpipe). Then the frame time of the same points after the
// stream, and of a full ring of 7.2 M samples. Needs an OpenGL 3.2 core display; run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" bench/bench_TssSampleDisplay
#include "GLApplication.h"
#include "../TLV_CAL/BenchApplication.h"
#include "QorSim/DataCommands.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "TestSupport/Qt3DCaptureWindow.h"
#include "Veltrano3/editor/VectorEditorFrameGraph.h"
#include "Veltrano3/signalstreams/TssCartesianSampleSceneNode.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QGeometryRenderer>

#include <QApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QTimer>
#include <QVector3D>
#include <QVector>
#include <QWriteLocker>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace TLV_CAL;

namespace {

constexpr int SamplesPerSecond = 100000;
constexpr int SamplesPerBlock = 1000;
constexpr int Blocks = 1000;
constexpr int Samples = SamplesPerBlock * Blocks;
constexpr int TimerPeriodMs = 20;

QApplication* application() { return glApplication("bench_TssSampleDisplay"); }

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[size_t(p * double(values.size() - 1))];
}

// Milliseconds of each of 'count' frames read back one after the other.
std::vector<double> frameTimes(TestSupport::Qt3DCaptureWindow& window, int count)
{
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        if (window.capture().isNull())
            break;
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return times;
}

void BM_StreamedPointsFrameInterval(benchmark::State& state)
{
    application();
    QorSim::CSimulator simulator(BenchSupport::CBenchController::options());
    QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
    std::vector<QorSim::CSimFeature> features = commands.session->features();
    features.push_back({"TimedSignalStreamIntegerTimestamp", 1, 0});
    commands.session->setFeatures(features);
    commands.data->setChannels({{"TrackedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}}});
    QorSim::CSignalStreamSettings settings;
    settings.samplesPerSecond = SamplesPerSecond;
    settings.samplesPerBlock = SamplesPerBlock;
    settings.blocksPerStream = Blocks;
    commands.data->signalStreams()->setSettings(settings);
    if (!simulator.start()) {
        state.SkipWithError("no simulated controller");
        return;
    }

    std::unique_ptr<CTssAbstractData> geometry;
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
        if (!BenchSupport::runUntil([controller] { return controller->getConnectionState() == Connected; })
            || !BenchSupport::runUntil([controller] { return controller->createNodeTreeIsFinished(); })) {
            state.SkipWithError("not connected");
            return;
        }
        CTssDataManager* manager = controller->getTssDataManager();
        const unsigned int id = manager->registerChannel(QStringLiteral("TrackedScannerPositionXYZ"));
        geometry.reset(manager->getGeometry(id));

        // Generated sample s lies at (s, s/2, -s): the camera shows them all.
        TestSupport::Qt3DCaptureWindow window(QSize(800, 600));
        auto* frameGraph = new CVectorEditorFrameGraph();
        frameGraph->setSurface(&window);
        window.useFrameGraph(frameGraph);
        frameGraph->setContentCamera(window.camera());
        window.camera()->lens()->setOrthographicProjection(-1000.0f, float(Samples) + 1000.0f, -1000.0f,
                                                           float(Samples) / 2.0f + 1000.0f, 0.1f, 2.0f * Samples);
        window.camera()->setPosition(QVector3D(0.0f, 0.0f, float(Samples)));
        auto* layer = new CVectorEditorSceneNode(window.scene(), &window);
        layer->setLayer(frameGraph->tssDataLayer());
        auto* node = new CTssCartesianSampleSceneNode(layer, &window, controller, id,
                                                      QStringLiteral("TrackedScannerPositionXYZ"), QString());
        node->setLayerColor(Qt::darkBlue);
        node->loadMaterialProperties(nullptr);
        if (window.capture().isNull()) {
            state.SkipWithError("no window: run under Xvfb with GLX");
            return;
        }

        std::vector<double> frameIntervals;
        std::vector<double> timerLateness;
        std::vector<double> staticFrames;
        std::vector<double> fullRingFrames;
        int fullRingPoints = 0;
        int ringSamples = 0;
        int drawnPoints = 0;
        double elapsedSeconds = 0.0;
        for (auto _ : state) {
            QElapsedTimer timerClock;
            QTimer timer;
            timer.setTimerType(Qt::PreciseTimer);
            QObject::connect(&timer, &QTimer::timeout, [&] {
                if (timerClock.isValid())
                    timerLateness.push_back(double(timerClock.nsecsElapsed()) / 1e6 - TimerPeriodMs);
                timerClock.restart();
            });
            timer.start(TimerPeriodMs);

            QElapsedTimer clock;
            clock.start();
            node->setEnabled(true);
            qint64 lastFrame = clock.nsecsElapsed();
            // Frames until every sample is in the ring and drawn.
            while (clock.elapsed() < 60000) {
                if (window.capture().isNull())
                    break;
                const qint64 now = clock.nsecsElapsed();
                frameIntervals.push_back(double(now - lastFrame) / 1e6);
                lastFrame = now;
                drawnPoints = node->firstPartRenderer() ? node->firstPartRenderer()->vertexCount() : 0;
                if (drawnPoints >= Samples)
                    break;
            }
            elapsedSeconds = double(clock.nsecsElapsed()) / 1e9;
            timer.stop();
            ringSamples = geometry->sampleCount();
            // The same million points once the stream has ended.
            staticFrames = frameTimes(window, 5);

            // A full ring: the rest of its 7.2 M samples appended as the data
            // handler does, in locked blocks.
            QVector<QVector3D> block(SamplesPerBlock);
            for (int sample = Samples; sample < int(geometry->maxSampleCount()); sample += SamplesPerBlock) {
                for (int i = 0; i < SamplesPerBlock; ++i)
                    block[i] = QVector3D(float((sample + i) % Samples), float((sample + i) % Samples) / 2.0f, 0.0f);
                QWriteLocker locker(geometry->getGeometryLock());
                geometry->appendVertices(block);
            }
            BenchSupport::runUntil([&] {
                return node->firstPartRenderer()->vertexCount() >= int(geometry->maxSampleCount()) - SamplesPerBlock;
            });
            fullRingPoints = node->firstPartRenderer()->vertexCount();
            fullRingFrames = frameTimes(window, 5);
            node->setEnabled(false);
        }
        state.counters["samples_received"] = double(geometry->receivedSampleCount());
        state.counters["samples_in_ring"] = ringSamples;
        state.counters["samples_dropped"] = double(Samples) - double(ringSamples);
        state.counters["samples_per_second"] = double(geometry->receivedSampleCount()) / elapsedSeconds;
        state.counters["points_per_frame"] = drawnPoints;
        state.counters["frames"] = double(frameIntervals.size());
        state.counters["frame_interval_ms_p50"] = percentile(frameIntervals, 0.5);
        state.counters["frame_interval_ms_p99"] = percentile(frameIntervals, 0.99);
        state.counters["frame_interval_ms_max"] = percentile(frameIntervals, 1.0);
        state.counters["frame_interval_ms_p50_after_stream"] = percentile(staticFrames, 0.5);
        state.counters["points_per_frame_full_ring"] = fullRingPoints;
        state.counters["frame_interval_ms_p50_full_ring"] = percentile(fullRingFrames, 0.5);
        state.counters["gui_latency_ms_p99"] = percentile(timerLateness, 0.99);
        state.counters["gui_latency_ms_max"] = percentile(timerLateness, 1.0);
        state.counters["goal_frame_interval_ms"] = 200;
        state.counters["goal_gui_latency_ms"] = 100;
        delete node;
        controller->disconnectDevice();
    }
    // The data manager never deletes its data objects; the geometry goes after it.
    geometry.reset();
}
BENCHMARK(BM_StreamedPointsFrameInterval)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
