/*
 * Keeps the cameras and the grid in step with the window size, and moves the main camera for
 * zooming and for facing the XY plane. A zoom works out its goal on a temporary camera first, so
 * an impossible goal can be dropped before the real camera changes. The goal is then animated
 * property by property, or set at once with signals held back by CCameraChange. The handlers for
 * projection and view changes refresh the content frustum and then the grid. The stored grid step
 * feeds back into zoom, which compares it with the step the new view would need.
 */
#include "Veltrano3/editor/VectorEditorViewWidget.h"

#include "Veltrano3/editor/VectorEditorFrameGraph.h"
#include "Veltrano3/editor/VectorEditorLayer.h"
#include "Veltrano3/editor/VectorEditorLayerList.h"
#include "Veltrano3/editor/VectorEditorWindow.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/scene/CoordinateAxesSceneNodes.h"
#include "Veltrano3/scene/DeviceModelSceneNode.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/JobPreviewSceneNode.h"
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/scene/ModelSceneNode.h"
#include "Veltrano3/scene/PageData.h"
#include "Veltrano3/scene/PolylineSceneNode.h"
#include "Veltrano3/scene/SceneNodeFactory.h"
#include "Veltrano3/scene/SceneNodeFactoryCreator.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/QmdTopologyLegendSceneNode.h"
#include "Veltrano3/signalstreams/QmdTopologySceneNode.h"
#include "Veltrano3/signalstreams/TssCartesianSampleMaterial.h"
#include "Veltrano3/signalstreams/TssCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssDigitalAxisOverCartesianSampleMaterial.h"
#include "Veltrano3/signalstreams/TssDigitalAxisOverCartesianSampleSceneNode.h"
#include "Veltrano3/signalstreams/TssSceneManager.h"
#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleMaterial.h"
#include "Veltrano3/signalstreams/TssTemperatureOverCartesianSampleSceneNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_Common/graphics3d/GLWindowFrame.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/ColorOption.h"
#include "TLV_Common/options/ColorVectorOption.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/IntegerOption.h"

#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QLayer>
#include <Qt3DRender/QPointLight>
#include <Qt3DRender/QRenderSettings>

#include <QApplication>
#include <QDebug>
#include <QOpenGLContext>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

// Nearest integer with halves away from zero.
double roundHalfAway(double value)
{
    // Negative values are mirrored because a plain floor(value + 0.5) would round halves upward:
    // -2.5 would give -2, while here 2.5 + 0.5 floors to 3 and the result is -3. Grid origins thus
    // snap alike on both sides of zero.
    return value < 0.0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
}

// Blocks a camera's signals for a multi-property change and, once done,
// restores the previous state and announces the projection once.
class CCameraChange
{
public:
    // The camera must not be null and must outlive this object, since both constructor and
    // destructor dereference it.
    explicit CCameraChange(Qt3DRender::QCamera* camera) : m_camera(camera), m_wasBlocked(camera->blockSignals(true)) { }
    ~CCameraChange()
    {
        // Unblocking comes before the emit, or the signal would be swallowed. If the camera was
        // already blocked on entry it stays blocked, so a nested change announces nothing and
        // leaves that to the outermost one.
        m_camera->blockSignals(m_wasBlocked);
        emit m_camera->projectionMatrixChanged(m_camera->projectionMatrix());
    }

private:
    Qt3DRender::QCamera* m_camera;
    bool m_wasBlocked;
};

} // namespace

// ------------------------------------------------------------------ cameras

void CVectorEditorViewWidget::updateViewportCamera()
{
    // Sets an orthographic view in which one world unit is one window pixel and the origin is the
    // bottom left corner. For 800 x 600, halfW is 400, halfH is 300 and m is 400: the camera
    // stands at (400, 300, 400), sees x from 0 to 800 and y from 0 to 600, and its planes at -40
    // and 760 enclose the plane z = 0 at distance 400.
    if (!m_viewportCamera)
        return;
    const bool wasBlocked = m_viewportCamera->blockSignals(true);
    const float halfW = windowWidthF() * 0.5f;
    const float halfH = windowHeightF() * 0.5f;
    const float m = qMax(halfW, halfH);
    m_viewportCamera->lens()->setOrthographicProjection(-halfW, halfW, -halfH, halfH, -0.1f * m, 1.9f * m);
    m_viewportCamera->setAspectRatio(windowWidthF() / windowHeightF());
    m_viewportCamera->setUpVector(QVector3D(0.0f, 1.0f, 0.0f));
    m_viewportCamera->setPosition(QVector3D(halfW, halfH, m));
    m_viewportCamera->setViewCenter(QVector3D(halfW, halfH, 0.0f));
    // Signals are released only if they were free on entry, so a caller that had blocked them
    // keeps its block.
    if (!wasBlocked)
        m_viewportCamera->blockSignals(false);
}

void CVectorEditorViewWidget::updateWindowFrameCamera()
{
    if (m_windowFrameCamera)
        m_windowFrameCamera->setAspectRatio(windowWidthF() / windowHeightF());
}

void CVectorEditorViewWidget::initZoomAnimations()
{
    // The group takes ownership of the animations here. They are reused for every animated zoom,
    // which only sets new start and end values, so duration and curve need setting just once.
    for (QPropertyAnimation* animation : qAsConst(m_zoomAnimations)) {
        animation->setDuration(250);
        animation->setEasingCurve(QEasingCurve::InOutCubic);
        m_zoomAnimationGroup->addAnimation(animation);
    }
}

void CVectorEditorViewWidget::windowResized(const QSize& size, const QSize& oldSize)
{
    Q_UNUSED(oldSize)
    // Compared with the size handled last: a resize the window system made
    // on request can arrive with the new size as the old one.
    if (m_initState != 2 || size == m_handledWindowSize || size.width() < 1 || size.height() < 1)
        return;
    // Recorded only after the checks, so a size that arrives before initialisation has finished
    // does not count as handled and is still taken when it is reported again.
    m_handledWindowSize = size;
    Qt3DRender::QCamera* camera = m_window->camera();
    if (camera) {
        CCameraChange change(camera);
        const float a = float(size.width()) / float(size.height());
        camera->setAspectRatio(a);
        // A perspective lens needs only the new aspect ratio, but an orthographic one has fixed
        // edges that would stretch the picture. A wide window keeps the visible height, others
        // keep the width: with 200 x 100 units visible, a ratio of 1.5 gives 150 x 100 and a ratio
        // of 0.5 gives 200 x 400.
        if (m_projectionMode == ProjectionModeParallel) {
            float h = camera->top() - camera->bottom();
            float w = camera->right() - camera->left();
            if (a > 1.0f)
                w = a * h;
            else
                h = w / a;
            camera->lens()->setOrthographicProjection(-w / 2, w / 2, -h / 2, h / 2, camera->nearPlane(),
                                                      camera->farPlane());
        }
    }
    updateViewportCamera();
    updateWindowFrameCamera();
}

bool CVectorEditorViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_windowContainer && event->type() == QEvent::Resize)
        windowResized(static_cast<QResizeEvent*>(event)->size(), static_cast<QResizeEvent*>(event)->oldSize());
    // The event is passed on even after it was used here, so the container still gets its own
    // resize handling.
    return QWidget::eventFilter(watched, event);
}

void CVectorEditorViewWidget::windowShown()
{
    if (m_firstShowDone)
        return;
    try {
        zoomToPage(false, QEasingCurve::InOutCubic);
        // Set only after zoomToPage has returned, so an exception leaves the flag clear and the
        // next show tries again.
        m_firstShowDone = true;
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::showEvent()"));
    }
}

void CVectorEditorViewWidget::onProjectionMatrixChanged(const QMatrix4x4&)
{
    // The frustum and the grid are brought up to date before pixelDimensionsChanged goes out, so
    // listeners that read them back get values for the new projection.
    const QRect viewport = getGLViewport();
    m_contentFrustum.update(m_window->camera(), viewport, viewport);
    updateGridDimensions();
    emit pixelDimensionsChanged(this);
}

void CVectorEditorViewWidget::onViewMatrixChanged()
{
    Qt3DRender::QCamera* camera = m_window->camera();
    // The axes follow the camera's rotation, which a projection change leaves alone; that is why
    // this step and the light placement are found here and not in onProjectionMatrixChanged.
    if (m_coordinateAxes3D)
        m_coordinateAxes3D->setOrientation(camera->viewMatrix());
    const QRect viewport = getGLViewport();
    m_contentFrustum.update(camera, viewport, viewport);
    updateGridDimensions();
    emit pixelDimensionsChanged(this);
    updateLightPlacement();
}

void CVectorEditorViewWidget::zoomIn()
{
    // The point (-1, -1) stands for "no cursor position": zoom then keeps the view centre instead
    // of a point under the mouse.
    zoom(50, QPoint(-1, -1), true);
}

void CVectorEditorViewWidget::zoomOut()
{
    zoom(-50, QPoint(-1, -1), true);
}

void CVectorEditorViewWidget::zoomToSelection()
{
    zoomToSelection(true);
}

void CVectorEditorViewWidget::zoomToAllObjects()
{
    zoomToAllObjects(true);
}

void CVectorEditorViewWidget::zoomToPage()
{
    zoomToPage(true, QEasingCurve::InOutCubic);
}

void CVectorEditorViewWidget::zoom(int steps, QPoint position, bool animated)
{
    Qt3DRender::QCamera* camera = m_window->camera();
    if (!camera)
        return;
    // A running zoom is stopped where it is, so the new one starts from the view now on screen.
    // This happens before the limits are checked, so even a refused zoom ends the running one.
    if (m_zoomAnimationGroup->state() == QAbstractAnimation::Running)
        m_zoomAnimationGroup->stop();
    const double f = m_window->zoomDelta(steps).x();
    // Turns the signed delta into a factor that is always positive, with equal deltas of opposite
    // sign cancelling out. A delta of 0.5 gives 1.5 and -0.5 gives 1 / 1.5, so a visible height of
    // 300 goes to 200 and back to 300.
    const double k = f >= 0.0 ? 1.0 + f : 1.0 / (1.0 - f);
    const float w = windowWidthF();
    const float h = windowHeightF();

    // A scratch camera with the present pose; only its lens is changed below. The real camera
    // stays untouched until the goal has passed all checks.
    Qt3DRender::QCamera target;
    target.setPosition(camera->position());
    target.setViewCenter(camera->viewCenter());
    target.setUpVector(camera->upVector());
    target.setAspectRatio(w / h);
    if (m_projectionMode == ProjectionModeParallel) {
        const float height = float((double(camera->top()) - double(camera->bottom())) / k);
        const float width = camera->aspectRatio() * height;
        target.lens()->setOrthographicProjection(-width / 2, width / 2, -height / 2, height / 2, camera->nearPlane(),
                                                 camera->farPlane());
    } else {
        // Perspective zoom narrows the field of view and does not move the camera: a factor of 1.5
        // turns 45 degrees into 30. Zooming out by the same factor from 150 would need 225
        // degrees, which no lens can show, so the request is dropped.
        const double fov = double(camera->fieldOfView()) / k;
        if (fov <= 1.1920928955078125e-05 || fov >= 180.0)
            return;
        target.lens()->setPerspectiveProjection(float(fov), camera->aspectRatio(), camera->nearPlane(),
                                                camera->farPlane());
    }

    // The grid step bounds the zoom range. Each limit applies only when the step moves towards it,
    // so a view that is already beyond a limit can still be zoomed back.
    const double g = gridStepForCamera(&target);
    if (g < m_gridStep && g / m_gridSubdivision < 0.001)
        return;
    if (g > m_gridStep && g > 1000.0)
        return;

    // The shift that keeps the point under the cursor in place: where the cursor hits the view
    // plane now, minus where it would hit with the new lens. It stays null when no position was
    // given.
    QVector3D d;
    if (position.x() != -1 || position.y() != -1) {
        const QRect viewport = getGLViewport();
        d = COpenGLUtils::unprojectToViewPlane(camera, viewport, position) -
            COpenGLUtils::unprojectToViewPlane(&target, viewport, position);
    }

    if (animated) {
        for (QPropertyAnimation* animation : qAsConst(m_zoomAnimations)) {
            const QByteArray property = animation->propertyName();
            animation->setStartValue(camera->property(property.constData()));
            // Position and view centre get the same shift, so the view direction does not turn.
            // They are taken from the real camera because the scratch camera never receives the
            // shift; the lens values come from the scratch camera.
            if (property == "position")
                animation->setEndValue(camera->position() + d);
            else if (property == "viewCenter")
                animation->setEndValue(camera->viewCenter() + d);
            else if (property == "aspectRatio")
                animation->setEndValue(m_projectionMode == ProjectionModeParallel ? w / h : camera->aspectRatio());
            else
                animation->setEndValue(target.property(property.constData()));
        }
        // KeepWhenStopped is needed because the group and its animations are members used again by
        // the next zoom.
        m_zoomAnimationGroup->start(QAbstractAnimation::KeepWhenStopped);
        return;
    }

    // Created after the animated branch has returned and alive to the end of the method, so the
    // projection is announced once, after both the lens and the shift are in place.
    CCameraChange change(camera);
    if (m_projectionMode == ProjectionModeParallel)
        camera->lens()->setOrthographicProjection(target.left(), target.right(), target.bottom(), target.top(),
                                                  target.nearPlane(), target.farPlane());
    else
        camera->lens()->setPerspectiveProjection(target.fieldOfView(), target.aspectRatio(), target.nearPlane(),
                                                 target.farPlane());
    if (!d.isNull()) {
        camera->setPosition(camera->position() + d);
        camera->setViewCenter(camera->viewCenter() + d);
    }
}

void CVectorEditorViewWidget::zoomToBounds(const CBox3D& box, bool animated, QEasingCurve curve)
{
    try {
        Qt3DRender::QCamera* camera = m_window->camera();
        if (!camera)
            return;
        const QSize size{int(windowWidthF()), int(windowHeightF())};
        Qt3DRender::QCamera target;
        target.setObjectName(QStringLiteral("TempCamera"));
        target.setProjectionType(m_projectionMode == ProjectionModePerspective
                                     ? Qt3DRender::QCameraLens::PerspectiveProjection
                                     : Qt3DRender::QCameraLens::OrthographicProjection);
        // Fills the scratch camera with a view that fits the box. If no such view can be found,
        // the present view stays as it is.
        if (!COpenGLUtils::calculateZoomParameters(box, size, &target))
            return;
        if (animated) {
            // A new group for each call, which deletes itself and its animations when it stops.
            // Start and end values are copied into the animations, so the scratch camera may go
            // out of scope while they run.
            auto* group = new QParallelAnimationGroup();
            const auto add = [&](const char* property) {
                auto* animation = new QPropertyAnimation(camera, property, group);
                animation->setStartValue(camera->property(property));
                animation->setEndValue(target.property(property));
                animation->setDuration(750);
                animation->setEasingCurve(curve);
                group->addAnimation(animation);
            };
            // Only properties that really differ get an animation, which spares needless change
            // signals on the camera. Lens edges matter for the orthographic case and the field of
            // view for the perspective one; the rest is common to both.
            if (m_projectionMode == ProjectionModePerspective) {
                if (!qFuzzyCompare(double(camera->fieldOfView()), double(target.fieldOfView())))
                    add("fieldOfView");
            } else {
                if (!qFuzzyCompare(camera->left(), target.left()))
                    add("left");
                if (!qFuzzyCompare(camera->right(), target.right()))
                    add("right");
                if (!qFuzzyCompare(camera->top(), target.top()))
                    add("top");
                if (!qFuzzyCompare(camera->bottom(), target.bottom()))
                    add("bottom");
            }
            if (!qFuzzyCompare(double(camera->nearPlane()), double(target.nearPlane())))
                add("nearPlane");
            if (!qFuzzyCompare(double(camera->farPlane()), double(target.farPlane())))
                add("farPlane");
            if (!qFuzzyCompare(camera->position(), target.position()))
                add("position");
            if (!qFuzzyCompare(camera->viewCenter(), target.viewCenter()))
                add("viewCenter");
            if (!qFuzzyCompare(camera->upVector(), target.upVector()))
                add("upVector");
            group->start(QAbstractAnimation::DeleteWhenStopped);
            return;
        }
        // Without animation all values are set with the camera's signals blocked, so no handler
        // sees a half-changed view.
        CCameraChange change(camera);
        if (m_projectionMode == ProjectionModePerspective) {
            camera->lens()->setPerspectiveProjection(target.fieldOfView(), target.aspectRatio(), target.nearPlane(),
                                                     target.farPlane());
        } else {
            const float w = target.right() - target.left();
            const float h = target.top() - target.bottom();
            camera->lens()->setOrthographicProjection(-w / 2, w / 2, -h / 2, h / 2, target.nearPlane(),
                                                      target.farPlane());
        }
        camera->setPosition(target.position());
        camera->setViewCenter(target.viewCenter());
        camera->setUpVector(target.upVector());
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::zoomToBounds()"));
    }
}

namespace {

// The box grown by 5 % about its centre.
CBox3D withMargin(CBox3D box)
{
    // The box is moved to the origin before scaling, as scaling in place would also push it away
    // from the origin. With x from 10 to 30 the centre is 20 and the half width grows from 10 to
    // 10.5, giving 9.5 to 30.5. A flat box stays flat.
    const QVector3D centre = box.center();
    QMatrix4x4 toOrigin;
    toOrigin.translate(-centre);
    QMatrix4x4 scale;
    scale.scale(1.05f, 1.05f, 1.05f);
    QMatrix4x4 back;
    back.translate(centre);
    box.transform(toOrigin);
    box.transform(scale);
    box.transform(back);
    return box;
}

} // namespace

void CVectorEditorViewWidget::zoomToAllObjects(bool animated)
{
    try {
        if (!m_jobLinesLayer)
            return;
        const CBox3D box = m_jobLinesLayer->boundingBox();
        // An empty layer has no extent to fit, so the view is left alone.
        if (box.isNull())
            return;
        zoomToBounds(withMargin(box), animated, QEasingCurve::InOutCubic);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::zoomToAllObjects()"));
    }
}

void CVectorEditorViewWidget::zoomToSelection(bool animated)
{
    try {
        const CBox3D box = selectionBounds();
        if (box.isNull())
            return;
        zoomToBounds(withMargin(box), animated, QEasingCurve::InOutCubic);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::zoomToSelection()"));
    }
}

void CVectorEditorViewWidget::zoomToPage(bool animated, QEasingCurve curve)
{
    if (!m_pageData)
        return;
    const QRectF r = m_pageData->boundingRect();
    // A page without area is ignored. The page lies in the plane z = 0 and is fitted without the
    // extra margin that objects and selections get.
    if (r.width() > 0 && r.height() > 0)
        zoomToBounds(CBox3D(QVector3D(float(r.x()), float(r.y()), 0.0f),
                            QVector3D(float(r.x() + r.width()), float(r.y() + r.height()), 0.0f)),
                     animated, curve);
}

// Returns true only when an animation was started. False means that the view already matched,
// there was no camera, or the view was set at once; onSetViewToXYPlaneFinished is then not called
// from here, whatever notifyWhenFinished says.
bool CVectorEditorViewWidget::setViewToXYPlane(bool notifyWhenFinished)
{
    Qt3DRender::QCamera* camera = m_window->camera();
    if (!camera)
        return false;
    const QRect viewport = getGLViewport();
    const QVector3D c = COpenGLUtils::windowToObjectCoordinates(camera, viewport, viewport.center(), 0.0);
    const QVector3D up(0.0f, 1.0f, 0.0f);
    // The camera goes straight above the point now at the viewport centre, at a height equal to
    // its present distance from the world origin: from (30, 40, 120) the height becomes 130.
    const QVector3D position(c.x(), c.y(), camera->position().length());
    if (qFuzzyCompare(camera->upVector(), up) && qFuzzyCompare(camera->viewCenter(), c) &&
        qFuzzyCompare(camera->position(), position))
        return false;
    // An animation is only worth running once the view is initialised and visible; otherwise the
    // three values are set directly below.
    if (m_initState == 2 && m_window->isVisible()) {
        auto* group = new QParallelAnimationGroup();
        const auto add = [&](const char* property, const QVector3D& current, const QVector3D& end) {
            if (qFuzzyCompare(current, end))
                return;
            auto* animation = new QPropertyAnimation(camera, property, group);
            animation->setStartValue(current);
            animation->setEndValue(end);
            animation->setDuration(750);
            animation->setEasingCurve(QEasingCurve::Linear);
            group->addAnimation(animation);
        };
        add("upVector", camera->upVector(), up);
        add("viewCenter", camera->viewCenter(), c);
        add("position", camera->position(), position);
        if (group->animationCount() == 0) {
            delete group;
            return false;
        }
        if (notifyWhenFinished)
            QObject::connect(group, &QAbstractAnimation::finished, this,
                             &CVectorEditorViewWidget::onSetViewToXYPlaneFinished);
        group->start(QAbstractAnimation::DeleteWhenStopped);
        return true;
    }
    camera->setUpVector(up);
    camera->setViewCenter(c);
    camera->setPosition(position);
    return false;
}

void CVectorEditorViewWidget::onSetViewToXYPlaneFinished()
{
    Qt3DRender::QCamera* camera = m_window->camera();
    if (!camera)
        return;
    // Changes the lens to match the projection mode once the camera looks straight down, so the
    // visible area stays the same. Its height above z = 0 serves as the viewing distance, which
    // would not hold for a tilted view.
    const float a = windowWidthF() / windowHeightF();
    const float z = camera->position().z();
    const bool perspectiveLens = camera->projectionType() == Qt3DRender::QCameraLens::PerspectiveProjection;
    if (perspectiveLens && m_projectionMode == ProjectionModeParallel) {
        // Half the visible height at that distance. With a 90 degree field of view and z = 100 it
        // is 100, so at a ratio of 1.5 the edges are 150 and 100 from the centre, and the planes
        // are at -10 and 190.
        const float t = std::tan(camera->fieldOfView() * 0.5f * 0.017453292f) * z;
        camera->lens()->setOrthographicProjection(-t * a, t * a, -t, t, -0.1f * z, 1.9f * z);
    } else if (camera->projectionType() == Qt3DRender::QCameraLens::OrthographicProjection &&
               m_projectionMode == ProjectionModePerspective) {
        // The reverse of the step above: a visible height of 200 seen from z = 100 gives 2 *
        // atan(1), which is 90 degrees again.
        const float fov = 2.0f * std::atan(((camera->top() - camera->bottom()) * 0.5f) / z) * 57.29578f;
        camera->lens()->setPerspectiveProjection(fov, a, 0.1f * z, 2.1f * z);
    }
}

// ------------------------------------------------------------------ grid dimensions

double CVectorEditorViewWidget::gridStepForCamera(Qt3DRender::QCamera* camera)
{
    // Works out how many world units m_gridPixelSpacing pixels cover and rounds that up to a power
    // of ten. The window size is that of the real window, but the lens is that of the camera
    // passed in, so zoom can ask about a view that is not shown yet.
    if (!camera)
        return 1.0;
    const double w = double(windowWidthF());
    const double h = double(windowHeightF());
    const QRect viewport = getGLViewport();
    const QPoint c = viewport.center();
    double x;
    if (m_viewMode == ViewMode3D) {
        // A tilted view has no single scale, so it is measured around the viewport centre, half a
        // spacing to each side. The vertical pair is compared in x and y because a turned camera
        // can map screen height to either axis; the largest length wins.
        const double s = m_gridPixelSpacing * 0.5;
        const auto map = [&](double px, double py) {
            return COpenGLUtils::windowToObjectCoordinates(camera, viewport, QPoint(int(px), int(py)), 0.0);
        };
        const QVector3D a = map(c.x() - s, c.y());
        const QVector3D b = map(c.x() + s, c.y());
        const QVector3D cc = map(c.x(), c.y() - s);
        const QVector3D d = map(c.x(), c.y() + s);
        x = qMax(double(std::fabs(b.x() - a.x())),
                 qMax(double(std::fabs(cc.x() - d.x())), double(std::fabs(cc.y() - d.y()))));
    } else if (m_projectionMode == ProjectionModePerspective) {
        // Visible height at the distance of the view centre, times the aspect ratio, gives the
        // visible width. With 90 degrees, distance 200 and an 800 x 400 window that is 800 units,
        // so 50 pixels cover 50 units.
        const double r = h > 0.0 ? w / h : 1.0;
        const double v = 2.0 * std::tan(double(camera->fieldOfView()) * 0.5 * M_PI / 180.0) *
                         std::fabs(double(camera->position().z()) - double(camera->viewCenter().z())) * r;
        x = std::fabs(v * m_gridPixelSpacing / w);
    } else {
        const double v = double(camera->right()) - double(camera->left());
        x = std::fabs(v * m_gridPixelSpacing / w);
    }
    // An empty window or a degenerate lens gives no length: keep the step.
    if (!std::isfinite(x) || x <= 0.0)
        return m_gridStep > 0.0 ? m_gridStep : 1.0;
    // Rounding up keeps grid lines at least the wanted spacing apart: 25 units give a step of 100,
    // while exactly 10 stay 10. The check above also keeps zero away from the logarithm, which
    // would yield a step of 0 that updateGridDimensions divides by.
    return std::pow(10.0, std::ceil(std::log10(x)));
}

void CVectorEditorViewWidget::updateGridDimensions()
{
    try {
        Qt3DRender::QCamera* camera = m_window->camera();
        const QRect r = getGLViewport();
        const QVector3D c = COpenGLUtils::windowToObjectCoordinates(camera, r, r.center(), 0.0);
        m_worldTopLeft = COpenGLUtils::windowToObjectCoordinates(camera, r, r.topLeft(), 0.0);
        m_worldBottomRight = COpenGLUtils::windowToObjectCoordinates(camera, r, r.bottomRight(), 0.0);
        // Stored before the origins are computed, since they are multiples of it. It is also the
        // value that zoom compares against and that gridStepForCamera falls back to.
        m_gridStep = gridStepForCamera(camera);
        m_minorGridStep = m_gridStep / 10.0;
        // The origin is the grid crossing nearest to the view centre, so the grid stays fixed in
        // the world while the view moves. For a centre x of 237 and a step of 100 it is 200, and
        // for the minor step of 10 it is 240.
        m_gridOrigin.setX(float(roundHalfAway(double(c.x()) / m_gridStep) * m_gridStep));
        m_gridOrigin.setY(float(roundHalfAway(double(c.y()) / m_gridStep) * m_gridStep));
        m_minorGridOrigin.setX(float(roundHalfAway(double(c.x()) / m_minorGridStep) * m_minorGridStep));
        m_minorGridOrigin.setY(float(roundHalfAway(double(c.y()) / m_minorGridStep) * m_minorGridStep));
        // Sent last, so listeners find corners, steps and origins that belong to the same view.
        emit gridDimensionsChanged(this);
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::updateGridDimensions()"));
    }
}
