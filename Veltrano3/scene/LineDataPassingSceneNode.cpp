/*
 * Keeps the line request for a whole subtree in step with the scene tree and with the node's exec
 * state. The exec state decides whether this node draws the subtree's lines itself or leaves them
 * to its subnodes. The four process_ slots react to subnodes that are added, removed or moved:
 * each first checks that this node is a line data source and that the change touches its subtree,
 * then handles the line request and the connections of the subnode's relevant variables.
 */
#include "Veltrano3/scene/LineDataPassingSceneNode.h"

#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/scene/SceneReports.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

namespace {

// Changes of these variables of a subnode change the lines this node fetches.
QList<QObject*> relevantVariablesOf(CVectorEditorSceneNode* node)
{
    // A node that is not a job scene node contributes no variables, so the list is empty for it.
    auto* jobSceneNode = qobject_cast<CJobSceneNode*>(node);
    return jobSceneNode ? jobSceneNode->relevantVariables() : QList<QObject*>();
}

} // namespace

CLineDataPassingSceneNode::CLineDataPassingSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGraphicSceneNode(parent, owner)
{
}

void CLineDataPassingSceneNode::updateLineData(uint operationId)
{
    // The single-argument calls in the slots below end here and go on to the two-argument base
    // overload.
    CGraphicSceneNode::updateLineData(operationId, true);
}

CJobSceneManager* CLineDataPassingSceneNode::jobSceneManagerOfOwner(QObject* owner)
{
    if (!owner)
        return nullptr;
    // The view answers through its invokable accessor, or holds the manager as a child.
    if (owner->metaObject()->indexOfMethod("jobSceneManager()") >= 0) {
        // The method index is looked up first because invokeMethod logs a warning for an unknown
        // method. Once the call succeeds its result is returned even when it is null; the child
        // search runs only when the accessor is absent or cannot be called.
        CJobSceneManager* manager = nullptr;
        if (QMetaObject::invokeMethod(owner, "jobSceneManager", Qt::DirectConnection,
                                      Q_RETURN_ARG(CJobSceneManager*, manager)))
            return manager;
    }
    return owner->findChild<CJobSceneManager*>(QString(), Qt::FindDirectChildrenOnly);
}

void CLineDataPassingSceneNode::applyExecState(ExecType newState, ExecType oldState)
{
    try {
        if (!jobNode())
            return;
        if (oldState == Neutral) {
            // Taking over the subtree's line requests: the whole shown job is built anew.
            CJobSceneManager* manager = jobSceneManagerOfOwner(owner());
            if (manager && manager->jobRootNode()) {
                manager->setJobRootNode(manager->jobRootNode());
                return;
            }
        }
        if (isEnabled() != (newState != Skip))
            setEnabled(newState != Skip);
        CExtendedComponentSceneNode* geometry = geometryComponent();
        const bool drawn = newState != Neutral;
        // Exec and Skip both count as drawn, so going from Exec to Skip disables the node but
        // leaves its geometry component as it is and requests nothing. Going from Skip to Neutral
        // switches the geometry off, clears this node's lines and lets the subnodes fetch their
        // own.
        if (geometry && geometry->isEnabled() != drawn) {
            geometry->setEnabled(drawn);
            clearLines();
            refreshSubtreeLineData(this);
        }
        if (oldState == Exec && newState != Exec && isSelected())
            setSelected(false);
    } catch (...) {
        reportException(this, "CLineDataPassingSceneNode::applyExecState()");
    }
}

void CLineDataPassingSceneNode::process_sceneNodeAddedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode)
{
    // Qt does not support exceptions that leave a slot, so each of these slots catches and reports
    // its own.
    try {
        if (!isLineDataSource() || !isAncestorOf(pSceneNode) || !isCreationComplete())
            return;
        // A subnode built by the operation whose request is running is in
        // that request's lines already.
        if (operationId == 0 || operationId != lineRequestOperationId())
            updateLineData(0);
        // Runs even when the request above was left out, because later changes of these variables
        // still have to reach this node.
        connectJobLinesModifyingVariables(relevantVariablesOf(pSceneNode));
    } catch (...) {
        reportException(this, "CLineDataPassingSceneNode::process_sceneNodeAddedSignal()");
    }
}

void CLineDataPassingSceneNode::process_sceneNodeRemovingSignal(CVectorEditorSceneNode* pSceneNode)
{
    try {
        if (!isLineDataSource() || !isAncestorOf(pSceneNode))
            return;
        QList<QObject*> variables = relevantVariablesOf(pSceneNode);
        disconnectJobLinesModifyingVariables(variables);
        // While this node is itself being deleted, only the variables are disconnected and no new
        // lines are requested.
        if (!isBeingDeleted())
            updateLineData(0);
    } catch (...) {
        reportException(this, "CLineDataPassingSceneNode::process_sceneNodeRemovingSignal()");
    }
}

void CLineDataPassingSceneNode::process_sceneNodeMoving(CVectorEditorSceneNode* pMovedSceneNode,
                                                        CVectorEditorSceneNode* pOldParentSceneNode)
{
    try {
        if (!isLineDataSource() || (pOldParentSceneNode != this && !isAncestorOf(pMovedSceneNode)))
            return;
        updateLineData(0);
        QList<QObject*> variables = relevantVariablesOf(pMovedSceneNode);
        disconnectJobLinesModifyingVariables(variables);
    } catch (...) {
        reportException(this, "CLineDataPassingSceneNode::process_sceneNodeMoving()");
    }
}

void CLineDataPassingSceneNode::process_sceneNodeMoved(CVectorEditorSceneNode* pMovedSceneNode,
                                                       CVectorEditorSceneNode* pNewParentSceneNode)
{
    try {
        // A move inside the subtree passes this test as well as the one in
        // process_sceneNodeMoving, so the variables disconnected there are connected again here. A
        // node that has left the subtree fails it and stays disconnected.
        if (!isLineDataSource() || (pNewParentSceneNode != this && !isAncestorOf(pMovedSceneNode)))
            return;
        updateLineData(0);
        connectJobLinesModifyingVariables(relevantVariablesOf(pMovedSceneNode));
    } catch (...) {
        reportException(this, "CLineDataPassingSceneNode::process_sceneNodeMoved()");
    }
}
