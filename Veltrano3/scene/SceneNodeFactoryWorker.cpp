/*
 * Passes scene-node requests on to the creator and finishes the nodes that come back. The add
 * slots only re-emit their arguments as create signals, and the created slots fill in what the
 * node still needs and then announce it with sceneNodeAddedSignal. How much is filled in, and
 * whether completion comes before or after the announcement, differs by kind of node. Job and
 * model nodes also check the abort flag between steps, so an abort can keep a node from being
 * announced.
 */
#include "Veltrano3/scene/SceneNodeFactoryWorker.h"

#include "TLV_Common/helpers/SignalBlocker.h"
#include "Veltrano3/scene/IPageData.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/scene/SceneReports.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

namespace {

// Nodes that do not implement IPageData are passed over silently, since the cast gives null for
// them. A null pageData is still handed on to those that do.
void handPageData(CVectorEditorSceneNode* node, CPageData* pageData)
{
    if (auto* receiver = qobject_cast<IPageData*>(node))
        receiver->setPageData(pageData);
}

} // namespace

CSceneNodeFactoryWorker::CSceneNodeFactoryWorker(QObject* parent)
    : QObject(parent)
{
}

CSceneNodeFactoryWorker::~CSceneNodeFactoryWorker() = default;

// Like the other add slots, this one checks and stores nothing: a null owner or parent goes out as
// it came, and the operation id is kept so that the result can be matched to the request.
void CSceneNodeFactoryWorker::addLayerSceneNodeSlot(uint operationId, QObject* pOwner,
                                                    CVectorEditorSceneNode* pParentSceneNode, LayerSceneNodeType type,
                                                    CPageData* pPageData)
{
    emit createLayerSceneNodeSignal(operationId, pOwner, pParentSceneNode, type, pPageData);
}

void CSceneNodeFactoryWorker::addJobSceneNodeSlot(uint operationId, QObject* pOwner,
                                                  CVectorEditorSceneNode* pParentSceneNode,
                                                  TLV_CAL::CAbstractJobNode* pJobNode, CPageData* pPageData)
{
    emit createJobSceneNodeSignal(operationId, pOwner, pParentSceneNode, pJobNode, pPageData);
}

void CSceneNodeFactoryWorker::addPrimitiveSceneNodeSlot(uint operationId, QObject* pOwner,
                                                        CVectorEditorSceneNode* pParentSceneNode,
                                                        PrimitiveSceneNodeType type)
{
    emit createPrimitiveSceneNodeSignal(operationId, pOwner, pParentSceneNode, type);
}

void CSceneNodeFactoryWorker::addGenericSceneNodeSlot(uint operationId, QObject* pOwner,
                                                      CVectorEditorSceneNode* pParentSceneNode,
                                                      GenericSceneNodeType type)
{
    emit createGenericSceneNodeSignal(operationId, pOwner, pParentSceneNode, type);
}

void CSceneNodeFactoryWorker::addMeshSceneNodeByUrlSlot(uint operationId, QObject* pOwner,
                                                        CVectorEditorSceneNode* pParentSceneNode, QUrl source)
{
    emit createMeshSceneNodeByUrlSignal(operationId, pOwner, pParentSceneNode, source);
}

void CSceneNodeFactoryWorker::addModelSceneNodeByUrlSlot(uint operationId, QObject* pOwner,
                                                         CVectorEditorSceneNode* pParentSceneNode, QUrl source,
                                                         QMatrix4x4 initialTransform)
{
    emit createModelSceneNodeByUrlSignal(operationId, pOwner, pParentSceneNode, source, initialTransform);
}

void CSceneNodeFactoryWorker::addModelSceneNodeByDeviceSlot(uint operationId, QObject* pOwner,
                                                            CVectorEditorSceneNode* pParentSceneNode,
                                                            TLV_CAL::CDeviceNode* pDeviceNode)
{
    emit createModelSceneNodeByDeviceSignal(operationId, pOwner, pParentSceneNode, pDeviceNode);
}

// Layer nodes get their page data and are announced. The abort flag is not consulted here, and
// neither setCreatedState() nor setCreationComplete() is called.
void CSceneNodeFactoryWorker::layerSceneNodeCreatedSlot(uint operationId, CVectorEditorSceneNode* pCreatedSceneNode,
                                                        CPageData* pPageData)
{
    if (!pCreatedSceneNode)
        return;
    try {
        {
            CSignalBlocker blocking(pCreatedSceneNode);
            handPageData(pCreatedSceneNode, pPageData);
        }
        // Emitted after the blocker's scope has closed, so listeners meet the node with its page
        // data set and its signals no longer held by this slot.
        emit sceneNodeAddedSignal(operationId, pCreatedSceneNode);
    } catch (...) {
        reportException(this, "CSceneNodeFactoryWorker::layerSceneNodeCreatedSlot()");
    }
}

// Runs the whole completion of a job node: page data, job node, created state, sceneNodeAdded(),
// completion flag, announcement. The job-node worker calls it directly on its own thread and keeps
// both nodes marked in use until it returns, so the pointers must not be kept for later use here.
void CSceneNodeFactoryWorker::jobSceneNodeCreatedSlot(uint operationId, CVectorEditorSceneNode* pCreatedSceneNode,
                                                      TLV_CAL::CAbstractJobNode* pDataNode, CPageData* pPageData)
{
    if (!pCreatedSceneNode || pCreatedSceneNode->isBeingDeleted())
        return;
    // An exception is reported and goes no further. If it left this slot, it would pass through
    // the job-node worker's run() before that clears its in-use marks.
    try {
        {
            CSignalBlocker blocking(pCreatedSceneNode);
            handPageData(pCreatedSceneNode, pPageData);
            // pDataNode is null when the job node was released while the request was still queued;
            // the scene node is completed all the same.
            if (auto* jobSceneNode = qobject_cast<CJobSceneNode*>(pCreatedSceneNode))
                jobSceneNode->setJobNode(pDataNode);
            pCreatedSceneNode->setCreatedState();
        }
        // An abort at this point leaves the node with its data, but neither complete nor
        // announced. The node is not deleted here.
        if (isAborted())
            return;
        // Completed before it is announced: the announcement lets the GUI
        // thread register the node, which must not meet it half done.
        pCreatedSceneNode->sceneNodeAdded(operationId);
        pCreatedSceneNode->setCreationComplete(true);
        // Asked again because an abort can arrive while the node is being completed; the node is
        // then complete but stays unannounced.
        if (!isAborted())
            emit sceneNodeAddedSignal(operationId, pCreatedSceneNode);
    } catch (...) {
        reportException(this, "CSceneNodeFactoryWorker::jobSceneNodeCreatedSlot()");
    }
}

// The order is the reverse of the job node's: the announcement goes out first and the completion
// flag follows, so a directly connected listener sees the node before it is marked complete.
void CSceneNodeFactoryWorker::primitiveSceneNodeCreatedSlot(uint operationId,
                                                            CVectorEditorSceneNode* pCreatedSceneNode)
{
    if (!pCreatedSceneNode || pCreatedSceneNode->isBeingDeleted())
        return;
    try {
        emit sceneNodeAddedSignal(operationId, pCreatedSceneNode);
        pCreatedSceneNode->setCreationComplete(true);
    } catch (...) {
        reportException(this, "CSceneNodeFactoryWorker::primitiveSceneNodeCreatedSlot()");
    }
}

// Generic nodes are only announced; no state is set on them, and a null node produces no signal.
void CSceneNodeFactoryWorker::genericSceneNodeCreatedSlot(uint operationId,
                                                          CVectorEditorSceneNode* pCreatedSceneNode)
{
    if (pCreatedSceneNode)
        emit sceneNodeAddedSignal(operationId, pCreatedSceneNode);
}

// Model nodes arrive without an operation id and are announced under id 0, so listeners cannot
// match them to a request by id.
void CSceneNodeFactoryWorker::modelSceneNodeCreatedSlot(CVectorEditorSceneNode* pCreatedSceneNode)
{
    if (!pCreatedSceneNode || pCreatedSceneNode->isBeingDeleted())
        return;
    {
        CSignalBlocker blocking(pCreatedSceneNode);
        pCreatedSceneNode->setCreatedState();
    }
    if (isAborted())
        return;
    emit sceneNodeAddedSignal(0, pCreatedSceneNode);
    // An abort raised during the announcement, for instance by a directly connected listener,
    // leaves the node announced but not marked complete.
    if (!isAborted())
        pCreatedSceneNode->setCreationComplete(true);
}

// Passed on even when the node is null, so the end of an operation is signalled whether or not it
// produced a node.
void CSceneNodeFactoryWorker::operationFinishedSlot(uint operationId, CVectorEditorSceneNode* pCreatedSceneNode)
{
    emit operationFinishedSignal(operationId, pCreatedSceneNode);
}
