#include "TLV_CAL/nodes/AbstractNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageHandler.h"

#include <QDebug>
#include <QThread>

#include <vector>

namespace TLV_CAL {

namespace {

const QString kClass = QStringLiteral("TLV_CAL::CAbstractNode::");

QString handleText(HNodeObject handle)
{
    return QStringLiteral("$%1").arg(quint32(handle), 8, 16, QLatin1Char('0'));
}

void debugLine(const QString& line)
{
    qDebug().noquote() << line;
}

} // namespace

CAbstractNode::CAbstractNode(HNodeObject nodeHandle, CAbstractSystemController* controller, QObject* parent)
    : QObject(nullptr)
    , m_nodeHandle(nodeHandle)
    , m_controller(controller)
{
    m_parentNode.store(qobject_cast<CAbstractNode*>(parent));
    // The mirror lives in one thread: the controller's (the parent's without one).
    QThread* home = controller ? controller->thread() : (parent ? parent->thread() : nullptr);
    if (home && home != thread())
        moveToThread(home);
    initNode();
}

CAbstractNode::~CAbstractNode()
{
    if (m_state.exchange(Destroying) != Destroying)
        emit nodeDestroying(this);
    if (m_nodeHandle.load() != TLV_INVALID_HANDLE_VALUE)
        deinitNode();
}

void CAbstractNode::initNode()
{
    CAbstractSystemController* controller = m_controller.load();
    if (!controller) {
        m_state.store(Initialised);
        return;
    }
    try {
        const HController handle = controller->getControllerHandle();
        const HNodeObject node = m_nodeHandle.load();
        if (handle != TLV_INVALID_HANDLE_VALUE && node != TLV_INVALID_HANDLE_VALUE) {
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
    const HNodeObject handle = m_nodeHandle.load();
    try {
        if (controller)
            controller->removeNodeObject(handle, this);
        if (CAbstractNode* parent = m_parentNode.load())
            parent->removeChildNodeHandle(handle);
        m_nodeHandle.store(TLV_INVALID_HANDLE_VALUE);
        m_controller.store(nullptr);
    } catch (...) {
        CCALMessageHandler::instance()->appendException(controller, kClass + QStringLiteral("deinitNode()"));
    }
}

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
    char buffer[257];
    if (GetNodeLastName(controller, node, buffer, int(sizeof buffer)) == 0)
        return QString::fromUtf8(buffer);
    const int length = GetNodeLastNameLen(controller, node);
    if (length < 1)
        return QString();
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
    if (type.isEmpty()) {
        if (handlesValid())
            type = getType(m_controller.load()->getControllerHandle(), getNodeHandle());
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
    if (getInitState() != Initialised)
        return QStringLiteral("???");
    CAbstractNode* parent = m_parentNode.load();
    return parent ? parent->getFullName() : QString();
}

QString CAbstractNode::getFullName() const
{
    const QString path = getPath();
    return path.isEmpty() ? getName() : path + QLatin1Char('.') + getName();
}

QString CAbstractNode::getFullName(HController controller, HNodeObject node)
{
    QString result;
    if (TLV_NODEINFO* record = GetNodeInfoExt(controller, node, TLV_NODEINFO_FULLNAME)) {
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
    QString result = parts.last();
    for (int i = parts.size() - 2; i >= 0; --i) {
        const QString candidate = parts.at(i) + QLatin1Char('.') + result;
        if (candidate.size() > limit)
            break;
        result = candidate;
    }
    return result;
}

int CAbstractNode::getLevel() const
{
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
    if (count == -15)
        CCALMessageHandler::instance()->appendKovlinkError(count, nullptr, place, QStringLiteral("GetSubnodesCount"));
    if (count <= 0)
        return result;
    std::vector<HNodeObject> buffer(size_t(count), TLV_INVALID_HANDLE_VALUE);
    int filled = count;
    const int rc = GetSubnodesHNOArray(controller, node, buffer.data(), &filled);
    if (rc != 0) {
        CCALMessageHandler::instance()->appendKovlinkError(rc, nullptr, place, QStringLiteral("GetSubNodesHNOArray"));
        return result;
    }
    // Kovlink never reports more than the buffer holds; the bound keeps it so.
    filled = qBound(0, filled, count);
    for (int i = 0; i < filled; ++i)
        if (buffer[size_t(i)] != TLV_INVALID_HANDLE_VALUE)
            result.append(buffer[size_t(i)]);
    return result;
}

bool CAbstractNode::updateChildNodeHandles()
{
    CAbstractSystemController* controller = m_controller.load();
    if (!controller)
        return true;
    try {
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
    if (m_childListLoaded)
        return;
    m_childNodeHandles = handles;
    m_childListLoaded = true;
}

QList<HNodeObject> CAbstractNode::childNodeHandleList()
{
    QMutexLocker locker(&m_childListLock);
    if (!m_childListLoaded && !updateChildNodeHandles())
        return QList<HNodeObject>();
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
    for (HNodeObject child : childNodeHandles(controller, node)) {
        result.append(child);
        result.append(childNodeHandles(controller, child));
    }
    return result;
}

void CAbstractNode::appendChildNodeHandle(HNodeObject handle)
{
    QMutexLocker locker(&m_childListLock);
    if (m_childListLoaded && !m_childNodeHandles.contains(handle))
        m_childNodeHandles.append(handle);
}

void CAbstractNode::insertChildNodeHandle(HNodeObject handle, int index)
{
    QMutexLocker locker(&m_childListLock);
    if (!m_childListLoaded || m_childNodeHandles.contains(handle))
        return;
    if (index >= 0 && index < m_childNodeHandles.size())
        m_childNodeHandles.insert(index, handle);
    else
        m_childNodeHandles.append(handle);
}

void CAbstractNode::removeChildNodeHandle(HNodeObject handle)
{
    if (getInitState() == Destroying)
        return;
    QMutexLocker locker(&m_childListLock);
    if (m_childListLoaded)
        m_childNodeHandles.removeAll(handle);
}

void CAbstractNode::moveChildNodeHandle(HNodeObject handle, int from, int to)
{
    QMutexLocker locker(&m_childListLock);
    if (!m_childListLoaded || from == to || from < 0 || from >= m_childNodeHandles.size()
        || m_childNodeHandles.at(from) != handle || to < 0 || to >= m_childNodeHandles.size())
        return;
    m_childNodeHandles.move(from, to);
}

// --- child node objects -----------------------------------------------------

CAbstractNode* CAbstractNode::childNodesAt(int index)
{
    const HNodeObject handle = childNodeHandlesAt(index);
    CAbstractSystemController* controller = m_controller.load();
    if (handle == TLV_INVALID_HANDLE_VALUE || !controller)
        return nullptr;
    return controller->getNode(handle);
}

int CAbstractNode::childNodesCount()
{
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
    for (int i = 0; i < childNodesCount(); ++i)
        if (CAbstractNode* child = childNodesAt(i))
            count += child->willBeDeleted() ? 1 : 0;
    return count;
}

QStringList CAbstractNode::childNodeNames()
{
    QStringList names;
    CAbstractSystemController* controller = m_controller.load();
    if (!handlesValid())
        return names;
    try {
        const HController handle = controller->getControllerHandle();
        const QString place = QStringLiteral("CAbstractNode::childNodeNames()");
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
    for (int i = 0; i < childNodesCount(); ++i) {
        const HNodeObject handle = childNodeHandlesAt(i);
        if (handle == TLV_INVALID_HANDLE_VALUE || !controller)
            continue;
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
    emit nodeNameChanged(this);
}

void CAbstractNode::processNodeMoving(CAbstractNode* formerParent, CAbstractNode* newParent, int, int)
{
    if (formerParent == newParent) {
        qDebug("CAbstractNode::processNodeMoving(), warning - newParent is equal to oldParent, that makes no "
               "sense. Call moveChildNodeHandle() instead of.");
        return;
    }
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
    if (CAbstractNode* parent = m_parentNode.load())
        parent->insertChildNodeHandle(getNodeHandle(), to);
    emit nodeMoved(this, formerParent, newParent);
}

void CAbstractNode::processNodeDeleting()
{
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
    const QStringList names = privileges.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    text += QStringLiteral("\r\n");
    for (const QString& name : names)
        text += QStringLiteral("   %1\r\n").arg(name);
    text += QStringLiteral("Index  = %1 \r\n").arg(quint32(record.index));
    text += QStringLiteral("Handle = $%1 \r\n").arg(quint32(record.handle), 0, 16);
    return text;
}

void CAbstractNode::showSubtreeInfo(int depth, const QString& indent)
{
    CAbstractSystemController* controller = m_controller.load();
    if (!controller)
        return;
    if (depth == 0) {
        debugLine(QStringLiteral("%1 %2").arg(handleText(getNodeHandle()), getFullName()));
        showSubtreeInfoDetails(indent);
    }
    const QList<HNodeObject> handles = childNodeHandleList();
    for (int i = 0; i < handles.size(); ++i) {
        const HNodeObject handle = handles.at(i);
        CAbstractNode* child = controller->nodeExists(handle) ? controller->getNode(handle) : nullptr;
        debugLine(indent + QStringLiteral(" | "));
        if (!child) {
            debugLine(indent + QStringLiteral(" +-") + QStringLiteral("%1 %2").arg(
                          handleText(handle), QStringLiteral("*** Node does not yet exists in the node maps ***")));
            continue;
        }
        debugLine(indent + QStringLiteral(" +-")
                  + QStringLiteral("%1 %2").arg(handleText(handle), child->getFullName()));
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
        if (child)
            debugLine(QStringLiteral("   %1 %2 %3").arg(handleText(handle), child->getName()).arg(i));
    }
}

bool operator==(CAbstractNode& a, CAbstractNode& b)
{
    return a.getNodeHandle() == b.getNodeHandle();
}

} // namespace TLV_CAL
