#pragma once

#include "Veltrano3/scene/GradientLegendSceneNode.h"

// The colour legend of the solid look: the palette of the solid material's
// bands over the percent range -100 ... 100.
class CSfcLegendSceneNode : public CGradientLegendSceneNode
{
    Q_OBJECT

public:
    CSfcLegendSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CSfcLegendSceneNode() override;
};
