/*
 * Keeps the navigator tree as handles instead of pointers: the owner's map leads from a handle to
 * its row object, and a row holds its parent's handle and an ordered list of child handles.
 * Registering a row enters it in the map and then in its parent's list, so a parent has to be
 * registered before its children. A hash beside the list gives a child's row without a search, and
 * the methods that change the list keep the two in step.
 */
#include "Veltrano3/navigator/AbstractNavNode.h"

#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"

// The owner is stored but not passed to QObject as a parent, so Qt does not delete a row along
// with it; rows are deleted explicitly, as destroyChildNodes does.
CAbstractNavNode::CAbstractNavNode(QObject* owner, TLV_CAL::CAbstractSystemController* controller,
                                   HNodeObject parentHandle)
    : m_owner(owner), m_controllerContext(controller), m_parentHandle(parentHandle)
{
}

CAbstractNavNode::~CAbstractNavNode() = default;

void CAbstractNavNode::reportException(const char* place)
{
    CVeltranoMessageHandler::instance()->appendException(nullptr, QString::fromLatin1(place));
}

NavNodeMap* CAbstractNavNode::navNodeMap() const
{
    auto* reader = qobject_cast<INavNodeMapReader*>(m_owner);
    return reader ? reader->getNavNodeMap() : nullptr;
}

CAbstractNavNode* CAbstractNavNode::lookUp(HNodeObject handle) const
{
    NavNodeMap* map = navNodeMap();
    if (!map || handle == kInvalidNavHandle)
        return nullptr;
    return map->value(handle, nullptr);
}

void CAbstractNavNode::registerNavNode()
{
    NavNodeMap* map = navNodeMap();
    if (!map)
        return;
    const HNodeObject handle = getNodeHandle();
    // The handle must be final by now, since it is the key here and in the parent's list. If the
    // parent is not in the map, the row is still found by handle but stands in no child list.
    map->insert(handle, this);
    if (CAbstractNavNode* parent = lookUp(getParentNodeHandle()))
        parent->appendChildNodeHandle(handle);
}

void CAbstractNavNode::unregisterNavNode()
{
    NavNodeMap* map = navNodeMap();
    if (!map)
        return;
    const HNodeObject handle = getNodeHandle();
    // Another object may have been registered under the same handle since; its entry must stay.
    if (map->value(handle) == this)
        map->remove(handle);
    if (CAbstractNavNode* parent = lookUp(getParentNodeHandle()))
        parent->removeChildNodeHandle(handle);
}

void CAbstractNavNode::createChildNodes() {}

// Works depth first: a child's own children go while the child is still in the map, then the child
// is unregistered and deleted. Without a controller or a map it returns at once and leaves the
// list as it is.
void CAbstractNavNode::destroyChildNodes()
{
    try {
        if (!m_owner || !m_controllerContext || m_childNodeHandles.isEmpty() || !navNodeMap())
            return;
        // From the end: taking a handle off the end renumbers no other row.
        while (!m_childNodeHandles.isEmpty()) {
            const HNodeObject handle = m_childNodeHandles.last();
            CAbstractNavNode* child = lookUp(handle);
            if (!child) {
                // A handle without a nav node: drop it so that the loop ends.
                removeChildNodeHandle(handle);
                continue;
            }
            child->destroyChildNodes();
            child->unregisterNavNode();
            // Does nothing if unregisterNavNode has already reached this list through the parent
            // handle. Otherwise it shortens the list here, without which the loop would meet the
            // deleted child's handle again.
            removeChildNodeHandle(handle);
            delete child;
        }
    } catch (...) {
        reportException("CAbstractNavNode::destroyChildNodes()");
    }
}

TLV_CAL::CAbstractSystemController* CAbstractNavNode::getControllerContext() const
{
    return m_controllerContext;
}

TLV_CAL::CAbstractNode* CAbstractNavNode::getNode() { return nullptr; }
QIcon CAbstractNavNode::getIcon() { return QIcon(); }

QIcon CAbstractNavNode::iconOfFile(const QString& path)
{
    // An empty path gives a null icon and no cache entry, so callers can test isNull.
    if (path.isEmpty())
        return QIcon();
    static QHash<QString, QIcon> icons;
    auto found = icons.find(path);
    if (found == icons.end())
        found = icons.insert(path, QIcon(path));
    return *found;
}
bool CAbstractNavNode::firstChildNodeIsUnnamedVarSet() { return false; }
int CAbstractNavNode::getNodeIndex(HNodeObject) { return -1; }
bool CAbstractNavNode::hasChildNodeHandles() { return !m_childNodeHandles.isEmpty(); }
int CAbstractNavNode::childNodeHandlesCount() { return m_childNodeHandles.size(); }

HNodeObject CAbstractNavNode::childNodeHandlesAt(int row)
{
    if (row < 0 || row >= m_childNodeHandles.size())
        return kInvalidNavHandle;
    return m_childNodeHandles.at(row);
}

int CAbstractNavNode::childNodeHandlesIndexOf(HNodeObject handle)
{
    if (handle == kInvalidNavHandle)
        return -1;
    return m_childRows.value(handle, -1);
}

void CAbstractNavNode::appendChildNodeHandle(HNodeObject handle)
{
    if (m_childRows.contains(handle))
        return;
    // The size before the append is the new handle's row. A handle already listed keeps its place.
    m_childRows.insert(handle, m_childNodeHandles.size());
    m_childNodeHandles.append(handle);
}

void CAbstractNavNode::insertChildNodeHandle(HNodeObject handle, int row)
{
    if (m_childRows.contains(handle))
        return;
    if (row < 0 || row >= m_childNodeHandles.size()) {
        appendChildNodeHandle(handle);
        return;
    }
    m_childNodeHandles.insert(row, handle);
    // Also enters the new handle in the hash: X inserted at row 1 of A, B, C makes this write X=1,
    // B=2, C=3.
    reindexFrom(row);
}

void CAbstractNavNode::removeChildNodeHandle(HNodeObject handle)
{
    const auto found = m_childRows.find(handle);
    if (found == m_childRows.end())
        return;
    // Read before the erase, which invalidates the iterator.
    const int row = found.value();
    m_childRows.erase(found);
    m_childNodeHandles.removeAt(row);
    reindexFrom(row);
}

void CAbstractNavNode::moveChildNodeHandle(int from, int to)
{
    const int size = m_childNodeHandles.size();
    if (from == to || from < 0 || to < 0 || from >= size || to >= size)
        return;
    m_childNodeHandles.move(from, to);
    // Rows before the smaller index keep their numbers. Moving row 3 to 1 in A, B, C, D gives A,
    // D, B, C, renumbered from row 1.
    reindexFrom(qMin(from, to));
}

void CAbstractNavNode::reindexFrom(int row)
{
    for (int i = row; i < m_childNodeHandles.size(); ++i)
        m_childRows.insert(m_childNodeHandles.at(i), i);
}

QString CAbstractNavNode::getType()
{
    return getTopType() + QLatin1Char(':') + getSubType();
}

// Asks the controller's nodes, not this row's own list, so the result can differ from the rows on
// screen.
QList<HNodeObject> CAbstractNavNode::queryChildNodeHandles(HNodeObject nodeHandle) const
{
    if (!m_controllerContext || nodeHandle == kInvalidNavHandle)
        return {};
    const HController controller = m_controllerContext->getControllerHandle();
    if (controller == HController(TLV_INVALID_HANDLE_VALUE))
        return {};
    return TLV_CAL::CAbstractNode::childNodeHandles(controller, nodeHandle);
}
