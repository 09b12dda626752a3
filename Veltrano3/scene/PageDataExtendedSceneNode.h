#pragma once

#include "Veltrano3/scene/GraphicComponentSceneNode.h"
#include "Veltrano3/scene/IPageData.h"

#include <QColor>
#include <QPointer>

#include <functional>

class CPageData;
class CHeadProperties;

// A geometry node drawn from the view's page layout: it follows the page
// data it is handed and redraws on every change of it.
class CPageDataExtendedSceneNode : public CGraphicComponentSceneNode, public IPageData
{
    Q_OBJECT
    Q_INTERFACES(IPageData)

public:
    CPageDataExtendedSceneNode(Qt3DCore::QNode* parent, QObject* owner);

    CPageData* pageData() const { return m_pageData; }
    void setPageData(CPageData* pageData) override;

    virtual void destroyPageDataConnections();
    virtual void createPageDataConnections();

public slots:
    virtual void process_pageDataChanged(QObject* sender);

protected:
    // One closed outline per page whose head exists, the head's rectangle
    // (from `rectOf`) moved by the head's offset and the page's matrix; then
    // enables the node by `show` and names it. The common work of the move,
    // mark and clip rectangles.
    void buildHeadOutlines(const std::function<QRectF(CHeadProperties*)>& rectOf, bool show, const QColor& color,
                           const QString& name);

private:
    QPointer<CPageData> m_pageData;
};
