#pragma once

#include "Veltrano3/scene/IPageData.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include <QColor>
#include <QMatrix4x4>
#include <QPointer>
#include <QRectF>

class CGraphicComponentSceneNode;
class CPageData;
class CStandardFlatColorMaterial;

// The page axes: on every page an outline and X, Y and Z axes with arrowheads
// and letters, sized to the page; the page frame of a tiling or dual-scan job
// gets its own axis in the option colour while the single pages turn grey.
class CAxesSceneNode : public CVectorEditorSceneNode, public IPageData
{
    Q_OBJECT
    Q_INTERFACES(IPageData)

public:
    CAxesSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CAxesSceneNode() override;

    void setPageData(CPageData* pageData) override;
    CPageData* pageData() const { return m_pageData; }

    CGraphicComponentSceneNode* masterPageAxis() const { return m_masterPageAxis; }
    CGraphicComponentSceneNode* commonAxes() const { return m_commonAxes; }
    CStandardFlatColorMaterial* masterPageMaterial() const { return m_masterPageMaterial; }
    CStandardFlatColorMaterial* commonAxesMaterial() const { return m_commonAxesMaterial; }

    virtual void destroyPageDataConnections();
    virtual void createPageDataConnections();

public slots:
    virtual void process_pageDataChanged(QObject* sender);
    void process_veltranoOptionsPageCoordShowChanged(QObject* sender, bool newValue, bool oldValue);
    void process_veltranoOptionsPageCoordColorChanged(QObject* sender, QColor newValue, QColor oldValue);

private:
    void buildMasterPageAxis();
    void buildCommonAxes();
    void addPageFigure(CGraphicComponentSceneNode* node, const QRectF& rect, const QMatrix4x4& matrix);
    void addArrow(CGraphicComponentSceneNode* node, const QMatrix4x4& matrix, const QVector3D& start,
                  const QVector3D& tip, int axis, float ax, float ay);
    void updateColors();
    void updateVisibility();

    QPointer<CPageData> m_pageData;
    CStandardFlatColorMaterial* m_masterPageMaterial = nullptr;
    CStandardFlatColorMaterial* m_commonAxesMaterial = nullptr;
    CGraphicComponentSceneNode* m_masterPageAxis = nullptr;
    CGraphicComponentSceneNode* m_commonAxes = nullptr;
    float m_arrowheadFactor = 0.03f;
};
