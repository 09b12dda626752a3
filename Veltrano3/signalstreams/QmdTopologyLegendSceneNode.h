#pragma once

#include "Veltrano3/scene/GradientLegendSceneNode.h"

// The colour legend of the Qmd height map: the "Jet" palette over the height
// range the topology node draws, labelled with three decimals.
class CQmdTopologyLegendSceneNode : public CGradientLegendSceneNode
{
    Q_OBJECT

public:
    // The legend's key in the scene manager.
    static const QString StaticName;

    CQmdTopologyLegendSceneNode(Qt3DCore::QNode* parent, QObject* owner);

    // The key with every "_" shown as a blank, as layer lists show it.
    static QString displayName();
};
