// A vector editor view showing a simulated job of 10^6 line segments: the
// time from setting the viewed node until the first frame read back that holds
// every line of the job ("shown_ms", checked by the frame's pixels: the middle
// of each segment, projected with the view's camera, lies within two pixels of
// a dark one), beside the first frame read back once the scene reports itself
// built ("scene_built_frame_ms", which may still hold only the grid), the
// cost of one camera change (one frame
// of an animated zoom) on the GUI thread with that job loaded, and the
// resident memory per vertex. Targets: 5 s and 2 ms.
// A zoom step as a user sees it: from a wheel event sent to the view's window
// to the first frame read back after it (a render capture requested right
// after the event, so the frame holds the new camera), the median of several
// steps, beside the same step in a plain Qt3D window drawing the same vertices
// as one line strip on demand, in a process of its own started by the same run
// once the editor's view is gone. Goal: within 150 ms and at most twice the
// plain window's. Needs an OpenGL 3.2 core display; run under Xvfb:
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

#include <Qt3DCore/QEntity>
#include <Qt3DExtras/QPerVertexColorMaterial>
#include <Qt3DRender/QAttribute>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QGeometry>
#include <Qt3DRender/QGeometryRenderer>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QLayerFilter>
#include <Qt3DRender/QRenderCapture>
#include <Qt3DRender/QRenderSettings>
#include <Qt3DRender/QRenderSurfaceSelector>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QImage>
#include <QMatrix4x4>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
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

QVector3D vertexOfPath(int path, int vertex)
{
    const int paths = Segments / SegmentsPerPath;
    const float x = -45.0f + 90.0f * float(path % 300) / 300.0f;
    const float y = -45.0f + 90.0f * float(path / 300) / float(paths / 300 + 1);
    return QVector3D(x + 0.02f * float(vertex), y + 0.05f * float(vertex % 2), 0.0f);
}

std::vector<uint16_t> manyLines()
{
    std::vector<uint16_t> words;
    words.reserve(size_t(Segments + Segments / SegmentsPerPath) * 5 + 2);
    words.push_back(0x240A);
    words.push_back(1);
    const int paths = Segments / SegmentsPerPath;
    for (int path = 0; path < paths; ++path) {
        for (int vertex = 0; vertex <= SegmentsPerPath; ++vertex) {
            const QVector3D point = vertexOfPath(path, vertex);
            const auto part = command(vertex == 0 ? 0x5416 : 0x5417, point.x(), point.y());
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

double processCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

constexpr int ZoomSteps = 9;

// The share of the job's segments the frame shows: the middle of each segment
// projected with the camera onto the frame must lie within two pixels of a
// dark one (the grid is light; a one-pixel line may be rasterised beside its
// place, and at this scale a path is narrower than a pixel, so a frame passes
// only when no region of the job is left blank).
double shownSegmentShare(const QImage& captured, const Qt3DRender::QCamera* camera, int* darkPixels = nullptr)
{
    const QImage frame = captured.convertToFormat(QImage::Format_RGB32);
    const int width = frame.width();
    const int height = frame.height();
    std::vector<uint8_t> dark(size_t(width) * size_t(height));
    int darkCount = 0;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (qGray(line[x]) < 160) {
                dark[size_t(y) * size_t(width) + size_t(x)] = 1;
                ++darkCount;
            }
    }
    if (darkPixels)
        *darkPixels = darkCount;
    const QMatrix4x4 toClip = camera->projectionMatrix() * camera->viewMatrix();
    const auto darkNear = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                if (px >= 0 && py >= 0 && px < width && py < height && dark[size_t(py) * size_t(width) + size_t(px)])
                    return true;
            }
        return false;
    };
    const int paths = Segments / SegmentsPerPath;
    long shown = 0;
    long total = 0;
    for (int path = 0; path < paths; ++path)
        for (int vertex = 0; vertex < SegmentsPerPath; ++vertex) {
            const QVector3D middle = (vertexOfPath(path, vertex) + vertexOfPath(path, vertex + 1)) / 2.0f;
            const QVector3D clip = toClip.map(middle);
            const int x = int(std::floor((clip.x() + 1.0f) / 2.0f * float(width)));
            const int y = int(std::floor((1.0f - clip.y()) / 2.0f * float(height)));
            ++total;
            if (darkNear(x, y))
                ++shown;
        }
    return total ? double(shown) / double(total) : 0.0;
}

// A frame holds every line of the job when (nearly) every segment is found in it.
constexpr double EveryLineShare = 0.999;

struct SZoomFigures
{
    double frameMs = 0.0; // median, event to the frame read back
    double cpuMs = 0.0;   // median CPU of the whole process per step
};

// Zoom steps in and out in turn, so that the picture keeps its scale; each
// step is `step` (which changes the camera) followed by a frame read back.
template<typename Step, typename Capture>
bool timeZoomSteps(Step step, Capture capture, SZoomFigures& figures)
{
    std::vector<double> frames;
    std::vector<double> cpu;
    for (int i = 0; i < ZoomSteps; ++i) {
        const double cpuBefore = processCpuMs();
        QElapsedTimer wall;
        wall.start();
        step(i % 2 == 0);
        if (capture().isNull())
            return false;
        frames.push_back(double(wall.nsecsElapsed()) / 1e6);
        cpu.push_back(processCpuMs() - cpuBefore);
    }
    figures.frameMs = median(frames);
    figures.cpuMs = median(cpu);
    return true;
}

// The floor: a plain Qt3D window of the same size drawing the job's vertices
// as one line strip with a stock material, zoomed by its camera's projection
// and drawn on demand, as the editor draws.
bool plainLineStripZoom(SZoomFigures& figures)
{
    TestSupport::Qt3DCaptureWindow window(QSize(800, 600));
    window.setClearColor(Qt::white);
    if (auto* settings = window.scene()->parentNode()->findChild<Qt3DRender::QRenderSettings*>(
            QString(), Qt::FindDirectChildrenOnly))
        settings->setRenderPolicy(Qt3DRender::QRenderSettings::OnDemand);
    const float halfHeight = 50.0f;
    window.camera()->lens()->setOrthographicProjection(-halfHeight * 4 / 3, halfHeight * 4 / 3, -halfHeight,
                                                       halfHeight, 0.1f, 100.0f);
    const int paths = Segments / SegmentsPerPath;
    const int count = paths * (SegmentsPerPath + 1);
    QByteArray positions(count * int(sizeof(QVector3D)), Qt::Uninitialized);
    auto* points = reinterpret_cast<QVector3D*>(positions.data());
    for (int path = 0; path < paths; ++path)
        for (int vertex = 0; vertex <= SegmentsPerPath; ++vertex)
            *points++ = vertexOfPath(path, vertex);
    auto* entity = new Qt3DCore::QEntity(window.scene());
    auto* geometry = new Qt3DRender::QGeometry(entity);
    auto* buffer = new Qt3DRender::QBuffer(geometry);
    buffer->setData(positions);
    auto* position = new Qt3DRender::QAttribute(buffer, Qt3DRender::QAttribute::defaultPositionAttributeName(),
                                                Qt3DRender::QAttribute::Float, 3, uint(count));
    geometry->addAttribute(position);
    auto* renderer = new Qt3DRender::QGeometryRenderer(entity);
    renderer->setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
    renderer->setGeometry(geometry);
    entity->addComponent(renderer);
    entity->addComponent(new Qt3DExtras::QPerVertexColorMaterial(entity));
    if (window.capture(120000).isNull())
        return false;
    Qt3DRender::QCamera* camera = window.camera();
    return timeZoomSteps(
        [camera](bool in) {
            const float factor = in ? 1.0f / 1.1f : 1.1f;
            camera->lens()->setOrthographicProjection(camera->left() * factor, camera->right() * factor,
                                                      camera->bottom() * factor, camera->top() * factor,
                                                      camera->nearPlane(), camera->farPlane());
        },
        [&window] { return window.capture(120000); }, figures);
}

// The floor runs in a process of its own (this program again, told by its
// environment), after the editor's view is gone, so that neither the editor's
// threads nor its memory are beside it. Its figures come back in a file.
constexpr const char* FloorChildVariable = "VELTRANO_BENCH_ZOOM_FLOOR_FILE";

void BM_ZoomFloorChild(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_VectorEditorViewJob";
    static char* argv[] = {name, nullptr};
    QSurfaceFormat::setDefaultFormat(getProcessSurfaceFormat());
    static QApplication* application = new QApplication(argc, argv);
    Q_UNUSED(application);
    SZoomFigures figures;
    for (auto _ : state) {
        if (!plainLineStripZoom(figures)) {
            state.SkipWithError("no floor frame");
            return;
        }
    }
    QFile file(qEnvironmentVariable(FloorChildVariable));
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::number(figures.frameMs) + ' ' + QByteArray::number(figures.cpuMs));
}

const bool floorChildRegistered = [] {
    if (qEnvironmentVariableIsSet(FloorChildVariable))
        benchmark::RegisterBenchmark("BM_ZoomFloorChild", BM_ZoomFloorChild)->Iterations(1);
    return true;
}();

// The floor's figures from a child process; false when it failed.
bool zoomFloorInOwnProcess(SZoomFigures& figures)
{
    QTemporaryDir folder;
    const QString result = folder.filePath(QStringLiteral("floor.txt"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(FloorChildVariable), result);
    // The editor's platform, whichever this process chose.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--benchmark_filter=BM_ZoomFloorChild")});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "the floor's process failed: %s (exit code %d)\n", qPrintable(child.errorString()),
                     child.exitCode());
        return false;
    }
    QFile file(result);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> values = file.readAll().split(' ');
    if (values.size() != 2)
        return false;
    figures.frameMs = values.at(0).toDouble();
    figures.cpuMs = values.at(1).toDouble();
    return figures.frameMs > 0.0;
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
    double sceneBuiltFrameMs = 0.0;
    double sceneBuiltShare = 0.0;
    int sceneBuiltDarkPixels = 0;
    int shownDarkPixels = 0;
    double cameraChangeMs = 0.0;
    double bytesPerVertex = 0.0;
    SZoomFigures editorZoom;
    SZoomFigures floorZoom;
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
        QImage frame = TestSupport::captureFrame(capture, 120000);
        if (frame.isNull()) {
            state.SkipWithError("no frame");
            return;
        }
        sceneBuiltFrameMs = double(wall.nsecsElapsed()) / 1e6;
        Qt3DRender::QCamera* camera = view.getGLCamera();
        sceneBuiltShare = shownSegmentShare(frame, camera, &sceneBuiltDarkPixels);
        // The frame the user waits for: the first that holds every line.
        double share = sceneBuiltShare;
        shownMs = sceneBuiltFrameMs;
        while (share < EveryLineShare && wall.elapsed() < 120000) {
            frame = TestSupport::captureFrame(capture, 120000);
            if (frame.isNull())
                break;
            shownMs = double(wall.nsecsElapsed()) / 1e6;
            share = shownSegmentShare(frame, camera, &shownDarkPixels);
        }
        if (qEnvironmentVariableIsSet("VELTRANO_BENCH_FRAME"))
            frame.save(qEnvironmentVariable("VELTRANO_BENCH_FRAME"));
        if (share < EveryLineShare) {
            const std::string text = "no frame held every line of the job (at most " + std::to_string(share)
                                     + " of the segments, " + std::to_string(shownDarkPixels) + " dark pixels)";
            state.SkipWithError(text.c_str());
            return;
        }
        if (shownDarkPixels == 0)
            shownDarkPixels = sceneBuiltDarkPixels;
        bytesPerVertex = (residentMegabytes() - before) * 1024.0 * 1024.0 / double(Segments + Segments / SegmentsPerPath);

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

        // Wheel steps over the middle of the window, as a user's.
        CVectorEditorWindow* window = view.window3D();
        const QPointF centre(window->width() / 2.0, window->height() / 2.0);
        const bool stepped = timeZoomSteps(
            [window, centre](bool in) {
                const QPointF global(window->mapToGlobal(centre.toPoint()));
                QWheelEvent wheel(centre, global, QPoint(), QPoint(0, in ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(window, &wheel);
            },
            [capture] { return TestSupport::captureFrame(capture, 120000); }, editorZoom);
        if (!stepped) {
            state.SkipWithError("no zoom frame");
            return;
        }
        state.SetIterationTime(shownMs / 1e3);
    }
    if (!zoomFloorInOwnProcess(floorZoom)) {
        state.SkipWithError("no floor zoom frame");
        return;
    }
    state.counters["shown_ms"] = shownMs;
    state.counters["goal_shown_ms"] = 5000;
    state.counters["shown_dark_pixels"] = shownDarkPixels;
    state.counters["scene_built_frame_ms"] = sceneBuiltFrameMs;
    state.counters["scene_built_frame_dark_pixels"] = sceneBuiltDarkPixels;
    state.counters["scene_built_frame_segment_share"] = sceneBuiltShare;
    state.counters["camera_change_ms"] = cameraChangeMs;
    state.counters["bytes_per_vertex"] = bytesPerVertex;
    state.counters["zoom_frame_ms"] = editorZoom.frameMs;
    state.counters["zoom_cpu_ms"] = editorZoom.cpuMs;
    state.counters["floor_line_strip_frame_ms"] = floorZoom.frameMs;
    state.counters["floor_line_strip_cpu_ms"] = floorZoom.cpuMs;
    state.counters["zoom_to_floor"] = floorZoom.frameMs > 0.0 ? editorZoom.frameMs / floorZoom.frameMs : 0.0;
    state.counters["goal_zoom_frame_ms"] = 150;
    state.counters["goal_zoom_to_floor"] = 2;
}
BENCHMARK(BM_VectorEditorViewJob)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
