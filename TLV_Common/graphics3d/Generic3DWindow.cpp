#include "TLV_Common/graphics3d/Generic3DWindow.h"

#include "TLV_Common/activities/ActivityManager.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/options/MouseInputOption.h"

#include <Qt3DCore/QAspectEngine>
#include <Qt3DCore/QEntity>
#include <Qt3DExtras/QForwardRenderer>
#include <Qt3DInput/QInputAspect>
#include <Qt3DLogic/QLogicAspect>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QRenderAspect>
#include <Qt3DRender/QRenderSettings>

#include <QDebug>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutex>
#include <QOffscreenSurface>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <private/qhooks_p.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <typeinfo>
#include <vector>

using TLV_Common::CMouseInputOption;

namespace {

// Equal when |a - b| x 100000 <= min(|a|, |b|): only an exact zero equals 0.
bool fuzzyEqual(float a, float b)
{
    return std::fabs(a - b) * 100000.0f <= qMin(std::fabs(a), std::fabs(b));
}

bool isNullShift(const QVector3D& shift)
{
    return fuzzyEqual(shift.x(), 0.0f) && fuzzyEqual(shift.y(), 0.0f) && fuzzyEqual(shift.z(), 0.0f);
}

// Frames after the last change: a change reaches the screen within two or
// three (the render thread draws one frame behind, render captures answer a
// frame later, a shader loaded in one frame draws in the next).
constexpr int kFramesToSettle = 8;
constexpr int kFrameIntervalMs = 16;
// The first frames after a change come at the display's rate; the rest, kept
// for the rare change that needs more, come slower. A scene that changes a
// few times a second (a live signal stream) then costs fewer frames.
constexpr int kFramesAtDisplayRate = 4;
constexpr int kSettleIntervalMs = 100;

// The engine's change feed: every change of a frontend node, and every
// command sent to one, is announced by its change arbiter. Qt 3D keeps the
// class to itself, so it is found by name; null when it is not there.
QObject* changeArbiterOf(Qt3DCore::QAspectEngine* engine)
{
    for (QObject* child : engine->findChildren<QObject*>())
        if (qstrcmp(child->metaObject()->className(), "Qt3DCore::QChangeArbiter") == 0
            && child->metaObject()->indexOfSignal("receivedChange()") >= 0)
            return child;
    return nullptr;
}

// Finds an object of a class Qt keeps to itself among those the calling
// thread makes while the watch lives, through Qt's object hooks (the ones
// debugging tools use; hooks set before are called on). One watch at a time.
class CObjectCreationWatch
{
public:
    CObjectCreationWatch()
    {
        QMutexLocker locker(&s_mutex);
        if (s_watch || qtHookData[QHooks::HookDataSize] <= QHooks::RemoveQObject)
            return;
        s_watch = this;
        m_thread = QThread::currentThread();
        m_previousAdd = qtHookData[QHooks::AddQObject];
        m_previousRemove = qtHookData[QHooks::RemoveQObject];
        qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&added);
        qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(&removed);
    }

    ~CObjectCreationWatch()
    {
        QMutexLocker locker(&s_mutex);
        if (s_watch != this)
            return;
        qtHookData[QHooks::AddQObject] = m_previousAdd;
        qtHookData[QHooks::RemoveQObject] = m_previousRemove;
        s_watch = nullptr;
    }

    CObjectCreationWatch(const CObjectCreationWatch&) = delete;
    CObjectCreationWatch& operator=(const CObjectCreationWatch&) = delete;

    // Null when no such object was made, or when the hooks are not there.
    QObject* find(const char* className) const
    {
        QMutexLocker locker(&s_mutex);
        for (QObject* object : m_objects)
            if (qstrcmp(object->metaObject()->className(), className) == 0)
                return object;
        return nullptr;
    }

private:
    // The hooks set before are called outside the lock: one may block its
    // thread, and the other threads' objects must not wait for it.
    static void added(QObject* object)
    {
        quintptr previous = 0;
        {
            QMutexLocker locker(&s_mutex);
            if (!s_watch)
                return;
            previous = s_watch->m_previousAdd;
            if (object->thread() == s_watch->m_thread)
                s_watch->m_objects.push_back(object);
        }
        if (previous)
            reinterpret_cast<QHooks::AddQObjectCallback>(previous)(object);
    }

    static void removed(QObject* object)
    {
        quintptr previous = 0;
        {
            QMutexLocker locker(&s_mutex);
            if (!s_watch)
                return;
            previous = s_watch->m_previousRemove;
            auto& objects = s_watch->m_objects;
            objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
        }
        if (previous)
            reinterpret_cast<QHooks::RemoveQObjectCallback>(previous)(object);
    }

    static QMutex s_mutex;
    static CObjectCreationWatch* s_watch;
    QThread* m_thread = nullptr;
    quintptr m_previousAdd = 0;
    quintptr m_previousRemove = 0;
    std::vector<QObject*> m_objects;
};

QMutex CObjectCreationWatch::s_mutex;
CObjectCreationWatch* CObjectCreationWatch::s_watch = nullptr;

} // namespace

CGeneric3DWindow::CGeneric3DWindow(QScreen* screen)
    : QWindow(screen)
    , m_camera(new Qt3DRender::QCamera())
{
    const QString group = QStringLiteral("3DNavigation");
    m_triggerPan = new CMouseInputOption(group, QStringLiteral("TriggerPan"), Qt::MiddleButton, Qt::NoModifier);
    m_triggerPanAlternative = new CMouseInputOption(group, QStringLiteral("TriggerPanAlternative"),
                                                    Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    m_triggerRotate = new CMouseInputOption(group, QStringLiteral("TriggerRotate"), Qt::RightButton, Qt::NoModifier);

    m_aspectEngine = new Qt3DCore::QAspectEngine();
    m_inputAspect = new Qt3DInput::QInputAspect();
    m_logicAspect = new Qt3DLogic::QLogicAspect();
    m_renderSettings = new Qt3DRender::QRenderSettings();
    m_forwardRenderer = new Qt3DExtras::QForwardRenderer();
    m_internalRoot = new Qt3DCore::QEntity();

    setSurfaceType(QSurface::OpenGLSurface);
    resize(1024, 768);
    setFormat(QSurfaceFormat::defaultFormat());

    m_forwardRenderer->setSurface(this);
    m_renderSettings->setActiveFrameGraph(m_forwardRenderer);

    m_camera->setObjectName(QStringLiteral("ContentCamera"));
    m_camera->setAspectRatio(float(windowWidth()) / float(windowHeight()));
    connect(m_camera, &QObject::destroyed, this, &CGeneric3DWindow::onCameraDestroyed);

    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);

    // An idle window costs nothing: the engine runs frames only while its
    // scene changes (and throughout with the render policy Always), instead
    // of ticking at 60 Hz for ever.
    if (QObject* arbiter = changeArbiterOf(m_aspectEngine)) {
        m_aspectEngine->setRunMode(Qt3DCore::QAspectEngine::Manual);
        m_frameTimer = new QTimer(this);
        m_frameTimer->setTimerType(Qt::PreciseTimer);
        connect(m_frameTimer, &QTimer::timeout, this, &CGeneric3DWindow::processFrame);
        connect(arbiter, SIGNAL(receivedChange()), this, SLOT(requestFrames()));
        connect(m_renderSettings, &Qt3DRender::QRenderSettings::renderPolicyChanged, this,
                &CGeneric3DWindow::requestFrames);
    }
}

CGeneric3DWindow::~CGeneric3DWindow()
{
    if (m_frameTimer)
        m_frameTimer->stop();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_renderSettings->setActiveFrameGraph(nullptr);
    detachUserRoot();
    m_internalRoot->removeComponent(m_renderSettings);
    // Kept out of the root's deletion; released below with the frame graph.
    m_renderSettings->setParent(static_cast<Qt3DCore::QNode*>(nullptr));
    // Once shown, the engine owns the internal root and deletes it here.
    m_aspectEngine->setRootEntity(Qt3DCore::QEntityPtr());
    if (!m_initialized)
        delete m_internalRoot;
    m_internalRoot = nullptr;
    if (m_camera) {
        disconnect(m_camera, &QObject::destroyed, this, &CGeneric3DWindow::onCameraDestroyed);
        delete m_camera;
        m_camera = nullptr;
    }
    delete m_triggerPan;
    delete m_triggerPanAlternative;
    delete m_triggerRotate;
    m_triggerPan = m_triggerPanAlternative = m_triggerRotate = nullptr;
    // Released with the window so that the engine's threads end with it: the
    // render settings (with whatever frame graph hangs below them) and the
    // default frame graph, then the engine.
    QPointer<Qt3DExtras::QForwardRenderer> forwardRenderer = m_forwardRenderer;
    delete m_renderSettings;
    // QWindow::destroy below still sends this window events.
    m_renderSettings = nullptr;
    delete forwardRenderer.data();
    delete m_aspectEngine;
    if (!m_initialized) {
        // Never handed to the engine, so never owned by it.
        delete m_inputAspect;
        delete m_logicAspect;
    }
    QWindow::destroy();
}

Qt3DRender::QFrameGraphNode* CGeneric3DWindow::activeFrameGraph() const
{
    return m_renderSettings->activeFrameGraph();
}

void CGeneric3DWindow::setActiveFrameGraph(Qt3DRender::QFrameGraphNode* frameGraph)
{
    m_renderSettings->setActiveFrameGraph(frameGraph);
}

void CGeneric3DWindow::setRootEntity(Qt3DCore::QEntity* root)
{
    if (root == m_userRoot)
        return;
    detachUserRoot();
    if (!root)
        return;
    root->setParent(m_internalRoot);
    m_userRoot = root;
    m_userRootDestroyed = connect(root, &QObject::destroyed, this, [this]() { m_userRoot = nullptr; });
}

void CGeneric3DWindow::detachUserRoot()
{
    if (!m_userRoot)
        return;
    disconnect(m_userRootDestroyed);
    m_userRoot->setParent(static_cast<Qt3DCore::QNode*>(nullptr));
    m_userRoot = nullptr;
}

void CGeneric3DWindow::registerAspect(Qt3DCore::QAbstractAspect* aspect)
{
    m_aspectEngine->registerAspect(aspect);
}

void CGeneric3DWindow::registerAspect(const QString& name)
{
    m_aspectEngine->registerAspect(name);
}

QRect CGeneric3DWindow::getGLViewport()
{
    return QRect(0, 0, windowWidth(), windowHeight());
}

void CGeneric3DWindow::onCameraDestroyed()
{
    m_camera = nullptr;
}

void CGeneric3DWindow::reportException(const QString& place, const QString& details)
{
    TLV_Common::CCommonMessageHandler::instance()->appendException(this, place, details);
}

void CGeneric3DWindow::requestFrames()
{
    if (!m_frameTimer)
        return;
    m_framesToSettle = kFramesToSettle;
    if (!m_frameTimer->isActive() || m_frameTimer->interval() > kFrameIntervalMs)
        m_frameTimer->start(0);
}

void CGeneric3DWindow::processFrame()
{
    // A window off the screen draws nothing; its next expose asks again.
    if (!isExposed()) {
        m_frameTimer->stop();
        return;
    }
    m_frameTimer->setInterval(kFrameIntervalMs);
    if (m_initialized)
        m_aspectEngine->processFrame();
    if (!m_renderSettings || m_renderSettings->renderPolicy() == Qt3DRender::QRenderSettings::Always)
        return;
    if (--m_framesToSettle <= 0)
        m_frameTimer->stop();
    else if (m_framesToSettle <= kFramesToSettle - kFramesAtDisplayRate)
        m_frameTimer->setInterval(kSettleIntervalMs);
}

void CGeneric3DWindow::invalidateFrame()
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    m_renderSettings->sendCommand(QStringLiteral("InvalidateFrame"), QVariant());
    QT_WARNING_POP
}

bool CGeneric3DWindow::event(QEvent* event)
{
    try {
        if (m_renderSettings && (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest)) {
            if (m_renderSettings->renderPolicy() == Qt3DRender::QRenderSettings::OnDemand)
                invalidateFrame();
            requestFrames();
        }
        return QWindow::event(event);
    } catch (const std::exception& exception) {
        reportException(QStringLiteral("CGeneric3DWindow::event()"),
                        QStringLiteral("%1 exception in event %2")
                            .arg(QString::fromLocal8Bit(exception.what()), QString::fromLatin1(typeid(*event).name())));
    } catch (...) {
        reportException(QStringLiteral("CGeneric3DWindow::event()"),
                        QStringLiteral("%1 exception in event %2")
                            .arg(QStringLiteral("Unknown"), QString::fromLatin1(typeid(*event).name())));
    }
    return false;
}

bool CGeneric3DWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched && event && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        && qstrcmp(watched->metaObject()->className(), "QWindowContainer") == 0)
        m_focusReason = static_cast<QFocusEvent*>(event)->reason();
    return false;
}

void CGeneric3DWindow::focusInEvent(QFocusEvent* event)
{
    m_hasFocus = true;
    QWindow::focusInEvent(event);
    processFocusInEvent(event);
}

void CGeneric3DWindow::focusOutEvent(QFocusEvent* event)
{
    m_hasFocus = false;
    QWindow::focusOutEvent(event);
    processFocusOutEvent(event);
}

void CGeneric3DWindow::processFocusInEvent(QFocusEvent*) {}

void CGeneric3DWindow::processFocusOutEvent(QFocusEvent*) {}

void CGeneric3DWindow::showEvent(QShowEvent* event)
{
    if (!m_initialized && !m_engineStartPosted) {
        // Started once the event loop comes round, not inside the show: a
        // window shown with its top-level window is shown before that window
        // is mapped, and the render aspect (every scene-parser plug-in, Qt's
        // threaded-OpenGL check) and its render thread would hold the mapping
        // up. Posted with the window as context, the start goes with it.
        m_engineStartPosted = true;
        QMetaObject::invokeMethod(this, &CGeneric3DWindow::startEngine, Qt::QueuedConnection);
    }
    QWindow::showEvent(event);
}

void CGeneric3DWindow::startEngine()
{
    if (m_initialized)
        return;
    // Registered only once shown: a registered render aspect starts its
    // renderer at once, and Qt3D crashes when the renderer of a window that
    // was never shown is torn down while it still sets itself up.
    m_renderAspect = new Qt3DRender::QRenderAspect();
    // The renderer frees its OpenGL resources on its render thread as it
    // ends, on an offscreen surface that a helper of the render aspect makes
    // on this thread when the render thread asks for it. The render thread
    // asks as soon as it has its OpenGL context, and the aspect hands the
    // helper to the renderer only after starting that thread: when this
    // thread is held up in between (a loaded machine), the request goes to
    // no helper, the surface is never made, and the renderer's end leaves
    // its context and resources behind, which aborts the program when another
    // context is current here. So the helper is found as it is made.
    QPointer<QObject> offscreenSurfaceHelper;
    {
        CObjectCreationWatch watch;
        m_aspectEngine->registerAspect(m_renderAspect);
        offscreenSurfaceHelper = watch.find("Qt3DRender::Render::OffscreenSurfaceHelper");
    }
    m_aspectEngine->registerAspect(m_inputAspect);
    m_aspectEngine->registerAspect(m_logicAspect);
    m_internalRoot->addComponent(m_renderSettings);
    // Returns once the renderer has its OpenGL context, and with it the
    // surface format the offscreen surface needs.
    m_aspectEngine->setRootEntity(Qt3DCore::QEntityPtr(m_internalRoot));
    m_initialized = true;
    if (offscreenSurfaceHelper) {
        // The request, if it reached the helper, is answered now: run after
        // the renderer is gone, it would read freed memory. If it did not,
        // the helper is asked here.
        QCoreApplication::sendPostedEvents(offscreenSurfaceHelper, QEvent::MetaCall);
        if (offscreenSurfaceHelper && !offscreenSurfaceHelper->findChild<QOffscreenSurface*>())
            QMetaObject::invokeMethod(offscreenSurfaceHelper, "createOffscreenSurface", Qt::DirectConnection);
        requestFrames();
        return;
    }
    // Without the hooks the request is answered from the event loop, so that
    // a window closed before the loop comes round again ends cleanly.
    QPointer<CGeneric3DWindow> self(this);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    if (self)
        requestFrames();
}

void CGeneric3DWindow::resizeEvent(QResizeEvent* event)
{
    if (event->size() != event->oldSize() && m_camera)
        m_camera->setAspectRatio(float(windowWidth()) / float(windowHeight()));
    requestFrames();
    QWindow::resizeEvent(event);
}

void CGeneric3DWindow::keyPressEvent(QKeyEvent* event)
{
    try {
        if (!m_maintainAspectRatioOnZoom) {
            switch (event->key()) {
            case Qt::Key_X:
                m_zoomAxisRestriction = m_zoomAxisRestriction == ZoomAxisX ? ZoomAxisNone : ZoomAxisX;
                break;
            case Qt::Key_Y:
                m_zoomAxisRestriction = m_zoomAxisRestriction == ZoomAxisY ? ZoomAxisNone : ZoomAxisY;
                break;
            case Qt::Key_Escape:
                m_zoomAxisRestriction = ZoomAxisNone;
                break;
            default:
                break;
            }
        }
        QWindow::keyPressEvent(event);
    } catch (...) {
        qDebug() << "Exception error in CGeneric3DWindow::keyPressEvent()";
    }
}

// --- bindings ---------------------------------------------------------------

bool CGeneric3DWindow::matches(CMouseInputOption* binding, Qt::MouseButtons buttons,
                               Qt::KeyboardModifiers modifiers) const
{
    return binding && binding->buttons() == buttons && binding->modifiers() == modifiers;
}

bool CGeneric3DWindow::isTriggerVePanEvent(QMouseEvent* event)
{
    return event && isTriggerVePanEvent(event->buttons(), event->modifiers());
}

bool CGeneric3DWindow::isTriggerVePanEvent(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    return matches(m_triggerPan, buttons, modifiers);
}

bool CGeneric3DWindow::isTriggerVePanAlternativeEvent(QMouseEvent* event)
{
    return event && isTriggerVePanAlternativeEvent(event->buttons(), event->modifiers());
}

bool CGeneric3DWindow::isTriggerVePanAlternativeEvent(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    return matches(m_triggerPanAlternative, buttons, modifiers);
}

bool CGeneric3DWindow::isTriggerVeRotateEvent(QMouseEvent* event)
{
    return event && isTriggerVeRotateEvent(event->buttons(), event->modifiers());
}

bool CGeneric3DWindow::isTriggerVeRotateEvent(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    return matches(m_triggerRotate, buttons, modifiers);
}

// --- mouse ------------------------------------------------------------------

void CGeneric3DWindow::mousePressEvent(QMouseEvent* event)
{
    try {
        m_pressButtons = event->buttons();
        m_pressPos = event->pos();
        m_lastPos = event->pos();
        if (m_camera) {
            m_pressViewCenter = m_camera->viewCenter();
            m_pressPosition = m_camera->position();
            m_pressUpVector = m_camera->upVector();
            m_pressViewRotation = m_camera->viewMatrix().inverted();
            m_pressViewRotation.setColumn(3, QVector4D(0.0f, 0.0f, 0.0f, 1.0f));
        }
        processMousePressEvent(event);
        QWindow::mousePressEvent(event);
        event->accept();
    } catch (...) {
        reportException(QStringLiteral("CGeneric3DWindow::mousePressEvent()"));
        event->ignore();
    }
}

void CGeneric3DWindow::processMousePressEvent(QMouseEvent* event)
{
    if (isTriggerVePanEvent(event) || isTriggerVePanAlternativeEvent(event)) {
        m_navigationMode = NavigationPan;
        QGuiApplication::setOverrideCursor(QCursor(Qt::ClosedHandCursor));
    } else if (isTriggerVeRotateEvent(event) && isSceneRoationEnabled()) {
        m_navigationMode = NavigationRotate;
    }
}

void CGeneric3DWindow::mouseMoveEvent(QMouseEvent* event)
{
    try {
        processMouseMoveEvent(event);
        m_lastPos = event->pos();
        QWindow::mouseMoveEvent(event);
        event->accept();
    } catch (...) {
        reportException(QStringLiteral("CGeneric3DWindow::mouseMoveEvent()"));
        event->ignore();
    }
}

void CGeneric3DWindow::processMouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->pos();
    if (position == m_lastPos || m_navigationMode == NavigationNone)
        return;
    const int dx = position.x() - m_lastPos.x();
    const int dy = position.y() - m_lastPos.y();
    switch (m_navigationMode) {
    case NavigationRotate:
        m_lastPos = position;
        rotate(dx, dy);
        break;
    case NavigationPan:
        pan(dx, dy);
        break;
    case NavigationZoom:
        zoom(m_lastPos.y() - position.y(), QPoint(-1, -1), false);
        break;
    default:
        break;
    }
}

void CGeneric3DWindow::mouseReleaseEvent(QMouseEvent* event)
{
    try {
        m_releasePos = event->pos();
        processMouseReleaseEvent(event);
        m_pressPos = QPoint(-1, -1);
        QWindow::mouseReleaseEvent(event);
        event->accept();
    } catch (...) {
        reportException(QStringLiteral("CGeneric3DWindow::mouseReleaseEvent()"));
        event->ignore();
    }
}

void CGeneric3DWindow::processMouseReleaseEvent(QMouseEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    bool ends = false;
    if (m_navigationMode == NavigationPan)
        ends = isTriggerVePanEvent(m_pressButtons, modifiers)
               || isTriggerVePanAlternativeEvent(m_pressButtons, modifiers);
    else if (m_navigationMode == NavigationRotate)
        ends = isTriggerVeRotateEvent(m_pressButtons, modifiers);
    if (ends) {
        m_navigationMode = NavigationNone;
        TLV_Common::CActivityManager::instance()->updateCursor();
    }
}

void CGeneric3DWindow::wheelEvent(QWheelEvent* event)
{
    if (m_navigationMode != NavigationNone) {
        QWindow::wheelEvent(event);
        event->accept();
        return;
    }
    const QPoint position = event->position().toPoint();
    if (position.x() < 0 || position.x() > windowWidth() || position.y() < 0 || position.y() > windowHeight())
        return;
    const QPoint angle = event->angleDelta();
    zoom(angle.y() != 0 ? angle.y() : angle.x(), position, false);
    event->accept();
}

// --- navigation -------------------------------------------------------------

bool CGeneric3DWindow::isSceneZoomingEnabled()
{
    return true;
}

bool CGeneric3DWindow::isScenePanningEnabled()
{
    return true;
}

bool CGeneric3DWindow::isSceneRoationEnabled()
{
    return true;
}

void CGeneric3DWindow::pan(int dx, int dy)
{
    if (!isScenePanningEnabled() || !m_camera)
        return;
    const QRect viewport = getGLViewport();
    const QVector3D from = COpenGLUtils::unprojectToViewPlane(m_camera, viewport, m_lastPos);
    const QVector3D to = COpenGLUtils::unprojectToViewPlane(m_camera, viewport, m_lastPos + QPoint(dx, dy));
    const QVector3D shift = from - to;
    m_camera->setPosition(m_camera->position() + shift);
    m_camera->setViewCenter(m_camera->viewCenter() + shift);
}

QVector3D CGeneric3DWindow::mousePosToSphere(QPoint position)
{
    const int width = windowWidth();
    const int height = windowHeight();
    const double r = qMin(width, height) * 0.5;
    double x = double(position.x() - width / 2);
    double y = double(height - height / 2 - position.y());
    const double d = std::sqrt(x * x + y * y);
    double z = 0.0;
    if (m_trackballMode != TrackballSphere) {
        z = d > r / std::sqrt(2.0) ? r * r / (2.0 * d) : std::sqrt(r * r - x * x - y * y);
    } else if (d > r) {
        x *= r / d;
        y *= r / d;
        z = 0.0;
    } else {
        z = std::sqrt(r * r - x * x - y * y);
    }
    return QVector3D(float(x), float(y), float(z));
}

void CGeneric3DWindow::rotate(int, int)
{
    if (!isSceneRoationEnabled() || m_pressPos == m_lastPos || !m_camera)
        return;
    const QVector3D a = mousePosToSphere(m_pressPos);
    const QVector3D b = mousePosToSphere(m_lastPos);
    const double n = double(b.length()) * double(a.length());
    // A window without area or two points on one line give no axis; the
    // formula would turn the camera into NaN.
    if (!(n > 1e-12))
        return;
    const QVector3D axis = QVector3D::crossProduct(b, a) / float(n);
    if (!(axis.length() > 1e-7f))
        return;
    const double cosine = qBound(-1.0, double(QVector3D::dotProduct(a, b)) / n, 1.0);
    const QVector3D worldAxis = m_pressViewRotation.mapVector(axis);
    const float angle = float(std::acos(cosine) * 57.29578);
    rotateContentCameraAboutLastPressViewCenter(m_camera->rotation(angle, worldAxis));
}

void CGeneric3DWindow::rotateContentCameraAboutLastPressViewCenter(const QQuaternion& rotation)
{
    if (!m_camera)
        return;
    QMatrix4x4 transform;
    transform.translate(m_pressViewCenter);
    transform.rotate(rotation);
    transform.translate(-m_pressViewCenter);
    m_camera->setPosition(transform.map(m_pressPosition));
    m_camera->setUpVector(rotation.rotatedVector(m_pressUpVector));
}

QPointF CGeneric3DWindow::viewDelta(int dx, int dy)
{
    const float w = float(windowWidth());
    const float h = float(windowHeight());
    float kx = 1.0f;
    float ky = 1.0f;
    if (w >= h)
        kx = h / w;
    else
        ky = w / h;
    return QPointF(dx * kx / w, dy * ky / h);
}

void CGeneric3DWindow::zoom(int delta, QPoint position, bool animated)
{
    if (!isSceneZoomingEnabled() || !m_camera)
        return;
    const double v = std::fabs(viewDelta(delta, delta).x());
    const double factor = delta > 0 ? 1.0 + v : (delta < 0 ? 1.0 / (1.0 + v) : 1.0);

    std::unique_ptr<Qt3DRender::QCamera> target(new Qt3DRender::QCamera());
    target->setPosition(m_camera->position());
    target->setViewCenter(m_camera->viewCenter());
    target->setUpVector(m_camera->upVector());
    target->setAspectRatio(float(windowWidth()) / float(windowHeight()));

    const double height = double(m_camera->top()) - double(m_camera->bottom());
    const double width = double(m_camera->right()) - double(m_camera->left());
    float newWidth;
    float newHeight;
    if (m_maintainAspectRatioOnZoom) {
        newHeight = float(height / factor);
        newWidth = float(double(newHeight) * double(m_camera->aspectRatio()));
    } else if (m_zoomAxisRestriction == ZoomAxisX) {
        newWidth = float(width / factor);
        newHeight = float(height);
    } else if (m_zoomAxisRestriction == ZoomAxisY) {
        newHeight = float(height / factor);
        newWidth = float(width);
    } else {
        newHeight = float(height / factor);
        newWidth = float(width / factor);
    }
    target->lens()->setOrthographicProjection(-newWidth / 2, newWidth / 2, -newHeight / 2, newHeight / 2,
                                              m_camera->nearPlane(), m_camera->farPlane());

    QVector3D shift;
    if (position != QPoint(-1, -1)) {
        const QRect viewport = getGLViewport();
        shift = COpenGLUtils::unprojectToViewPlane(m_camera, viewport, position)
                - COpenGLUtils::unprojectToViewPlane(target.get(), viewport, position);
    }

    if (!animated) {
        {
            CSignalBlocker blocker(m_camera);
            m_camera->setLeft(target->left());
            m_camera->setRight(target->right());
            m_camera->setBottom(target->bottom());
            m_camera->setTop(target->top());
            m_camera->setNearPlane(target->nearPlane());
            m_camera->setFarPlane(target->farPlane());
            if (!isNullShift(shift)) {
                m_camera->setPosition(m_camera->position() + shift);
                m_camera->setViewCenter(m_camera->viewCenter() + shift);
            }
        }
        emit m_camera->projectionMatrixChanged(m_camera->projectionMatrix());
        return;
    }

    const QEasingCurve curve(QEasingCurve::InOutCubic);
    auto* group = new QParallelAnimationGroup();
    auto animate = [&](const char* property, const QVariant& from, const QVariant& to) {
        auto* animation = new QPropertyAnimation(m_camera, property);
        animation->setDuration(250);
        animation->setEasingCurve(curve);
        animation->setStartValue(from);
        animation->setEndValue(to);
        group->addAnimation(animation);
    };
    const struct
    {
        const char* name;
        float from;
        float to;
    } planes[] = {{"left", m_camera->left(), target->left()},
                  {"right", m_camera->right(), target->right()},
                  {"bottom", m_camera->bottom(), target->bottom()},
                  {"top", m_camera->top(), target->top()},
                  {"nearPlane", m_camera->nearPlane(), target->nearPlane()},
                  {"farPlane", m_camera->farPlane(), target->farPlane()}};
    for (const auto& plane : planes) {
        if (!fuzzyEqual(plane.from, plane.to))
            animate(plane.name, plane.from, plane.to);
    }
    if (!isNullShift(shift)) {
        animate("position", m_camera->position(), m_camera->position() + shift);
        animate("viewCenter", m_camera->viewCenter(), m_camera->viewCenter() + shift);
    }
    if (group->animationCount() > 0) {
        m_zoomAnimation = group;
        group->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        delete group;
    }
}
