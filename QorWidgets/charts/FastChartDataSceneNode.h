#pragma once

#include "QorWidgets/charts/GenericChartDataSceneNode.h"

class CFastChartPlotMaterial;

// A fast chart layer: lines only.
class QORWIDGETS_EXPORT CFastChartDataSceneNode : public CGenericChartDataSceneNode
{
    Q_OBJECT

public:
    explicit CFastChartDataSceneNode(Qt3DCore::QNode* parent = nullptr, QObject* unused = nullptr);
    ~CFastChartDataSceneNode() override;

    Qt3DRender::QMaterial* chartPlotMaterial() override;

private:
    CFastChartPlotMaterial* m_material;
};
