/*
 * Configures a gradient legend once, at construction: palette, decimals and range are set before
 * the calls that update and commit the geometry.
 */
#include "Veltrano3/wizard/viewer/SfcLegendSceneNode.h"

CSfcLegendSceneNode::CSfcLegendSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGradientLegendSceneNode(parent, owner)
{
    setPaletteName(QStringLiteral("Telvor"));
    setDecimals(4);
    setMinimum(-100.0f);
    setMaximum(100.0f);
    setLegendPosition(1);
    updateLegend();
    updateGeometry();
    commitGeometry();
}

CSfcLegendSceneNode::~CSfcLegendSceneNode() = default;
