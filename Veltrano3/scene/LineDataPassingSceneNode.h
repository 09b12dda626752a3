#pragma once

#include "Veltrano3/scene/GraphicSceneNode.h"

class CJobSceneManager;

// The job-line node of a job node that passes on the lines of its subnodes:
// while it executes it fetches the lines of its whole subtree in one request
// and re-requests them when a subnode comes, goes, moves or changes a
// variable that shapes its lines; while it is neutral its subnodes fetch
// their own lines.
class CLineDataPassingSceneNode : public CGraphicSceneNode
{
    Q_OBJECT

public:
    CLineDataPassingSceneNode(Qt3DCore::QNode* parent, QObject* owner);

    using CGraphicSceneNode::updateLineData;
    void updateLineData(uint operationId) override;
    void applyExecState(ExecType newState, ExecType oldState) override;

    // The job scene manager of the view that owns the node, if any.
    static CJobSceneManager* jobSceneManagerOfOwner(QObject* owner);

public slots:
    void process_sceneNodeAddedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode);
    void process_sceneNodeRemovingSignal(CVectorEditorSceneNode* pSceneNode);
    void process_sceneNodeMoving(CVectorEditorSceneNode* pMovedSceneNode, CVectorEditorSceneNode* pOldParentSceneNode);
    void process_sceneNodeMoved(CVectorEditorSceneNode* pMovedSceneNode, CVectorEditorSceneNode* pNewParentSceneNode);
};
