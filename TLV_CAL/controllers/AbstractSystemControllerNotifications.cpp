// The controller's notifications: registering Kovlink's callbacks, wiring
// the callback bridge to this object, and the reactions to each
// notification, which keep the mirror in step and become signals.
#include "TLV_CAL/controllers/AbstractSystemController.h"

#include "TLV_CAL/callbacks/CallbackManager.h"
#include "TLV_CAL/callbacks/KovlinkCallbacks.h"
#include "TLV_CAL/controllers/NodePath.h"
#include "TLV_CAL/controllers/PLCState.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/nodes/JobNode.h"
#include "TLV_CAL/nodes/NodeFactory.h"
#include "TLV_CAL/nodes/StringVariableNode.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>

namespace TLV_CAL {

// This and the next two methods turn a node's report into a signal of the controller. The
// controller goes first, so a listener attached to several of them can tell which one spoke.
void CAbstractSystemController::processDeviceManagedStateChanged(CDeviceNode* deviceNode)
{
    emit deviceManagedStateChanged(this, deviceNode);
}

void CAbstractSystemController::processJobModifiedStateChanged(CJobNode* jobNode)
{
    emit jobModifiedStateChanged(this, jobNode);
}

void CAbstractSystemController::processExecStateChanged(CAbstractJobNode* jobNode)
{
    emit execStateChanged(this, jobNode);
}

// --- callback registration and wiring --------------------------------------------

namespace {

// Pairs the name of a Kovlink call with its answer, so that a whole list of calls can be made
// first and its failures reported afterwards. A result of 0 is success; the name points to a
// string literal and needs no release.
struct CKovlinkCall
{
    const char* name;
    int result;
};

const QString kConnectPlace = QStringLiteral("TLV_CAL::CAbstractSystemController::connectDevice()");
const QString kDisconnectPlace = QStringLiteral("TLV_CAL::CAbstractSystemController::disconnectDevice()");

} // namespace

// Registers the static callbacks for this controller's handle. Does nothing on an aborted
// connection, while unregisterCallbacks() asks only for a valid handle and so still runs after an
// abort.
void CAbstractSystemController::registerCallbacks()
{
    using namespace KovlinkCallbacks;
    const HController c = getControllerHandle();
    if (c == TLV_INVALID_HANDLE_VALUE || isConnectionAborted())
        return;
    // Handed to Kovlink as the user pointer. The callbacks for created nodes and for job lines are
    // registered without one.
    void* self = this;
    // Braced lists run in order: every registration is made, whatever the
    // ones before answered.
    const CKovlinkCall calls[] = {
        {"RegisterOnStartOfNodeCreatedRequest", RegisterOnStartOfNodeCreatedRequest(c, &onStartOfNodeCreated, self)},
        {"RegisterOnEndOfNodeCreatedRequest", RegisterOnEndOfNodeCreatedRequest(c, &onEndOfNodeCreated, self)},
        {"RegisterOnNodeCreated", RegisterOnNodeCreated(c, &onNodeCreated)},
        {"RegisterOnStartOfNodeDeletedRequest", RegisterOnStartOfNodeDeletedRequest(c, &onStartOfNodeDeleted, self)},
        {"RegisterOnEndOfNodeDeletedRequest", RegisterOnEndOfNodeDeletedRequest(c, &onEndOfNodeDeleted, self)},
        {"RegisterOnNodeDeletedGlobal", RegisterOnNodeDeletedGlobal(c, &onNodeDeleted, self)},
        {"RegisterOnNodeWillBeDelteedGlobalRequest", RegisterOnNodeWillDeletedGlobal(c, &onNodeWillBeDeleted, self)},
        {"RegisterOnNodeMovedExt", RegisterOnNodeMovedExt(c, &onNodeMoved, self)},
        {"RegisterOnNodeModifiedGlobal", RegisterOnNodeModifiedGlobal(c, &onNodeModified, self)},
        {"RegisterOnNameChangedGlobal", RegisterOnNameChangedGlobal(c, &onNodeNameChanged, self)},
        {"RegisterOnValueChangedGlobal", RegisterOnValueChangedGlobal(c, &onNodeValueChanged, self)},
        {"RegisterOnPLCChanged", RegisterOnPLCChangedExt(c, &onPlcStateChanged, self)},
        {"RegisterOnTssData", RegisterOnTssData(c, &onTssData, self)},
        {"RegisterOnUpdateTssChannels", RegisterOnUpdateTssChannels(c, &onTssChannelsChanged, self)},
        {"RegisterOnJobLines", RegisterOnJobLines(c, &onJobLines)},
        {"RegisterOnDeviceCreated", RegisterOnDeviceCreated(c, &onDeviceCreated, self)},
        {"RegisterOnDeviceDeleted", RegisterOnDeviceDeleted(c, &onDeviceDeleted, self)},
        {"RegisterOnDeviceStateChanged", RegisterOnDeviceStateChanged(c, &onDeviceStateChanged, self)},
        {"RegisterOnDeviceErrorStateChanged", RegisterOnDeviceErrorStateChanged(c, &onDeviceErrorStateChanged, self)},
        {"RegisterOnDeviceParamStateChanged", RegisterOnDeviceParamStateChanged(c, &onDeviceParamStateChanged, self)},
        {"RegisterOnDevicePowerStateChanged", RegisterOnDevicePowerStateChanged(c, &onDevicePowerStateChanged, self)},
    };
    // Each failure is reported by itself under the name of its call; one failure does not undo the
    // registrations that succeeded.
    for (const CKovlinkCall& call : calls)
        if (call.result != 0)
            CCALMessageHandler::instance()->appendKovlinkError(call.result, this, kConnectPlace,
                                                               QLatin1String(call.name));
}

// Counterpart of registerCallbacks(): every registration there has its entry here, so a callback
// added to one list has to be added to the other.
void CAbstractSystemController::unregisterCallbacks()
{
    using namespace KovlinkCallbacks;
    const HController c = getControllerHandle();
    if (c == TLV_INVALID_HANDLE_VALUE)
        return;
    // Calls that take a function must get the same one that was registered, as it names the
    // callback to remove. As above, all of them are made before any result is looked at.
    const CKovlinkCall calls[] = {
        {"UnregisterOnStartOfNodeCreatedRequest", UnregisterOnStartOfNodeCreatedRequest(c)},
        {"UnregisterOnEndOfNodeCreatedRequest", UnregisterOnEndOfNodeCreatedRequest(c)},
        {"UnregisterOnNodeCreated", UnregisterOnNodeCreated(c)},
        {"UnregisterOnStartOfNodeDeletedRequest", UnregisterOnStartOfNodeDeletedRequest(c)},
        {"UnregisterOnEndOfNodeDeletedRequest", UnregisterOnEndOfNodeDeletedRequest(c)},
        {"UnregisterOnNodeDeletedGlobal", UnregisterOnNodeDeletedGlobal(c)},
        {"UnregisterOnNodeWillDeletedGlobal", UnregisterOnNodeWillDeletedGlobal(c)},
        {"UnregisterOnNodeMovedSingleExt", UnregisterOnNodeMovedSingleExt(c, &onNodeMoved)},
        {"UnregisterOnNodeModifiedGlobal", UnregisterOnNodeModifiedGlobal(c)},
        {"UnregisterOnNameChangedGlobal", UnregisterOnNameChangedGlobal(c)},
        {"UnregisterOnValueChangedGlobal", UnregisterOnValueChangedGlobal(c)},
        {"UnregisterOnPLCChangedSingle", UnregisterOnPLCChangedSingleExt(c, &onPlcStateChanged)},
        {"UnregisterOnTssDataSingle", UnregisterOnTssDataSingle(c, &onTssData)},
        {"UnregisterOnUpdateTssChannelsSingle", UnregisterOnUpdateTssChannelsSingle(c, &onTssChannelsChanged)},
        {"UnregisterOnJobLinesSingle", UnregisterOnJobLinesSingle(c, &onJobLines)},
        {"UnregisterOnDeviceCreated", UnregisterOnDeviceCreated(c, &onDeviceCreated)},
        {"UnregisterOnDeviceDeleted", UnregisterOnDeviceDeleted(c, &onDeviceDeleted)},
        {"UnregisterOnDeviceStateChanged", UnregisterOnDeviceStateChanged(c, &onDeviceStateChanged)},
        {"UnregisterOnDeviceErrorStateChanged", UnregisterOnDeviceErrorStateChanged(c, &onDeviceErrorStateChanged)},
        {"UnregisterOnDeviceParamStateChanged", UnregisterOnDeviceParamStateChanged(c, &onDeviceParamStateChanged)},
        {"UnregisterOnDevicePowerStateChanged", UnregisterOnDevicePowerStateChanged(c, &onDevicePowerStateChanged)},
    };
    for (const CKovlinkCall& call : calls)
        if (call.result != 0)
            CCALMessageHandler::instance()->appendKovlinkError(call.result, this, kDisconnectPlace,
                                                               QLatin1String(call.name));
}

// Connects the shared notification handlers to this object. The handlers belong to one callback
// manager, so most slots first compare the controller handle. A second call without
// destroyConnections() in between would connect the handlers twice and run each slot twice per
// signal.
void CAbstractSystemController::createConnections()
{
    if (getControllerHandle() == TLV_INVALID_HANDLE_VALUE || isConnectionAborted())
        return;
    using Self = CAbstractSystemController;
    CCallbackManager* manager = CCallbackManager::instance();
    CNodeNotificationsHandler* nodes = manager->getNodeNotificationsHandler();
    // Used where the shape of the tree or a name changes: the notifying thread should not go on
    // before the mirror has followed. Values, modifications and device states are queued instead,
    // so by the time their slots run the node may be gone; that is why they look the handle up
    // again.
    const Qt::ConnectionType blocking = blockingConnection();
    const Qt::ConnectionType queued = Qt::QueuedConnection;
    connect(nodes, &CNodeNotificationsHandler::startOfNodeCreated, this, &Self::processStartOfNodeCreated, blocking);
    connect(nodes, &CNodeNotificationsHandler::endOfNodeCreated, this, &Self::processEndOfNodeCreated, blocking);
    connect(nodes, &CNodeNotificationsHandler::nodeCreated, this, &Self::processNodeCreated, blocking);
    connect(nodes, &CNodeNotificationsHandler::startOfNodeDeleted, this, &Self::processStartOfNodeDeleted, blocking);
    connect(nodes, &CNodeNotificationsHandler::endOfNodeDeleted, this, &Self::processEndOfNodeDeleted, blocking);
    connect(nodes, &CNodeNotificationsHandler::nodeDeleted, this, &Self::processNodeDeleted, blocking);
    connect(nodes, &CNodeNotificationsHandler::nodeWillBeDeleted, this, &Self::processNodeWillBeDeleted, blocking);
    connect(nodes, &CNodeNotificationsHandler::nodeMoved, this, &Self::processNodeMoved, blocking);
    connect(nodes, &CNodeNotificationsHandler::nodeModified, this, &Self::processNodeModified, queued);
    connect(nodes, &CNodeNotificationsHandler::nodeNameChanged, this, &Self::processNodeNameChanged, blocking);
    connect(nodes, &CNodeNotificationsHandler::nodeValueChanged, this, &Self::processNodeValueChanged, queued);
    connect(manager->getControllerNotificationsHandler(), &CControllerNotificationsHandler::plcStateChanged, this,
            &Self::processPlcStateChanged, queued);
    connect(nodes, &CNodeNotificationsHandler::tssChannelsChanged, this, &Self::processTssChannelsChanged, queued);
    // Signal-stream blocks arrive on the GUI thread already; handing them on at once
    // keeps the data manager's order and avoids a copy per block.
    connect(nodes, &CNodeNotificationsHandler::tssNewDataReceived, this, &Self::processTssNewDataReceived,
            Qt::DirectConnection);
    // The result is kept because this connection is checked further down; a failure becomes a
    // message, and the remaining connections are still made.
    const bool jobLines = connect(manager->getJobLinesHandler(), &CJobLinesHandler::newJobLinesPacketReceived, this,
                                  &Self::processNewJobLinesPacket, queued);
    connect(nodes, &CNodeNotificationsHandler::deviceCreated, this, &Self::processDeviceCreated, queued);
    connect(nodes, &CNodeNotificationsHandler::deviceDeleted, this, &Self::processDeviceDeleted, queued);
    connect(nodes, &CNodeNotificationsHandler::deviceStateChanged, this, &Self::processDeviceStateChanged, queued);
    connect(nodes, &CNodeNotificationsHandler::deviceErrorStateChanged, this, &Self::processDeviceErrorStateChanged,
            queued);
    connect(nodes, &CNodeNotificationsHandler::deviceParamStateChanged, this, &Self::processDeviceParamStateChanged,
            queued);
    connect(nodes, &CNodeNotificationsHandler::devicePowerStateChanged, this, &Self::processDevicePowerStateChanged,
            queued);
    if (!jobLines)
        CCALMessageHandler::instance()->appendMessage(CAL_ConnectToSignalFailed, this, kConnectPlace,
                                                      QStringLiteral("SIGNAL"),
                                                      QStringLiteral("callbackHandler::newJobLinesPacket()"));
    // Both variables come from initializeNodeReferences(). If a reference is null at this moment,
    // its changes are not listened to, even if the node turns up later.
    if (CStringVariableNode* boardName = m_sysBoardNameNode.load())
        connect(boardName, &CVariableNode::nodeValueChanged, this, &Self::processSysBoardNameNodeChanged, queued);
    if (CStringVariableNode* selected = m_statJobSelectedNode.load())
        connect(selected, &CVariableNode::nodeValueChanged, this, &Self::processStatJobSelectedNodeChanged, queued);
    // The signal has two overloads. This one carries handles and leads to
    // processSubtreeDeleting(), which emits the other with the node object. Emitted on this
    // object's thread the slot runs at once, from another thread it is queued.
    connect(this, qOverload<HController, HNodeObject>(&Self::subtreeDeleting), this, &Self::processSubtreeDeleting,
            Qt::AutoConnection);
}

// Does not ask for a valid handle, so it also works after the connection is lost. Calls already
// queued are still delivered after a disconnect, so the slots must keep checking what they are
// given.
void CAbstractSystemController::destroyConnections()
{
    CCallbackManager* manager = CCallbackManager::instance();
    disconnect(manager->getNodeNotificationsHandler(), nullptr, this, nullptr);
    disconnect(manager->getControllerNotificationsHandler(), nullptr, this, nullptr);
    disconnect(manager->getJobLinesHandler(), nullptr, this, nullptr);
    // Has to run while the references still point to the nodes connected earlier: once they are
    // cleared, these two connections can no longer be found here.
    if (CStringVariableNode* boardName = m_sysBoardNameNode.load())
        disconnect(boardName, nullptr, this, nullptr);
    if (CStringVariableNode* selected = m_statJobSelectedNode.load())
        disconnect(selected, nullptr, this, nullptr);
    // Names signal and slot, because a disconnect with null arguments would also cut other
    // connections this object has to itself.
    disconnect(this, qOverload<HController, HNodeObject>(&CAbstractSystemController::subtreeDeleting), this,
               &CAbstractSystemController::processSubtreeDeleting);
}

// --- reactions to the controller's notifications ---------------------------------

namespace {

// Builds the place text for an exception report: "processNodeCreated" becomes
// "TLV_CAL::CAbstractSystemController::processNodeCreated()".
QString slotPlace(const char* slot)
{
    return QStringLiteral("TLV_CAL::CAbstractSystemController::%1()").arg(QLatin1String(slot));
}

} // namespace

void CAbstractSystemController::processStartOfNodeCreated(HController, void*)
{
    try {
        // Names still in the list mean that the last batch was not flushed. They are only traced,
        // not dropped, and go out with the next processEndOfNodeCreated().
        if (!m_createdNodeNames.isEmpty())
            qDebug() << "processStartOfNodeCreated - m_createdNodeNames.count() =" << m_createdNodeNames.count();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processStartOfNodeCreated"));
    }
}

// First half of a creation: nodeCreating goes out at once, while nodeCreated waits in
// m_createdNodeNames until processEndOfNodeCreated().
void CAbstractSystemController::processNodeCreated(HController controllerHandle, QString nodeName)
{
    if (!ownNotification(controllerHandle))
        return;
    try {
        emit nodeCreating(this, nodeName);
        // Only the child list of a mirrored parent follows; the new node is
        // mirrored when somebody asks for it.
        if (CAbstractNode* parent = findExistingNode(parentPathOf(nodeName))) {
            const HNodeObject node = GetNodeFromCache(controllerHandle, nodeName.toUtf8().constData());
            int index = -1;
            // The reset makes sure that a failed call hands on -1, whatever it may have written to
            // the variable.
            if (GetNodeIndex(controllerHandle, node, &index) != 0)
                index = -1;
            parent->insertChildNodeHandle(node, index);
        }
        // Noted even if the parent is not mirrored, so listeners hear of nodes that have no object
        // yet.
        m_createdNodeNames.append(nodeName);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNodeCreated"));
    }
}

void CAbstractSystemController::processEndOfNodeCreated(HController, void*)
{
    try {
        // Names go out in the order of their creation. Each is taken from the list before its
        // signal is emitted, so a listener that causes another flush does not get the same name
        // twice.
        while (!m_createdNodeNames.isEmpty())
            emit nodeCreated(this, m_createdNodeNames.takeFirst());
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processEndOfNodeCreated"));
    }
}

void CAbstractSystemController::processStartOfNodeDeleted(HController, void*)
{
    try {
        // As for created nodes, leftovers are traced and kept for the next flush.
        if (!m_deletedNodeHandles.isEmpty())
            qDebug() << "processStartOfNodeDeleted - m_deletedNodeHandles.count() =" << m_deletedNodeHandles.count();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processStartOfNodeDeleted"));
    }
}

// Has two ways. A mirrored node is announced and deleted with all its mirrored descendants; for
// any other, only the child list of a mirrored parent is corrected.
void CAbstractSystemController::processNodeDeleted(HController controllerHandle, HNodeObject nodeHandle)
{
    if (!ownNotification(controllerHandle) || nodeHandle == TLV_INVALID_HANDLE_VALUE)
        return;
    try {
        if (CAbstractNode* node = findExistingNode(nodeHandle)) {
            emit nodeDeleting(this, node);
            // Kovlink announces only the root of a deleted subtree, but its
            // mirrored descendants go too, deepest first, while the parents
            // they point to still exist. Each is announced as a whole
            // (deleting, then deleted) before its object goes, so that no
            // listener keeps a pointer to one; a tree model removing the root
            // sees each descendant's removal begin and end inside the root's.
            QList<CAbstractNode*> descendants;
            {
                // The lock covers the collecting only. The signals below are emitted without it,
                // since their listeners may call lookups that need the lock.
                QReadLocker locker(&m_nodeMapLock);
                for (CAbstractNode* each : qAsConst(m_nodeObjectMap))
                    if (each && each != node && each->isDescendantOf(node))
                        descendants.append(each);
            }
            std::stable_sort(descendants.begin(), descendants.end(),
                             [](CAbstractNode* a, CAbstractNode* b) { return a->getLevel() > b->getLevel(); });
            // For a root R with child C and grandchild G the signals are: deleting R, deleting G,
            // deleted G, deleting C, deleted C. Deleted R follows from processEndOfNodeDeleted().
            for (CAbstractNode* descendant : qAsConst(descendants)) {
                // Read before deinitNode(), because nodeDeleted is emitted after it and needs the
                // handle.
                const HNodeObject handle = descendant->getNodeHandle();
                emit nodeDeleting(this, descendant);
                descendant->processNodeDeleting();
                descendant->deinitNode();
                emit nodeDeleted(this, handle);
                // Deferred deletion: the object outlives this loop, so the comparisons and signals
                // for the nodes above it do not meet a freed object.
                descendant->deleteLater();
            }
            node->processNodeDeleting();
            node->deinitNode();
            node->deleteLater();
            // The root's nodeDeleted waits for the end of the batch, unlike that of its
            // descendants. For a node without a mirrored object nothing is noted, so no
            // nodeDeleted follows.
            m_deletedNodeHandles.append(nodeHandle);
            return;
        }
        // Reached when the node has no object, or when lookups are refused and findExistingNode()
        // therefore gave null.
        const HNodeObject parentHandle = GetParentNode(controllerHandle, nodeHandle);
        if (parentHandle == TLV_INVALID_HANDLE_VALUE)
            return;
        CAbstractNode* parent = nullptr;
        {
            // The map is read directly because findExistingNode() gives null while lookups are
            // refused; the parent's child list is corrected even then.
            QReadLocker locker(&m_nodeMapLock);
            parent = m_nodeObjectMap.value(parentHandle);
        }
        if (parent)
            parent->removeChildNodeHandle(nodeHandle);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNodeDeleted"));
    }
}

void CAbstractSystemController::processEndOfNodeDeleted(HController, void*)
{
    try {
        // Works like processEndOfNodeCreated(): first in, first out, each handle removed before
        // its signal. Listeners get a handle and not a node, since the object is already on its
        // way out.
        while (!m_deletedNodeHandles.isEmpty())
            emit nodeDeleted(this, m_deletedNodeHandles.takeFirst());
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processEndOfNodeDeleted"));
    }
}

// Removes the mirrored node through deleteNodeRecursive(), which follows the child handle lists,
// whereas processNodeDeleted() searches the map for descendants. An unmirrored node needs nothing
// here.
void CAbstractSystemController::processNodeWillBeDeleted(HController controllerHandle, HNodeObject nodeHandle)
{
    if (!ownNotification(controllerHandle) || nodeHandle == TLV_INVALID_HANDLE_VALUE)
        return;
    try {
        if (CAbstractNode* node = findExistingNode(nodeHandle))
            deleteNodeRecursive(node);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNodeWillBeDeleted"));
    }
}

// Keeps the mirror in step with a move. A mirrored node is moved by the factory between nodeMoving
// and nodeMoved; for an unmirrored one only the child lists of mirrored parents change.
void CAbstractSystemController::processNodeMoved(HController controllerHandle, HNodeObject nodeHandle,
                                                 HNodeObject formerParent, HNodeObject newParent, int formerIndex,
                                                 int newIndex)
{
    if (!ownNotification(controllerHandle))
        return;
    try {
        CAbstractNode* node = findExistingNode(nodeHandle);
        if (node) {
            // startMoving() and endMoving() enclose both signals, so listeners of nodeMoving and
            // nodeMoved find the node still marked as moving.
            node->startMoving();
            // Either parent may be null if it is not mirrored; the signal and the factory are
            // given the null as it is.
            CAbstractNode* oldParentNode = findExistingNode(formerParent);
            CAbstractNode* newParentNode = findExistingNode(newParent);
            emit nodeMoving(this, node, oldParentNode, newParentNode, formerIndex, newIndex);
            if (CNodeFactory* factory = m_nodeFactory.load())
                factory->moveNode(node, oldParentNode, newParentNode, formerIndex, newIndex);
        } else {
            CAbstractNode* oldParentNode = nullptr;
            CAbstractNode* newParentNode = nullptr;
            {
                // Both parents are read under one lock, so they come from the same state of the
                // map. The lock is gone before their child lists are changed.
                QReadLocker locker(&m_nodeMapLock);
                oldParentNode = m_nodeObjectMap.value(formerParent);
                newParentNode = m_nodeObjectMap.value(newParent);
            }
            // Removing comes before inserting because both parents can be the same node. Moving A
            // from 0 to 2 in A, B, C first leaves B, C and then gives B, C, A. The other way
            // round, the removal could strike the entry just inserted.
            if (oldParentNode)
                oldParentNode->removeChildNodeHandle(nodeHandle);
            if (newParentNode)
                newParentNode->insertChildNodeHandle(nodeHandle, newIndex);
        }
        // Emitted for unmirrored nodes too, which is why it carries handles. Those nodes get no
        // nodeMoving before it.
        emit nodeMoved(this, nodeHandle, formerParent, newParent, formerIndex, newIndex);
        if (node)
            node->endMoving();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNodeMoved"));
    }
}

void CAbstractSystemController::processNodeNameChanged(HController controllerHandle, HNodeObject nodeHandle)
{
    if (!ownNotification(controllerHandle))
        return;
    try {
        // Asked first because getNode() would otherwise create an object just to tell it about a
        // new name.
        if (!nodeExists(nodeHandle))
            return;
        CAbstractNode* node = getNode(nodeHandle);
        // The node is updated before the signal, so a listener that reads it does not find the old
        // state.
        node->processNodeNameChanged();
        emit nodeRenamed(this, node);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNodeNameChanged"));
    }
}

void CAbstractSystemController::processNodeModified(HController controllerHandle, HNodeObject nodeHandle,
                                                    void* userPointer, int reserved)
{
    if (!ownNotification(controllerHandle))
        return;
    try {
        // The call is queued, so the node may have been deleted since the notification was sent. A
        // node without an object is passed over.
        if (!nodeExists(nodeHandle))
            return;
        CAbstractNode* node = getNode(nodeHandle);
        node->processNodeModified(userPointer, reserved);
        // Every mirrored node is told of the modification, but the signal goes out for variables
        // only, as it carries that type.
        if (auto* variable = qobject_cast<CVariableNode*>(node))
            emit nodeModified(this, variable);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNodeModified"));
    }
}

void CAbstractSystemController::processNodeValueChanged(HController controllerHandle, HNodeObject nodeHandle)
{
    if (!ownNotification(controllerHandle))
        return;
    try {
        if (!nodeExists(nodeHandle))
            return;
        // Other kinds of node are ignored: the cast gives null for them, and neither the update
        // nor the signal takes place.
        if (auto* variable = qobject_cast<CVariableNode*>(getNode(nodeHandle))) {
            variable->processNodeValueChanged();
            emit nodeValueChanged(this, variable);
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNodeValueChanged"));
    }
}

// The line data comes by value, because a queued call has to carry its own copy of the arguments.
void CAbstractSystemController::processNewJobLinesPacket(HController controllerHandle, HNodeObject nodeHandle,
                                                         uint operationId, int includesSubnodes, int currentpackage,
                                                         int lastPackage, QByteArray lineData)
{
    if (!ownNotification(controllerHandle))
        return;
    try {
        // Packets for a node without an object are dropped here, not kept for later.
        if (!nodeExists(nodeHandle))
            return;
        emit newJobLinesPacket(this, getNode(nodeHandle), operationId, includesSubnodes, currentpackage, lastPackage,
                               lineData);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processNewJobLinesPacket"));
    }
}

// Translates the handle form of subtreeDeleting into the form with the node object. Only the
// handle form is connected to this slot, so emitting the other does not lead back here.
void CAbstractSystemController::processSubtreeDeleting(HController controllerHandle, HNodeObject nodeHandle)
{
    if (controllerHandle != getControllerHandle() || nodeHandle == TLV_INVALID_HANDLE_VALUE)
        return;
    try {
        CAbstractNode* node = nullptr;
        {
            // Read directly from the map, so that the announcement still gets through while
            // lookups are refused, when findExistingNode() would give null.
            QReadLocker locker(&m_nodeMapLock);
            node = m_nodeObjectMap.value(nodeHandle);
        }
        if (node)
            emit subtreeDeleting(this, node);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processSubtreeDeleting"));
    }
}

void CAbstractSystemController::processPlcStateChanged(HController controllerHandle, uint value, uint)
{
    // Without a state object there is nowhere to keep the value, so the notification is dropped
    // without a signal.
    if (!ownNotification(controllerHandle) || !m_plcState)
        return;
    try {
        // Set before the signal, which carries only the controller: listeners have to read the new
        // state from it.
        m_plcState->setState(value);
        emit plcStateChanged(this);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processPlcStateChanged"));
    }
}

// Called directly by the emitter, once per data block, so it should stay short. The arguments are
// references to the emitter's data and are handed on without a copy; a listener that needs them
// later has to keep its own.
void CAbstractSystemController::processTssNewDataReceived(HController controllerHandle,
                                                          const CTssPacketInfo& tssPacketInfo,
                                                          const QByteArray& tssData)
{
    // Blocks that arrive before the connection is complete, or after it has ended, are dropped.
    if (controllerHandle != getControllerHandle() || getConnectionState() != Connected)
        return;
    try {
        emit tssNewDataReceived(this, tssPacketInfo, tssData);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processTssNewDataReceived"));
    }
}

void CAbstractSystemController::processTssChannelsChanged(HController controllerHandle)
{
    if (!ownNotification(controllerHandle))
        return;
    try {
        emit tssChannelsChanged(this);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processTssChannelsChanged"));
    }
}

void CAbstractSystemController::processDeviceCreated(HController, HDevice deviceHandle, void*)
{
    try {
        // A device known already was announced when it was mirrored.
        if (getDeviceNode(deviceHandle))
            return;
        // Its node is mirrored when somebody asks for it: look again on a
        // timer instead of sleeping in the event loop.
        QTimer::singleShot(100, this, [this, deviceHandle] { lookForCreatedDevice(deviceHandle, 40); });
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processDeviceCreated"));
    }
}

// One look for the device's node; it starts the next timer itself, so at most one is running per
// call chain. attemptsLeft includes the present look.
void CAbstractSystemController::lookForCreatedDevice(HDevice deviceHandle, int attemptsLeft)
{
    try {
        if (CDeviceNode* device = getDeviceNode(deviceHandle)) {
            emit deviceCreated(this, device);
            return;
        }
        // With 1 left this was the last look: the search ends quietly and deviceCreated is not
        // emitted from here.
        if (attemptsLeft > 1)
            QTimer::singleShot(100, this,
                               [this, deviceHandle, attemptsLeft] { lookForCreatedDevice(deviceHandle, attemptsLeft - 1); });
    } catch (...) {
        // Reported under the name of the slot that started the search.
        CCALMessageHandler::instance()->appendException(this, slotPlace("processDeviceCreated"));
    }
}

void CAbstractSystemController::processDeviceDeleted(HController, HDevice deviceHandle, void*)
{
    try {
        // Only a device whose node can still be found is announced. The node object is not deleted
        // here; that is left to the node notifications.
        if (CDeviceNode* device = getDeviceNode(deviceHandle))
            emit deviceDeleted(this, device);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processDeviceDeleted"));
    }
}

// Here and in the next three slots the controller handle is not used; whether getDeviceNode()
// finds the device decides if there is anything to do.
void CAbstractSystemController::processDeviceStateChanged(HController, HDevice deviceHandle,
                                                          TLV_DEVICE_ACTIVATION_STATE oldState,
                                                          TLV_DEVICE_ACTIVATION_STATE newState, void*)
{
    try {
        if (CDeviceNode* device = getDeviceNode(deviceHandle)) {
            // The node takes the new state before the signal goes out, so a listener sees the same
            // value in the node and in the argument. The old state is the one from the
            // notification, not the one the node held.
            device->setActivationState(newState);
            emit deviceActivationStateChanged(this, device, oldState, newState);
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processDeviceStateChanged"));
    }
}

void CAbstractSystemController::processDeviceErrorStateChanged(HController, HDevice deviceHandle,
                                                               TLV_DEVICE_ERROR_STATE oldState,
                                                               TLV_DEVICE_ERROR_STATE newState, void*)
{
    try {
        if (CDeviceNode* device = getDeviceNode(deviceHandle)) {
            // The error state is stored first here too, so listeners can read it from the node.
            device->setErrorState(newState);
            emit deviceErrorStateChanged(this, device, oldState, newState);
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processDeviceErrorStateChanged"));
    }
}

void CAbstractSystemController::processDeviceParamStateChanged(HController, HDevice deviceHandle,
                                                               TLV_DEVICE_PARAM_STATE oldState,
                                                               TLV_DEVICE_PARAM_STATE newState, void*)
{
    try {
        if (CDeviceNode* device = getDeviceNode(deviceHandle)) {
            // Stored before the signal. As the call is queued, several changes arrive one after
            // another, and the node holds the state of the one being handled.
            device->setParamState(newState);
            emit deviceParamStateChanged(this, device, oldState, newState);
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processDeviceParamStateChanged"));
    }
}

void CAbstractSystemController::processDevicePowerStateChanged(HController, HDevice deviceHandle,
                                                               TLV_DEVICE_POWER_STATE oldState,
                                                               TLV_DEVICE_POWER_STATE newState, void*)
{
    try {
        if (CDeviceNode* device = getDeviceNode(deviceHandle)) {
            // Same order as for the other device states: store, then announce. A device without a
            // node is passed over, and its change is not repeated later.
            device->setPowerState(newState);
            emit devicePowerStateChanged(this, device, oldState, newState);
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processDevicePowerStateChanged"));
    }
}

void CAbstractSystemController::processSysBoardNameNodeChanged(QObject*)
{
    try {
        // The signal does not carry the name; listeners have to ask the controller for it. The
        // sender is not needed, since only the board name variable is connected to this slot.
        emit controllerNameChanged(this);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processSysBoardNameNodeChanged"));
    }
}

void CAbstractSystemController::processStatJobSelectedNodeChanged(QObject*)
{
    try {
        // The changed variable is not read here: updateSelectedNode() gets no argument and has to
        // find the selection itself. Connected only if the variable was mirrored when
        // createConnections() ran.
        updateSelectedNode();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(this, slotPlace("processStatJobSelectedNodeChanged"));
    }
}

} // namespace TLV_CAL
