/*
 * Draws a rectangle as a line strip and takes hits only in a band around that line. The setters
 * store the new size or frame width through the base and then recompute the inner and outer
 * rectangles, which contains() tests. updateGeometry builds the vertices separately, from the size
 * alone.
 */
#include "Veltrano3/editor/RectangleHandle.h"

#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"

#include <Qt3DCore/QTransform>

#include <QRectF>
#include <QWriteLocker>

CRectangleHandle::CRectangleHandle(Qt3DCore::QNode* parent, QObject* owner, int position)
    : CGenericHandle(parent, owner, position), m_material(new CStandardFlatColorMaterial(this))
{
    m_material->init();
    m_material->setColor(m_color);
    addComponent(m_material);
    m_innerSize = size() - frameWidth();
    m_outerSize = size() + frameWidth();
}

CRectangleHandle::~CRectangleHandle()
{
    removeComponent(m_material);
}

void CRectangleHandle::updateBand()
{
    // With a size of 100 and a frame width of 6 the inner extent is 97 and the outer 106, so the
    // band reaches 1.5 inwards and 3 outwards from the line on each side.
    m_innerSize = size() - frameWidth() / 2.0;
    m_outerSize = size() + frameWidth();
}

bool CRectangleHandle::setSize(const QSizeF& size)
{
    if (!sizesDiffer(size, this->size()))
        return false;
    // The base call must come first, since updateBand reads the size back through size().
    CGenericHandle::setSize(size);
    updateBand();
    return true;
}

bool CRectangleHandle::setFrameWidth(const QSizeF& frameWidth)
{
    if (!sizesDiffer(frameWidth, this->frameWidth()))
        return false;
    CGenericHandle::setFrameWidth(frameWidth);
    updateBand();
    return true;
}

bool CRectangleHandle::contains(const QPointF& point)
{
    const QMatrix4x4 matrix = transform() ? transform()->matrix() : QMatrix4x4();
    // The extents are centred on the handle's origin, hence the halves. With y upwards the
    // rectangle gets a negative height, which QRectF::contains accepts.
    auto rectangle = [&matrix](const QSizeF& extent) {
        const float w = float(extent.width()) / 2.0f;
        const float h = float(extent.height()) / 2.0f;
        const QVector3D first = matrix.map(QVector3D(-w, h, 0.0f));
        const QVector3D second = matrix.map(QVector3D(w, -h, 0.0f));
        return QRectF(QPointF(first.x(), first.y()), QPointF(second.x(), second.y()));
    };
    return rectangle(m_outerSize).contains(point) && !rectangle(m_innerSize).contains(point);
}

void CRectangleHandle::updateGeometry()
{
    clearGeometry();
    {
        QWriteLocker locker(geometryLock());
        // A size that is not positive is drawn with a half extent of 1, so the rectangle does not
        // collapse.
        const float hw = size().width() > 0.0 ? float(size().width()) / 2.0f : 1.0f;
        const float hh = size().height() > 0.0 ? float(size().height()) / 2.0f : 1.0f;
        beginAppend();
        addIndexedVertex(QVector3D(-hw, -hh, 0.0f));
        addIndexedVertex(QVector3D(hw, -hh, 0.0f));
        addIndexedVertex(QVector3D(hw, hh, 0.0f));
        addIndexedVertex(QVector3D(-hw, hh, 0.0f));
        // The first corner again: a line strip does not close itself.
        addIndexedVertex(QVector3D(-hw, -hh, 0.0f));
        endAppend();
    }
    setObjectName(handlePositionName(handlePosition()) + QStringLiteral(" Rectangle Handle"));
    setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
    checkGeometry();
    setGeometryState(Ready);
}
