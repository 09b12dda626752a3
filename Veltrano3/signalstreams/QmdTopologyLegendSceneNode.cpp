/*
 * Presets a gradient legend that starts disabled, and derives its readable name from the static
 * one.
 */
#include "Veltrano3/signalstreams/QmdTopologyLegendSceneNode.h"

const QString CQmdTopologyLegendSceneNode::StaticName = QStringLiteral("QMD_Topology_Legend");

CQmdTopologyLegendSceneNode::CQmdTopologyLegendSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGradientLegendSceneNode(parent, owner)
{
    setObjectName(QStringLiteral("QmdTopology legend scene node"));
    setEnabled(false);
    setPaletteName(QStringLiteral("Jet"));
    setLegendPosition(4);
    setDecimals(3);
    updateLegend();
    updateGeometry();
    commitGeometry();
}

QString CQmdTopologyLegendSceneNode::displayName()
{
    // QString::replace edits in place, so it works on a copy of the const name, giving "QMD
    // Topology Legend".
    return QString(StaticName).replace(QLatin1Char('_'), QLatin1Char(' '));
}
