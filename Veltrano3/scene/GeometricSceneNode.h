#pragma once

#include "Veltrano3/scene/JobSceneNode.h"

// The base of the job scene nodes that transform their subtree: their model
// matrix follows their job variables and is the identity unless the node is
// executed, so it is recomputed whenever the state enters or leaves Exec.
class CGeometricSceneNode : public CJobSceneNode
{
    Q_OBJECT

public:
    CGeometricSceneNode(Qt3DCore::QNode* parent, QObject* owner);
    ~CGeometricSceneNode() override;

    void applyExecState(ExecType newState, ExecType oldState) override;
    virtual void updateModelMatrix() = 0;
};
