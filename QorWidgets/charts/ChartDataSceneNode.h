#pragma once

#include "QorWidgets/charts/GenericChartDataSceneNode.h"

class CChartPlotMaterial;

// A standard chart layer: lines or symbols per channel.
class QORWIDGETS_EXPORT CChartDataSceneNode : public CGenericChartDataSceneNode
{
    Q_OBJECT

public:
    explicit CChartDataSceneNode(Qt3DCore::QNode* parent = nullptr, QObject* unused = nullptr);
    ~CChartDataSceneNode() override;

    Qt3DRender::QMaterial* chartPlotMaterial() override;

private:
    CChartPlotMaterial* m_material;
};
