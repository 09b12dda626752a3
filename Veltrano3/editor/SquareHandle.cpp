/*
 * Draws a grip as a flat-coloured square centred on its origin, rebuilt from the current size by
 * updateGeometry().
 */
#include "Veltrano3/editor/SquareHandle.h"

#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"

#include <QWriteLocker>

CSquareHandle::CSquareHandle(Qt3DCore::QNode* parent, QObject* owner, int position)
    : CGenericHandle(parent, owner, position), m_material(new CStandardFlatColorMaterial(this))
{
    m_material->init();
    m_material->setColor(m_color);
    addComponent(m_material);
}

CSquareHandle::~CSquareHandle()
{
    removeComponent(m_material);
}

void CSquareHandle::updateGeometry()
{
    clearGeometry();
    {
        QWriteLocker locker(geometryLock());
        // A size of 8 by 8 puts the corners at plus and minus 4; a width or height of zero or less
        // falls back to a half extent of 1.
        const float hw = size().width() > 0.0 ? float(size().width()) / 2.0f : 1.0f;
        const float hh = size().height() > 0.0 ? float(size().height()) / 2.0f : 1.0f;
        beginAppend();
        addIndexedVertex(QVector3D(-hw, -hh, 0.0f));
        addIndexedVertex(QVector3D(hw, -hh, 0.0f));
        addIndexedVertex(QVector3D(hw, hh, 0.0f));
        addIndexedVertex(QVector3D(-hw, hh, 0.0f));
        endAppend();
    }
    setObjectName(handlePositionName(handlePosition()) + QStringLiteral(" Square Handle"));
    // The fan makes triangles 0-1-2 and 0-2-3, so the corners must be appended in order around the
    // outline.
    setPrimitiveType(Qt3DRender::QGeometryRenderer::TriangleFan);
    checkGeometry();
    setGeometryState(Ready);
}
