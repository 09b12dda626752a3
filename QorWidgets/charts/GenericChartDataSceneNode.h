#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Common/graphics3d/Box3D.h"

#include <Qt3DCore/QEntity>

namespace Qt3DRender {
class QGeometryRenderer;
class QMaterial;
} // namespace Qt3DRender
class CChartPlotGeometry;

// One data layer of the chart plot: a ring of samples drawn as two line strips
// from the same buffer (oldest slot to the end, then slot 0 on once the ring
// has wrapped), so a full ring is never reordered.
class QORWIDGETS_EXPORT CGenericChartDataSceneNode : public Qt3DCore::QEntity
{
    Q_OBJECT

public:
    explicit CGenericChartDataSceneNode(Qt3DCore::QNode* parent = nullptr, QObject* unused = nullptr);
    ~CGenericChartDataSceneNode() override;

    virtual Qt3DRender::QMaterial* chartPlotMaterial() = 0;

    CChartPlotGeometry* chartPlotGeometry() const { return m_geometry; }
    // Takes the geometry over and deletes the previous one; null is ignored.
    void setChartPlotGeometry(CChartPlotGeometry* geometry);
    // The data extent over the channels of the material's mask; null without one.
    CBox3D boundingBox();

    Qt3DCore::QEntity* firstSpanEntity() const { return m_firstEntity; }
    Qt3DCore::QEntity* secondSpanEntity() const { return m_secondEntity; }
    Qt3DRender::QGeometryRenderer* firstSpanRenderer() const { return m_firstRenderer; }
    Qt3DRender::QGeometryRenderer* secondSpanRenderer() const { return m_secondRenderer; }

public slots:
    void onGeometryHasChanged();

protected:
    void attachGeometry();
    void addMaterial(Qt3DRender::QMaterial* material);
    void removeMaterial(Qt3DRender::QMaterial* material);

private:
    Qt3DCore::QEntity* m_firstEntity;
    Qt3DRender::QGeometryRenderer* m_firstRenderer;
    Qt3DCore::QEntity* m_secondEntity;
    Qt3DRender::QGeometryRenderer* m_secondRenderer;
    CChartPlotGeometry* m_geometry;
};
