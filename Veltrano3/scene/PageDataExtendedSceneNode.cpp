/*
 * Keeps a scene node in step with one page data object. Handing over a new object moves the signal
 * connection to it and draws at once, and every later change signal rebuilds and commits the
 * geometry. Derived classes can draw their rectangles with buildHeadOutlines, which needs page
 * data to be set, since it reads the head and page lists from it.
 */
#include "Veltrano3/scene/PageDataExtendedSceneNode.h"

#include "Veltrano3/scene/PageData.h"

CPageDataExtendedSceneNode::CPageDataExtendedSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGraphicComponentSceneNode(parent, owner)
{
}

void CPageDataExtendedSceneNode::setPageData(CPageData* pageData)
{
    if (pageData == m_pageData)
        return;
    // The old object's connections are cut while m_pageData still points to it; after the
    // assignment it could no longer be reached here.
    destroyPageDataConnections();
    m_pageData = pageData;
    createPageDataConnections();
}

void CPageDataExtendedSceneNode::destroyPageDataConnections()
{
    if (m_pageData)
        disconnect(m_pageData, nullptr, this, nullptr);
}

void CPageDataExtendedSceneNode::createPageDataConnections()
{
    if (!m_pageData)
        return;
    connect(m_pageData, &CPageData::changed, this, &CPageDataExtendedSceneNode::process_pageDataChanged);
    // The signal reports later changes alone, so the present layout is drawn by hand.
    process_pageDataChanged(m_pageData);
}

void CPageDataExtendedSceneNode::process_pageDataChanged(QObject*)
{
    updateGeometry();
    commitGeometry();
}

void CPageDataExtendedSceneNode::buildHeadOutlines(const std::function<QRectF(CHeadProperties*)>& rectOf, bool show,
                                                   const QColor& color, const QString& name)
{
    QWriteLocker locker(geometryLock());
    beginAppend();
    const QList<CHeadProperties*>& heads = m_pageData->headPropertiesList();
    for (CPageProperties* page : m_pageData->pagePropertiesList()) {
        if (!page)
            continue;
        const int index = page->headIndex();
        if (index < 0 || index >= heads.size() || !heads.at(index))
            continue;
        CHeadProperties* head = heads.at(index);
        const QRectF r = rectOf(head);
        const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
        // Five points close the line strip by repeating the first: a 10 by 5 rectangle at the
        // origin gives (0,5), (10,5), (10,0), (0,0), (0,5).
        const QVector3D points[] = {QVector3D(float(x), float(y + h), 0.0f), QVector3D(float(x + w), float(y + h), 0.0f),
                                    QVector3D(float(x + w), float(y), 0.0f), QVector3D(float(x), float(y), 0.0f),
                                    QVector3D(float(x), float(y + h), 0.0f)};
        // The page's matrix acts on a point first, the head's offset after it.
        const QMatrix4x4 m = head->offsetMatrix() * page->pageMatrix();
        const bool identity = m.isIdentity();
        newSegment();
        for (const QVector3D& point : points) {
            addIndexedVertex(identity ? point : m.map(point));
            addColor(color);
        }
    }
    endAppend();
    setEnabled(show);
    setObjectName(name);
    setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
    checkGeometry();
    setGeometryState(Ready);
}
