/*
 * Draws a list of points as one line strip with a flat colour material of its own. A changed list
 * is stored, turned into indexed vertices under the geometry's write lock, and committed.
 */
#include "Veltrano3/scene/PolylineSceneNode.h"

#include "TLV_Common/graphics3d/StandardFlatColorMaterial.h"

#include <QCoreApplication>
#include <QThread>

CPolylineSceneNode::CPolylineSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGraphicComponentSceneNode(parent, owner), m_material(new CStandardFlatColorMaterial(this))
{
    m_material->init();
    m_material->setColor(Qt::black);
    addComponent(m_material);
    setPaintMode(0);
}

CPolylineSceneNode::~CPolylineSceneNode()
{
    // Taken off while it still exists: as a child object it is deleted only after this body has
    // run.
    removeComponent(m_material);
}

void CPolylineSceneNode::setPoints(const QList<QVector3D>& points)
{
    // QList compares shared data first, then the points exactly.
    if (points == m_points)
        return;
    m_points = points;
    updateGeometry();
    commitGeometry();
}

void CPolylineSceneNode::clearPoints()
{
    // Goes through setPoints, so clearing an empty polyline rebuilds nothing.
    setPoints(QList<QVector3D>());
}

void CPolylineSceneNode::setColor(const QColor& color)
{
    // Without an application object there is no thread to compare with, and the colour is set.
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread())
        return;
    m_material->setColor(color);
}

void CPolylineSceneNode::updateGeometry()
{
    clearGeometry();
    QWriteLocker locker(geometryLock());
    beginAppend();
    for (const QVector3D& point : qAsConst(m_points))
        addIndexedVertex(point);
    endAppend();
    setObjectName(QStringLiteral("Multi purpose polyline object"));
    setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
    checkGeometry();
    setGeometryState(Ready);
}
