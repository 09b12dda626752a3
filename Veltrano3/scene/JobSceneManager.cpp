/*
 * Keeps the scene below a layer node in step with one job subtree of a controller. Setting a root
 * takes the old scene down and has the factory build a new one; the factory's signals then fill a
 * map from node handle to scene node. The controller's signals for created, moved and deleted
 * nodes and for line packets find their scene node in that map, and structural changes go back to
 * the factory. m_sceneNodeLock guards the map, while m_pendingLock guards the operation ids that
 * the wait methods poll.
 */
#include "Veltrano3/scene/JobSceneManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/scene/SceneNodeFactory.h"
#include "Veltrano3/scene/SceneReports.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"
#include "Veltrano3/shell/ControllerConnection.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QReadLocker>
#include <QThread>
#include <QTimer>
#include <QWriteLocker>

namespace {

// One slice of a wait: the waiting thread's queued signals are delivered.
void runEventsForAMoment()
{
    // The local loop ends after about a millisecond. Slots run inside it, so callers have to
    // expect the manager's state to change during the call.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, SIGNAL(timeout()), &loop, SLOT(quit()));
    timer.start(1);
    loop.exec();
}

} // namespace

CJobSceneManager::CJobSceneManager(QObject* parent)
    : QObject(parent)
{
    m_factory = new CSceneNodeFactory();
    createFactoryConnections();
}

CJobSceneManager::~CJobSceneManager()
{
    if (m_factory) {
        // Disconnected first, so that nothing the factory emits while it is destroyed reaches this
        // half-destroyed object.
        disconnect(m_factory, nullptr, this, nullptr);
        delete m_factory;
        m_factory = nullptr;
    }
}

void CJobSceneManager::setOwner(QObject* owner)
{
    if (owner != m_owner)
        m_owner = owner;
}

// Does not move an existing scene. The new layer takes effect with the next root that is set and
// in the methods that walk the layer.
void CJobSceneManager::setLayerSceneNode(CVectorEditorSceneNode* layer)
{
    if (layer != m_layerSceneNode)
        m_layerSceneNode = layer;
}

// Handed to the factory with each job node added from now on; scene nodes that exist already are
// not updated here.
void CJobSceneManager::setPageData(CPageData* pageData)
{
    if (pageData != m_pageData)
        m_pageData = pageData;
}

// ------------------------------------------------------------------ display rule

bool CJobSceneManager::isDisplayableJobNode(TLV_CAL::CAbstractNode* node)
{
    // Null counts as displayable, which is why internalSetJobRootNode() tests for null itself
    // before it asks.
    if (!node)
        return true;
    return isDisplayableJobPath(node->getName(), node->getFullName(), node->getType());
}

// The trailing dot in the prefix shuts out "usr.job" itself, while "usr.job.a" passes. The default
// group is refused in any letter case of its last part, but only with the group type; the prefix
// has to match exactly.
bool CJobSceneManager::isDisplayableJobPath(const QString& name, const QString& fullName, const QString& type)
{
    Q_UNUSED(name)
    if (!fullName.startsWith(QLatin1String("usr.job.")))
        return false;
    if (type == QLatin1String("JOB:Group") && fullName.toLower() == QLatin1String("usr.job.default"))
        return false;
    return type != QLatin1String("JOB:Testmark") && type != QLatin1String("JOB:TestPatterns");
}

// Climbs until the parent is "usr.job": a node at usr.job.a.b.c yields usr.job.a. For "usr.job"
// itself, a node outside it or null the result is null.
TLV_CAL::CAbstractNode* CJobSceneManager::jobOf(TLV_CAL::CAbstractNode* node)
{
    static const QString jobs = QStringLiteral("usr.job");
    for (TLV_CAL::CAbstractNode* current = node; current; current = current->parentNode()) {
        TLV_CAL::CAbstractNode* parent = current->parentNode();
        if (parent && parent->getFullName() == jobs)
            return current;
    }
    return nullptr;
}

// ------------------------------------------------------------------ job root

uint CJobSceneManager::setJobRootNode(TLV_CAL::CAbstractNode* newRoot)
{
    return internalSetJobRootNode(newRoot);
}

// Replaces the whole scene in a fixed order: detach the old nodes, switch the controller
// connections, stop the factory, cancel line transfers, empty the map, schedule the deletions and
// only then start the new build. Returns the id of the build, or 0 if none was started. Setting
// the same root again also rebuilds everything.
uint CJobSceneManager::internalSetJobRootNode(TLV_CAL::CAbstractNode* newRoot)
{
    try {
        // Every node of the old scene, taken before detaching makes the
        // subtrees fall apart: nodes that were never announced go as well.
        QList<QPointer<CVectorEditorSceneNode>> oldScene;
        if (m_layerSceneNode) {
            for (CVectorEditorSceneNode* child : m_layerSceneNode->childSceneNodes()) {
                oldScene.append(child);
                for (CVectorEditorSceneNode* node : child->allSubSceneNodes())
                    oldScene.append(node);
                // Only the direct children are disabled and detached, and their subtrees leave the
                // scene with them. The nodes further down are marked in the deletion loop below.
                child->setEnabled(false);
                child->markBeingDeleted();
                if (!child->isDetachedFromScene())
                    child->detachFromScene();
            }
        }
        // A node that cannot be shown clears the scene like no node at all.
        const bool displayable = newRoot && isDisplayableJobNode(newRoot);
        // The old root may be gone with its controller's tree: the
        // connections are kept by their controller.
        TLV_CAL::CAbstractSystemController* oldController = m_connectedController;
        TLV_CAL::CAbstractSystemController* newController = displayable ? newRoot->getOwner() : nullptr;
        // With the same controller the connections stay. Connecting again would make each signal
        // arrive twice.
        if (oldController && oldController != newController) {
            disconnect(oldController, nullptr, this, nullptr);
            m_connectedController = nullptr;
        }
        m_jobRootNode = displayable ? newRoot : nullptr;
        if (newController && newController != oldController) {
            createControllerConnections(newController);
            m_connectedController = newController;
        }

        // This comes before the map is emptied, so that nodes registered up to this point are
        // still found there and deleted with the rest.
        if (m_factory)
            m_factory->abortAndWait();
        // The controller stops all its line transfers at once: only while all
        // of them are this scene's, so that other views keep theirs.
        QSet<const QObject*> ownNodes;
        for (const QPointer<CVectorEditorSceneNode>& node : qAsConst(oldScene))
            ownNodes.insert(node.data());
        if (oldController && CGraphicSceneNode::allLineRequestsMadeBy(oldController, ownNodes))
            oldController->abortGetJobLines();
        {
            QWriteLocker locker(&m_sceneNodeLock);
            // Most of these nodes may be in oldScene already. A node listed twice does no harm,
            // since deleteLater() may be called repeatedly and the deletion itself happens later
            // in the event loop.
            for (CVectorEditorSceneNode* node : qAsConst(m_sceneNodes))
                oldScene.append(node);
            m_sceneNodes.clear();
        }
        for (const QPointer<CVectorEditorSceneNode>& node : qAsConst(oldScene)) {
            if (node) {
                node->markBeingDeleted();
                node->deleteLater();
            }
        }

        auto* jobNode = qobject_cast<TLV_CAL::CAbstractJobNode*>(m_jobRootNode.data());
        // The result 0 goes with no entry in the pending list, so setJobRootNodeAndWaitForScene()
        // does not wait for a build when the scene was merely cleared.
        if (!jobNode || !m_layerSceneNode || !m_factory)
            return 0;
        return startPending(
            [&] { return m_factory->addJobSceneNode(nodeOwner(), m_layerSceneNode, jobNode, m_pageData); });
    } catch (...) {
        reportException(this, "CJobSceneManager::internalSetJobRootNode()");
    }
    return 0;
}

// Running out of time does not stop the build; it goes on and may still complete after false was
// returned.
bool CJobSceneManager::setJobRootNodeAndWaitForScene(TLV_CAL::CAbstractNode* newRoot, qint64 timeoutMs)
{
    const uint operationId = internalSetJobRootNode(newRoot);
    if (waitForOperationId(operationId, timeoutMs))
        return true;
    qDebug().noquote() << "CJobSceneManager::setJobRootNodeAndWaitForScene timed out.";
    return false;
}

void CJobSceneManager::createControllerConnections(TLV_CAL::CAbstractSystemController* controller)
{
    if (!controller)
        return;
    // For a controller on another thread, creation and deletion signals block the emitter until
    // the slot has run, so a node being deleted is still there while it is handled. This thread
    // has to run its events meanwhile. On the same thread a blocking queued connection would
    // deadlock, hence the direct one.
    const Qt::ConnectionType blocking =
        controller->thread() == thread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection;
    connect(controller, &TLV_CAL::CAbstractSystemController::connectionStateChanged, this,
            &CJobSceneManager::process_systemControllerConnectionStateChanged);
    connect(controller, &TLV_CAL::CAbstractSystemController::nodeCreated, this,
            &CJobSceneManager::process_nodeCreated, blocking);
    connect(controller, &TLV_CAL::CAbstractSystemController::nodeDeleting, this,
            &CJobSceneManager::process_nodeDeleting, blocking);
    connect(controller, &TLV_CAL::CAbstractSystemController::nodeMoved, this, &CJobSceneManager::process_nodeMoved);
    connect(controller,
            qOverload<TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractNode*>(
                &TLV_CAL::CAbstractSystemController::subtreeDeleting),
            this, &CJobSceneManager::process_subtreeDeleting);
    connect(controller, &TLV_CAL::CAbstractSystemController::newJobLinesPacket, this,
            &CJobSceneManager::process_newJobLinesPacket);
}

void CJobSceneManager::createFactoryConnections()
{
    // The same choice as for the controller: the factory goes on only after the map has been
    // updated. The finished signal is connected without blocking, so it may arrive later through
    // the event loop.
    const Qt::ConnectionType blocking =
        m_factory->thread() == thread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection;
    connect(m_factory, &CSceneNodeFactory::operationFinishedSignal, this,
            &CJobSceneManager::process_operationFinishedSlot);
    connect(m_factory, &CSceneNodeFactory::sceneNodeAddedSignal, this,
            &CJobSceneManager::process_sceneNodeAddedSignal, blocking);
    connect(m_factory, &CSceneNodeFactory::sceneNodeRemovingSignal, this,
            &CJobSceneManager::process_sceneNodeRemovingSignal, blocking);
}

// ------------------------------------------------------------------ lookups

CVectorEditorSceneNode* CJobSceneManager::registeredSceneNode(HNodeObject handle)
{
    // The lock covers the lookup in the map and not the life of the node that is returned.
    QReadLocker locker(&m_sceneNodeLock);
    return m_sceneNodes.value(handle, nullptr);
}

CJobSceneNode* CJobSceneManager::sceneNodeForHandle(HNodeObject handle)
{
    if (handle == HNodeObject(TLV_INVALID_HANDLE_VALUE))
        return nullptr;
    return qobject_cast<CJobSceneNode*>(registeredSceneNode(handle));
}

// Null for a null node, for a node without a registered scene node and for one whose scene node is
// not a CJobSceneNode.
CJobSceneNode* CJobSceneManager::sceneNodeForJobNode(TLV_CAL::CAbstractNode* node)
{
    return node ? sceneNodeForHandle(node->getNodeHandle()) : nullptr;
}

int CJobSceneManager::registeredSceneNodeCount()
{
    QReadLocker locker(&m_sceneNodeLock);
    return m_sceneNodes.size();
}

// ------------------------------------------------------------------ factory signals

void CJobSceneManager::process_sceneNodeAddedSignal(uint operationId, CVectorEditorSceneNode* pSceneNode)
{
    if (!pSceneNode || pSceneNode->isBeingDeleted())
        return;
    // Nodes without a handle, or with the invalid one, stay out of the map but are still told of
    // their registration below. A second node with the same handle replaces the first entry.
    if (auto* reader = qobject_cast<TLV_CAL::INodeHandleReader*>(pSceneNode)) {
        const HNodeObject handle = reader->getNodeHandle();
        if (handle != HNodeObject(TLV_INVALID_HANDLE_VALUE)) {
            QWriteLocker locker(&m_sceneNodeLock);
            m_sceneNodes.insert(handle, pSceneNode);
        }
    }
    // Called after the write lock is released, so the node may look itself up in the manager from
    // here.
    pSceneNode->sceneNodeRegistered(operationId);
}

void CJobSceneManager::process_sceneNodeRemovingSignal(CVectorEditorSceneNode* pSceneNode)
{
    auto* reader = qobject_cast<TLV_CAL::INodeHandleReader*>(pSceneNode);
    if (!reader)
        return;
    const HNodeObject handle = reader->getNodeHandle();
    if (handle == HNodeObject(TLV_INVALID_HANDLE_VALUE))
        return;
    // The subtree goes with it.
    const QList<CVectorEditorSceneNode*> subtree = pSceneNode->allSubSceneNodes();
    QWriteLocker locker(&m_sceneNodeLock);
    m_sceneNodes.remove(handle);
    // Searches by value, because the handles of the descendants are not at hand. This also drops
    // further entries that point to the removed node.
    for (auto entry = m_sceneNodes.begin(); entry != m_sceneNodes.end();) {
        if (entry.value() == pSceneNode || subtree.contains(entry.value()))
            entry = m_sceneNodes.erase(entry);
        else
            ++entry;
    }
}

// Ids that were never put into the pending list, such as those from process_nodeCreated(), pass
// through without effect.
void CJobSceneManager::process_operationFinishedSlot(uint operationId, CVectorEditorSceneNode* pSceneNode)
{
    QWriteLocker locker(&m_pendingLock);
    m_pendingOperations.removeOne(operationId);
    // The result is stored under the same lock that takes the id off the list. Whoever sees the
    // operation as finished therefore also finds its scene node. An m_awaitedOperation of 0 means
    // that nobody waits for a result.
    if (operationId != 0 && operationId == m_awaitedOperation) {
        m_awaitedSceneNode = pSceneNode;
        m_awaitedOperation = 0;
    }
}

// ------------------------------------------------------------------ controller signals

void CJobSceneManager::process_systemControllerConnectionStateChanged(
    TLV_CAL::CAbstractSystemController* sender, TLV_CAL::SystemControllerConnectionState newState,
    TLV_CAL::SystemControllerConnectionState oldState)
{
    Q_UNUSED(oldState)
    try {
        // The scene is taken down on Disconnecting, not on a later state, and only if the shown
        // root belongs to this controller.
        if (sender && newState == TLV_CAL::Disconnecting && m_jobRootNode && m_jobRootNode->getOwner() == sender)
            internalSetJobRootNode(nullptr);
    } catch (...) {
        reportException(this, "CJobSceneManager::process_systemControllerConnectionStateChanged()");
    }
}

void CJobSceneManager::process_nodeCreated(TLV_CAL::CAbstractSystemController* sender, QString nodeName)
{
    try {
        if (!isConnected(sender) || !m_jobRootNode)
            return;
        // The parent path is what precedes the last dot: "usr.job.a.b" gives "usr.job.a". A name
        // without a dot stands for its own parent path.
        const int dot = nodeName.lastIndexOf(QLatin1Char('.'));
        const QString parentPath = dot < 0 ? nodeName : nodeName.left(dot);
        auto* parent = qobject_cast<TLV_CAL::CAbstractJobNode*>(sender->findExistingNode(parentPath));
        auto* node = qobject_cast<TLV_CAL::CAbstractJobNode*>(sender->getNode(nodeName));
        if (!parent || !node || !node->isDescendantOf(m_jobRootNode))
            return;
        // If the parent has no scene node yet, nothing is added here. The operation is not entered
        // as pending, so waitForOperationId() does not wait for it.
        CVectorEditorSceneNode* parentSceneNode = registeredSceneNode(parent->getNodeHandle());
        if (parentSceneNode && m_factory)
            m_factory->addJobSceneNode(nodeOwner(), parentSceneNode, node, m_pageData);
    } catch (...) {
        reportException(this, "CJobSceneManager::process_nodeCreated()");
    }
}

void CJobSceneManager::process_nodeDeleting(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node)
{
    try {
        handleNodeDeleting(sender, node);
    } catch (...) {
        reportException(this, "CJobSceneManager::process_nodeDeleting()");
    }
}

void CJobSceneManager::handleNodeDeleting(TLV_CAL::CAbstractSystemController* sender, TLV_CAL::CAbstractNode* node)
{
    try {
        if (!isConnected(sender) || !qobject_cast<TLV_CAL::CAbstractJobNode*>(node))
            return;
        // Deleting the root takes the whole scene down. A node below it is removed through the
        // factory, and only if both it and its parent are registered.
        if (node == m_jobRootNode) {
            internalSetJobRootNode(nullptr);
            return;
        }
        if (!m_jobRootNode || !node->isDescendantOf(m_jobRootNode))
            return;
        auto* parent = qobject_cast<TLV_CAL::CAbstractJobNode*>(node->parentNode());
        if (!parent)
            return;
        CVectorEditorSceneNode* sceneNode = registeredSceneNode(node->getNodeHandle());
        CVectorEditorSceneNode* parentSceneNode = registeredSceneNode(parent->getNodeHandle());
        if (sceneNode && parentSceneNode && m_factory)
            m_factory->removeSceneNode(parentSceneNode, sceneNode);
    } catch (...) {
        reportException(this, "CJobSceneManager::handleNodeDeleting()");
    }
}

void CJobSceneManager::process_subtreeDeleting(TLV_CAL::CAbstractSystemController* sender,
                                               TLV_CAL::CAbstractNode* rootNode)
{
    Q_UNUSED(sender)
    try {
        if (!qobject_cast<TLV_CAL::CAbstractJobNode*>(rootNode) || !m_jobRootNode)
            return;
        // Goes on only for the root itself, a node below it or one that has the root beneath it.
        if (rootNode != m_jobRootNode && !rootNode->isDescendantOf(m_jobRootNode)
            && !m_jobRootNode->isChildOf(rootNode))
            return;
        if (CVectorEditorSceneNode* sceneNode = registeredSceneNode(rootNode->getNodeHandle()))
            sceneNode->markBeingDeleted();
    } catch (...) {
        reportException(this, "CJobSceneManager::process_subtreeDeleting()");
    }
}

void CJobSceneManager::process_nodeMoved(TLV_CAL::CAbstractSystemController* sender, HNodeObject nodeHandle,
                                         HNodeObject oldParentHandle, HNodeObject newParentHandle, int newIndex,
                                         int oldIndex)
{
    // The indices are not used, so a change of order under the same parent reaches the factory as
    // a move with equal old and new parents.
    Q_UNUSED(newIndex)
    Q_UNUSED(oldIndex)
    handleNodeMoved(sender, nodeHandle, oldParentHandle, newParentHandle);
}

// Decides by which scene nodes exist. With the moved node and both parents registered it is a
// move; without the new parent the node has left the shown part and is removed; without the moved
// node but with the new parent it has come in and is added. If the old parent of a registered node
// is missing, nothing happens.
void CJobSceneManager::handleNodeMoved(TLV_CAL::CAbstractSystemController* sender, HNodeObject nodeHandle,
                                       HNodeObject oldParentHandle, HNodeObject newParentHandle)
{
    try {
        if (!isConnected(sender))
            return;
        auto sceneNodeOf = [this](TLV_CAL::CAbstractNode* node) -> CVectorEditorSceneNode* {
            return qobject_cast<TLV_CAL::CAbstractJobNode*>(node) ? registeredSceneNode(node->getNodeHandle())
                                                                   : nullptr;
        };
        TLV_CAL::CAbstractNode* moved = sender->findExistingNode(nodeHandle);
        TLV_CAL::CAbstractNode* newParent = sender->findExistingNode(newParentHandle);
        CVectorEditorSceneNode* movedSceneNode = sceneNodeOf(moved);
        CVectorEditorSceneNode* oldParentSceneNode = sceneNodeOf(sender->findExistingNode(oldParentHandle));
        CVectorEditorSceneNode* newParentSceneNode = sceneNodeOf(newParent);

        // A node the user drags may arrive before its new parent's scene node.
        auto* graphic = qobject_cast<CGraphicSceneNode*>(movedSceneNode);
        if (movedSceneNode && !newParentSceneNode && graphic && graphic->isManipulated()) {
            QElapsedTimer elapsed;
            elapsed.start();
            for (;;) {
                // Looked up afresh in every round, because the missing scene node is registered by
                // slots that may run during the event slices below. Once m_moveWaitMs has passed,
                // the move is handled as a removal.
                newParentSceneNode = sceneNodeOf(sender->findExistingNode(newParentHandle));
                if (newParentSceneNode || elapsed.elapsed() > m_moveWaitMs)
                    break;
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 1);
                runEventsForAMoment();
            }
        }
        if (!m_factory)
            return;
        if (movedSceneNode) {
            if (!oldParentSceneNode)
                return;
            if (newParentSceneNode)
                m_factory->moveSceneNode(movedSceneNode, oldParentSceneNode, newParentSceneNode);
            else
                m_factory->removeSceneNode(oldParentSceneNode, movedSceneNode);
            return;
        }
        if (newParentSceneNode) {
            auto* jobNode = qobject_cast<TLV_CAL::CAbstractJobNode*>(moved ? moved : sender->getNode(nodeHandle));
            if (jobNode)
                m_factory->addJobSceneNode(nodeOwner(), newParentSceneNode, jobNode, m_pageData);
        }
    } catch (...) {
        reportException(this, "CJobSceneManager::handleNodeMoved()");
    }
}

void CJobSceneManager::process_newJobLinesPacket(TLV_CAL::CAbstractSystemController* sender,
                                                 TLV_CAL::CAbstractNode* node, uint operationId,
                                                 int includesSubnodes, int currentpackage, int lastPackage,
                                                 QByteArray lineData)
{
    Q_UNUSED(sender)
    try {
        if (!qobject_cast<TLV_CAL::CAbstractJobNode*>(node))
            return;
        CVectorEditorSceneNode* sceneNode = nullptr;
        {
            // The lock is held over the isBeingDeleted() check as well, so the entry cannot be
            // taken out of the map between lookup and check.
            QReadLocker locker(&m_sceneNodeLock);
            sceneNode = m_sceneNodes.value(node->getNodeHandle(), nullptr);
            if (sceneNode && sceneNode->isBeingDeleted())
                return;
        }
        auto* graphic = qobject_cast<CGraphicSceneNode*>(sceneNode);
        if (!graphic)
            return;
        // Late packets of the node's earlier requests are dropped; each node
        // keeps its own latest request, so requests elsewhere do not count.
        if (operationId != 0 && operationId != graphic->lineRequestOperationId())
            return;
        // Packets with operation id 0 get here whatever the node's latest request is.
        graphic->addJobLinesPacket(includesSubnodes, currentpackage, lastPackage, lineData);
    } catch (...) {
        reportException(this, "CJobSceneManager::process_NewJobLinesPacket()");
    }
}

// ------------------------------------------------------------------ lines and waits

void CJobSceneManager::refreshLineData()
{
    if (!m_layerSceneNode || !m_factory)
        return;
    const uint operationId = m_factory->nextOperationId();
    for (CVectorEditorSceneNode* node : m_layerSceneNode->allSubSceneNodes()) {
        auto* graphic = qobject_cast<CGraphicSceneNode*>(node);
        if (graphic && graphic->isLineDataSource())
            graphic->updateLineData(operationId);
    }
}

template <typename Start>
uint CJobSceneManager::startPending(Start start)
{
    // The lock is held while start() runs, so a finished signal handled on another thread has to
    // wait until the id is in the list. Otherwise the id could be removed before it was added and
    // would stay pending for good. 'start' must therefore not take m_pendingLock itself.
    QWriteLocker locker(&m_pendingLock);
    const uint operationId = start();
    if (!m_pendingOperations.contains(operationId))
        m_pendingOperations.append(operationId);
    return operationId;
}

bool CJobSceneManager::isPending(uint operationId)
{
    QReadLocker locker(&m_pendingLock);
    return m_pendingOperations.contains(operationId);
}

template <typename Done>
bool CJobSceneManager::pollUntil(qint64 timeoutMs, Done done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // The condition is tested before the time, so it is checked at least once even with a timeout
    // of 0. A negative timeout gives exactly one check, not an endless wait as in some Qt calls.
    for (;;) {
        if (done())
            return true;
        if (elapsed.elapsed() > timeoutMs)
            return false;
        runEventsForAMoment();
    }
}

// Has the factory make a plain scene node without a parent and waits for it. There is only one
// slot for the awaited result, so a second call before the first has finished takes the slot over.
CVectorEditorSceneNode* CJobSceneManager::createVeSceneNode()
{
    if (!m_factory)
        return nullptr;
    const uint operationId = startPending([&] {
        m_awaitedSceneNode = nullptr;
        m_awaitedOperation = m_factory->addGenericSceneNode(nodeOwner(), nullptr, PlainSceneNodeType);
        return m_awaitedOperation;
    });
    if (waitForOperationId(operationId, m_createWaitMs)) {
        QReadLocker locker(&m_pendingLock);
        return m_awaitedSceneNode;
    }
    qDebug().noquote() << "CJobSceneManager::createVeSceneNode timed out.";
    return nullptr;
}

// Returns true at once for an id that has finished or was never pending. A call from the main
// thread is only logged; the wait takes place all the same.
bool CJobSceneManager::waitForOperationId(uint operationId, qint64 timeoutMs)
{
    try {
        const QCoreApplication* application = QCoreApplication::instance();
        if (application && QThread::currentThread() == application->thread())
            qDebug().noquote() << "CJobSceneManager::waitForOperationId is called from the main thread of the "
                                  "application.         This may lead to several problems. Call this method from "
                                  "inside a thread only.";
        return pollUntil(timeoutMs, [&] { return !isPending(operationId); });
    } catch (...) {
        reportException(this, "CJobSceneManager::waitForOperationId()");
    }
    return false;
}

bool CJobSceneManager::waitForInitialisationComplete(qint64 timeoutMs)
{
    if (!m_layerSceneNode)
        return true;
    // A snapshot of the nodes present now; those added during the wait are not waited for.
    QList<CJobSceneNode*> pending;
    for (CVectorEditorSceneNode* node : m_layerSceneNode->allSubSceneNodes()) {
        if (auto* jobSceneNode = qobject_cast<CJobSceneNode*>(node))
            pending.append(jobSceneNode);
    }
    CJobSceneNode* failed = nullptr;
    const bool complete = pollUntil(timeoutMs, [&] {
        // Only the front of the list is tested. With A complete, B not and C complete, A is
        // dropped and B holds the wait, so on a timeout B is the node named in the log. C is
        // tested once B is done.
        while (!pending.isEmpty() && pending.first()->isCreationComplete())
            pending.removeFirst();
        failed = pending.isEmpty() ? nullptr : pending.first();
        return pending.isEmpty();
    });
    if (!complete && failed && failed->jobNode())
        qDebug().noquote() << "CJobSceneManager::waitForInitialisationComplete failed for node "
                                  + failed->jobNode()->getFullName();
    return complete;
}

// Starts no request itself; it only waits until each line source found at the start has reported
// its data complete. Without a layer there is nothing to wait for and the result is true.
bool CJobSceneManager::waitForUpdateLinesFinished(qint64 timeoutMs)
{
    if (!m_layerSceneNode)
        return true;
    QList<CGraphicSceneNode*> pending;
    for (CVectorEditorSceneNode* node : m_layerSceneNode->allSubSceneNodes()) {
        auto* graphic = qobject_cast<CGraphicSceneNode*>(node);
        if (graphic && graphic->isLineDataSource())
            pending.append(graphic);
    }
    CGraphicSceneNode* failed = nullptr;
    const bool complete = pollUntil(timeoutMs, [&] {
        while (!pending.isEmpty() && pending.first()->lineDataComplete())
            pending.removeFirst();
        failed = pending.isEmpty() ? nullptr : pending.first();
        return pending.isEmpty();
    });
    if (!complete && failed && failed->jobNode())
        qDebug().noquote() << "CJobSceneManager::waitForUpdateLinesFinished failed for node "
                                  + failed->jobNode()->getFullName();
    return complete;
}
