// One navigation mouse move of the 3D window (unproject and camera update) and
// the bounding box of a 10^6-vertex geometry renderer.
#include "TLV_Common/graphics3d/Generic3DWindow.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"

#include <Qt3DCore/QEntity>
#include <Qt3DRender/QBuffer>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QGeometry>
#include <Qt3DRender/QGeometryRenderer>

#include <QGuiApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

QGuiApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_Navigation3D";
    static char* argv[] = {name, nullptr};
    // The platform is chosen when QGuiApplication is constructed, so the variable must be set
    // before that. A value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* instance = new QGuiApplication(argc, argv);
    return instance;
}

// sendEvent() handles the event before it returns, so the measured time includes the window's
// whole response. For a move, button is NoButton and held names the pressed one.
void sendMouse(QWindow* window, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
{
    QMouseEvent event(type, at, at, at, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

void NavigationMouseMove(benchmark::State& state)
{
    application();
    CGeneric3DWindow window;
    // The view spans 1024 by 768 units.
    window.camera()->lens()->setOrthographicProjection(-512, 512, -384, 384, -1000, 1000);
    window.camera()->setPosition(QVector3D(0, 0, 100));
    // Argument 0 drags with the middle button (pan), 1 with the right one (rotate).
    const Qt::MouseButton button = state.range(0) == 0 ? Qt::MiddleButton : Qt::RightButton;
    // The press stays outside the loop, so each measured move belongs to a drag already under way;
    // the release follows after the loop.
    sendMouse(&window, QEvent::MouseButtonPress, button, button, QPoint(500, 300));
    int step = 0;
    for (auto _ : state) {
        ++step;
        // x repeats after 200 steps and y after 97, so the pointer stays in a small area, yet two
        // successive moves never have the same position.
        sendMouse(&window, QEvent::MouseMove, Qt::NoButton, button, QPoint(500 + step % 200, 300 + step % 97));
    }
    sendMouse(&window, QEvent::MouseButtonRelease, button, Qt::NoButton, QPoint(500, 300));
    state.SetLabel(state.range(0) == 0 ? "pan" : "rotate");
}
BENCHMARK(NavigationMouseMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void GeometryRendererBoundingBox(benchmark::State& state)
{
    application();
    const int count = 1000000;
    // Owns the renderer and, through it, the geometry and buffers, which are all freed when it
    // goes out of scope.
    Qt3DCore::QEntity owner;
    auto* renderer = new Qt3DRender::QGeometryRenderer(&owner);
    auto* geometry = new Qt3DRender::QGeometry(renderer);
    std::vector<float> positions(size_t(count) * 3);
    // The values run from -500 to 499 and repeat every 1,000 floats. As 3 and 1,000 share no
    // factor, each axis takes on the full range.
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = float(i % 1000) - 500.0f;
    auto* positionBuffer = new Qt3DRender::QBuffer(geometry);
    // QByteArray copies the floats, 4 bytes each, which makes 12 MB.
    positionBuffer->setData(QByteArray(reinterpret_cast<const char*>(positions.data()), int(positions.size() * 4)));
    // Three floats per vertex, starting at offset 0 with a stride of 3 * 4 = 12 bytes.
    geometry->addAttribute(new Qt3DRender::QAttribute(positionBuffer,
                                                      Qt3DRender::QAttribute::defaultPositionAttributeName(),
                                                      Qt3DRender::QAttribute::Float, 3, count, 0, 12));
    std::vector<quint16> indices(static_cast<size_t>(count));
    // 16-bit indices reach 65,535 at most, so they start again at 0 from element 65,536; the
    // million indices refer to the first 65,536 vertices.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = quint16(i % 65536);
    auto* indexBuffer = new Qt3DRender::QBuffer(geometry);
    indexBuffer->setData(QByteArray(reinterpret_cast<const char*>(indices.data()), int(indices.size() * 2)));
    auto* index = new Qt3DRender::QAttribute(geometry);
    index->setAttributeType(Qt3DRender::QAttribute::IndexAttribute);
    index->setVertexBaseType(Qt3DRender::QAttribute::UnsignedShort);
    index->setBuffer(indexBuffer);
    index->setCount(count);
    geometry->addAttribute(index);
    renderer->setGeometry(geometry);
    for (auto _ : state)
        benchmark::DoNotOptimize(COpenGLUtils::geometryRendererBoundingBox(renderer));
    state.counters["vertices/s"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(GeometryRendererBoundingBox)->Unit(benchmark::kMillisecond);

} // namespace
