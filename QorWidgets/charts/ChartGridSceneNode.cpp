/*
 * Creates the grid entity together with a renderer it owns as child.
 */
#include "QorWidgets/charts/ChartGridSceneNode.h"

#include <Qt3DRender/QGeometryRenderer>

CChartGridSceneNode::CChartGridSceneNode(Qt3DCore::QNode* parent, QObject* /*unused*/)
    : Qt3DCore::QEntity(parent)
    , m_renderer(new Qt3DRender::QGeometryRenderer(this))
{
}
