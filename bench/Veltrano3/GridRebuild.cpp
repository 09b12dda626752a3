// The page grid rebuilt as every camera change does it: a 1920 x 1080 view of
// a 2000 x 2000 page at twenty zoom levels (grid steps as the view derives
// them, 75 pixels per major step rounded up to a power of ten), a view far
// from the page with the smallest minor step, and a frustum holding
// everything.
#include "TLV_Common/graphics3d/Frustum.h"
#include "Veltrano3/interfaces/IGLCamera.h"
#include "Veltrano3/interfaces/IGridDimensions.h"
#include "Veltrano3/interfaces/IViewFrustum.h"
#include "Veltrano3/scene/GridSceneNode.h"
#include "Veltrano3/scene/PageData.h"

#include <Qt3DRender/QCamera>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

QCoreApplication* application()
{
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // must be static. The instance is created on the first call, shared by the benchmarks after it
    // and not deleted.
    static int argc = 1;
    static char name[] = "bench_GridRebuild";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

const QRect Viewport(0, 0, 1920, 1080);

// One object stands in for the grid dimensions, the view frustum and the camera, so a single
// look() keeps all three consistent for the node that queries them.
class CView : public QObject, public IGridDimensions, public IViewFrustum, public IGLCamera
{
    Q_OBJECT
    Q_INTERFACES(IGridDimensions IViewFrustum IGLCamera)

public:
    double gridStep() override { return m_step; }
    double minorGridStep() override { return m_step / 10.0; }
    double gridSubdivision() override { return 10.0; }
    QVector3D gridOrigin() override { return m_origin; }
    QVector3D minorGridOrigin() override { return m_minorOrigin; }
    CFrustum* getViewFrustum() override { return &m_frustum; }
    Qt3DRender::QCamera* getGLCamera() override { return &m_camera; }

    // A top view centred on `centre` whose window height spans 2 * half.
    void look(QPointF centre, double half, double minimumStep = 0.0)
    {
        const double aspect = double(Viewport.width()) / Viewport.height();
        m_camera.setProjectionType(Qt3DRender::QCameraLens::OrthographicProjection);
        m_camera.setPosition(QVector3D(float(centre.x()), float(centre.y()), 100.0f));
        m_camera.setViewCenter(QVector3D(float(centre.x()), float(centre.y()), 0.0f));
        m_camera.setUpVector(QVector3D(0, 1, 0));
        m_camera.setLeft(float(-half * aspect));
        m_camera.setRight(float(half * aspect));
        m_camera.setBottom(float(-half));
        m_camera.setTop(float(half));
        // The camera stands at z = 100 looking down, so the page plane z = 0 lies at depth 100,
        // well between the two planes.
        m_camera.setNearPlane(0.1f);
        m_camera.setFarPlane(1000.0f);
        // Comes after the camera settings, because the frustum is derived from the camera as it is
        // at this call.
        m_frustum.update(&m_camera, Viewport, Viewport);
        const double perPixel = 2.0 * half / Viewport.height();
        // With half = 0.05 a pixel covers 0.0000926, 75 pixels cover 0.0069, and rounding up gives
        // a step of 0.01; half = 2812 gives 1000.
        m_step = std::max(minimumStep, std::pow(10.0, std::ceil(std::log10(75.0 * perPixel))));
        const double minor = m_step / 10.0;
        // Snapped to the nearest multiple of the step, so grid lines stay on round coordinates.
        // Centre (37.5, -12.25) with step 10 gives (40, -10), while the minor origin, snapped to
        // step 1, becomes (38, -12).
        m_origin = QVector3D(float(std::round(centre.x() / m_step) * m_step),
                             float(std::round(centre.y() / m_step) * m_step), 0.0f);
        m_minorOrigin = QVector3D(float(std::round(centre.x() / minor) * minor),
                                  float(std::round(centre.y() / minor) * minor), 0.0f);
    }

    double m_step = 1.0;
    QVector3D m_origin;
    QVector3D m_minorOrigin;
    Qt3DRender::QCamera m_camera;
    CFrustum m_frustum;

signals:
    void gridDimensionsChanged(QObject* sender);
};

struct Scene
{
    Scene()
    {
        auto* page = new CPageProperties(&data);
        // The height is negative because y points up: top is 1000 and bottom -1000, so the page is
        // centred on the origin.
        page->setPageRect(QRectF(-1000, 1000, 2000, -2000));
        data.pagePropertiesList().append(page);
        node.setPageData(&data);
    }
    CView view;
    CPageData data;
    // Declared last: its initialiser takes the address of view, and it is destroyed before the
    // view and data it was given.
    CGridSceneNode node {nullptr, &view};
};

void TwentyZoomLevels(benchmark::State& state)
{
    application();
    Scene scene;
    int level = 0;
    qint64 vertices = 0;
    for (auto _ : state) {
        // Four levels make a factor of ten, so half runs from 0.05 to about 2812. The camera and
        // frustum update is part of the measured time.
        scene.view.look(QPointF(37.5, -12.25), 0.05 * std::pow(10.0, level / 4.0));
        scene.node.process_gridDimensionsChanged(&scene.view);
        vertices += scene.node.vertices().size();
        level = (level + 1) % 20;
    }
    // kAvgIterations divides the sum by the iterations, giving the mean vertex count per rebuild.
    state.counters["vertices"] = benchmark::Counter(double(vertices), benchmark::Counter::kAvgIterations);
}
BENCHMARK(TwentyZoomLevels)->Unit(benchmark::kMicrosecond);

void FarFromThePage(benchmark::State& state)
{
    application();
    Scene scene;
    // The view spans less than 0.1 either side of (100000, 100000), while the page ends at 1000,
    // so the two don't overlap.
    scene.view.look(QPointF(1e5, 1e5), 0.05);
    for (auto _ : state)
        scene.node.process_gridDimensionsChanged(&scene.view);
}
BENCHMARK(FarFromThePage)->Unit(benchmark::kMicrosecond);

void FrustumHoldingEverything(benchmark::State& state)
{
    application();
    Scene scene;
    scene.view.look(QPointF(0, 0), 0.05);
    const float e = 1e9f;
    // Must follow look(), which would overwrite this frustum; the fine step of 0.01 set there
    // stays in force. The corners go round the face at z = e, then in the same order round the one
    // at z = -e.
    scene.view.m_frustum.update(QVector3D(-e, e, e), QVector3D(e, e, e), QVector3D(e, -e, e), QVector3D(-e, -e, e),
                                QVector3D(-e, e, -e), QVector3D(e, e, -e), QVector3D(e, -e, -e), QVector3D(-e, -e, -e));
    for (auto _ : state)
        scene.node.process_gridDimensionsChanged(&scene.view);
    state.counters["vertices"] = double(scene.node.vertices().size());
}
BENCHMARK(FrustumHoldingEverything)->Unit(benchmark::kMicrosecond);

} // namespace


#include "GridRebuild.moc"
