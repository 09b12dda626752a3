#include "QorWidgets/charts/FastChartDataSceneNode.h"

#include "QorWidgets/charts/FastChartPlotMaterial.h"

CFastChartDataSceneNode::CFastChartDataSceneNode(Qt3DCore::QNode* parent, QObject* unused)
    : CGenericChartDataSceneNode(parent, unused)
    , m_material(new CFastChartPlotMaterial(this))
{
    m_material->init();
    addMaterial(m_material);
}

CFastChartDataSceneNode::~CFastChartDataSceneNode()
{
    removeMaterial(m_material);
}

Qt3DRender::QMaterial* CFastChartDataSceneNode::chartPlotMaterial()
{
    return m_material;
}
