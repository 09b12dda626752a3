// A vector editor view showing a simulated job of 10^6 line segments: the
// time from setting the viewed node until the scene is built and a frame
// with all lines has been captured, the cost of one camera change (one frame
// of an animated zoom) on the GUI thread with that job loaded, and the
// resident memory per vertex. Targets: 5 s and 2 ms. Needs an OpenGL 3.2
// core display; run under Xvfb:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" bench/bench_VectorEditorViewJob
#include "ProgramWithController.h"

#include "Veltrano3/editor/VectorEditorFrameGraph.h"
#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/editor/VectorEditorWindow.h"
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/startup/OpenGLCheck.h"

#include "QorSim/JobCommands.h"
#include "TestSupport/Qt3DCaptureWindow.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QLayerFilter>
#include <Qt3DRender/QRenderCapture>
#include <Qt3DRender/QRenderSurfaceSelector>

#include <QElapsedTimer>
#include <QFile>
#include <QSurfaceFormat>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Segments = 1000000;
constexpr int SegmentsPerPath = 10;

std::vector<uint16_t> command(uint16_t word, float x, float y)
{
    uint32_t bx;
    uint32_t by;
    std::memcpy(&bx, &x, 4);
    std::memcpy(&by, &y, 4);
    return {word, uint16_t(bx >> 16), uint16_t(bx & 0xFFFF), uint16_t(by >> 16), uint16_t(by & 0xFFFF)};
}

std::vector<uint16_t> manyLines()
{
    std::vector<uint16_t> words;
    words.reserve(size_t(Segments + Segments / SegmentsPerPath) * 5 + 2);
    words.push_back(0x240A);
    words.push_back(1);
    const int paths = Segments / SegmentsPerPath;
    for (int path = 0; path < paths; ++path) {
        const float x = -45.0f + 90.0f * float(path % 300) / 300.0f;
        const float y = -45.0f + 90.0f * float(path / 300) / float(paths / 300 + 1);
        for (int vertex = 0; vertex <= SegmentsPerPath; ++vertex) {
            const auto part = command(vertex == 0 ? 0x5416 : 0x5417, x + 0.02f * float(vertex),
                                      y + 0.05f * float(vertex % 2));
            words.insert(words.end(), part.begin(), part.end());
        }
    }
    return words;
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0.0;
}

CProgramWithController& program()
{
    static CProgramWithController* instance = [] {
        QSurfaceFormat::setDefaultFormat(getProcessSurfaceFormat());
        return new CProgramWithController([](QorSim::CSimulator&, QorSim::CDefaultCommands& commands,
                                             QorSim::CNodeTree& tree) {
            tree.addExecJobNode("usr.job", "Big", "JOB:Job", "Run");
            tree.addExecJobNode("usr.job.Big", "Lines", "JOB:Polyline", "Run");
            commands.jobs->addLineJobNodeTypes();
            std::vector<std::string> types = commands.jobs->jobNodeTypes(0);
            types.push_back("Job");
            commands.jobs->setJobNodeTypes(0, types);
            commands.jobs->setNodePathLookup([&tree](int64_t id) { return tree.pathOf(id); });
            commands.jobs->setNodeLines("usr.job.Big.Lines", manyLines(), 200);
        });
    }();
    return *instance;
}

void BM_VectorEditorViewJob(benchmark::State& state)
{
    CProgramWithController& setup = program();
    if (!setup.controller) {
        state.SkipWithError("no simulated controller");
        return;
    }
    TLV_CAL::CAbstractNode* job = setup.controller->getNode(QStringLiteral("usr.job.Big"));
    double shownMs = 0.0;
    double cameraChangeMs = 0.0;
    double bytesPerVertex = 0.0;
    for (auto _ : state) {
        CVectorEditorViewWidget view;
        auto* selector = view.frameGraph()->findChild<Qt3DRender::QRenderSurfaceSelector*>();
        auto* capture = new Qt3DRender::QRenderCapture(selector);
        auto* nothing = new Qt3DRender::QLayerFilter(capture);
        nothing->addLayer(new Qt3DRender::QLayer(nothing));
        view.resize(800, 600);
        view.show();
        if (!QTest::qWaitForWindowExposed(view.window3D(), 30000) || TestSupport::captureFrame(capture).isNull()) {
            state.SkipWithError("no window");
            return;
        }
        const double before = residentMegabytes();
        QElapsedTimer wall;
        wall.start();
        view.onNodeContextChanged(job, nullptr);
        CJobSceneManager* manager = view.jobSceneManager();
        if (!manager->waitForInitialisationComplete(120000) || !manager->waitForUpdateLinesFinished(120000)) {
            state.SkipWithError("scene not complete");
            return;
        }
        if (TestSupport::captureFrame(capture, 120000).isNull()) {
            state.SkipWithError("no frame");
            return;
        }
        shownMs = double(wall.nsecsElapsed()) / 1e6;
        bytesPerVertex = (residentMegabytes() - before) * 1024.0 * 1024.0 / double(Segments + Segments / SegmentsPerPath);

        Qt3DRender::QCamera* camera = view.getGLCamera();
        constexpr int Changes = 200;
        QElapsedTimer changes;
        changes.start();
        for (int i = 0; i < Changes; ++i) {
            const float scale = 1.0f + 0.001f * float(i % 10);
            camera->lens()->setOrthographicProjection(-60.0f * scale, 60.0f * scale, -45.0f * scale, 45.0f * scale,
                                                      camera->nearPlane(), camera->farPlane());
            camera->setPosition(camera->position() + QVector3D(0.01f, 0.0f, 0.0f));
        }
        cameraChangeMs = double(changes.nsecsElapsed()) / 1e6 / Changes;
        state.SetIterationTime(shownMs / 1e3);
    }
    state.counters["shown_ms"] = shownMs;
    state.counters["camera_change_ms"] = cameraChangeMs;
    state.counters["bytes_per_vertex"] = bytesPerVertex;
}
BENCHMARK(BM_VectorEditorViewJob)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
