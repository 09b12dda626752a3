/*
 * Gives a chart layer its plot material: the constructor creates, initialises and registers it,
 * and the destructor unregisters it before QObject deletes its children.
 */
#include "QorWidgets/charts/ChartDataSceneNode.h"

#include "QorWidgets/charts/ChartPlotMaterial.h"

CChartDataSceneNode::CChartDataSceneNode(Qt3DCore::QNode* parent, QObject* unused)
    : CGenericChartDataSceneNode(parent, unused)
    , m_material(new CChartPlotMaterial(this))
{
    m_material->init();
    addMaterial(m_material);
}

CChartDataSceneNode::~CChartDataSceneNode()
{
    removeMaterial(m_material);
}

Qt3DRender::QMaterial* CChartDataSceneNode::chartPlotMaterial()
{
    return m_material;
}
