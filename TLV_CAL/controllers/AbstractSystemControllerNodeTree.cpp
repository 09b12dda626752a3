// The mirrored node tree: building and tearing it down, the well-known
// node references, the node object map and the node lookups.
#include "TLV_CAL/controllers/AbstractSystemController.h"

#include "TLV_CAL/controllers/NodePath.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/NodeFactory.h"
#include "TLV_CAL/nodes/StringVariableNode.h"
#include "TLV_Common/diagnostics/TraceFunctionHelper.h"

#include <QDebug>

#include <algorithm>

namespace TLV_CAL {

// --- the mirrored node tree -------------------------------------------------

void CAbstractSystemController::createNodeTree()
{
    // Handle and factory are read once, so the whole build works with one pair of values. Without
    // a valid handle nothing is touched; the references keep what they held.
    const HController handle = getControllerHandle();
    CNodeFactory* factory = m_nodeFactory.load();
    if (handle == TLV_INVALID_HANDLE_VALUE)
        return;
    // An existing root is kept, so a second call does not build another one. The top nodes below
    // are looked up again on each call.
    if (!isConnectionAborted() && !m_rootNode.load() && factory) {
        const HNodeObject root = GetNodeFromCache(handle, "");
        if (root != TLV_INVALID_HANDLE_VALUE)
            m_rootNode.store(factory->createNode(root, this, 1000));
    }
    // The abort flag is asked a second time because the connection may have been given up while
    // the root was fetched.
    if (isConnectionAborted() || !factory)
        return;
    const std::pair<const char*, std::atomic<CAbstractNode*>*> tops[] = {
        {"usr", &m_usrNode}, {"dev", &m_devNode}, {"stat", &m_statNode},
        {"sys", &m_sysNode}, {"drv", &m_drvNode}, {"dbg", &m_dbgNode}};
    // A name that getNode() cannot resolve gives null, and that null replaces whatever the
    // reference held before.
    for (const auto& top : tops) {
        CAbstractNode* node = getNode(QString::fromLatin1(top.first));
        // Stored before the worker starts: the class of a set below "drv"
        // depends on the "drv" reference.
        top.second->store(node);
        factory->createAllChildren(node);
    }
}

// Works in a fixed order: stop the workers, copy the map's objects, announce, delete, then clear
// the references and the map. Workers have to stop first, since a node they entered after the copy
// would be dropped from the map without being deleted.
void CAbstractSystemController::destroyNodeTree()
{
    if (CNodeFactory* factory = m_nodeFactory.load())
        factory->stopSubtreeWorkers();
    QList<CAbstractNode*> nodes;
    {
        // The lock covers just the copy. removeNodeObject() takes the same lock for writing, so a
        // node leaving the map during the steps below would block if it were still held.
        QReadLocker locker(&m_nodeMapLock);
        nodes = m_nodeObjectMap.values();
    }
    // The loops below call through each pointer, so null entries have to go first.
    nodes.removeAll(nullptr);
    // Receivers of nodeDestroying may call lookups: no lock is held here.
    for (CAbstractNode* node : nodes)
        node->processNodeDeleting();
    // Children before parents, whatever their handles: no node outlives its
    // parent pointer's object.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](CAbstractNode* a, CAbstractNode* b) { return a->getLevel() > b->getLevel(); });
    // Nodes of levels 1, 3 and 2 are deleted in the order 3, 2, 1. Nodes of equal level keep the
    // order of the copy.
    for (CAbstractNode* node : nodes)
        delete node;
    clearNodeReferences();
    QWriteLocker locker(&m_nodeMapLock);
    m_nodeObjectMap.clear();
    // Forgotten together with the map, so that a later tree tries handles again that could not be
    // mirrored in this one.
    m_unmirrorableHandles.clear();
}

// Clears both groups of references: the root and top nodes here, the deeper ones through
// deinitializeNodeReferences(). It does not delete the nodes.
void CAbstractSystemController::clearNodeReferences()
{
    for (std::atomic<CAbstractNode*>* reference :
         {&m_rootNode, &m_usrNode, &m_devNode, &m_statNode, &m_sysNode, &m_drvNode, &m_dbgNode})
        reference->store(nullptr);
    deinitializeNodeReferences();
}

// Looks the nodes up with getNode(), which mirrors those that have no object yet. Has to run
// before createConnections(), which listens to the board name and selected node variables only if
// their references are set.
void CAbstractSystemController::initializeNodeReferences()
{
    if (getControllerHandle() == TLV_INVALID_HANDLE_VALUE || isConnectionAborted())
        return;
    try {
        m_usrJobNode.store(getNode(QStringLiteral("usr.job")));
        m_usrPensNode.store(getNode(QStringLiteral("usr.pens")));
        m_usrDataNode.store(getNode(QStringLiteral("usr.data")));
        m_usrDataFontsNode.store(getNode(QStringLiteral("usr.data.fonts")));
        m_usrDataBitmapNode.store(getNode(QStringLiteral("usr.data.bitmap")));
        m_usrDataHpglNode.store(getNode(QStringLiteral("usr.data.hpgl")));
        m_sysJobnodesNode.store(getNode(QStringLiteral("sys.jobnodes")));
        m_sysJobNode.store(getNode(QStringLiteral("sys.job")));
        m_sysJobClassificationsNode.store(getNode(QStringLiteral("sys.job.classifications")));
        // The cast gives null both for a missing node and for one of another class, so readers of
        // this reference need one null check for either case.
        m_sysBoardNameNode.store(qobject_cast<CStringVariableNode*>(getNode(QStringLiteral("sys.BoardName"))));
        m_statJobSelectedNode.store(
            qobject_cast<CStringVariableNode*>(getNode(QStringLiteral("stat.job.SelectedNode"))));
        // There is no fixed path for this one; it starts empty and is not looked up here.
        m_selectedNode.store(nullptr);
    } catch (...) {
        // References stored before the exception stay set, the later ones keep their former value.
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::initializeNodeReferences()"));
    }
}

void CAbstractSystemController::deinitializeNodeReferences()
{
    for (std::atomic<CAbstractNode*>* reference :
         {&m_usrJobNode, &m_usrPensNode, &m_usrDataNode, &m_usrDataFontsNode, &m_usrDataBitmapNode,
          &m_usrDataHpglNode, &m_sysJobnodesNode, &m_sysJobNode, &m_sysJobClassificationsNode, &m_selectedNode})
        reference->store(nullptr);
    // These two hold another pointer type than the references above, so they cannot share the
    // loop's list.
    m_sysBoardNameNode.store(nullptr);
    m_statJobSelectedNode.store(nullptr);
}

// Registers a node under its handle; the first one entered wins. The caller has to go on with the
// returned object: if A is in the map and B comes with the same handle, A is returned, B is not
// registered and stays the caller's to dispose of.
CAbstractNode* CAbstractSystemController::enterNodeObject(CAbstractNode* node)
{
    QWriteLocker locker(&m_nodeMapLock);
    // The subscript adds a null entry for an unknown handle, and the reference lets the next lines
    // fill it in place. It is valid only while the lock is held.
    CAbstractNode*& entry = m_nodeObjectMap[node->getNodeHandle()];
    if (!entry)
        entry = node;
    return entry;
}

// Takes a node out of the map and out of the well-known references, without deleting it.
void CAbstractSystemController::removeNodeObject(HNodeObject handle, CAbstractNode* node)
{
    {
        QWriteLocker locker(&m_nodeMapLock);
        auto it = m_nodeObjectMap.find(handle);
        // The pointer is compared as well as the handle: an object that lost in enterNodeObject()
        // must not remove the winner registered under the same handle.
        if (it != m_nodeObjectMap.end() && it.value() == node)
            m_nodeObjectMap.erase(it);
    }
    // A well-known node the controller deletes takes its reference along.
    for (std::atomic<CAbstractNode*>* reference :
         {&m_rootNode, &m_usrNode, &m_devNode, &m_statNode, &m_sysNode, &m_drvNode, &m_dbgNode, &m_usrJobNode,
          &m_usrPensNode, &m_usrDataNode, &m_usrDataFontsNode, &m_usrDataBitmapNode, &m_usrDataHpglNode,
          &m_sysJobnodesNode, &m_sysJobNode, &m_sysJobClassificationsNode, &m_selectedNode}) {
        // A failed exchange writes the reference's current value into this variable, so it is set
        // afresh for each reference. The exchange clears a reference only if it still holds this
        // node; one that another thread has changed meanwhile is left alone.
        CAbstractNode* expected = node;
        reference->compare_exchange_strong(expected, nullptr);
    }
    for (std::atomic<CStringVariableNode*>* reference : {&m_sysBoardNameNode, &m_statJobSelectedNode}) {
        CStringVariableNode* held = reference->load();
        // The pointer is converted to the base class before comparing, as the node is known here
        // only by that type.
        if (held && static_cast<CAbstractNode*>(held) == node)
            reference->compare_exchange_strong(held, nullptr);
    }
}

// Does not look in the map itself; its callers do so first. Gives null when there is no factory.
CAbstractNode* CAbstractSystemController::createNodeObject(HNodeObject handle)
{
    CNodeFactory* factory = m_nodeFactory.load();
    return factory ? factory->createNode(handle, this, 1000) : nullptr;
}

// Resolves the path to a handle, then returns the mirrored object or creates it. Unlike the
// overload for handles it does not use the list of unmirrorable handles, so a failed creation is
// tried again on the next call.
CAbstractNode* CAbstractSystemController::getNode(const QString& nodeName)
{
    try {
        const HController handle = getControllerHandle();
        if (lookupsRefused() || handle == TLV_INVALID_HANDLE_VALUE)
            return nullptr;
        // The temporary UTF-8 copy lives until the end of this statement, long enough for the
        // call.
        const HNodeObject node = GetNodeFromCache(handle, nodeName.toUtf8().constData());
        if (node == TLV_INVALID_HANDLE_VALUE)
            return nullptr;
        if (CAbstractNode* found = findExistingNode(node))
            return found;
        return createNodeObject(node);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::getNode(QString nodeName)"));
    }
    return nullptr;
}

// Looks in the map, then in the list of handles known to fail, and creates the object only after
// both.
CAbstractNode* CAbstractSystemController::getNode(HNodeObject nodeHandle)
{
    try {
        if (lookupsRefused() || nodeHandle == TLV_INVALID_HANDLE_VALUE)
            return nullptr;
        {
            QReadLocker locker(&m_nodeMapLock);
            if (CAbstractNode* found = m_nodeObjectMap.value(nodeHandle))
                return found;
            // A missing factory ends the lookup here, before creation. Otherwise the handle would
            // be noted as unmirrorable merely because there was no factory at the time.
            if (!m_nodeFactory.load() || m_unmirrorableHandles.contains(nodeHandle))
                return nullptr;
        }
        // Runs without the lock, because enterNodeObject() needs it for writing.
        CAbstractNode* node = createNodeObject(nodeHandle);
        if (!node) {
            QWriteLocker locker(&m_nodeMapLock);
            // Two threads may fail on the same handle at once; the second finds it listed and does
            // not add it twice.
            if (!m_unmirrorableHandles.contains(nodeHandle))
                m_unmirrorableHandles.append(nodeHandle);
        }
        return node;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::getNode(HNodeObject nodeHandle)"));
    }
    return nullptr;
}

CAbstractNode* CAbstractSystemController::findExistingNode(const QString& nodeName)
{
    try {
        const HController handle = getControllerHandle();
        if (lookupsRefused() || handle == TLV_INVALID_HANDLE_VALUE)
            return nullptr;
        const HNodeObject node = GetNodeFromCache(handle, nodeName.toUtf8().constData());
        return node == TLV_INVALID_HANDLE_VALUE ? nullptr : findExistingNode(node);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::findExistingNode(QString nodeName)"));
    }
    return nullptr;
}

// Unlike getNode() this does not create anything: a handle that is not in the map gives null.
CAbstractNode* CAbstractSystemController::findExistingNode(HNodeObject nodeHandle)
{
    try {
        if (lookupsRefused() || nodeHandle == TLV_INVALID_HANDLE_VALUE)
            return nullptr;
        QReadLocker locker(&m_nodeMapLock);
        return m_nodeObjectMap.value(nodeHandle);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::findExistingNode(HNodeObject nodeHandle)"));
    }
    return nullptr;
}

// Despite the name this goes through getNode(), so a parent that is not mirrored yet gets its
// object here.
CAbstractNode* CAbstractSystemController::findParentNode(const QString& nodeName)
{
    try {
        if (lookupsRefused() || getControllerHandle() == TLV_INVALID_HANDLE_VALUE)
            return nullptr;
        return getNode(parentPathOf(nodeName));
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::findParentNode()"));
    }
    return nullptr;
}

CAbstractNode* CAbstractSystemController::findParentNode(HNodeObject nodeHandle)
{
    const HController handle = getControllerHandle();
    if (lookupsRefused() || handle == TLV_INVALID_HANDLE_VALUE || nodeHandle == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    // The parent comes from the controller, so this works for a node that has no object of its
    // own.
    const HNodeObject parent = GetParentNode(handle, nodeHandle);
    if (parent == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    if (CAbstractNode* found = findExistingNode(parent))
        return found;
    return createNodeObject(parent);
}

// Tells whether the node is mirrored, not whether the controller has it. A node nobody has asked
// for yet gives false.
bool CAbstractSystemController::nodeExists(const QString& nodeName)
{
    try {
        return findExistingNode(nodeName) != nullptr;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::nodeExists(QString nodeName)"));
    }
    return false;
}

bool CAbstractSystemController::nodeExists(HNodeObject nodeHandle)
{
    try {
        return findExistingNode(nodeHandle) != nullptr;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::nodeExists(HNodeObject nodeHandle)"));
    }
    return false;
}

bool CAbstractSystemController::parentNodeExists(const QString& nodeName)
{
    return nodeExists(parentPathOf(nodeName));
}

bool CAbstractSystemController::parentNodeExists(HNodeObject nodeHandle)
{
    const HController handle = getControllerHandle();
    if (lookupsRefused() || handle == TLV_INVALID_HANDLE_VALUE || nodeHandle == TLV_INVALID_HANDLE_VALUE)
        return false;
    // For a node without a parent an invalid handle is passed on, which nodeExists() answers with
    // false.
    return nodeExists(GetParentNode(handle, nodeHandle));
}

// Asks the controller's cache and not the map, so it answers for unmirrored nodes too. It does not
// test lookupsRefused().
HNodeObject CAbstractSystemController::getNodeHandle(const QString& nodeName)
{
    try {
        const HController handle = getControllerHandle();
        if (nodeName.isEmpty() || handle == TLV_INVALID_HANDLE_VALUE)
            return TLV_INVALID_HANDLE_VALUE;
        return GetNodeFromCache(handle, nodeName.toUtf8().constData());
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::getNodeHandle()"));
    }
    return TLV_INVALID_HANDLE_VALUE;
}

HNodeObject CAbstractSystemController::getParentNodeHandle(HNodeObject nodeHandle)
{
    try {
        const HController handle = getControllerHandle();
        if (nodeHandle == TLV_INVALID_HANDLE_VALUE || handle == TLV_INVALID_HANDLE_VALUE)
            return TLV_INVALID_HANDLE_VALUE;
        return GetParentNode(handle, nodeHandle);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::getParentNodeHandle()"));
    }
    return TLV_INVALID_HANDLE_VALUE;
}

int CAbstractSystemController::getNodeIndex(HNodeObject nodeHandle)
{
    try {
        const HController handle = getControllerHandle();
        if (nodeHandle == TLV_INVALID_HANDLE_VALUE || handle == TLV_INVALID_HANDLE_VALUE)
            return -1;
        int index = -1;
        // The index counts only if the call returned 0; every other outcome gives -1.
        return GetNodeIndex(handle, nodeHandle, &index) == 0 ? index : -1;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::getNodeIndex()"));
    }
    return -1;
}

QString CAbstractSystemController::getNodeFullName(HNodeObject nodeHandle)
{
    try {
        const HController handle = getControllerHandle();
        if (nodeHandle == TLV_INVALID_HANDLE_VALUE || handle == TLV_INVALID_HANDLE_VALUE)
            return QString();
        return CAbstractNode::getFullName(handle, nodeHandle);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::getNodeFullName()"));
    }
    return QString();
}

QString CAbstractSystemController::getNodeName(HNodeObject nodeHandle)
{
    try {
        const HController handle = getControllerHandle();
        if (nodeHandle == TLV_INVALID_HANDLE_VALUE || handle == TLV_INVALID_HANDLE_VALUE)
            return QString();
        QString name;
        if (TLV_NODEINFO* record = GetNodeInfoExt(handle, nodeHandle, TLV_NODEINFO_NAME)) {
            // The text is copied out before the record is released; the record has to be given
            // back here. Without a record the name stays empty.
            name = QString::fromUtf8(record->name);
            DestroyNodeInfo(record);
        }
        return name;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("CAbstractSystemController::getNodeName()"));
    }
    return QString();
}

CAbstractNode* CAbstractSystemController::getSubtree(const QString& nodeName)
{
    CAbstractNode* node = getNode(nodeName);
    if (CNodeFactory* factory = m_nodeFactory.load())
        factory->createAllChildren(node);
    return node;
}

CAbstractNode* CAbstractSystemController::getSubtree(HNodeObject nodeHandle)
{
    CAbstractNode* node = getNode(nodeHandle);
    if (CNodeFactory* factory = m_nodeFactory.load())
        factory->createAllChildren(node);
    return node;
}

// Deletes depth first: all children are finished before the node itself is announced. It emits
// nodeDeleting but not nodeDeleted.
void CAbstractSystemController::deleteNodeRecursive(CAbstractNode* node)
{
    if (!node)
        return;
    try {
        // A snapshot of the children, last first; a child that cannot be
        // mirrored is passed over, so the walk always ends.
        const QList<HNodeObject> children = node->willBeDeleted() || node->getInitState() != Initialised
                                                ? QList<HNodeObject>()
                                                : node->childNodeHandleList();
        // With children A and B, and C below A, the order is B, C, A, then the node. getNode()
        // also mirrors children that had no object, so listeners hear of them too.
        for (int i = children.size() - 1; i >= 0; --i)
            if (CAbstractNode* child = getNode(children.at(i)))
                deleteNodeRecursive(child);
        emit nodeDeleting(this, node);
        node->processNodeDeleting();
        node->deinitNode();
        // Deletion waits for the event loop, so callers further up the stack can still hold the
        // pointer.
        node->deleteLater();
    } catch (...) {
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CAbstractSystemController::deleteNodeRecursive()"));
    }
}

void CAbstractSystemController::dumpNodeMap()
{
    qDebug("%s", (getFriendlyHardwareId() + QStringLiteral(" nodeNameMap:")).toLocal8Bit().constData());
    QList<QString> lines;
    {
        QReadLocker locker(&m_nodeMapLock);
        for (auto it = m_nodeObjectMap.cbegin(); it != m_nodeObjectMap.cend(); ++it) {
            // The handle is padded to eight hexadecimal digits: 0x1a becomes $0000001a. An entry
            // without an object shows its key in decimal instead.
            if (it.value())
                lines.append(QStringLiteral("   $%1 %2")
                                 .arg(quint32(it.value()->getNodeHandle()), 8, 16, QLatin1Char('0'))
                                 .arg(it.value()->getFullName()));
            else
                lines.append(QStringLiteral("   $######### %1").arg(it.key()));
        }
    }
    // Printed after the lock is released, so slow output does not hold up writers. The text is
    // passed as an argument, so a percent sign in a name is not read as a format.
    for (const QString& line : lines)
        qDebug("%s", line.toLocal8Bit().constData());
}

void CAbstractSystemController::traceMapState()
{
    int entries = 0;
    {
        // Read under the lock: the map may be changing on a worker thread.
        QReadLocker locker(&m_nodeMapLock);
        entries = m_nodeObjectMap.size();
    }
    TLV_Common::CTraceFunctionHelper::trace(QStringLiteral("nodeObjectMap has %1 entries").arg(entries));
}

} // namespace TLV_CAL
