#pragma once

#include "TLV_CAL/controllers/SystemControllerTypes.h"
#include "TLV_CAL/nodes/NodeReaders.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QReadWriteLock>
#include <QString>

class CJobSceneNode;
class CPageData;
class CSceneNodeFactory;
class CVectorEditorSceneNode;

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
} // namespace TLV_CAL

// Keeps the scene of one job subtree in step with its controller: its
// factory builds one scene node per shown job node below a layer node, the
// manager registers every job scene node by its job node's handle, follows
// nodes created, moved and deleted on the controller, routes the job-line
// packets to their nodes and offers bounded waits for a complete scene.
class CJobSceneManager : public QObject
{
    Q_OBJECT

public:
    explicit CJobSceneManager(QObject* parent = nullptr);
    ~CJobSceneManager() override;

    void setOwner(QObject* owner);
    void setLayerSceneNode(CVectorEditorSceneNode* layer);
    void setPageData(CPageData* pageData);
    CSceneNodeFactory* factory() const { return m_factory; }

    TLV_CAL::CAbstractNode* jobRootNode() const { return m_jobRootNode; }
    uint setJobRootNode(TLV_CAL::CAbstractNode* newRoot);
    uint internalSetJobRootNode(TLV_CAL::CAbstractNode* newRoot);
    bool setJobRootNodeAndWaitForScene(TLV_CAL::CAbstractNode* newRoot, qint64 timeoutMs);

    CVectorEditorSceneNode* createVeSceneNode();
    bool waitForOperationId(uint operationId, qint64 timeoutMs);
    bool waitForInitialisationComplete(qint64 timeoutMs);
    bool waitForUpdateLinesFinished(qint64 timeoutMs);
    void refreshLineData();

    CJobSceneNode* sceneNodeForHandle(HNodeObject handle);
    CJobSceneNode* sceneNodeForJobNode(TLV_CAL::CAbstractNode* node);
    int registeredSceneNodeCount();

    // How long createVeSceneNode and a moved manipulated node wait.
    void setCreateWaitMs(qint64 ms) { m_createWaitMs = ms; }
    void setMoveWaitMs(qint64 ms) { m_moveWaitMs = ms; }

    // True for a null node and for the shown nodes below the controller's jobs.
    static bool isDisplayableJobNode(TLV_CAL::CAbstractNode* node);
    static bool isDisplayableJobPath(const QString& name, const QString& fullName, const QString& type);
    // The job a view shows for a node: the child of "usr.job" that holds it
    // (the node itself for a top-level job of any sub type, such as raw
    // lines), or null outside the jobs. Unlike CAbstractNode::getJob, which
    // stops at the first node of sub type "Job", this also holds for
    // variables inside a job.
    static TLV_CAL::CAbstractNode* jobOf(TLV_CAL::CAbstractNode* node);

public slots:
    void process_systemControllerConnectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                                        TLV_CAL::SystemControllerConnectionState newState,
                                                        TLV_CAL::SystemControllerConnectionState oldState);
    void process_nodeCreated(TLV_CAL::CAbstractSystemController* sender, QString nodeName);
    void process_nodeDeleting(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node);
    void process_nodeMoved(TLV_CAL::CAbstractSystemController* sender, HNodeObject nodeHandle,
                           HNodeObject oldParentHandle, HNodeObject newParentHandle, int newIndex, int oldIndex);
    void process_subtreeDeleting(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* rootNode);
    void process_newJobLinesPacket(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node,
                                   uint operationId, int includesSubnodes, int currentpackage, int lastPackage,
                                   QByteArray lineData);
    void process_operationFinishedSlot(uint operationId, CVectorEditorSceneNode* pSceneNode);
    void process_sceneNodeAddedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode);
    void process_sceneNodeRemovingSignal(CVectorEditorSceneNode* pSceneNode);

private:
    void createControllerConnections(TLV_CAL::CAbstractSystemController* controller);
    void createFactoryConnections();
    void handleNodeDeleting(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node);
    void handleNodeMoved(TLV_CAL::CAbstractSystemController* sender, HNodeObject nodeHandle,
                         HNodeObject oldParentHandle, HNodeObject newParentHandle);
    CVectorEditorSceneNode* registeredSceneNode(HNodeObject handle);
    QObject* nodeOwner() { return m_owner ? m_owner : this; }
    // Starts an operation (`start` returns its identifier) and registers it as
    // pending under one lock: its completion is handled on this object's
    // thread and, for a caller on another thread, could otherwise come before
    // the registration, leaving the wait to run into its time-out.
    template <typename Start>
    uint startPending(Start start);
    bool isPending(uint operationId);
    // Polls with a local event loop between looks, so that queued signals of
    // the waiting thread arrive; a look is made before the time-out counts.
    template <typename Done>
    bool pollUntil(qint64 timeoutMs, Done done);

    QObject* m_owner = nullptr;
    CVectorEditorSceneNode* m_layerSceneNode = nullptr;
    CPageData* m_pageData = nullptr;
    CSceneNodeFactory* m_factory = nullptr;
    QPointer<TLV_CAL::CAbstractNode> m_jobRootNode;
    QPointer<TLV_CAL::CAbstractSystemController> m_connectedController;
    QMap<HNodeObject, CVectorEditorSceneNode*> m_sceneNodes;
    QReadWriteLock m_sceneNodeLock{QReadWriteLock::Recursive};
    QList<uint> m_pendingOperations;
    QReadWriteLock m_pendingLock{QReadWriteLock::Recursive};
    uint m_awaitedOperation = 0;
    CVectorEditorSceneNode* m_awaitedSceneNode = nullptr;
    qint64 m_createWaitMs = 3000;
    qint64 m_moveWaitMs = 800;
};
