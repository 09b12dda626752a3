/*
 * Relays scene-node requests and their results by signals and slots, so that both sides can live
 * on different threads. An add slot has a create signal with the same arguments, and a created
 * slot that accepts its node leads to sceneNodeAddedSignal. Operation ids travel through
 * unchanged, except that model nodes are announced under id 0. The abort flag is the only state
 * kept between calls.
 */
#pragma once

#include "TLV_Common/helpers/ThreadSafeBool.h"
#include "Veltrano3/scene/SceneNodeFactoryCreator.h"

#include <QMatrix4x4>
#include <QObject>
#include <QUrl>

class CPageData;
class CVectorEditorSceneNode;

namespace TLV_CAL {
class CAbstractJobNode;
class CDeviceNode;
} // namespace TLV_CAL

// The scene-node factory's relay between the caller and the creator, on a
// thread of its own: add requests go out as create requests, created nodes
// get their page data and come back as announcements. The job-node worker's
// private instance completes job scene nodes on its thread.
class CSceneNodeFactoryWorker : public QObject
{
    Q_OBJECT

public:
    // Leave the parent null if the object is to be moved to another thread:
    // QObject::moveToThread() refuses objects that have a parent.
    explicit CSceneNodeFactoryWorker(QObject* parent = nullptr);
    ~CSceneNodeFactoryWorker() override;

    // Can be called while a completion runs on another thread. The flag is only looked at between
    // steps, so the step in progress still finishes.
    void abort() { m_abort.setValue(true); }
    // The flag stays set until this is called. Without it, job and model nodes created after an
    // abort would not be announced either.
    void resetAbort() { m_abort.setValue(false); }
    bool isAborted() const { return m_abort.getValue(); }

signals:
    // Only layer and job requests carry page data; their created slots take it again as an
    // argument, because the worker does not remember it.
    void createLayerSceneNodeSignal(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                    LayerSceneNodeType type, CPageData* pPageData);
    void createJobSceneNodeSignal(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                  TLV_CAL::CAbstractJobNode* pJobNode, CPageData* pPageData);
    void createPrimitiveSceneNodeSignal(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                        PrimitiveSceneNodeType type);
    void createGenericSceneNodeSignal(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                      GenericSceneNodeType type);
    void createMeshSceneNodeByUrlSignal(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                        QUrl source);
    void createModelSceneNodeByUrlSignal(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                         QUrl source, QMatrix4x4 initialTransform);
    void createModelSceneNodeByDeviceSignal(uint operationId, QObject* pOwner,
                                            CVectorEditorSceneNode* pParentSceneNode,
                                            TLV_CAL::CDeviceNode* pDeviceNode);
    // Emitted on the thread that runs the created slot. Job nodes are already complete at this
    // moment, while primitive and model nodes are marked complete only afterwards.
    void sceneNodeAddedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode);
    void operationFinishedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode);

public slots:
    void addLayerSceneNodeSlot(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                               LayerSceneNodeType type, CPageData* pPageData);
    void addJobSceneNodeSlot(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                             TLV_CAL::CAbstractJobNode* pJobNode, CPageData* pPageData);
    void addPrimitiveSceneNodeSlot(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                   PrimitiveSceneNodeType type);
    void addGenericSceneNodeSlot(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                 GenericSceneNodeType type);
    void addMeshSceneNodeByUrlSlot(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                   QUrl source);
    void addModelSceneNodeByUrlSlot(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                    QUrl source, QMatrix4x4 initialTransform);
    void addModelSceneNodeByDeviceSlot(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                       TLV_CAL::CDeviceNode* pDeviceNode);
    void layerSceneNodeCreatedSlot(uint operationId, CVectorEditorSceneNode* pCreatedSceneNode,
                                   CPageData* pPageData);
    // pDataNode may be null, and a node that is null or being deleted is ignored. Also called
    // directly, without a signal, by the job-node worker.
    void jobSceneNodeCreatedSlot(uint operationId, CVectorEditorSceneNode* pCreatedSceneNode,
                                 TLV_CAL::CAbstractJobNode* pDataNode, CPageData* pPageData);
    void primitiveSceneNodeCreatedSlot(uint operationId, CVectorEditorSceneNode* pCreatedSceneNode);
    void genericSceneNodeCreatedSlot(uint operationId, CVectorEditorSceneNode* pCreatedSceneNode);
    // The one created slot without an operation id.
    void modelSceneNodeCreatedSlot(CVectorEditorSceneNode* pCreatedSceneNode);
    void operationFinishedSlot(uint operationId, CVectorEditorSceneNode* pCreatedSceneNode);

private:
    // Written by the thread that aborts and read by the one that completes nodes, hence the
    // thread-safe type.
    TLV_Common::CThreadSafeBool m_abort;
};
