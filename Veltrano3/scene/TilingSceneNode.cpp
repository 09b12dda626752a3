/*
 * Hands parent and owner to the base class and adds nothing.
 */
#include "Veltrano3/scene/TilingSceneNode.h"

CTilingSceneNode::CTilingSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CJobSceneNode(parent, owner)
{
}

CTilingSceneNode::~CTilingSceneNode() = default;
