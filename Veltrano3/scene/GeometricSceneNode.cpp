/*
 * Runs the base's state change first, then has the subclass rebuild its matrix only when exactly
 * one state is Exec.
 */
#include "Veltrano3/scene/GeometricSceneNode.h"

CGeometricSceneNode::CGeometricSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CJobSceneNode(parent, owner)
{
}

CGeometricSceneNode::~CGeometricSceneNode() = default;

void CGeometricSceneNode::applyExecState(ExecType newState, ExecType oldState)
{
    CJobSceneNode::applyExecState(newState, oldState);
    if ((newState == Exec) != (oldState == Exec))
        updateModelMatrix();
}
