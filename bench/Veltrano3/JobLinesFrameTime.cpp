// Frame time of 10^5 job lines (20,000 paths of five lines) drawn by the
// job-line material with its markers off and with start squares, arrow heads
// and grip handles on, against the flat-colour material on the same geometry.
// Each iteration waits for one rendered frame read back through a render
// capture. Target: markers off within twice the flat material's time. Needs an
// OpenGL 3.2 core display; run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" bench/bench_JobLinesFrameTime
#include "GLApplication.h"
#include "TestSupport/Qt3DCaptureWindow.h"
#include "Veltrano3/scene/ExtendedFlatColorMaterial.h"
#include "Veltrano3/scene/GraphicComponentSceneNode.h"
#include "Veltrano3/scene/GraphicNodesMaterial.h"

#include <Qt3DRender/QCamera>
#include <Qt3DRender/QCameraSelector>
#include <Qt3DRender/QClearBuffers>
#include <Qt3DRender/QRenderSurfaceSelector>
#include <Qt3DRender/QViewport>

#include <QApplication>
#include <QSurfaceFormat>
#include <QWriteLocker>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int Paths = 20000;
constexpr int LinesPerPath = 5;

QApplication* application() { return glApplication("bench_JobLinesFrameTime"); }

void buildPaths(CGraphicComponentSceneNode* node)
{
    node->clearGeometry();
    QWriteLocker locker(node->geometryLock());
    node->beginAppend();
    uint index = 0;
    for (int path = 0; path < Paths; ++path) {
        node->newSegment();
        const float x = -0.95f + 1.9f * float(path % 200) / 200.0f;
        const float y = -0.95f + 1.9f * float(path / 200) / float(Paths / 200);
        for (int vertex = 0; vertex <= LinesPerPath; ++vertex) {
            node->addVertex(QVector3D(x + 0.008f * float(vertex), y + 0.01f * std::sin(float(vertex)), 0.0f));
            node->addCustomVertex(QVector4D(float(path % 33), vertex == 0 ? 2.0f : 3.0f, 0.0f, 0.0f));
            node->addIndex(index++);
        }
    }
    node->endAppend();
    node->setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
}

enum Drawing { FlatColour, JobLinesMarkersOff, JobLinesMarkersOn };

void BM_JobLinesFrame(benchmark::State& state)
{
    application();
    const Drawing drawing = Drawing(state.range(0));
    TestSupport::Qt3DCaptureWindow window(QSize(800, 600));
    // The job-line material carries no filter key: a frame graph without a
    // technique filter, as the editor's.
    auto* surface = new Qt3DRender::QRenderSurfaceSelector();
    surface->setSurface(&window);
    auto* viewport = new Qt3DRender::QViewport(surface);
    auto* cameraSelector = new Qt3DRender::QCameraSelector(viewport);
    cameraSelector->setCamera(window.camera());
    auto* clear = new Qt3DRender::QClearBuffers(cameraSelector);
    clear->setBuffers(Qt3DRender::QClearBuffers::ColorDepthBuffer);
    clear->setClearColor(Qt::white);
    window.useFrameGraph(surface);

    auto* node = new CGraphicComponentSceneNode(window.scene(), nullptr);
    buildPaths(node);
    node->sceneNodeRegistered(0);
    const QMatrix4x4 view = window.camera()->viewMatrix();
    const QMatrix4x4 projection = window.camera()->projectionMatrix();
    if (drawing == FlatColour) {
        auto* material = new CExtendedFlatColorMaterial(node);
        material->initTechnique();
        material->setColor(Qt::blue);
        material->setJoblinesModelViewProjection(projection * view);
        node->addComponent(material);
    } else {
        auto* material = new CGraphicNodesMaterial(node);
        material->initTechnique();
        material->setJoblinesModelView(view);
        material->setJoblinesModelViewProjection(projection * view);
        const bool markers = drawing == JobLinesMarkersOn;
        material->setLineStartPointsShow(markers);
        material->setLineEndPointArrowsShow(markers);
        material->setShowGripHandles(markers);
        node->addComponent(material);
    }

    if (window.capture().isNull()) {
        state.SkipWithError("no window: run under Xvfb with GLX");
        return;
    }
    // The first frames upload the buffers and build the pipeline.
    for (int i = 0; i < 3; ++i)
        window.capture();
    for (auto _ : state) {
        if (window.capture().isNull()) {
            state.SkipWithError("no frame");
            break;
        }
    }
    state.counters["lines"] = Paths * LinesPerPath;
}
BENCHMARK(BM_JobLinesFrame)
    ->ArgName("drawing")
    ->Arg(FlatColour)
    ->Arg(JobLinesMarkersOff)
    ->Arg(JobLinesMarkersOn)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
