// The Qmd height map drawing 1,000,000 points of "QmdA" in a Qt3D window with
// the editor's frame graph, its heights spread over the Jet palette. The
// points are appended to the channel's ring as the data handler does, in
// locked blocks. Reported: the points drawn and the interval between frames
// read back through a render capture (target <= 200 ms, reported, not
// enforced on llvmpipe). Needs an OpenGL 3.2 core display; run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" bench/bench_QmdTopologyFrameTime
#include "GLApplication.h"
#include "../TLV_CAL/BenchApplication.h"
#include "QorSim/DataCommands.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "TLV_CAL/signalstreams/TssQmdTopologyData.h"
#include "TestSupport/Qt3DCaptureWindow.h"
#include "Veltrano3/editor/VectorEditorFrameGraph.h"
#include "Veltrano3/signalstreams/QmdTopologyMaterial.h"
#include "Veltrano3/signalstreams/QmdTopologySceneNode.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QGeometryRenderer>

#include <QApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QVector4D>
#include <QVector>
#include <QWriteLocker>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace TLV_CAL;

namespace {

constexpr int Side = 1000;
constexpr int Points = Side * Side;

QApplication* application() { return glApplication("bench_QmdTopologyFrameTime"); }

// Takes the values by copy, so sorting leaves the caller's list alone. p runs from 0 to 1 and the
// position is rounded down: with 10 values, 0.5 gives 0.5 * 9 = 4.5, so index 4, the fifth
// smallest, and 1.0 gives index 9, the largest. An empty list gives 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[size_t(p * double(values.size() - 1))];
}

void BM_TopologyFrameInterval(benchmark::State& state)
{
    application();
    QorSim::CSimulator simulator(BenchSupport::CBenchController::options());
    QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
    // The channel is set up before the simulator starts, so it is already there when the
    // controller connects.
    commands.data->setChannels({{"QmdA", "qmdPayload", {}}});
    if (!simulator.start()) {
        state.SkipWithError("no simulated controller");
        return;
    }

    // Declared outside the block so that it outlives the controller list, the window and the scene
    // nodes created inside.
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
        CTssDataManager* manager = controller->getTssDataManager();
        // The wait is for the data manager itself to be operating, as the channel is registered
        // with it next.
        if (!BenchSupport::runUntil([manager] { return manager->operationState() == Operating; })) {
            state.SkipWithError("not connected");
            return;
        }
        const unsigned int id = manager->registerChannel(QStringLiteral("QmdA"));
        // The unique pointer takes over the raw pointer, so this function is responsible for
        // deleting the data.
        geometry.reset(manager->getGeometry(id));

        TestSupport::Qt3DCaptureWindow window(QSize(800, 600));
        auto* frameGraph = new CVectorEditorFrameGraph();
        frameGraph->setSurface(&window);
        window.useFrameGraph(frameGraph);
        frameGraph->setContentCamera(window.camera());
        // The grid covers 0 to 999 in x and y, and the projection leaves a margin of about 10
        // units on each side, so no point is clipped. Measured from the camera at z = 10, the
        // heights of -1.0 to -0.01 are 10.01 to 11 units away, well within the depth range of 0.1
        // to 100.
        window.camera()->lens()->setOrthographicProjection(-10.0f, float(Side) + 10.0f, -10.0f, float(Side) + 10.0f,
                                                           0.1f, 100.0f);
        window.camera()->setPosition(QVector3D(0.0f, 0.0f, 10.0f));
        auto* layer = new CVectorEditorSceneNode(window.scene(), &window);
        layer->setLayer(frameGraph->tssDataLayer());
        auto* node = new CQmdTopologySceneNode(layer, &window, controller, id, CQmdTopologySceneNode::StaticName,
                                               QString());
        node->loadMaterialProperties(nullptr);
        node->material()->setSize(2.0f);
        // A trial capture before any points are added: a null image means that nothing can be
        // rendered here, and the run ends with a clear message.
        if (window.capture().isNull()) {
            state.SkipWithError("no window: run under Xvfb with GLX");
            return;
        }
        node->setEnabled(true);
        // No stream: the points come from here.
        manager->abortDataForChannel(id);

        QVector<QVector4D> row(Side);
        for (int y = 0; y < Side; ++y) {
            // Heights repeat along the diagonals in 100 steps from -1.0 to -0.01: x = 30 and y =
            // 50 give 80 / 100 - 1 = -0.2.
            for (int x = 0; x < Side; ++x)
                row[x] = QVector4D(float(x), float(y), float((x + y) % 100) / 100.0f - 1.0f, 1.0f);
            // The lock is held for one row of 1,000 points and released at the end of each pass,
            // so a reader can get in between the blocks.
            QWriteLocker locker(geometry->getGeometryLock());
            geometry->appendCustomVertices(row);
        }
        // The limits enclose the heights generated above, so they spread over the whole palette.
        node->material()->setZMin(-1.0f);
        node->material()->setZMax(0.0f);
        // The renderer may not exist yet, hence the null test before its vertex count is read. The
        // result of the wait is not checked; the count taken next shows how many points were
        // really there.
        BenchSupport::runUntil([&] {
            return node->firstPartRenderer() && node->firstPartRenderer()->vertexCount() >= Points;
        });
        const int drawn = node->firstPartRenderer() ? node->firstPartRenderer()->vertexCount() : 0;

        std::vector<double> intervals;
        for (auto _ : state) {
            QElapsedTimer clock;
            clock.start();
            // The interval runs from asking for a capture until its image is back, so it includes
            // the readback as well as the drawing.
            if (window.capture().isNull())
                break;
            intervals.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        state.counters["points_per_frame"] = drawn;
        state.counters["frame_interval_ms_p50"] = percentile(intervals, 0.5);
        state.counters["frame_interval_ms_max"] = percentile(intervals, 1.0);
        state.counters["goal_frame_interval_ms"] = 200;
        // The node was given the controller, so it is switched off and deleted before the
        // controller disconnects.
        node->setEnabled(false);
        delete node;
        controller->disconnectDevice();
    }
    // The data manager never deletes its data objects; the geometry goes after it.
    geometry.reset();
}
// Real time is used because a capture is mostly waited for, which CPU time of this thread would
// not show. Ten passes give the percentiles ten values.
BENCHMARK(BM_TopologyFrameInterval)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
