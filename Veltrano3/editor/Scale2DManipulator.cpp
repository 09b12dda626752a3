/*
 * Scales the selection by dragging one of its edge or corner grips. updateOperation moves the
 * dragged sides of the selection bounds to the mouse, compares the new extent with the old one to
 * get the factors, and emits them as a matrix about a fixed origin. It also stores factors and
 * origin, from which endOperation emits performScale. An edge grip works on one axis, while a
 * corner grip gives both axes a factor of the same size before any stepping.
 */
#include "Veltrano3/editor/Scale2DManipulator.h"

#include "TLV_Common/util/MathUtil.h"
#include "Veltrano3/editor/SquareHandle.h"
#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/shell/InputOptions.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <cfloat>
#include <cmath>

namespace {

const float ScaleEpsilon = FLT_EPSILON;

} // namespace

CScale2DManipulator::CScale2DManipulator(Qt3DCore::QNode* parent, QObject* owner)
    : CGenericManipulator(parent, owner)
{
    setObjectName(QStringLiteral("Scale2DManipulator"));
    createHandles();
    processPixelDimensionsChanged(owner);
}

CScale2DManipulator::~CScale2DManipulator()
{
    deleteHandles();
}

void CScale2DManipulator::createHandles()
{
    for (int position = CGenericHandle::TopLeft; position <= CGenericHandle::BottomRight; ++position)
        appendHandle(new CSquareHandle(this, owner(), position));
    for (CGenericHandle* handle : handles()) {
        handle->setPaintMode(0);
        handle->setObjectName(CGenericHandle::handlePositionName(handle->handlePosition()));
    }
    setObjectName(QStringLiteral("Scale 2D Manipulator"));
}

void CScale2DManipulator::updateOperation()
{
    if (!activeHandle())
        return;
    const int position = activeHandle()->handlePosition();
    const CBox3D bounds = ownerSelectionBounds();
    const QVector3D min = bounds.minimum();
    const QVector3D max = bounds.maximum();
    const QVector3D c = bounds.center();
    const QVector3D s = bounds.size();
    const QPointF cur = worldCurrentPoint();
    // Without input options the modifier counts as not held.
    CInputOptions* input = inputOptions();
    const bool centred = input && modifiersContain(input->getPerform2DOperationCentered());

    double scaleX = 1.0;
    double scaleY = 1.0;
    double originX = 0.0;
    double originY = 0.0;
    // y upwards: top is the larger y, so the height bottom − top is negative.
    double left = min.x();
    // All four sides start from the selection bounds; the cases below replace only those that the
    // grip moves, so an untouched grip position means a factor of 1.
    double right = double(min.x()) + double(s.x());
    double top = max.y();
    double bottom = double(max.y()) - double(s.y());

    if (CGenericHandle::isEdgeHandle(position)) {
        switch (position) {
        case CGenericHandle::TopMid:
            top = cur.y();
            originY = min.y();
            // Centred scaling mirrors the mouse at the middle: with y from 0 to 50 and the top
            // dragged to 60, the bottom goes to 2 * 25 - 60 = -10, and 70 / 50 gives a factor of
            // 1.4.
            if (centred)
                bottom = 2.0 * c.y() - cur.y();
            break;
        case CGenericHandle::BottomMid:
            bottom = cur.y();
            originY = max.y();
            if (centred)
                top = 2.0 * c.y() - cur.y();
            break;
        case CGenericHandle::MidLeft:
            left = cur.x();
            originX = max.x();
            if (centred)
                right = 2.0 * c.x() - cur.x();
            break;
        case CGenericHandle::MidRight:
            right = cur.x();
            originX = min.x();
            if (centred)
                left = 2.0 * c.x() - cur.x();
            break;
        default: break;
        }
        // Overrides the opposite side chosen above, since now the middle must stay in place.
        if (centred) {
            originX = c.x();
            originY = c.y();
        }
        const double width = right - left;
        const double height = bottom - top;
        if (position == CGenericHandle::MidLeft || position == CGenericHandle::MidRight) {
            // A selection without extent on this axis keeps the factor 1, as there is nothing to
            // divide by.
            if (std::fabs(s.x()) > ScaleEpsilon)
                scaleX = width / double(s.x());
        } else if (std::fabs(s.y()) > ScaleEpsilon) {
            // Both heights are negative, so the quotient is positive: the top dragged from 50 to
            // 75 over a bottom at 0 gives -75 / -50 = 1.5. Dragged below the bottom, to -25, it
            // gives 25 / -50 = -0.5, which mirrors the selection.
            scaleY = height / double(-s.y());
        }
    } else if (CGenericHandle::isCornerHandle(position)) {
        switch (position) {
        case CGenericHandle::TopLeft:
            left = cur.x();
            top = cur.y();
            originX = max.x();
            originY = min.y();
            if (centred) {
                right = 2.0 * c.x() - cur.x();
                bottom = 2.0 * c.y() - cur.y();
            }
            break;
        case CGenericHandle::TopRight:
            right = cur.x();
            top = cur.y();
            originX = min.x();
            originY = min.y();
            if (centred) {
                left = 2.0 * c.x() - cur.x();
                bottom = 2.0 * c.y() - cur.y();
            }
            break;
        case CGenericHandle::BottomLeft:
            left = cur.x();
            bottom = cur.y();
            originX = max.x();
            originY = max.y();
            if (centred) {
                right = 2.0 * c.x() - cur.x();
                top = 2.0 * c.y() - cur.y();
            }
            break;
        case CGenericHandle::BottomRight:
            right = cur.x();
            bottom = cur.y();
            originX = min.x();
            originY = max.y();
            if (centred) {
                left = 2.0 * c.x() - cur.x();
                top = 2.0 * c.y() - cur.y();
            }
            break;
        default: break;
        }
        if (centred) {
            originX = c.x();
            originY = c.y();
        }
        const float width = float(right - left);
        const float height = float(bottom - top);
        // Both extents are divisors, and the new height divides in the comparison of proportions
        // below. If one of the three is practically zero, both factors stay 1 for this step.
        if (std::fabs(s.x()) > ScaleEpsilon && std::fabs(s.y()) > ScaleEpsilon && std::fabs(height) > ScaleEpsilon) {
            const double rx = double(width) / double(s.x());
            const double ry = double(height) / double(-s.y());
            // The axis that grew more in proportion sets the size of both factors, and each keeps
            // its own sign so that mirroring still works. For bounds of 100 x 50 dragged to 200 x
            // 75, 200 / 75 exceeds 100 / 50, so the factor 2 from x also replaces the 1.5 in y.
            if (std::fabs(width) / std::fabs(height) > std::fabs(s.x()) / std::fabs(s.y())) {
                scaleX = rx;
                scaleY = TLV_Common::sgn(float(ry)) * std::fabs(rx);
            } else {
                scaleX = TLV_Common::sgn(float(rx)) * std::fabs(ry);
                scaleY = ry;
            }
        }
    }

    if (CVeltranoOptions* settings = options()) {
        // Rounded before storing, so the matrix shown and the factors that endOperation emits are
        // the same stepped values.
        if (input && modifiersContain(input->getPerform2DOperationStepwise())) {
            scaleX = roundToStep(scaleX, settings->getVectorEditorStepWidthScale());
            scaleY = roundToStep(scaleY, settings->getVectorEditorStepWidthScale());
        }
    }

    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_originX = originX;
    m_originY = originY;
    QMatrix4x4 matrix;
    // Applied to a point from the last call to the first: origin to zero, scaling, and back, which
    // leaves the origin where it was.
    matrix.translate(float(originX), float(originY), 0.0f);
    matrix.scale(float(scaleX), float(scaleY), 1.0f);
    matrix.translate(float(-originX), float(-originY), 0.0f);
    emit transformationChanged(matrix);
    emit updated();
}

void CScale2DManipulator::endOperation()
{
    // A factor of practically zero would flatten the selection to a line or a point, so such a
    // drag ends without performScale.
    if (std::fabs(m_scaleX) > double(ScaleEpsilon) && std::fabs(m_scaleY) > double(ScaleEpsilon))
        emit performScale(QPointF(m_scaleX, m_scaleY), QPointF(m_originX, m_originY));
    CGenericManipulator::endOperation();
}

QCursor CScale2DManipulator::cursor(int position)
{
    CResourceManager* resources = CResourceManager::instance();
    switch (position) {
    // Opposite grips share a cursor, as they pull along the same line.
    case CGenericHandle::TopLeft:
    case CGenericHandle::BottomRight: return resources->m_scaleBackwardCursor;
    case CGenericHandle::TopRight:
    case CGenericHandle::BottomLeft: return resources->m_scaleForwardCursor;
    case CGenericHandle::MidLeft:
    case CGenericHandle::MidRight: return resources->m_scaleHorizontalCursor;
    case CGenericHandle::TopMid:
    case CGenericHandle::BottomMid: return resources->m_scaleVerticalCursor;
    default: return CGenericManipulator::cursor(position);
    }
}
