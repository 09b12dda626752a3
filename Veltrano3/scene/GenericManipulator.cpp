/*
 * Turns window mouse events into a press, drag and release on one grip, and keeps the grips at a
 * fixed pixel size around the owner's selection bounds. A press stores the active grip and the
 * world press point, a move past the threshold calls beginOperation, later moves call the
 * subclass's updateOperation, and the release runs a last update and then endOperation. Placement
 * depends on the world size of one pixel, so processPixelDimensionsChanged has to run after a zoom
 * or resize for the grips to keep their size on screen.
 */
#include "Veltrano3/scene/GenericManipulator.h"

#include "TLV_Common/activities/ActivityManager.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TLV_Common/options/FloatOption.h"
#include "TLV_Common/options/GenericInputOption.h"
#include "Veltrano3/interfaces/IDirectObjectManipulator.h"
#include "Veltrano3/interfaces/ISelectionBoundsrect.h"
#include "Veltrano3/scene/GenericHandle.h"
#include "Veltrano3/shell/InputOptions.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QGuiApplication>
#include <QMetaType>
#include <QMouseEvent>

#include <cfloat>
#include <cmath>

CGenericManipulator::CGenericManipulator(Qt3DCore::QNode* parent, QObject* owner)
    : CVectorEditorSceneNode(parent, owner)
{
    qRegisterMetaType<QMatrix4x4>("QMatrix4x4");
}

CGenericManipulator::~CGenericManipulator()
{
    // Emitted while the grips still exist. The derived destructor has already run, so receivers
    // must not count on overrides of the concrete manipulator.
    emit destroying(this);
    // The scene-node base detaches child scene nodes instead of deleting
    // them: without this every selection change would leak the grips with
    // their materials and textures.
    deleteHandles();
    TLV_Common::CActivityManager::instance()->updateCursor();
}

void CGenericManipulator::deleteHandles()
{
    // The members are emptied before the first delete, so code reached during a grip's destruction
    // finds no dangling pointer in the list or in the active and hovered grip.
    const QList<CGenericHandle*> handles = m_handles;
    m_handles.clear();
    m_activeHandle = nullptr;
    m_hoveredHandle = nullptr;
    for (CGenericHandle* handle : handles) {
        handle->setParent(static_cast<Qt3DCore::QNode*>(nullptr));
        delete handle;
    }
}

void CGenericManipulator::setOptionSources(CInputOptions* inputOptions, CVeltranoOptions* options)
{
    // The flag is kept apart from the pointers so that a null passed here stays null instead of
    // falling back to the program's options.
    m_optionSourcesSet = true;
    m_inputOptions = inputOptions;
    m_options = options;
}

CInputOptions* CGenericManipulator::inputOptions() const
{
    return m_optionSourcesSet ? m_inputOptions.data() : CVeltranoLifetimeManager::getInputOptions();
}

CVeltranoOptions* CGenericManipulator::options() const
{
    return m_optionSourcesSet ? m_options.data() : CVeltranoLifetimeManager::getOptions();
}

bool CGenericManipulator::modifiersEqual(const TLV_Common::CGenericInputOption* option) const
{
    // Exact match: with Ctrl+Shift held, an option set to Shift alone gives false here but true in
    // modifiersContain.
    return option && m_modifiers == option->modifiers();
}

bool CGenericManipulator::modifiersContain(const TLV_Common::CGenericInputOption* option) const
{
    return option && (m_modifiers & option->modifiers()) == option->modifiers();
}

double CGenericManipulator::roundToStep(double value, const TLV_Common::CFloatOption* step)
{
    if (!step)
        return value;
    const double width = step->getValue();
    // A step of almost zero means no rounding and would otherwise be a divisor below.
    if (std::fabs(width) <= double(FLT_EPSILON))
        return value;
    // Rounds to the nearest multiple: 7.4 with step 5 gives 1.48, then 1, then 5, while 7.6 gives
    // 10. qRound returns an int, so the quotient has to fit one.
    return double(qRound(value / width)) * width;
}

void CGenericManipulator::resetOperation()
{
    // While direct manipulation is on, handleAt can return its grip wherever the mouse is, so it
    // is switched off together with the rest of the state.
    if (auto* direct = qobject_cast<IDirectObjectManipulator*>(this))
        direct->setDirectManipulation(false);
    m_activeHandle = nullptr;
    m_hoveredHandle = nullptr;
    m_pressPoint = m_invalidPoint;
    m_lastPoint = m_invalidPoint;
    m_worldPressX = m_worldPressY = 0.0;
    m_worldCurrentX = m_worldCurrentY = 0.0;
    m_modifiers = Qt::NoModifier;
    m_operationRunning = false;
}

CBox3D CGenericManipulator::ownerSelectionBounds() const
{
    // An owner that does not implement ISelectionBoundsrect yields a default box.
    if (auto* bounds = qobject_cast<ISelectionBoundsrect*>(owner()))
        return bounds->selectionBounds();
    return CBox3D();
}

QPointF CGenericManipulator::worldPoint(const QPoint& windowPosition) const
{
    const QVector3D point =
        COpenGLUtils::windowToObjectCoordinates(glCamera(), viewportRect(), windowPosition, 0.0);
    return QPointF(double(point.x()), double(point.y()));
}

void CGenericManipulator::processPixelDimensionsChanged(QObject*)
{
    // The world size of a pixel is the distance between two diagonal neighbours. The absolute
    // value removes the sign, since window y grows downwards.
    const QPointF origin = worldPoint(QPoint(0, 0));
    const QPointF one = worldPoint(QPoint(1, 1));
    m_pixelWidth = std::fabs(one.x() - origin.x());
    m_pixelHeight = std::fabs(one.y() - origin.y());
    positionHandles();
}

void CGenericManipulator::selectionBoundsChanged(QObject*)
{
    // Stays false until the loop over the grips is done, so areHandlesPositioned() does not report
    // the old places as current.
    m_handlesPositioned = false;
    positionHandles();
    emit updated();
}

void CGenericManipulator::positionHandles()
{
    for (CGenericHandle* handle : qAsConst(m_handles))
        positionHandle(handle);
    m_handlesPositioned = true;
}

void CGenericManipulator::positionHandle(CGenericHandle* handle)
{
    if (!handle)
        return;
    const int position = handle->handlePosition();
    const QSize pixels = handle->pixelSize();
    const int gap = handle->pixelGap();
    const QVector3D point = selectionBoundsPoint(position);
    const QPoint direction = handleDirection(position);
    QMatrix4x4 matrix;
    if (position != CGenericHandle::BoundingBox) {
        handle->setSize(QSizeF(pixels.width() * m_pixelWidth, pixels.height() * m_pixelHeight));
        // The grip's centre moves outwards by half its size plus the gap. With 8 pixels, gap 2 and
        // 0.5 world units per pixel, TopRight lands (4 + 2) * 0.5 = 3 units right of the corner.
        // The halving is an integer division, so 9 pixels also count as 4.
        const double x = double(point.x()) + double((pixels.width() / 2 + gap) * direction.x()) * m_pixelWidth;
        const double y = double(point.y()) + double((pixels.height() / 2 + gap) * direction.y()) * m_pixelHeight;
        matrix.translate(float(x), float(y), point.z());
    } else {
        const CBox3D bounds = ownerSelectionBounds();
        // The margin is the total for both sides, as the frame is centred on the bounds: gap 4 at
        // 0.5 units per pixel adds 6 units, 3 on each side.
        const float marginX = float(gap * 3.0 * m_pixelWidth);
        const float marginY = float(gap * 3.0 * m_pixelHeight);
        handle->setSize(QSizeF(double(bounds.size().x() + marginX), double(bounds.size().y() + marginY)));
        handle->setFrameWidth(QSizeF(double(marginX), double(marginY)));
        matrix.translate(bounds.center());
    }
    handle->setTransformMatrix(matrix);
}

void CGenericManipulator::beginOperation()
{
    for (CGenericHandle* handle : qAsConst(m_handles))
        handle->setEnabled(false);
    emit operationStarted();
}

void CGenericManipulator::endOperation()
{
    // Directly connected receivers finish their work before the grips are enabled again.
    emit operationFinished();
    for (CGenericHandle* handle : qAsConst(m_handles))
        handle->setEnabled(true);
}

QVector3D CGenericManipulator::selectionBoundsPoint(int position)
{
    const CBox3D bounds = ownerSelectionBounds();
    const QVector3D min = bounds.minimum();
    const QVector3D max = bounds.maximum();
    const QVector3D c = bounds.center();
    switch (position) {
    case CGenericHandle::TopLeft: return QVector3D(min.x(), max.y(), 0.0f);
    case CGenericHandle::TopMid: return QVector3D(c.x(), max.y(), 0.0f);
    case CGenericHandle::TopRight: return QVector3D(max.x(), max.y(), 0.0f);
    case CGenericHandle::MidLeft: return QVector3D(min.x(), c.y(), 0.0f);
    case CGenericHandle::MidRight: return QVector3D(max.x(), c.y(), 0.0f);
    case CGenericHandle::BottomLeft: return QVector3D(min.x(), min.y(), 0.0f);
    case CGenericHandle::BottomMid: return QVector3D(c.x(), min.y(), 0.0f);
    case CGenericHandle::BottomRight: return QVector3D(max.x(), min.y(), 0.0f);
    case CGenericHandle::Center: return QVector3D(c.x(), c.y(), 0.0f);
    // Positions without a point of their own, such as RotationCenter, get the origin unless a
    // subclass overrides this. For BoundingBox positionHandle does not use the point.
    default: return QVector3D();
    }
}

QPoint CGenericManipulator::handleDirection(int position)
{
    // World y points up, so the top grips have +1. Center falls to (0, 0), which cancels its gap
    // and keeps it on the middle.
    switch (position) {
    case CGenericHandle::TopLeft: return QPoint(-1, 1);
    case CGenericHandle::TopMid: return QPoint(0, 1);
    case CGenericHandle::TopRight: return QPoint(1, 1);
    case CGenericHandle::MidLeft: return QPoint(-1, 0);
    case CGenericHandle::MidRight: return QPoint(1, 0);
    case CGenericHandle::BottomLeft: return QPoint(-1, -1);
    case CGenericHandle::BottomMid: return QPoint(0, -1);
    case CGenericHandle::BottomRight: return QPoint(1, -1);
    default: return QPoint(0, 0);
    }
}

QCursor CGenericManipulator::cursor(int)
{
    return QCursor(Qt::ArrowCursor);
}

CGenericHandle* CGenericManipulator::handleAt(const QPointF& point)
{
    CGenericHandle* found = nullptr;
    // The first hit wins, so where grips overlap the order of appendHandle decides.
    for (CGenericHandle* handle : qAsConst(m_handles)) {
        if (handle->contains(point)) {
            found = handle;
            break;
        }
    }
    // A grip named by direct manipulation replaces the hit result, even when the point lies
    // outside every grip.
    if (auto* direct = qobject_cast<IDirectObjectManipulator*>(this)) {
        if (direct->isDirectManipulation()) {
            if (QObject* handle = direct->directManipulationHandle())
                found = qobject_cast<CGenericHandle*>(handle);
        }
    }
    return found;
}

void CGenericManipulator::mousePressEvent(QMouseEvent* event)
{
    // A further press during a drag is ignored, so the active grip and the press point stay as
    // they were.
    if (!event || m_activeHandle)
        return;
    m_pressPoint = m_lastPoint = event->pos();
    const QPointF world = worldPoint(event->pos());
    CGenericHandle* handle = handleAt(world);
    if (!handle)
        return;
    m_activeHandle = handle;
    m_pressPoint = m_lastPoint = event->pos();
    m_worldPressX = world.x();
    m_worldPressY = world.y();
    m_operationRunning = false;
}

void CGenericManipulator::mouseMoveEvent(QMouseEvent* event)
{
    // The guard drops moves that arrive while one is still being handled, for example when an
    // update runs the event loop.
    if (!event || m_moveGuard || event->pos() == m_lastPoint)
        return;
    m_moveGuard = true;
    m_lastPoint = event->pos();
    const QPointF world = worldPoint(event->pos());
    m_worldCurrentX = world.x();
    m_worldCurrentY = world.y();
    if (!m_activeHandle) {
        CGenericHandle* handle = handleAt(world);
        // The cursor is touched only when the hovered grip changes, not on every move.
        if (handle != m_hoveredHandle) {
            m_hoveredHandle = handle;
            if (handle)
                QGuiApplication::setOverrideCursor(cursor(handle->handlePosition()));
            else
                TLV_Common::CActivityManager::instance()->updateCursor();
        }
    } else if (m_operationRunning) {
        // Read anew on each move, so a modifier pressed or released in mid-drag counts from the
        // next move on.
        m_modifiers = event->modifiers();
        updateOperation();
    } else if (m_pressPoint != m_invalidPoint && (m_pressPoint - m_lastPoint).manhattanLength() > m_dragThreshold) {
        m_operationRunning = true;
        beginOperation();
    }
    m_moveGuard = false;
}

void CGenericManipulator::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || !m_activeHandle || event->button() != Qt::LeftButton)
        return;
    m_lastPoint = event->pos();
    const QPointF world = worldPoint(event->pos());
    m_worldCurrentX = world.x();
    m_worldCurrentY = world.y();
    m_modifiers = event->modifiers();
    // A plain click also gets here, without a beginOperation. Overrides can tell the two apart
    // with isOperationRunning(), because the active grip is cleared only after both calls.
    updateOperation();
    endOperation();
    m_pressPoint = m_invalidPoint;
    m_activeHandle = nullptr;
    TLV_Common::CActivityManager::instance()->updateCursor();
}
