/*
 * Offers the calls that change the scene tree and the signals that tell of the changes. The add
 * methods return an operation identifier immediately, and a caller matches it against the
 * identifier in the later signals. Creating layers, moving and removing instead act before they
 * return. The signals whose names start with add carry requests towards the helpers, while the
 * sceneNode and operationFinished ones are meant for listeners.
 */
#pragma once

#include "TLV_Common/helpers/ThreadSafeCounter.h"
#include "Veltrano3/scene/SceneNodeFactoryCreator.h"

#include <QMatrix4x4>
#include <QObject>
#include <QThread>
#include <QUrl>

class CPageData;
class CSceneNodeFactoryJobNodeWorker;
class CSceneNodeFactoryWorker;
class CVectorEditorLayer;
class CVectorEditorLayerList;
class CVectorEditorSceneNode;

namespace TLV_CAL {
class CAbstractJobNode;
class CDeviceNode;
} // namespace TLV_CAL

// Creates the vector editor's scene nodes asynchronously: a worker thread
// relays requests, the creator constructs the Qt3D nodes on the GUI thread
// and the job-node thread completes job scene nodes away from it. Users hear
// of each node in the scene (`sceneNodeAddedSignal`) and of each finished
// request (`operationFinishedSignal`) by its operation identifier, which is
// unique across every factory of the process.
class CSceneNodeFactory : public QObject
{
    Q_OBJECT

public:
    explicit CSceneNodeFactory(QObject* parent = nullptr);
    ~CSceneNodeFactory() override;

    // An identifier is returned even for a request refused because of a null argument, so it is no
    // proof that a node will come.
    uint addGenericSceneNode(QObject* owner, CVectorEditorSceneNode* parent, GenericSceneNodeType type);
    uint addJobSceneNode(QObject* owner, CVectorEditorSceneNode* parent, TLV_CAL::CAbstractJobNode* jobNode,
                         CPageData* pageData);
    uint addLayerSceneNode(QObject* owner, CVectorEditorSceneNode* parent, LayerSceneNodeType type,
                           CPageData* pageData);
    uint addModelSceneNodeByDevice(QObject* owner, CVectorEditorSceneNode* parent, TLV_CAL::CDeviceNode* deviceNode);
    CVectorEditorLayer* createLayer(QObject* owner, CVectorEditorLayerList* layerList, const QString& id,
                                    const QString& description);
    // Does nothing if one of the three nodes is null.
    void moveSceneNode(CVectorEditorSceneNode* moved, CVectorEditorSceneNode* oldParent,
                       CVectorEditorSceneNode* newParent);
    // The parent must not be null but is otherwise not used; the node is detached from wherever it
    // is.
    void removeSceneNode(CVectorEditorSceneNode* parent, CVectorEditorSceneNode* node);
    // Drops pending creations and returns once both factory threads are idle.
    void abortAndWait();

    // Other factories draw from the same counter, so this need not be the last identifier given
    // out by this one.
    uint currentOperationId() const { return m_operationCounter.value(); }
    // Uses up an identifier without starting a request.
    uint nextOperationId() { return m_operationCounter.next(); }

    // The factory keeps ownership of the three helpers; the pointers must not be used after its
    // destruction.
    CSceneNodeFactoryCreator* creator() const { return m_creator; }
    CSceneNodeFactoryWorker* worker() const { return m_worker; }
    CSceneNodeFactoryJobNodeWorker* jobNodeWorker() const { return m_jobNodeWorker; }

signals:
    void addLayerSceneNodeSignal(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                 LayerSceneNodeType type, CPageData* pPageData);
    void addJobSceneNodeSignal(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                               TLV_CAL::CAbstractJobNode* pJobNode, CPageData* pPageData);
    void addPrimitiveSceneNodeSignal(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                     PrimitiveSceneNodeType type);
    void addGenericSceneNodeSignal(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                   GenericSceneNodeType type);
    void addMeshSceneNodeByUrlSignal(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                     QUrl source);
    void addModelSceneNodeByUrlSignal(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                      QUrl source, QMatrix4x4 initialTransform);
    void addModelSceneNodeByDeviceSignal(uint operationId, QObject* pOwner, CVectorEditorSceneNode* pParentSceneNode,
                                         TLV_CAL::CDeviceNode* pDeviceNode);
    void sceneNodeAddedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode);
    // Comes while the node is still in the tree, the last moment to read its surroundings.
    void sceneNodeRemovingSignal(CVectorEditorSceneNode* pSceneNode);
    // Comes before the change of parent, and sceneNodeMovedSignal after it; a move with a null
    // argument emits neither.
    void sceneNodeMovingSignal(CVectorEditorSceneNode* pMovedSceneNode, CVectorEditorSceneNode* pOldParentSceneNode);
    void sceneNodeMovedSignal(CVectorEditorSceneNode* pMovedSceneNode, CVectorEditorSceneNode* pNewParentSceneNode);
    void operationFinishedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode);

private slots:
    void jobSceneNodeCreatedSlot(uint operationId, CVectorEditorSceneNode* pCreatedSceneNode,
                                 TLV_CAL::CAbstractJobNode* pDataNode, CPageData* pPageData);
    // Runs in the factory's thread, reached by the queued and guarded call set up in the
    // constructor.
    void sceneNodeAddedSlot(uint operationId, CVectorEditorSceneNode* pSceneNode);

private:
    // Hosts the worker's event loop. The job-node helper needs no such member, being a thread of
    // its own.
    QThread m_workerThread;
    CSceneNodeFactoryWorker* m_worker = nullptr;
    CSceneNodeFactoryCreator* m_creator = nullptr;
    CSceneNodeFactoryJobNodeWorker* m_jobNodeWorker = nullptr;
    // Advanced once per add call, before the arguments are checked.
    TLV_Common::CThreadSafeCounter m_operationCounter;
};
