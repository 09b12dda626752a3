#pragma once

#include "Veltrano3/scene/JobSceneNode.h"

// The scene node of a "Tiling" job node: a plain group of tiles.
class CTilingSceneNode : public CJobSceneNode
{
    Q_OBJECT

public:
    CTilingSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CTilingSceneNode() override;
};
