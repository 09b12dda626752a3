#include "TestSupport/Qt3DCaptureWindow.h"

#include <QCoreApplication>

#include <Qt3DCore/QAspectEngine>
#include <Qt3DCore/QEntity>
#include <Qt3DExtras/QForwardRenderer>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QLayerFilter>
#include <Qt3DRender/QRenderAspect>
#include <Qt3DRender/QRenderCapture>
#include <Qt3DRender/QRenderSettings>
#include <Qt3DRender/QRenderSurfaceSelector>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace TestSupport {

QImage captureFrame(Qt3DRender::QRenderCapture* capture, int timeoutMs)
{
    if (!capture)
        return QImage();
    std::unique_ptr<Qt3DRender::QRenderCaptureReply> reply(capture->requestCapture());
    QEventLoop loop;
    QObject::connect(reply.get(), &Qt3DRender::QRenderCaptureReply::completed, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!reply->isComplete())
        loop.exec();
    return reply->isComplete() ? reply->image() : QImage();
}

Qt3DCaptureWindow::Qt3DCaptureWindow(const QSize& size)
{
    setSurfaceType(QSurface::OpenGLSurface);
    resize(size);

    m_engine = new Qt3DCore::QAspectEngine();

    m_root = new Qt3DCore::QEntity();
    m_scene = new Qt3DCore::QEntity(m_root);
    m_camera = new Qt3DRender::QCamera(m_root);
    m_camera->lens()->setOrthographicProjection(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 100.0f);
    m_camera->setPosition(QVector3D(0.0f, 0.0f, 10.0f));
    m_camera->setViewCenter(QVector3D(0.0f, 0.0f, 0.0f));
    m_camera->setUpVector(QVector3D(0.0f, 1.0f, 0.0f));

    auto* settings = new Qt3DRender::QRenderSettings(m_root);
    m_capture = new Qt3DRender::QRenderCapture();
    m_forwardRenderer = new Qt3DExtras::QForwardRenderer(m_capture);
    m_forwardRenderer->setSurface(this);
    m_forwardRenderer->setCamera(m_camera);
    m_forwardRenderer->setClearColor(Qt::black);
    settings->setActiveFrameGraph(m_capture);
    settings->setRenderPolicy(Qt3DRender::QRenderSettings::Always);
    m_root->addComponent(settings);

    // Registered after the render settings are made: the renderer starts at
    // once and makes its OpenGL context on its own thread, while the settings
    // make one on this thread to learn the driver's capabilities; where these
    // are the process's first contexts, the driver's loading on both threads
    // at once can fail.
    m_engine->registerAspect(new Qt3DRender::QRenderAspect());
    m_engine->setRootEntity(Qt3DCore::QEntityPtr(m_root));
}

Qt3DCaptureWindow::~Qt3DCaptureWindow()
{
    // The renderer asks the GUI thread, by a queued call, for the offscreen
    // surface on which its render thread frees the OpenGL resources as the
    // engine ends; a call still queued leaves it without one, and under load
    // Qt3D then aborts in its render thread. The queued calls run first.
    QCoreApplication::sendPostedEvents();
    // The engine's shared pointer deletes the root and everything below it.
    delete m_engine;
}

void Qt3DCaptureWindow::setClearColor(const QColor& color)
{
    m_forwardRenderer->setClearColor(color);
}

void Qt3DCaptureWindow::useFrameGraph(Qt3DRender::QFrameGraphNode* frameGraph)
{
    auto* settings = m_root->findChild<Qt3DRender::QRenderSettings*>(QString(), Qt::FindDirectChildrenOnly);
    auto* graphRoot = new Qt3DRender::QFrameGraphNode(settings);
    frameGraph->setParent(graphRoot);
    auto* selector = new Qt3DRender::QRenderSurfaceSelector(graphRoot);
    selector->setSurface(this);
    settings->setActiveFrameGraph(graphRoot);
    // The forward renderer leaves the frame graph but stays owned.
    m_forwardRenderer->setParent(m_root);
    m_forwardRenderer->setEnabled(false);
    m_capture->setParent(selector);
    // A leaf selecting a layer no entity carries: a pass that draws nothing.
    auto* nothing = new Qt3DRender::QLayerFilter(m_capture);
    nothing->addLayer(new Qt3DRender::QLayer(nothing));
}

QImage Qt3DCaptureWindow::capture(int timeoutMs)
{
    if (!isVisible()) {
        show();
        if (!QTest::qWaitForWindowExposed(this, timeoutMs))
            return QImage();
    }
    return captureFrame(m_capture, timeoutMs);
}

} // namespace TestSupport
