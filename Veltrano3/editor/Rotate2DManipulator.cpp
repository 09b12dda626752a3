/*
 * Rotates or slants the selection, or moves the rotation centre, depending on the grip being
 * dragged. beginOperation notes where the centre stands, updateOperation picks rotate, slant or
 * moveRotationCenter by the grip's position, and endOperation emits the final rotation or slant
 * from the values those steps stored. During the drag the change goes out as a matrix through
 * transformationChanged. The rotation centre is cached, and a moved centre holds until the
 * selection bounds change.
 */
#include "Veltrano3/editor/Rotate2DManipulator.h"

#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/scene/BitmapHandle.h"
#include "Veltrano3/shell/InputOptions.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QLineF>

#include <cfloat>
#include <cmath>

namespace {

const double RotateEpsilon = FLT_EPSILON;

} // namespace

CRotate2DManipulator::CRotate2DManipulator(Qt3DCore::QNode* parent, QObject* owner)
    : CGenericManipulator(parent, owner)
{
    setObjectName(QStringLiteral("Rotate2DManipulator"));
    createHandles();
    processPixelDimensionsChanged(owner);
}

CRotate2DManipulator::~CRotate2DManipulator()
{
    deleteHandles();
}

QString CRotate2DManipulator::imagePath(int position)
{
    const QString folder = QStringLiteral(":/Resources/Textures/RotationHandles/");
    switch (position) {
    case CGenericHandle::TopLeft: return folder + QStringLiteral("ArrowTopLeft.png");
    case CGenericHandle::TopMid: return folder + QStringLiteral("ArrowTopMid.png");
    case CGenericHandle::TopRight: return folder + QStringLiteral("ArrowTopRight.png");
    case CGenericHandle::MidLeft: return folder + QStringLiteral("ArrowMidLeft.png");
    case CGenericHandle::MidRight: return folder + QStringLiteral("ArrowMidRight.png");
    case CGenericHandle::BottomLeft: return folder + QStringLiteral("ArrowBottomLeft.png");
    case CGenericHandle::BottomMid: return folder + QStringLiteral("ArrowBottomMid.png");
    case CGenericHandle::BottomRight: return folder + QStringLiteral("ArrowBottomRight.png");
    case CGenericHandle::RotationCenter: return folder + QStringLiteral("Center.png");
    default: return QString();
    }
}

void CRotate2DManipulator::createHandles()
{
    // Relies on the handle positions from TopLeft to BottomRight being consecutive values. The
    // rotation centre lies outside that run and is added on its own.
    for (int position = CGenericHandle::TopLeft; position <= CGenericHandle::BottomRight; ++position)
        appendHandle(new CBitmapHandle(this, owner(), position, imagePath(position)));
    appendHandle(new CBitmapHandle(this, owner(), CGenericHandle::RotationCenter,
                                   imagePath(CGenericHandle::RotationCenter)));
    for (CGenericHandle* handle : handles()) {
        handle->setPaintMode(0);
        handle->setObjectName(CGenericHandle::handlePositionName(handle->handlePosition()));
    }
    setObjectName(QStringLiteral("Rotate 2D Manipulator"));
}

QVector3D CRotate2DManipulator::rotationCenter()
{
    // Computed on first use after the bounds changed, and otherwise returned as cached, be it the
    // middle of the bounds or the point the user dragged it to. Asking for Center goes on to the
    // base class, so this does not call itself through selectionBoundsPoint.
    if (!m_rotationCenterValid) {
        m_rotationCenter = selectionBoundsPoint(CGenericHandle::Center);
        m_rotationCenterValid = true;
    }
    return m_rotationCenter;
}

QVector3D CRotate2DManipulator::selectionBoundsPoint(int position)
{
    if (position == CGenericHandle::RotationCenter)
        return rotationCenter();
    return CGenericManipulator::selectionBoundsPoint(position);
}

void CRotate2DManipulator::selectionBoundsChanged(QObject* sender)
{
    // Dropped before the base runs, so that anything it asks about the rotation centre is answered
    // from the new bounds.
    m_rotationCenterValid = false;
    CGenericManipulator::selectionBoundsChanged(sender);
}

void CRotate2DManipulator::beginOperation()
{
    // moveRotationCenter overwrites the cached centre with each mouse move, so the starting point
    // needs its own copy for the single-axis comparison.
    m_startCenter = rotationCenter();
    CGenericManipulator::beginOperation();
}

void CRotate2DManipulator::updateOperation()
{
    if (!activeHandle())
        return;
    const int position = activeHandle()->handlePosition();
    if (position == CGenericHandle::RotationCenter)
        moveRotationCenter();
    else if (CGenericHandle::isCornerHandle(position))
        rotate();
    else if (CGenericHandle::isEdgeHandle(position))
        slant(position);
    // Also sent when only the rotation centre moved, which emits no matrix.
    emit updated();
}

void CRotate2DManipulator::moveRotationCenter()
{
    const QVector3D b = CGenericManipulator::selectionBoundsPoint(CGenericHandle::Center);
    const QPointF cur = worldCurrentPoint();
    float ox = float(cur.x() - double(b.x()));
    float oy = float(cur.y() - double(b.y()));
    CInputOptions* input = inputOptions();
    // On the locked axis the offset is chosen so that adding the bounds centre gives the starting
    // coordinate again. With bounds centred at (50, 50), a start at (60, 50) and the mouse at (80,
    // 55), x went 20 and y only 5, so the centre lands at (80, 50).
    if (input && modifiersEqual(input->getPerform2DOperationOnSingleAxis())) {
        // Only along the axis on which the mouse went further from where the
        // centre stood when the drag began; a tie keeps y.
        if (std::fabs(cur.y() - double(m_startCenter.y())) < std::fabs(cur.x() - double(m_startCenter.x())))
            oy = m_startCenter.y() - b.y();
        else
            ox = m_startCenter.x() - b.x();
    }
    m_rotationCenter = QVector3D(b.x() + ox, b.y() + oy, 0.0f);
    // Marks the dragged point as the valid centre; otherwise the next rotationCenter() call would
    // replace it with the middle of the bounds.
    m_rotationCenterValid = true;
    for (CGenericHandle* handle : handles())
        if (handle->handlePosition() == CGenericHandle::RotationCenter)
            positionHandle(handle);
}

void CRotate2DManipulator::rotate()
{
    const QVector3D c = rotationCenter();
    const QPointF centre(double(c.x()), double(c.y()));
    const QPointF press = worldPressPoint();
    const QPointF cur = worldCurrentPoint();
    double angle = 0.0;
    // A point on the centre gives no direction, so the angle stays 0. QLineF counts angles for y
    // downwards, hence the turn is taken from the current line to the press line: with the centre
    // at (0, 0), a press at (10, 0) and the mouse at (0, 10) the result is 90, counter-clockwise
    // with y upwards. The range is 0 up to 360, so a quarter turn the other way is 270, not -90.
    if (press != centre && cur != centre)
        angle = QLineF(centre, cur).angleTo(QLineF(centre, press));
    CInputOptions* input = inputOptions();
    CVeltranoOptions* settings = options();
    if (input && settings && modifiersEqual(input->getPerform2DOperationStepwise()))
        angle = roundToStep(angle, settings->getVectorEditorStepWidthRotate());
    m_angle = float(angle);
    QMatrix4x4 matrix;
    // QMatrix4x4 multiplies on the right, so a point meets these calls in reverse: centre to the
    // origin, rotation, and back.
    matrix.translate(c.x(), c.y(), 0.0f);
    matrix.rotate(m_angle, 0.0f, 0.0f, 1.0f);
    matrix.translate(-c.x(), -c.y(), 0.0f);
    emit transformationChanged(matrix);
}

void CRotate2DManipulator::slant(int position)
{
    const CBox3D bounds = ownerSelectionBounds();
    const QVector3D min = bounds.minimum();
    const QVector3D max = bounds.maximum();
    const QVector3D c = bounds.center();
    const QVector3D s = bounds.size();
    const QPointF cur = worldCurrentPoint();
    CInputOptions* input = inputOptions();
    const bool centred = input && modifiersContain(input->getPerform2DOperationCentered());
    const bool stepped = input && modifiersContain(input->getPerform2DOperationStepwise());

    double factor = 1.0;
    double originX = c.x();
    double originY = c.y();
    // Uncentred, the edge opposite the grip stays fixed. Centred, the middle stays fixed, and the
    // dragged edge is only half the extent away from it, so the slope must double for the edge to
    // keep up with the mouse.
    if (centred) {
        factor = 2.0;
    } else {
        switch (position) {
        case CGenericHandle::TopMid: originY = min.y(); break;
        case CGenericHandle::BottomMid: originY = max.y(); break;
        case CGenericHandle::MidLeft: originX = max.x(); break;
        case CGenericHandle::MidRight: originX = min.x(); break;
        default: break;
        }
    }
    const double width = std::fabs(double(s.x()));
    const double height = std::fabs(double(s.y()));
    double kx = 0.0;
    double ky = 0.0;
    switch (position) {
    case CGenericHandle::TopMid:
        // A flat selection has no extent to divide by and keeps slope 0. With x from 0 to 100, y
        // from 0 to 50 and the mouse at x = 60, kx is 10 / 50 = 0.2, which shifts the top edge by
        // 10. Centred, kx is 0.4 over a distance of 25: the same 10 at the top and -10 at the
        // bottom.
        if (height > RotateEpsilon)
            kx = (cur.x() - double(c.x())) * factor / height;
        break;
    case CGenericHandle::BottomMid:
        // The bottom edge lies below its fixed line, at a negative distance, so the sign turns for
        // it to follow the mouse. MidLeft does the same in x.
        if (height > RotateEpsilon)
            kx = -(cur.x() - double(c.x())) * factor / height;
        break;
    case CGenericHandle::MidLeft:
        if (width > RotateEpsilon)
            ky = -(cur.y() - double(c.y())) * factor / width;
        break;
    case CGenericHandle::MidRight:
        if (width > RotateEpsilon)
            ky = (cur.y() - double(c.y())) * factor / width;
        break;
    default: break;
    }
    if (stepped) {
        if (CVeltranoOptions* settings = options()) {
            kx = roundToStep(kx, settings->getVectorEditorStepWidthSlant());
            ky = roundToStep(ky, settings->getVectorEditorStepWidthSlant());
        }
    }
    m_slantX = kx;
    m_slantY = ky;
    m_slantOriginX = originX;
    m_slantOriginY = originY;

    QMatrix4x4 shear;
    // Gives x + kx * y and y + ky * x. An edge grip sets only one of the two, so the other axis
    // keeps its coordinates.
    shear(0, 1) = float(kx);
    shear(1, 0) = float(ky);
    QMatrix4x4 matrix;
    matrix.translate(float(originX), float(originY), 0.0f);
    matrix *= shear;
    matrix.translate(float(-originX), float(-originY), 0.0f);
    emit transformationChanged(matrix);
}

void CRotate2DManipulator::endOperation()
{
    // The grip decides which stored values count. The rotation centre needs no signal here, since
    // moveRotationCenter has already stored it.
    const int position = activeHandle() ? activeHandle()->handlePosition() : CGenericHandle::Undefined;
    if (CGenericHandle::isCornerHandle(position)) {
        if (std::fabs(double(m_angle)) > RotateEpsilon) {
            const QVector3D centre = selectionBoundsPoint(CGenericHandle::RotationCenter);
            emit performRotate(m_angle, QPointF(double(centre.x()), double(centre.y())));
        }
    } else if (CGenericHandle::isEdgeHandle(position)) {
        if (std::fabs(m_slantX) > RotateEpsilon || std::fabs(m_slantY) > RotateEpsilon)
            emit performSlant(QPointF(m_slantX, m_slantY), QPointF(m_slantOriginX, m_slantOriginY));
    }
    CGenericManipulator::endOperation();
}

QCursor CRotate2DManipulator::cursor(int position)
{
    CResourceManager* resources = CResourceManager::instance();
    switch (position) {
    case CGenericHandle::TopLeft:
    case CGenericHandle::TopRight:
    case CGenericHandle::BottomLeft:
    case CGenericHandle::BottomRight: return resources->m_rotateCursor;
    case CGenericHandle::TopMid:
    case CGenericHandle::BottomMid: return resources->m_slantHorizontalCursor;
    case CGenericHandle::MidLeft:
    case CGenericHandle::MidRight: return resources->m_slantVerticalCursor;
    case CGenericHandle::RotationCenter: return resources->m_rotationCenterCursor;
    default: return CGenericManipulator::cursor(position);
    }
}
