/*
 * Mirrors one Kovlink node as a QObject: its name and type are kept here, its children as a list
 * of handles, and most other answers are fetched from Kovlink on demand. Child objects are
 * obtained from the controller by handle, so walking the tree can create mirrors as it goes.
 * Notifications from the controller keep name, parent and child list in step with Kovlink.
 * Handles, parent and state are atomics, while the name texts and the child list have a lock each.
 * Most methods test handlesValid() first and answer with an empty or false value when it fails.
 */
#include "TLV_CAL/nodes/AbstractNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageHandler.h"
#include "TLV_CAL/nodes/NodeHandleText.h"
#include "TLV_CAL/nodes/ValueReaders.h"

#include <QDebug>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

#include <vector>

namespace TLV_CAL {

namespace {

const QString kClass = QStringLiteral("TLV_CAL::CAbstractNode::");

void debugLine(const QString& line)
{
    qDebug().noquote() << line;
}

// The first counter only grows, while the second falls again in the destructor. The difference
// between them is the number of mirrors destroyed so far.
std::atomic<int> s_createdObjects{0};
std::atomic<int> s_liveObjects{0};

} // namespace

// The parent is recorded as a node but not given to QObject, so it does not delete this object. An
// object with a QObject parent could not be moved to another thread below either.
CAbstractNode::CAbstractNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent)
    : QObject(nullptr)
    , m_nodeHandle(nodeHandle)
    , m_controller(controller)
{
    ++s_createdObjects;
    ++s_liveObjects;
    // A parent that is no CAbstractNode is stored as null, which makes this node a root for paths
    // and levels.
    m_parentNode.store(qobject_cast<CAbstractNode*>(parent));
    // The mirror lives in one thread: the controller's (the parent's without one).
    QThread* home = controller ? controller->thread() : (parent ? parent->thread() : nullptr);
    if (home && home != thread())
        moveToThread(home);
    initNode();
}

CAbstractNode::~CAbstractNode()
{
    // Announces the end only if processNodeDeleting() has not done so already. In the base
    // destructor the derived part is gone, so receivers must treat the sender as a plain
    // CAbstractNode.
    if (m_state.exchange(Destroying) != Destroying)
        emit nodeDestroying(this);
    // Still valid handles mean that the controller and the parent may know this node; deinitNode()
    // clears the handle once both have been told.
    if (m_nodeHandle.load() != TLV_INVALID_HANDLE_VALUE)
        deinitNode();
    --s_liveObjects;
}

int CAbstractNode::createdObjectCount()
{
    return s_createdObjects.load();
}

int CAbstractNode::liveObjectCount()
{
    return s_liveObjects.load();
}

void CAbstractNode::initNode()
{
    CAbstractSystemController* controller = m_controller.load();
    // A node without a controller is complete at once, with empty name and type.
    if (!controller) {
        m_state.store(Initialised);
        return;
    }
    try {
        const HController handle = controller->getControllerHandle();
        const HNodeObject node = m_nodeHandle.load();
        if (handle != TLV_INVALID_HANDLE_VALUE && node != TLV_INVALID_HANDLE_VALUE) {
            // Both texts are read before the lock is taken, so that readers of the name do not
            // wait for Kovlink.
            const QString name = getName(handle, node);
            const QString type = getType(handle, node);
            QWriteLocker locker(&m_nameLock);
            m_name = name;
            m_typeText = type;
        }
        // The map entry is made by the factory once the object is complete,
        // so that no other thread meets a half-built node.
        m_state.store(Initialised);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(controller, kClass + QStringLiteral("initNode()"));
    }
}

void CAbstractNode::deinitNode()
{
    CAbstractSystemController* controller = m_controller.load();
    // Kept in a local variable because both the controller and the parent need the handle to find
    // their entries, before it is cleared further down.
    const HNodeObject handle = m_nodeHandle.load();
    try {
        if (controller)
            controller->removeNodeObject(handle, this);
        if (CAbstractNode* parent = m_parentNode.load())
            parent->removeChildNodeHandle(handle);
        // From here on handlesValid() is false, so later queries end before they reach Kovlink.
        m_nodeHandle.store(TLV_INVALID_HANDLE_VALUE);
        m_controller.store(nullptr);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(controller, kClass + QStringLiteral("deinitNode()"));
    }
}

// The common precondition of the Kovlink calls: a controller, its open handle and a node handle.
// It is a momentary answer, since another thread may clear them afterwards.
bool CAbstractNode::handlesValid() const
{
    CAbstractSystemController* controller = m_controller.load();
    return controller && controller->getControllerHandle() != TLV_INVALID_HANDLE_VALUE
           && m_nodeHandle.load() != TLV_INVALID_HANDLE_VALUE;
}

HNodeObject CAbstractNode::getParentNodeHandle() const
{
    CAbstractNode* parent = m_parentNode.load();
    return parent ? parent->getNodeHandle() : TLV_INVALID_HANDLE_VALUE;
}

void CAbstractNode::setParentNode(CAbstractNode* parent)
{
    // Exchange and comparison are one atomic step, so setting the same parent again emits nothing.
    if (m_parentNode.exchange(parent) != parent)
        emit parentChanged(this);
}

qint64 CAbstractNode::getId()
{
    if (!handlesValid())
        return 0;
    return GetNodeID(m_controller.load()->getControllerHandle(), getNodeHandle());
}

quint32 CAbstractNode::getFlags()
{
    if (!handlesValid())
        return 0;
    int flags = 0;
    // A failed call and invalid handles both give 0, the same as a node without flags.
    if (GetNodeFlags(m_controller.load()->getControllerHandle(), getNodeHandle(), &flags) != 0)
        return 0;
    return quint32(flags);
}

int CAbstractNode::getCachedNodeIndex()
{
    if (!handlesValid())
        return 0;
    CAbstractSystemController* controller = m_controller.load();
    int index = 0;
    const int rc = GetNodeIndex(controller->getControllerHandle(), getNodeHandle(), &index);
    // A failed query is reported and answers 0; invalid handles give 0 without a report.
    if (rc != 0) {
        CCALMessageHandler::instance()->appendKovlinkError(
            rc, controller, QStringLiteral("CAbstractNode::getChachedNodeIndex()"), QStringLiteral("GetNodeIndex"));
        return 0;
    }
    return index;
}

// --- names and types --------------------------------------------------------

QString CAbstractNode::getName() const
{
    QReadLocker locker(&m_nameLock);
    return m_name;
}

QString CAbstractNode::getName(HController controller, HNodeObject node)
{
    // Room for 256 bytes of UTF-8 and the closing zero. Most names should fit, which saves asking
    // for the length first.
    char buffer[257];
    if (GetNodeLastName(controller, node, buffer, int(sizeof buffer)) == 0)
        return QString::fromUtf8(buffer);
    const int length = GetNodeLastNameLen(controller, node);
    if (length < 1)
        return QString();
    // One byte more than the reported length, for the closing zero: a name of 300 bytes needs a
    // buffer of 301.
    std::vector<char> longer(size_t(length) + 1, '\0');
    if (GetNodeLastName(controller, node, longer.data(), length + 1) != 0)
        return QString();
    return QString::fromUtf8(longer.data());
}

QString CAbstractNode::getType(HController controller, HNodeObject node)
{
    char buffer[33];
    if (GetNodeTypeString(controller, node, buffer, int(sizeof buffer)) == 0)
        return QString::fromUtf8(buffer);
    // Unlike the name's length function, this one returns a result code and writes the length
    // through the pointer, so both have to be checked.
    int length = 0;
    if (GetNodeTypeStringLen(controller, node, &length) != 0 || length < 1)
        return QString();
    std::vector<char> longer(size_t(length) + 1, '\0');
    if (GetNodeTypeString(controller, node, longer.data(), length + 1) != 0)
        return QString();
    return QString::fromUtf8(longer.data());
}

QString CAbstractNode::getType()
{
    QString type;
    {
        QReadLocker locker(&m_nameLock);
        type = m_typeText;
    }
    // An empty text is not taken as final: each call asks Kovlink again until a type arrives,
    // which is then kept.
    if (type.isEmpty()) {
        if (handlesValid())
            type = getType(m_controller.load()->getControllerHandle(), getNodeHandle());
        // Taken after the Kovlink query and released at the end of this block. The report below
        // calls getFullName(), which locks the same lock for reading and would block if it were
        // still held.
        QWriteLocker locker(&m_nameLock);
        m_typeText = type;
    }
    if (type.isEmpty())
        CCALMessageHandler::instance()->appendMessage(CAL_EmptyTypeProperty, m_controller.load(),
                                                      kClass + QStringLiteral("getType()"),
                                                      QStringLiteral("NODENAME"), getFullName());
    return type;
}

QString CAbstractNode::getTopType()
{
    // The type has the form top:sub, so "VAR:SET" gives "VAR" here and "SET" from getSubType(). A
    // type without a colon has an empty sub type.
    const QString type = getType();
    return type.isNull() ? QString() : type.section(QLatin1Char(':'), 0, 0);
}

QString CAbstractNode::getSubType()
{
    const QString type = getType();
    return type.isNull() ? QString() : type.section(QLatin1Char(':'), 1, 1);
}

QString CAbstractNode::getPath() const
{
    // An unfinished or dying node has no dependable path, and the marker makes that visible in its
    // full name as well.
    if (getInitState() != Initialised)
        return QStringLiteral("???");
    CAbstractNode* parent = m_parentNode.load();
    // Goes up through getFullName() of the parent, which calls getPath() again, until a node
    // without parent ends the climb.
    return parent ? parent->getFullName() : QString();
}

QString CAbstractNode::getFullName() const
{
    const QString path = getPath();
    // An empty path adds no dot, so below an unnamed root the name is "usr", not ".usr". An
    // unnamed node deeper down keeps its level: below "a" it is "a.", and its child "x" becomes
    // "a..x".
    return path.isEmpty() ? getName() : path + QLatin1Char('.') + getName();
}

QString CAbstractNode::getFullName(HController controller, HNodeObject node)
{
    QString result;
    if (TLV_NODEINFO* record = GetNodeInfoExt(controller, node, TLV_NODEINFO_FULLNAME)) {
        // The text has to be copied out before the record is destroyed, because the record holds
        // the characters.
        result = QString::fromUtf8(record->fullName);
        DestroyNodeInfo(record);
    }
    return result;
}

QString CAbstractNode::getNormalizedName(int limit) const
{
    const QString full = getFullName();
    if (full.isEmpty())
        return QString();
    const QStringList parts = full.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    // The last level is kept whole even if it alone is longer than the limit.
    QString result = parts.last();
    for (int i = parts.size() - 2; i >= 0; --i) {
        // Adds levels from the right while they fit. "usr.job.Line1" with limit 10 takes
        // "job.Line1" with 9 characters, stops at the 13 of the full name and returns "job.Line1".
        const QString candidate = parts.at(i) + QLatin1Char('.') + result;
        if (candidate.size() > limit)
            break;
        result = candidate;
    }
    return result;
}

int CAbstractNode::getLevel() const
{
    // Counts the ancestors: the root has level 0, "usr" 1 and "usr.job" 2.
    int level = 0;
    for (CAbstractNode* parent = m_parentNode.load(); parent; parent = parent->parentNode())
        ++level;
    return level;
}

// --- child handles ----------------------------------------------------------

QList<HNodeObject> CAbstractNode::childNodeHandles(HController controller, HNodeObject node)
{
    QList<HNodeObject> result;
    if (controller == TLV_INVALID_HANDLE_VALUE || node == TLV_INVALID_HANDLE_VALUE)
        return result;
    const QString place = QStringLiteral("CAbstractNode::updateChildNodes()");
    const int count = GetSubnodesCount(controller, node);
    // Only this code is reported. Other negative results are treated like a node without children.
    if (count == -15)
        CCALMessageHandler::instance()->appendKovlinkError(count, nullptr, place, QStringLiteral("GetSubnodesCount"));
    if (count <= 0)
        return result;
    std::vector<HNodeObject> buffer(size_t(count), TLV_INVALID_HANDLE_VALUE);
    // Passes the buffer's capacity in and brings the number of handles written out.
    int filled = count;
    const int rc = GetSubnodesHNOArray(controller, node, buffer.data(), &filled);
    if (rc != 0) {
        CCALMessageHandler::instance()->appendKovlinkError(rc, nullptr, place, QStringLiteral("GetSubNodesHNOArray"));
        return result;
    }
    // Kovlink never reports more than the buffer holds; the bound keeps it so.
    filled = qBound(0, filled, count);
    // Invalid entries are left out, so the result may be shorter than the count Kovlink gave.
    for (int i = 0; i < filled; ++i)
        if (buffer[size_t(i)] != TLV_INVALID_HANDLE_VALUE)
            result.append(buffer[size_t(i)]);
    return result;
}

bool CAbstractNode::updateChildNodeHandles()
{
    CAbstractSystemController* controller = m_controller.load();
    // Without a controller there is nothing to read, and the list stays marked as not loaded.
    if (!controller)
        return true;
    try {
        // Fetched before this method takes the lock, so a direct call does not hold the list while
        // Kovlink works. If the fetch throws, the old list is still intact.
        const QList<HNodeObject> fresh = childNodeHandles(controller->getControllerHandle(), getNodeHandle());
        QMutexLocker locker(&m_childListLock);
        m_childNodeHandles.clear();
        for (HNodeObject handle : fresh)
            if (handle != TLV_INVALID_HANDLE_VALUE)
                m_childNodeHandles.append(handle);
        m_childListLoaded = true;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(controller,
                                                        kClass + QStringLiteral("updateChildNodeHandles()"));
    }
    return true;
}

void CAbstractNode::fillChildNodeHandles(const QList<HNodeObject>& handles)
{
    QMutexLocker locker(&m_childListLock);
    // A list that is already loaded wins, because it may hold changes that notifications made
    // after the given handles were read.
    if (m_childListLoaded)
        return;
    m_childNodeHandles = handles;
    m_childListLoaded = true;
}

QList<HNodeObject> CAbstractNode::childNodeHandleList()
{
    QMutexLocker locker(&m_childListLock);
    // The list is read from Kovlink on first use. updateChildNodeHandles() takes the same lock
    // again while it is held here, so m_childListLock has to be recursive.
    if (!m_childListLoaded && !updateChildNodeHandles())
        return QList<HNodeObject>();
    // Returned as a copy, so callers may loop over it while notifications change the original.
    return m_childNodeHandles;
}

int CAbstractNode::childNodeHandlesCount()
{
    if (getInitState() != Initialised)
        return 0;
    return childNodeHandleList().size();
}

HNodeObject CAbstractNode::childNodeHandlesAt(int index)
{
    if (!handlesValid())
        return TLV_INVALID_HANDLE_VALUE;
    const QList<HNodeObject> list = childNodeHandleList();
    // An index outside the list gives the invalid handle, which lets callers loop or probe without
    // checking the count themselves.
    return index >= 0 && index < list.size() ? list.at(index) : TLV_INVALID_HANDLE_VALUE;
}

int CAbstractNode::childNodeHandlesIndexOf(HNodeObject handle)
{
    if (!handlesValid() || handle == TLV_INVALID_HANDLE_VALUE)
        return -1;
    return childNodeHandleList().indexOf(handle);
}

bool CAbstractNode::childNodeHandlesContains(HNodeObject handle)
{
    return getInitState() == Initialised && childNodeHandleList().contains(handle);
}

bool CAbstractNode::hasChildNodeHandles()
{
    return getInitState() == Initialised && childNodeHandlesCount() > 0;
}

void CAbstractNode::copyChildNodeHandles(QList<HNodeObject>* list)
{
    // Appends to what the caller's list already holds and does not clear it.
    if (getInitState() == Initialised && list)
        list->append(childNodeHandleList());
}

QList<HNodeObject> CAbstractNode::allChildNodeHandles()
{
    CAbstractSystemController* controller = m_controller.load();
    if (!controller)
        return QList<HNodeObject>();
    return allChildNodeHandles(controller->getControllerHandle(), getNodeHandle());
}

QList<HNodeObject> CAbstractNode::allChildNodeHandles(HController controller, HNodeObject node)
{
    QList<HNodeObject> result;
    // Goes two levels down, each child followed by its own children: with A1 below A and B beside
    // A the result is A, A1, B. The handles come straight from Kovlink, not from the stored list.
    for (HNodeObject child : childNodeHandles(controller, node)) {
        result.append(child);
        result.append(childNodeHandles(controller, child));
    }
    return result;
}

void CAbstractNode::appendChildNodeHandle(HNodeObject handle)
{
    QMutexLocker locker(&m_childListLock);
    // A list not loaded yet is left alone, since its first load reads the children from Kovlink
    // anyway. The check for duplicates covers a handle that such a load has already brought in.
    if (m_childListLoaded && !m_childNodeHandles.contains(handle))
        m_childNodeHandles.append(handle);
}

void CAbstractNode::insertChildNodeHandle(HNodeObject handle, int index)
{
    QMutexLocker locker(&m_childListLock);
    if (!m_childListLoaded || m_childNodeHandles.contains(handle))
        return;
    // An index that is negative or at or past the end appends: in a list of three, 2 inserts
    // before the last entry and 3 goes to the end.
    if (index >= 0 && index < m_childNodeHandles.size())
        m_childNodeHandles.insert(index, handle);
    else
        m_childNodeHandles.append(handle);
}

void CAbstractNode::removeChildNodeHandle(HNodeObject handle)
{
    // A dying node keeps its list as it is, so children that go down with it do not each change
    // it.
    if (getInitState() == Destroying)
        return;
    QMutexLocker locker(&m_childListLock);
    if (m_childListLoaded)
        m_childNodeHandles.removeAll(handle);
}

void CAbstractNode::moveChildNodeHandle(HNodeObject handle, int from, int to)
{
    QMutexLocker locker(&m_childListLock);
    // The handle must really stand at the given position; otherwise the list has changed in the
    // meantime and the move is ignored.
    if (!m_childListLoaded || from == to || from < 0 || from >= m_childNodeHandles.size()
        || m_childNodeHandles.at(from) != handle || to < 0 || to >= m_childNodeHandles.size())
        return;
    // The target is the position after the move: A, B, C with from 0 and to 2 becomes B, C, A.
    m_childNodeHandles.move(from, to);
}

// --- child node objects -----------------------------------------------------

CAbstractNode* CAbstractNode::childNodesAt(int index)
{
    const HNodeObject handle = childNodeHandlesAt(index);
    CAbstractSystemController* controller = m_controller.load();
    if (handle == TLV_INVALID_HANDLE_VALUE || !controller)
        return nullptr;
    // May create the mirror object when the child has none yet, so asking for a child is more than
    // a plain list access.
    return controller->getNode(handle);
}

int CAbstractNode::childNodesCount()
{
    // A node marked for deletion shows no child objects any more, though its handle list still has
    // them. setWillBeDeleted() depends on this.
    return willBeDeleted() ? 0 : childNodeHandlesCount();
}

int CAbstractNode::childNodesIndexOf(CAbstractNode* node)
{
    if (!node || node->getNodeHandle() == TLV_INVALID_HANDLE_VALUE)
        return -1;
    return childNodeHandlesIndexOf(node->getNodeHandle());
}

bool CAbstractNode::hasChildNodes()
{
    return !willBeDeleted() && hasChildNodeHandles();
}

CAbstractNode* CAbstractNode::getFirstChild()
{
    if (!handlesValid())
        return nullptr;
    const QList<HNodeObject> list = childNodeHandleList();
    // Takes the first entry as it is; an invalid handle there gives null instead of a search for
    // the next one.
    if (list.isEmpty() || list.first() == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    CAbstractSystemController* controller = m_controller.load();
    return controller ? controller->getNode(list.first()) : nullptr;
}

CAbstractNode* CAbstractNode::getLastChild()
{
    if (!handlesValid())
        return nullptr;
    const QList<HNodeObject> list = childNodeHandleList();
    if (list.isEmpty() || list.last() == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    CAbstractSystemController* controller = m_controller.load();
    return controller ? controller->getNode(list.last()) : nullptr;
}

int CAbstractNode::childNodesWillBeDeletedCount()
{
    int count = 0;
    // Children already marked remain in the list until they are really removed, so this number can
    // be subtracted from childNodesCount() to get those that stay.
    for (int i = 0; i < childNodesCount(); ++i)
        if (CAbstractNode* child = childNodesAt(i))
            count += child->willBeDeleted() ? 1 : 0;
    return count;
}

QStringList CAbstractNode::childNodeNames()
{
    QStringList names;
    // May be null here; it is used only after handlesValid() has passed.
    CAbstractSystemController* controller = m_controller.load();
    if (!handlesValid())
        return names;
    try {
        const HController handle = controller->getControllerHandle();
        const QString place = QStringLiteral("CAbstractNode::childNodeNames()");
        // Asks Kovlink instead of walking child objects, so that listing the names creates no
        // mirrors.
        const int count = GetSubnodesCount(handle, getNodeHandle());
        if (count == -15)
            CCALMessageHandler::instance()->appendKovlinkError(count, controller, place,
                                                               QStringLiteral("GetSubnodesCount"));
        if (count < 1)
            return names;
        std::vector<HNodeObject> buffer(size_t(count), TLV_INVALID_HANDLE_VALUE);
        int filled = count;
        const int rc = GetSubnodesHNOArray(handle, getNodeHandle(), buffer.data(), &filled);
        if (rc != 0) {
            CCALMessageHandler::instance()->appendKovlinkError(rc, controller, place,
                                                               QStringLiteral("GetSubNodesHNOArray"));
            return names;
        }
        filled = qBound(0, filled, count);
        for (int i = 0; i < filled; ++i) {
            if (buffer[size_t(i)] == TLV_INVALID_HANDLE_VALUE)
                continue;
            const QString name = getName(handle, buffer[size_t(i)]);
            // Unnamed children are left out, so a position in this list need not be the child's
            // index.
            if (!name.isEmpty())
                names.append(name);
        }
    } catch (...) {
        CCALMessageHandler::instance()->appendException(controller, kClass + QStringLiteral("childNodeNames()"));
    }
    return names;
}

bool CAbstractNode::hasChildNodeWithName(const QString& name)
{
    CAbstractSystemController* controller = m_controller.load();
    if (!handlesValid())
        return false;
    try {
        const HController handle = controller->getControllerHandle();
        // Compares names by handle alone, case-sensitively, and creates no child objects.
        for (HNodeObject child : childNodeHandles(handle, getNodeHandle()))
            if (child != TLV_INVALID_HANDLE_VALUE && getName(handle, child) == name)
                return true;
    } catch (...) {
        CCALMessageHandler::instance()->appendException(controller,
                                                        kClass + QStringLiteral("hasChildNodeWithName()"));
    }
    return false;
}

// --- notification processing ------------------------------------------------

void CAbstractNode::setWillBeDeleted(bool emitSelf)
{
    CAbstractSystemController* controller = m_controller.load();
    // The children have to be marked before this node: once its own flag is set, childNodesCount()
    // answers 0 and the loop would find nobody.
    for (int i = 0; i < childNodesCount(); ++i) {
        const HNodeObject handle = childNodeHandlesAt(i);
        if (handle == TLV_INVALID_HANDLE_VALUE || !controller)
            continue;
        // Children announce themselves regardless of emitSelf, which concerns the starting node
        // only. The signals therefore come from the bottom of the tree upwards.
        if (CAbstractNode* child = controller->getNode(handle))
            child->setWillBeDeleted(true);
    }
    m_willBeDeleted.store(true);
    if (emitSelf)
        emit nodeWillBeDeleted(this);
}

void CAbstractNode::processNodeNameChanged()
{
    if (!m_controller.load())
        return;
    // Stays empty when the handles are invalid or no record comes back; the stored name is then
    // emptied too and the change is still announced.
    QString name;
    if (handlesValid()) {
        if (TLV_NODEINFO* record =
                GetNodeInfoExt(m_controller.load()->getControllerHandle(), getNodeHandle(), TLV_NODEINFO_NAME)) {
            name = QString::fromUtf8(record->name);
            DestroyNodeInfo(record);
        }
    }
    {
        QWriteLocker locker(&m_nameLock);
        m_name = name;
    }
    // Emitted after the lock is released, since a receiver is likely to call getName(), which
    // takes the same lock.
    emit nodeNameChanged(this);
}

void CAbstractNode::processNodeMoving(CAbstractNode* formerParent, CAbstractNode* newParent, int, int)
{
    if (formerParent == newParent) {
        qDebug("CAbstractNode::processNodeMoving(), warning - newParent is equal to oldParent, that makes no "
               "sense. Call moveChildNodeHandle() instead of.");
        return;
    }
    // Uses the parent stored in the node, not formerParent, so this has to run before
    // setParentNode() changes it.
    if (CAbstractNode* parent = m_parentNode.load())
        parent->removeChildNodeHandle(getNodeHandle());
}

void CAbstractNode::processNodeMoved(CAbstractNode* formerParent, CAbstractNode* newParent, int, int to)
{
    if (formerParent == newParent) {
        qDebug("CAbstractNode::processNodeMoved(), warning - newParent is equal to oldParent, that makes no "
               "sense. Call moveChildNodeHandle() instead of.");
        return;
    }
    // The stored parent receives the handle, not newParent, so setParentNode() must have been
    // called since processNodeMoving(). A position past the end appends.
    if (CAbstractNode* parent = m_parentNode.load())
        parent->insertChildNodeHandle(getNodeHandle(), to);
    emit nodeMoved(this, formerParent, newParent);
}

void CAbstractNode::processNodeDeleting()
{
    // Set before the signal, so receivers already see the node as dying, and the destructor finds
    // the state and does not announce it a second time.
    m_state.store(Destroying);
    emit nodeDestroying(this);
}

void CAbstractNode::processNodeModified(void*, int reserved)
{
    emit nodeModified(this, reserved);
}

// --- information text and dumps ---------------------------------------------

QString CAbstractNode::info()
{
    return info(nullptr);
}

QString CAbstractNode::info(TLV_NODEINFO* record)
{
    if (record)
        return infoText(*record, QString());
    if (!handlesValid())
        return QString();
    TLV_NODEINFO* own = GetNodeInfo(m_controller.load()->getControllerHandle(), getNodeHandle());
    if (!own)
        return QString();
    // Kovlink's record carries no privilege text.
    const QString text = infoText(*own, QString());
    // This record was requested here and must be given back here, after the text has been built
    // from it.
    DestroyNodeInfo(own);
    return text;
}

QString CAbstractNode::infoText(const TLV_NODEINFO& record, const QString& privileges)
{
    QString text;
    text += QStringLiteral("Id   = %1 \r\n").arg(record.id);
    text += QStringLiteral("Name = %1 \r\n").arg(QString::fromUtf8(record.name));
    text += QStringLiteral("Path = %1 \r\n").arg(QString::fromUtf8(record.parentPath));
    text += QStringLiteral("FullName = %1 \r\n").arg(QString::fromUtf8(record.fullName));
    text += QStringLiteral("Type = %1 \r\n").arg(QString::fromUtf8(record.typeText));
    text += QStringLiteral("Priv  = ");
    // The entries are separated by carriage returns: "a\rb" gives two indented lines after the
    // Priv line, and an empty text gives none.
    const QStringList names = privileges.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    text += QStringLiteral("\r\n");
    for (const QString& name : names)
        text += QStringLiteral("   %1\r\n").arg(name);
    text += QStringLiteral("Index  = %1 \r\n").arg(quint32(record.index));
    // Written in hexadecimal without leading zeros: handle 31 appears as $1f.
    text += QStringLiteral("Handle = $%1 \r\n").arg(quint32(record.handle), 0, 16);
    return text;
}

void CAbstractNode::showSubtreeInfo(int depth, const QString& indent)
{
    CAbstractSystemController* controller = m_controller.load();
    if (!controller)
        return;
    // Only the starting node prints itself; below it each node is printed by its parent's loop,
    // which knows the indentation.
    if (depth == 0) {
        debugLine(QStringLiteral("%1 %2").arg(nodeHandleText(getNodeHandle()), getFullName()));
        showSubtreeInfoDetails(indent);
    }
    const QList<HNodeObject> handles = childNodeHandleList();
    for (int i = 0; i < handles.size(); ++i) {
        const HNodeObject handle = handles.at(i);
        // Asks nodeExists() first so that the dump shows the mirrors as they are and does not
        // create new ones.
        CAbstractNode* child = controller->nodeExists(handle) ? controller->getNode(handle) : nullptr;
        debugLine(indent + QStringLiteral(" | "));
        if (!child) {
            debugLine(indent + QStringLiteral(" +-") + QStringLiteral("%1 %2").arg(
                          nodeHandleText(handle), QStringLiteral("*** Node does not yet exists in the node maps ***")));
            continue;
        }
        debugLine(indent + QStringLiteral(" +-")
                  + QStringLiteral("%1 %2").arg(nodeHandleText(handle), child->getFullName()));
        // Under the last child blanks follow, under the others a bar, so that the line to the next
        // sibling is not broken.
        const QString childIndent = indent + (i == handles.size() - 1 ? QStringLiteral("   ") : QStringLiteral(" | "));
        child->showSubtreeInfoDetails(childIndent);
        child->showSubtreeInfo(depth + 1, childIndent);
    }
}

void CAbstractNode::showSubtreeInfoDetails(const QString&)
{
}

void CAbstractNode::dumpChildNodeList()
{
    debugLine(QStringLiteral("ChildNodeHandles of %1").arg(getFullName()));
    CAbstractSystemController* controller = m_controller.load();
    const QList<HNodeObject> handles = childNodeHandleList();
    for (int i = 0; i < handles.size(); ++i) {
        const HNodeObject handle = handles.at(i);
        CAbstractNode* child = handle != TLV_INVALID_HANDLE_VALUE && controller ? controller->findExistingNode(handle)
                                                                               : nullptr;
        // Children without a mirror are passed over, but the printed number is the position in the
        // full handle list, so the numbers may have gaps.
        if (child)
            debugLine(QStringLiteral("   %1 %2 %3").arg(nodeHandleText(handle), child->getName()).arg(i));
    }
}

// --- lookups ----------------------------------------------------------------

CAbstractNode* CAbstractNode::findVariable(const QString& name)
{
    CAbstractSystemController* controller = m_controller.load();
    if (!controller || controller->getControllerHandle() == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    const HController handle = controller->getControllerHandle();
    // Both places lie below this node: a node without children (most
    // elements of a large job) has neither, and needs no name built.
    if (GetSubnodesCount(handle, getNodeHandle()) <= 0)
        return nullptr;
    // For "exec" on "usr.job.Line" the two paths tried are "usr.job.Line.exec" and
    // "usr.job.Line..exec".
    const QString full = getFullName();
    // Each name is looked up in the cache once; a variable already mirrored
    // wins over one that is not, the plain place over the unnamed set.
    const HNodeObject plain = GetNodeFromCache(handle, (full + QLatin1Char('.') + name).toUtf8().constData());
    if (plain != TLV_INVALID_HANDLE_VALUE)
        if (CAbstractNode* found = controller->findExistingNode(plain))
            return found;
    // A variable inside an unnamed set: its empty level leaves two dots.
    const HNodeObject unnamedSet =
        GetNodeFromCache(handle, (full + QStringLiteral("..") + name).toUtf8().constData());
    if (unnamedSet != TLV_INVALID_HANDLE_VALUE)
        if (CAbstractNode* found = controller->findExistingNode(unnamedSet))
            return found;
    // Neither place has a mirror yet; only now may one be created, for the plain place first.
    if (plain != TLV_INVALID_HANDLE_VALUE)
        return controller->getNode(plain);
    return unnamedSet == TLV_INVALID_HANDLE_VALUE ? nullptr : controller->getNode(unnamedSet);
}

CAbstractNode* CAbstractNode::getChildByName(const QString& name)
{
    if (!handlesValid())
        return nullptr;
    CAbstractSystemController* controller = m_controller.load();
    const QString path = getFullName() + QLatin1Char('.') + name;
    // The path is searched in Kovlink's cache, so the stored child list plays no part, and a name
    // that contains dots reaches deeper than a direct child.
    const HNodeObject node = GetNodeFromCache(controller->getControllerHandle(), path.toUtf8().constData());
    return node == TLV_INVALID_HANDLE_VALUE ? nullptr : controller->getNode(node);
}

namespace {

// The first child object, in child-list order, that matches.
CAbstractNode* firstChild(CAbstractSystemController* controller, const QList<HNodeObject>& handles,
                          const std::function<bool(CAbstractNode*)>& matches)
{
    for (HNodeObject handle : handles) {
        if (handle == TLV_INVALID_HANDLE_VALUE)
            continue;
        // Mirrors are fetched one after the other up to the first match; children behind it are
        // not touched.
        CAbstractNode* child = controller->getNode(handle);
        if (child && matches(child))
            return child;
    }
    return nullptr;
}

} // namespace

CAbstractNode* CAbstractNode::getChildByType(const QString& type)
{
    if (!handlesValid())
        return nullptr;
    // Compares the whole type, such as "VAR:SET"; the two methods below compare only the part
    // before or after the colon.
    return firstChild(m_controller.load(), childNodeHandleList(),
                      [&type](CAbstractNode* child) { return child->getType() == type; });
}

CAbstractNode* CAbstractNode::getChildByTopType(const QString& topType)
{
    if (!handlesValid())
        return nullptr;
    return firstChild(m_controller.load(), childNodeHandleList(),
                      [&topType](CAbstractNode* child) { return child->getTopType() == topType; });
}

CAbstractNode* CAbstractNode::getChildBySubType(const QString& subType)
{
    if (!handlesValid())
        return nullptr;
    return firstChild(m_controller.load(), childNodeHandleList(),
                      [&subType](CAbstractNode* child) { return child->getSubType() == subType; });
}

CAbstractNode* CAbstractNode::findAncestor(const std::function<bool(CAbstractNode*)>& matches)
{
    // Starts at the parent, so the node itself is not tested and the nearest match wins.
    for (CAbstractNode* ancestor = parentNode(); ancestor; ancestor = ancestor->parentNode())
        if (matches(ancestor))
            return ancestor;
    return nullptr;
}

CAbstractNode* CAbstractNode::findAncestorByName(const QString& name)
{
    return findAncestor([&name](CAbstractNode* node) { return node->getName() == name; });
}

CAbstractNode* CAbstractNode::findAncestorByType(const QString& type)
{
    return findAncestor([&type](CAbstractNode* node) { return node->getType() == type; });
}

CAbstractNode* CAbstractNode::findAncestorByFullName(const QString& fullName)
{
    return findAncestor([&fullName](CAbstractNode* node) { return node->getFullName() == fullName; });
}

CAbstractNode* CAbstractNode::findDescendant(const std::function<bool(CAbstractNode*)>& matches)
{
    if (!handlesValid())
        return nullptr;
    CAbstractSystemController* controller = m_controller.load();
    // Depth first: a child is tested before its own subtree, and that subtree before the next
    // sibling. A search without a match visits everything below and may mirror all of it.
    for (HNodeObject handle : childNodeHandleList()) {
        if (handle == TLV_INVALID_HANDLE_VALUE)
            continue;
        CAbstractNode* child = controller->getNode(handle);
        if (!child)
            continue;
        if (matches(child))
            return child;
        if (CAbstractNode* below = child->findDescendant(matches))
            return below;
    }
    return nullptr;
}

CAbstractNode* CAbstractNode::findDescendantByName(const QString& name)
{
    return findDescendant([&name](CAbstractNode* node) { return node->getName() == name; });
}

CAbstractNode* CAbstractNode::findDescendantByFullName(const QString& fullName)
{
    // The full name has to be given from the top of the tree, not relative to this node.
    return findDescendant([&fullName](CAbstractNode* node) { return node->getFullName() == fullName; });
}

void CAbstractNode::findAllNodes(QList<QObject*>& found, bool (*predicate)(CAbstractNode*), bool includeSelf)
{
    // Without a predicate nothing is found; the caller's list is not cleared in any case.
    if (!predicate)
        return;
    if (includeSelf && predicate(this))
        found.append(this);
    if (!handlesValid())
        return;
    CAbstractSystemController* controller = m_controller.load();
    for (HNodeObject handle : childNodeHandleList()) {
        if (handle == TLV_INVALID_HANDLE_VALUE)
            continue;
        // Below the starting node each node tests itself, hence the true, whatever the first
        // caller chose.
        if (CAbstractNode* child = controller->getNode(handle))
            child->findAllNodes(found, predicate, true);
    }
}

QList<CAbstractNode*> CAbstractNode::findAllNodes(bool (*predicate)(CAbstractNode*), bool)
{
    QList<QObject*> found;
    findAllNodes(found, predicate, false);
    QList<CAbstractNode*> result;
    for (QObject* object : found)
        if (auto* node = qobject_cast<CAbstractNode*>(object))
            result.append(node);
    return result;
}

CAbstractNode* CAbstractNode::getJob()
{
    // Begins with the node itself, so a job answers itself. The first node on the way up that is
    // not of top type JOB ends the search, so a variable inside a job element gets null.
    for (CAbstractNode* node = this; node; node = node->parentNode()) {
        if (node->getTopType() != QLatin1String("JOB"))
            return nullptr;
        if (node->getSubType() == QLatin1String("Job"))
            return node;
    }
    return nullptr;
}

// --- values by name ----------------------------------------------------------

namespace {

template <class Reader, class Value>
Value readThrough(CAbstractNode* node, const Value& defaultValue)
{
    // The cast tests what the node can deliver, not its type text. A missing variable and one
    // without this kind of reader both lead to the default.
    Reader* reader = node ? dynamic_cast<Reader*>(node) : nullptr;
    return reader ? Value(reader->getValue()) : defaultValue;
}

} // namespace

bool CAbstractNode::valueByNameAsBool(const QString& name, bool defaultValue)
{
    return readThrough<IBoolValueReader>(findVariable(name), defaultValue);
}

int CAbstractNode::valueByNameAsInt(const QString& name, int defaultValue)
{
    return readThrough<IIntValueReader>(findVariable(name), defaultValue);
}

float CAbstractNode::valueByNameAsFloat(const QString& name, float defaultValue)
{
    return readThrough<IFloatValueReader>(findVariable(name), defaultValue);
}

QString CAbstractNode::valueByNameAsString(const QString& name, const QString& defaultValue)
{
    return readThrough<IStringValueReader>(findVariable(name), defaultValue);
}

bool CAbstractNode::valueByFullNameAsBool(const QString& fullName, bool defaultValue)
{
    // Searches the subtree for a node with this complete name, which visits far more nodes than
    // the cache lookup behind the by-name methods. The node itself is not tried.
    return readThrough<IBoolValueReader>(findDescendantByFullName(fullName), defaultValue);
}

int CAbstractNode::valueByFullNameAsInt(const QString& fullName, int defaultValue)
{
    return readThrough<IIntValueReader>(findDescendantByFullName(fullName), defaultValue);
}

float CAbstractNode::valueByFullNameAsFloat(const QString& fullName, float defaultValue)
{
    return readThrough<IFloatValueReader>(findDescendantByFullName(fullName), defaultValue);
}

QString CAbstractNode::valueByFullNameAsString(const QString& fullName, const QString& defaultValue)
{
    return readThrough<IStringValueReader>(findDescendantByFullName(fullName), defaultValue);
}

// --- relations and places ----------------------------------------------------

bool CAbstractNode::isChildOf(CAbstractNode* node)
{
    CAbstractNode* parent = parentNode();
    // Relations are compared by handle, not by object address. An absent parent or argument gives
    // false.
    return parent && node && parent->getNodeHandle() == node->getNodeHandle();
}

bool CAbstractNode::isDescendantOf(CAbstractNode* node)
{
    if (!node)
        return false;
    for (CAbstractNode* ancestor = parentNode(); ancestor; ancestor = ancestor->parentNode())
        if (ancestor->getNodeHandle() == node->getNodeHandle())
            return true;
    return false;
}

namespace {

bool isReference(CAbstractNode* node, CAbstractSystemController* controller,
                 CAbstractNode* (CAbstractSystemController::*reference)() const)
{
    // Compares the objects themselves. If the controller has no such node, the null it returns
    // cannot equal the calling node, so the answer is false.
    return controller && (controller->*reference)() == node;
}

const QStringList& fixJobSubTypes()
{
    static const QStringList types{QStringLiteral("ObjectAlongPath"), QStringLiteral("AlignmentPath"),
                                   QStringLiteral("Source"), QStringLiteral("Tiles"), QStringLiteral("PrePost")};
    return types;
}

} // namespace

bool CAbstractNode::isJobContainerNode()
{
    return isReference(this, m_controller.load(), &CAbstractSystemController::getSubNode_UsrJob);
}

bool CAbstractNode::isPenContainerNode()
{
    return isReference(this, m_controller.load(), &CAbstractSystemController::getSubNode_UsrPens);
}

bool CAbstractNode::isFontsContainerNode()
{
    return isReference(this, m_controller.load(), &CAbstractSystemController::getSubNode_UsrDataFonts);
}

bool CAbstractNode::isDeviceContainerNode()
{
    return isReference(this, m_controller.load(), &CAbstractSystemController::getSubNode_Dev);
}

bool CAbstractNode::isDeviceNode()
{
    CAbstractSystemController* controller = m_controller.load();
    CAbstractNode* drv = controller ? controller->getSubNode_Drv() : nullptr;
    CAbstractNode* parent = parentNode();
    CAbstractNode* grandparent = parent ? parent->parentNode() : nullptr;
    // True exactly two levels below the drv node: drv.x.y is a device, drv.x and drv.x.y.z are
    // not.
    return drv && grandparent && grandparent->getNodeHandle() == drv->getNodeHandle();
}

bool CAbstractNode::isPenNode()
{
    CAbstractSystemController* controller = m_controller.load();
    // The level singles out one layer of the subtree: with the pens node at level 2, its direct
    // children have level 3 and the sections in them level 4.
    return controller && isDescendantOf(controller->getSubNode_UsrPens()) && getLevel() == 3;
}

bool CAbstractNode::isPenSectionNode()
{
    CAbstractSystemController* controller = m_controller.load();
    return controller && isDescendantOf(controller->getSubNode_UsrPens()) && getLevel() == 4;
}

bool CAbstractNode::isFixJobNode()
{
    return getTopType() == QLatin1String("JOB") && fixJobSubTypes().contains(getSubType());
}

bool CAbstractNode::isMoveableJobNode()
{
    CAbstractSystemController* controller = m_controller.load();
    try {
        // The type tests come first because they usually need only stored text, while
        // canBeDeleted() asks Kovlink.
        return controller && getTopType() == QLatin1String("JOB") && !isFixJobNode() && canBeDeleted()
               && isDescendantOf(controller->getSubNode_UsrJob());
    } catch (...) {
        CCALMessageHandler::instance()->appendException(controller, kClass + QStringLiteral("isMoveableJobNode()"));
    }
    return false;
}

bool CAbstractNode::isEditableVariableNode()
{
    const QString sub = getSubType();
    // Sets and binary variables are excluded by name, so a variable with another or an empty sub
    // type counts as editable.
    return getTopType() == QLatin1String("VAR") && sub != QLatin1String("SET") && sub != QLatin1String("BIN");
}

bool CAbstractNode::isNumerical()
{
    static const QStringList numerical{QStringLiteral("INT32"), QStringLiteral("INT64"), QStringLiteral("REAL32"),
                                       QStringLiteral("REAL64")};
    return getTopType() == QLatin1String("VAR") && numerical.contains(getSubType());
}

bool CAbstractNode::firstChildNodeIsUnnamedVarSet()
{
    CAbstractSystemController* controller = m_controller.load();
    // Without a controller the handle is invalid; childNodeHandles() then returns an empty list
    // and the answer is false.
    const HController handle = controller ? controller->getControllerHandle() : TLV_INVALID_HANDLE_VALUE;
    for (HNodeObject child : childNodeHandles(handle, getNodeHandle())) {
        if (child == TLV_INVALID_HANDLE_VALUE)
            continue;
        TLV_NODEINFO* record = GetNodeInfoExt(handle, child, TLV_NODEINFO_NAME | TLV_NODEINFO_TYPETEXT);
        if (!record)
            continue;
        const QString name = QString::fromUtf8(record->name);
        const QString type = QString::fromUtf8(record->typeText);
        DestroyNodeInfo(record);
        // The first child that yields a record decides. If it is named or of another type the
        // answer is false, even when an unnamed set follows it.
        return type == QLatin1String("VAR:SET") && name.isEmpty();
    }
    return false;
}

bool CAbstractNode::canBeSelected()
{
    CAbstractSystemController* controller = m_controller.load();
    return controller && controller->getConnectionState() == Connected
           && controller->getControllerHandle() != TLV_INVALID_HANDLE_VALUE
           && isDescendantOf(controller->getSubNode_UsrJob()) && getTopType() == QLatin1String("JOB");
}

bool CAbstractNode::acceptsChildNodeOfType(const QString& topType, const QString& subType)
{
    // Here a new job is accepted only directly in the job container; job nodes override this to
    // take job elements.
    return handlesValid() && askKovlink(&CreateAllowed) && isJobContainerNode() && topType == QLatin1String("JOB")
           && subType == QLatin1String("Job");
}

// --- permissions ---------------------------------------------------------------

bool CAbstractNode::askKovlink(int (*query)(HController, HNodeObject, int*))
{
    if (!handlesValid())
        return false;
    int answer = 0;
    // Two things must hold: the call itself succeeded with 0 and the answer it wrote is 1. A
    // failed call counts as a refusal and is not reported.
    return query(m_controller.load()->getControllerHandle(), getNodeHandle(), &answer) == 0 && answer == 1;
}

bool CAbstractNode::askKovlinkReported(int (*query)(HController, HNodeObject, int*), const QString& place,
                                       const QString& function)
{
    if (!handlesValid())
        return false;
    CAbstractSystemController* controller = m_controller.load();
    int answer = 0;
    const int rc = query(controller->getControllerHandle(), getNodeHandle(), &answer);
    if (rc != 0) {
        // The difference from askKovlink(): a failing call leaves a message with its place and
        // function name before the answer becomes false.
        CCALMessageHandler::instance()->appendKovlinkError(rc, controller, place, function);
        return false;
    }
    return answer == 1;
}

bool CAbstractNode::isContainerOfTheProgram()
{
    CAbstractSystemController* controller = m_controller.load();
    if (!controller)
        return false;
    CAbstractNode* root = controller->getRootNode();
    // Without a root nothing is protected at this point, and the decision is left to Kovlink's own
    // permission.
    if (!root)
        return false;
    if (this == root || getNodeHandle() == root->getNodeHandle())
        return true;
    // The top-level nodes, and every node on the way to one the program
    // works in ("usr", "usr.data" above "usr.data.fonts").
    if (CAbstractNode* parent = parentNode(); parent && parent->getNodeHandle() == root->getNodeHandle())
        return true;
    // The last test runs from the container up to this node, which catches the levels above it:
    // "usr.data" is protected because the fonts node is its descendant.
    for (CAbstractNode* own : {controller->getSubNode_UsrJob(), controller->getSubNode_UsrPens(),
                               controller->getSubNode_UsrDataFonts(), controller->getSubNode_Dev()})
        if (own && (own == this || own->getNodeHandle() == getNodeHandle() || own->isDescendantOf(this)))
            return true;
    return false;
}

bool CAbstractNode::canBeDeleted()
{
    // The program's own containers are refused first, even if Kovlink would permit it, and no
    // query is made for them.
    return !isContainerOfTheProgram() && askKovlink(&DeleteAllowed);
}

bool CAbstractNode::canBeRenamed()
{
    return !isContainerOfTheProgram() && askKovlink(&RenameAllowed);
}

bool CAbstractNode::canHasChildren()
{
    // Tells whether children may be created, not whether there are some; hasChildNodes() answers
    // that.
    return askKovlink(&CreateAllowed);
}

bool CAbstractNode::isPenable()
{
    return askKovlink(&IsPenable);
}

bool CAbstractNode::canMakeLines()
{
    return askKovlinkReported(&CanMakeLines, QStringLiteral("CAbstractNode::canMakeLines()"),
                              QStringLiteral("CanMakeLines"));
}

bool CAbstractNode::canPassLines()
{
    return askKovlinkReported(&CanPassLines, QStringLiteral("CAbstractNode::canPassLines()"),
                              QStringLiteral("CanPassLines"));
}

QStringList CAbstractNode::getPriv()
{
    if (!handlesValid())
        return QStringList();
    // Asks for the select entries alone, not for a full record.
    TLV_NODEINFO* record =
        GetNodeInfoExt(m_controller.load()->getControllerHandle(), getNodeHandle(), TLV_NODEINFO_SELECTENTRIES);
    if (!record)
        return QStringList();
    QStringList result;
    // Kovlink gives "" for a node without privileges: that is no entry at all.
    if (record->selectEntries && record->selectEntries[0] != '\0')
        result = QString::fromUtf8(record->selectEntries).split(QLatin1Char('\r'), Qt::KeepEmptyParts);
    // The entries were copied into the list above, so the record can go.
    DestroyNodeInfo(record);
    return result;
}

bool operator==(CAbstractNode& a, CAbstractNode& b)
{
    // Only the handles are compared and the controller plays no part, so this suits nodes of one
    // controller.
    return a.getNodeHandle() == b.getNodeHandle();
}

// --- MIME data --------------------------------------------------------------------

QString CAbstractNode::getNodeInfoMimeType()
{
    // Writers and readers both get the key from this method, so that data written under it is
    // found again.
    return QStringLiteral("vnd.telvor.veltrano.nodeinfo");
}

QString CAbstractNode::getNodeTreeMimeType()
{
    return QStringLiteral("vnd.telvor.veltrano.nodetree");
}

QString CAbstractNode::getPylDataMimeType()
{
    return QStringLiteral("vnd.telvor.veltrano.pyldata");
}

QMimeData* CAbstractNode::getNodeInfoMimeData()
{
    const QString fullName = getFullName();
    // The new object belongs to the caller, who has to delete it or hand it on.
    auto* data = new QMimeData();
    data->setText(fullName);
    QByteArray payload;
    QTextStream stream(&payload, QIODevice::WriteOnly);
    // Writes one Key=value line per property, the form getMimeDataValueAsString() reads. Handle 31
    // becomes "Handle=$0000001f".
    stream << QStringLiteral("Handle=$%1\n").arg(uint(getNodeHandle()), 8, 16, QLatin1Char('0'))
           << QStringLiteral("Name=%1\n").arg(getName()) << QStringLiteral("FullName=%1\n").arg(fullName)
           << QStringLiteral("Type=%1\n").arg(getType()) << QStringLiteral("Level=%1\n").arg(getLevel());
    // The stream buffers its output; without the flush the payload could still be incomplete when
    // it is copied on the next line.
    stream.flush();
    data->setData(getNodeInfoMimeType(), payload);
    // The receiver learns which controller the node belongs to.
    if (CAbstractSystemController* controller = m_controller.load()) {
        // The controller's data is only a temporary source: its bytes are copied into the result,
        // and the pointer then deletes it.
        const std::unique_ptr<QMimeData> controllerData(controller->getMimeData());
        if (controllerData) {
            const QString type = CAbstractSystemController::getMimeType();
            data->setData(type, controllerData->data(type));
        }
    }
    return data;
}

QMimeData* CAbstractNode::getNodeTreeMimeData(const QString& subtree)
{
    auto* data = new QMimeData();
    QByteArray payload;
    QTextStream stream(&payload, QIODevice::WriteOnly);
    stream << subtree;
    stream.flush();
    data->setData(getNodeTreeMimeType(), payload);
    return data;
}

QMimeData* CAbstractNode::getNodeTreeMimeData()
{
    CAbstractSystemController* controller = m_controller.load();
    // Null without a controller, since the controller produces the subtree text; callers have to
    // check.
    return controller ? getNodeTreeMimeData(controller->saveSubtreeToString(this)) : nullptr;
}

QMimeData* CAbstractNode::getNodeCompleteMimeData()
{
    auto* data = new QMimeData();
    // Only the two formats named below are taken over from this temporary object; its plain text
    // is not.
    const std::unique_ptr<QMimeData> info(getNodeInfoMimeData());
    for (const QString& type : {CAbstractSystemController::getMimeType(), getNodeInfoMimeType()})
        data->setData(type, info->data(type));
    if (m_controller.load()) {
        const std::unique_ptr<QMimeData> tree(getNodeTreeMimeData());
        // The tree data may be null if the controller was cleared since the check above; an empty
        // entry then takes its place.
        data->setData(getNodeTreeMimeType(), tree ? tree->data(getNodeTreeMimeType()) : QByteArray());
    }
    return data;
}

QString CAbstractNode::getMimeDataValueAsString(const QMimeData* mimeData, const QString& mimeType,
                                                const QString& key)
{
    try {
        // Null means that the format or the key is missing, and callers can tell that from a key
        // with an empty value.
        if (!mimeData || !mimeData->hasFormat(mimeType))
            return QString();
        QByteArray payload = mimeData->data(mimeType);
        QTextStream stream(&payload, QIODevice::ReadOnly);
        QString line;
        while (stream.readLineInto(&line)) {
            // Keys must match exactly, including case, and the first matching line wins.
            if (line.section(QLatin1Char('='), 0, 0) != key)
                continue;
            const QString value = line.section(QLatin1Char('='), 1, 1);
            // A key with an empty value is there, unlike a missing one.
            return value.isNull() ? QStringLiteral("") : value;
        }
    } catch (...) {
        // Data from another process is no reason to fail: it is unreadable.
    }
    return QString();
}

HNodeObject CAbstractNode::handleFromMimeData(const QMimeData* mimeData, const QString& mimeType)
{
    QString value = getMimeDataValueAsString(mimeData, mimeType, QStringLiteral("Handle"));
    // Accepts "$0000001f" as this class writes it, and "0x1F" or bare digits as well; all three
    // give 31.
    if (value.startsWith(QLatin1Char('$')))
        value.remove(0, 1);
    if (value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value.remove(0, 2);
    // Hexadecimal digits only (no sign, no blanks), within 32 bits.
    static const QRegularExpression digits(QStringLiteral("^[0-9A-Fa-f]+$"));
    bool ok = false;
    // The conversion runs only on text that passed the pattern, so an empty or odd value leaves ok
    // false. Parsing with 64 bits lets "$1FFFFFFFF" be recognised as too large instead of being
    // cut to a wrong handle.
    const qulonglong handle = digits.match(value).hasMatch() ? value.toULongLong(&ok, 16) : 0;
    if (!ok || handle > 0xffffffffULL)
        return TLV_INVALID_HANDLE_VALUE;
    return HNodeObject(quint32(handle));
}

HNodeObject CAbstractNode::getNodeHandleFromMimeData(const QMimeData* mimeData)
{
    return handleFromMimeData(mimeData, getNodeInfoMimeType());
}

int CAbstractNode::getNodeLevelFromMimeData(const QMimeData* mimeData)
{
    bool ok = false;
    const int level = getMimeDataValueAsString(mimeData, getNodeInfoMimeType(), QStringLiteral("Level")).toInt(&ok);
    // Level 0 belongs to a root, so missing or unreadable data answers -1 instead.
    return ok ? level : -1;
}

QString CAbstractNode::getNodeNameFromMimeData(const QMimeData* mimeData)
{
    return getMimeDataValueAsString(mimeData, getNodeInfoMimeType(), QStringLiteral("Name"));
}

QString CAbstractNode::getNodeFullNameFromMimeData(const QMimeData* mimeData)
{
    // Like the name and the type, this is the text from the time the data was made; a node renamed
    // since then still appears under its old name.
    return getMimeDataValueAsString(mimeData, getNodeInfoMimeType(), QStringLiteral("FullName"));
}

QString CAbstractNode::getNodeTypeFromMimeData(const QMimeData* mimeData)
{
    return getMimeDataValueAsString(mimeData, getNodeInfoMimeType(), QStringLiteral("Type"));
}

} // namespace TLV_CAL
