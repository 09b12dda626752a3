/*
 * Turns a drag of the frame grip into a translation of the selection. While the drag runs,
 * updateOperation measures the way from the press point to the current point, stores it and emits
 * it as a matrix for display; endOperation then emits the stored offset once as performTranslate.
 * The stored offset is the only link between the two.
 */
#include "Veltrano3/editor/Move2DManipulator.h"

#include "Veltrano3/editor/RectangleHandle.h"
#include "Veltrano3/resources/ResourceManager.h"
#include "Veltrano3/shell/InputOptions.h"

#include <cfloat>
#include <cmath>

CMove2DManipulator::CMove2DManipulator(Qt3DCore::QNode* parent, QObject* owner) : CGenericManipulator(parent, owner)
{
    setObjectName(QStringLiteral("Move2DManipulator"));
    // Called here and not left to the base constructor, where a virtual call would not reach this
    // override. The pixel dimensions follow, once the grip exists.
    createHandles();
    processPixelDimensionsChanged(owner);
}

// The base deletes the frame grip.
CMove2DManipulator::~CMove2DManipulator() = default;

QObject* CMove2DManipulator::directManipulationHandle()
{
    return handles().isEmpty() ? nullptr : handles().first();
}

void CMove2DManipulator::createHandles()
{
    appendHandle(new CRectangleHandle(this, owner(), CGenericHandle::BoundingBox));
    for (CGenericHandle* handle : handles()) {
        handle->setPaintMode(0);
        handle->setObjectName(CGenericHandle::handlePositionName(handle->handlePosition()));
    }
    setObjectName(QStringLiteral("Move 2D Manipulator"));
}

void CMove2DManipulator::updateOperation()
{
    if (!activeHandle())
        return;
    // Measured from the press point and not from the last event, so each matrix replaces the one
    // before. A drag from (10, 10) to (14, 7) gives (4, -3), or (4, 0) when held to a single axis.
    double dx = worldCurrentPoint().x() - worldPressPoint().x();
    double dy = worldCurrentPoint().y() - worldPressPoint().y();
    if (CInputOptions* input = inputOptions()) {
        if (modifiersEqual(input->getPerform2DOperationOnSingleAxis())) {
            // A tie keeps the y movement.
            if (std::fabs(dx) > std::fabs(dy))
                dy = 0.0;
            else
                dx = 0.0;
        }
    }
    m_offsetX = dx;
    m_offsetY = dy;
    QMatrix4x4 matrix;
    matrix.translate(float(dx), float(dy), 0.0f);
    emit transformationChanged(matrix);
    emit updated();
}

void CMove2DManipulator::endOperation()
{
    // A drag that ends where it began emits no translation.
    if (std::fabs(m_offsetX) > double(FLT_EPSILON) || std::fabs(m_offsetY) > double(FLT_EPSILON))
        emit performTranslate(QPointF(m_offsetX, m_offsetY));
    CGenericManipulator::endOperation();
}

QCursor CMove2DManipulator::cursor(int position)
{
    if (position == CGenericHandle::BoundingBox)
        return CResourceManager::instance()->m_handCursor;
    return CGenericManipulator::cursor(position);
}
