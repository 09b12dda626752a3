/*
 * Presents a navigator model with some node types left out. Below the root rows, hidden types go
 * with their whole subtree, while transparent types give their place to their own children. A
 * mirror tree of CFilteredNavNode objects holds the result; its nodes share their handles with the
 * source nodes, and both models carry the handle as internalId, so mapping is a lookup by handle.
 * Source signals change the mirror between a begin and an end call, and an exception in the row
 * slots leads to a full rebuild through recoverFrom().
 */
#include "Veltrano3/navigator/NavigatorViewFilter.h"

#include "Veltrano3/navigator/FilteredNavNode.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QDebug>

namespace {

// Called from catch blocks, so an exception raised while a view asks for data or a signal is
// delivered is reported here and does not travel on into Qt.
void reportFilterFailure(const char* place)
{
    CVeltranoMessageHandler::instance()->appendException(nullptr, QString::fromLatin1(place));
}

const char* const kHasChildNodes = "The navNode which is going to be deleted has ChildNodes !!!";

} // namespace

CNavigatorViewFilter::CNavigatorViewFilter(QObject* parent) : QAbstractProxyModel(parent) {}

CNavigatorViewFilter::~CNavigatorViewFilter()
{
    destroyFilteredNavNodeTree();
}

// Type texts are compared with getType() and kept without duplicates. Adding one does not touch
// mirrors that already exist, so the lists belong in place before setSourceModel() builds the
// tree.
void CNavigatorViewFilter::addHiddenClassName(const QString& typeText)
{
    if (!m_hiddenClassNames.contains(typeText))
        m_hiddenClassNames.append(typeText);
}

void CNavigatorViewFilter::addTransparentClassName(const QString& typeText)
{
    if (!m_transparentClassNames.contains(typeText))
        m_transparentClassNames.append(typeText);
}

// ------------------------------------------------------------ type tests

CAbstractNavNode* CNavigatorViewFilter::sourceNavNode(HNodeObject handle) const
{
    auto* reader = qobject_cast<INavNodeMapReader*>(sourceModel());
    if (!reader || handle == kInvalidNavHandle)
        return nullptr;
    return reader->getNavNodeMap()->value(handle, nullptr);
}

bool CNavigatorViewFilter::isHiddenNavNode(CAbstractNavNode* navNode) const
{
    return navNode && m_hiddenClassNames.contains(navNode->getType());
}

// Hidden wins when a type is in both lists, so a node is never hidden and transparent at once.
bool CNavigatorViewFilter::isTransparentNavNode(CAbstractNavNode* navNode) const
{
    return navNode && !isHiddenNavNode(navNode) && m_transparentClassNames.contains(navNode->getType());
}

// Climbs the source tree, not the mirror, because nodes below a hidden one have no mirror to start
// from. The node itself is not tested; isHiddenOrBelowHidden() adds that.
bool CNavigatorViewFilter::hasHiddenAncestor(CAbstractNavNode* navNode) const
{
    if (!navNode)
        return false;
    for (CAbstractNavNode* node = sourceNavNode(navNode->getParentNodeHandle()); node;
         node = sourceNavNode(node->getParentNodeHandle())) {
        if (isHiddenNavNode(node))
            return true;
    }
    return false;
}

bool CNavigatorViewFilter::isHiddenOrBelowHidden(CAbstractNavNode* navNode) const
{
    return isHiddenNavNode(navNode) || hasHiddenAncestor(navNode);
}

// Lists the children to be shown under a node, in source order. Children X, T, H, W with T
// transparent over Y and Z and H hidden give X, Y, Z, W. The recursion also resolves transparent
// nodes inside transparent ones. The type of the starting node is not looked at, so callers can
// pass a transparent node to get what stands in its place.
QList<HNodeObject> CNavigatorViewFilter::getVisibleChildNodeHandles(HNodeObject handle) const
{
    QList<HNodeObject> visible;
    CAbstractNavNode* node = sourceNavNode(handle);
    if (!node)
        return visible;
    const int count = node->childNodeHandlesCount();
    for (int row = 0; row < count; ++row) {
        const HNodeObject child = node->childNodeHandlesAt(row);
        CAbstractNavNode* childNode = sourceNavNode(child);
        if (!childNode || isHiddenNavNode(childNode))
            continue;
        if (isTransparentNavNode(childNode))
            visible += getVisibleChildNodeHandles(child);
        else
            visible.append(child);
    }
    return visible;
}

// Finds the nearest ancestor that is not transparent: with A over transparent T over B, the result
// for B is A. A hidden parent on the way gives kNoVisibleParent, which keeps "not shown" apart
// from kInvalidNavHandle, the result when the climb runs out of parents.
HNodeObject CNavigatorViewFilter::getVisibleParentNodeHandle(HNodeObject handle) const
{
    CAbstractNavNode* node = sourceNavNode(handle);
    while (node) {
        const HNodeObject parentHandle = node->getParentNodeHandle();
        CAbstractNavNode* parentNode = sourceNavNode(parentHandle);
        if (!parentNode)
            return kInvalidNavHandle;
        if (isHiddenNavNode(parentNode))
            return kNoVisibleParent;
        if (!isTransparentNavNode(parentNode))
            return parentHandle;
        node = parentNode;
    }
    return kInvalidNavHandle;
}

// Gives the handle under which the children of navNode appear: its own for a plain node, that of
// the nearest plain ancestor for a transparent one. The node must not be null, and callers still
// have to check that the handle has a mirror.
HNodeObject CNavigatorViewFilter::visibleHolder(CAbstractNavNode* navNode) const
{
    return isTransparentNavNode(navNode) ? getVisibleParentNodeHandle(navNode->getNodeHandle())
                                         : navNode->getNodeHandle();
}

// ------------------------------------------------------------ indexes

QModelIndex CNavigatorViewFilter::sourceIndexOf(CAbstractNavNode* navNode, int column) const
{
    auto* reader = qobject_cast<INavNodeIndexReader*>(sourceModel());
    return reader && navNode ? reader->getNavNodeIndex(navNode, column) : QModelIndex();
}

// Builds the proxy index of a mirror node. Null is accepted and gives an invalid index, which lets
// callers pass a failed lookup straight in.
QModelIndex CNavigatorViewFilter::getFilteredIndex(CAbstractNavNode* mirrorNode, int column) const
{
    auto* filtered = qobject_cast<CFilteredNavNode*>(mirrorNode);
    if (!filtered)
        return QModelIndex();
    const HNodeObject handle = filtered->getNodeHandle();
    // Root rows carry the same numbers as in the source, so the row is read there. Deeper rows
    // come from the parent mirror's list, since left-out siblings make the source row differ.
    if (filtered->getParentNodeHandle() == kInvalidNavHandle) {
        const QModelIndex source = sourceIndexOf(filtered->getSourceNavNode(), column);
        return source.isValid() ? createIndex(source.row(), column, quintptr(handle)) : QModelIndex();
    }
    CAbstractNavNode* parentMirror = mirror(filtered->getParentNodeHandle());
    if (!parentMirror)
        return QModelIndex();
    const int row = parentMirror->childNodeHandlesIndexOf(handle);
    return row < 0 ? QModelIndex() : createIndex(row, column, quintptr(handle));
}

// The internalId stored here is the node's handle, which parent(), rowCount() and mapToSource()
// read back. For a child row, the bound is not tested here: an invalid handle from the parent
// mirror is what yields an invalid index.
QModelIndex CNavigatorViewFilter::index(int row, int column, const QModelIndex& parent) const
{
    try {
        if (row < 0 || column < 0 || column >= columnCount())
            return QModelIndex();
        if (parent.isValid()) {
            if (parent.column() > 0)
                return QModelIndex();
            CAbstractNavNode* parentMirror = mirror(HNodeObject(parent.internalId()));
            const HNodeObject handle = parentMirror ? parentMirror->childNodeHandlesAt(row) : kInvalidNavHandle;
            return handle == kInvalidNavHandle ? QModelIndex() : createIndex(row, column, quintptr(handle));
        }
        // m_rootRowCount is tested as well as the source, because the source may already hold rows
        // that have not yet been announced to the views.
        if (row >= m_rootRowCount)
            return QModelIndex();
        const QModelIndex source = sourceModel() ? sourceModel()->index(row, column) : QModelIndex();
        return source.isValid() ? createIndex(row, column, source.internalId()) : QModelIndex();
    } catch (...) {
        reportFilterFailure("CNavigatorViewFilter::index()");
    }
    return QModelIndex();
}

// A root's parent handle leads to no mirror, so getFilteredIndex() receives null and returns the
// invalid index that Qt expects for top-level rows. Parents are given in column 0, the column that
// holds the children.
QModelIndex CNavigatorViewFilter::parent(const QModelIndex& child) const
{
    try {
        if (!child.isValid())
            return QModelIndex();
        CAbstractNavNode* childMirror = mirror(HNodeObject(child.internalId()));
        CAbstractNavNode* parentMirror = childMirror ? mirror(childMirror->getParentNodeHandle()) : nullptr;
        return getFilteredIndex(parentMirror, 0);
    } catch (...) {
        reportFilterFailure("CNavigatorViewFilter::parent()");
    }
    return QModelIndex();
}

int CNavigatorViewFilter::rowCount(const QModelIndex& parent) const
{
    try {
        // The stored count is used because rowsInserted arrives after the source has grown; asking
        // the source would show the views the new number before beginInsertRows() has run.
        if (!parent.isValid())
            return m_rootRowCount;
        // As in the source: only column 0 has children.
        if (parent.column() > 0)
            return 0;
        CAbstractNavNode* parentMirror = mirror(HNodeObject(parent.internalId()));
        return parentMirror ? parentMirror->childNodeHandlesCount() : 0;
    } catch (...) {
        reportFilterFailure("CNavigatorViewFilter::rowCount()");
    }
    return 0;
}

int CNavigatorViewFilter::columnCount(const QModelIndex&) const
{
    return sourceModel() ? sourceModel()->columnCount() : 0;
}

// The invisible root is reported as having children without counting its rows.
bool CNavigatorViewFilter::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return true;
    if (parent.column() > 0)
        return false;
    CAbstractNavNode* parentMirror = mirror(HNodeObject(parent.internalId()));
    return !parentMirror || parentMirror->hasChildNodeHandles();
}

// A source node that is left out has no mirror, so its index maps to an invalid one. Callers such
// as _sourceDataChanged() rely on that.
QModelIndex CNavigatorViewFilter::mapFromSource(const QModelIndex& sourceIndex) const
{
    try {
        if (!sourceIndex.isValid())
            return QModelIndex();
        return getFilteredIndex(mirror(HNodeObject(sourceIndex.internalId())), sourceIndex.column());
    } catch (...) {
        reportFilterFailure("CNavigatorViewFilter::mapFromSource()");
    }
    return QModelIndex();
}

// Takes the handle to the source node and asks the source for its index, so the source row is
// found afresh and may differ from the proxy row.
QModelIndex CNavigatorViewFilter::mapToSource(const QModelIndex& proxyIndex) const
{
    try {
        if (!proxyIndex.isValid())
            return QModelIndex();
        auto* reader = qobject_cast<INavNodeObjectReader*>(sourceModel());
        CAbstractNavNode* source = reader ? reader->getNavNode(HNodeObject(proxyIndex.internalId())) : nullptr;
        return sourceIndexOf(source, proxyIndex.column());
    } catch (...) {
        reportFilterFailure("CNavigatorViewFilter::mapToSource()");
    }
    return QModelIndex();
}

// Mapped index by index: two neighbouring rows here can be apart in the source, with a hidden node
// between them, so the corners of a range would not describe the same nodes. Indexes without a
// counterpart are dropped.
QItemSelection CNavigatorViewFilter::mapSelectionToSource(const QItemSelection& selection) const
{
    QItemSelection mapped;
    for (const QModelIndex& index : selection.indexes()) {
        const QModelIndex source = mapToSource(index);
        if (source.isValid())
            mapped.append(QItemSelectionRange(source));
    }
    return mapped;
}

QItemSelection CNavigatorViewFilter::mapSelectionFromSource(const QItemSelection& selection) const
{
    QItemSelection mapped;
    for (const QModelIndex& index : selection.indexes()) {
        const QModelIndex proxy = mapFromSource(index);
        if (proxy.isValid())
            mapped.append(QItemSelectionRange(proxy));
    }
    return mapped;
}

// ------------------------------------------------------------ mirror tree

CFilteredNavNode* CNavigatorViewFilter::newMirror(CAbstractNavNode* source, HNodeObject parentHandle)
{
    auto* created = new CFilteredNavNode(this, source);
    created->setParentNodeHandle(parentHandle);
    return created;
}

// Mirrors the visible subtree from the top down; each child is registered before its own children
// are built, so that the parent can be found by handle. Handles that already have a mirror are
// skipped, which keeps one mirror per handle. No row signals are sent: callers do this inside an
// insert or a reset.
void CNavigatorViewFilter::createFilteredChildNodes(CAbstractNavNode* mirrorNode)
{
    for (HNodeObject handle : getVisibleChildNodeHandles(mirrorNode->getNodeHandle())) {
        CAbstractNavNode* source = sourceNavNode(handle);
        if (!source || mirror(handle))
            continue;
        CFilteredNavNode* child = newMirror(source, mirrorNode->getNodeHandle());
        child->registerNavNode();
        createFilteredChildNodes(child);
    }
}

// Deletes a mirror and its subtree, children first. The pointer is dangling afterwards, so the
// caller must take what it needs from the node beforehand.
void CNavigatorViewFilter::destroyMirror(CAbstractNavNode* mirrorNode)
{
    // The handles are copied first because the loop below takes entries out of the child list,
    // which would shift the rows of a running count.
    const QList<HNodeObject> children = [mirrorNode] {
        QList<HNodeObject> handles;
        for (int row = 0; row < mirrorNode->childNodeHandlesCount(); ++row)
            handles.append(mirrorNode->childNodeHandlesAt(row));
        return handles;
    }();
    for (HNodeObject handle : children) {
        // A handle whose mirror is already gone is just struck from the list.
        if (CAbstractNavNode* child = mirror(handle))
            destroyMirror(child);
        else
            mirrorNode->removeChildNodeHandle(handle);
    }
    mirrorNode->unregisterNavNode();
    delete mirrorNode;
}

// Removes one child with its own begin and end pair. The row is looked up at each call, since
// earlier removals shift the rest: when rows 2 and 3 go one after the other, the second is found
// at row 2. This also serves children that are not next to each other.
void CNavigatorViewFilter::removeMirrorRow(const QModelIndex& proxyParent, CAbstractNavNode* parentMirror,
                                           CAbstractNavNode* child)
{
    const int row = parentMirror->childNodeHandlesIndexOf(child->getNodeHandle());
    if (row < 0)
        return;
    openRemove(proxyParent, row, row);
    // Remaining children are logged and do not stop the removal; destroyMirror() takes them along.
    if (child->hasChildNodeHandles())
        qDebug() << kHasChildNodes;
    destroyMirror(child);
    closeChange();
}

void CNavigatorViewFilter::buildFilteredNavNodeTree()
{
    // Counts the source's root rows, including those the loop gives no mirror, so that root row
    // numbers stay equal in both models.
    m_rootRowCount = sourceModel() ? sourceModel()->rowCount() : 0;
    if (!sourceModel())
        return;
    for (int row = 0; row < sourceModel()->rowCount(); ++row) {
        CAbstractNavNode* source = sourceNavNode(HNodeObject(sourceModel()->index(row, 0).internalId()));
        if (!source || isHiddenNavNode(source) || isTransparentNavNode(source) || mirror(source->getNodeHandle()))
            continue;
        CFilteredNavNode* root = newMirror(source, source->getParentNodeHandle());
        root->registerNavNode();
        createFilteredChildNodes(root);
    }
}

// Frees the mirrors without row signals, so while views are attached it has to run inside a reset.
// The pointers are copied and the map emptied before the deletes, leaving no entry that points to
// a deleted node.
void CNavigatorViewFilter::destroyFilteredNavNodeTree()
{
    // All go: no parent needs to be told.
    const QList<CAbstractNavNode*> mirrors = m_navNodeMap.values();
    m_navNodeMap.clear();
    m_rootRowCount = 0;
    qDeleteAll(mirrors);
}

// ------------------------------------------------------------ source

void CNavigatorViewFilter::connectSource(bool connecting)
{
    QAbstractItemModel* source = sourceModel();
    if (!source)
        return;
    if (!connecting) {
        // Drops the connections from this source to the filter in one call, so no slot list has to
        // be kept in step with the one below.
        source->disconnect(this);
        return;
    }
    using M = CNavigatorViewFilter;
    using S = QAbstractItemModel;
    connect(source, &S::rowsInserted, this, &M::_sourceRowsInserted);
    // Removals are handled in full while the source still holds the nodes, so rowsRemoved is not
    // connected. Moves need both signals, one to note the nodes and one to read their new place.
    connect(source, &S::rowsAboutToBeRemoved, this, &M::_sourceRowsAboutToBeRemoved);
    connect(source, &S::rowsAboutToBeMoved, this, &M::_sourceRowsAboutToBeMoved);
    connect(source, &S::rowsMoved, this, &M::_sourceRowsMoved);
    connect(source, &S::modelAboutToBeReset, this, &M::_sourceModelAboutToBeReset);
    connect(source, &S::modelReset, this, &M::_sourceModelReset);
    connect(source, &S::dataChanged, this, &M::_sourceDataChanged);
    connect(source, &S::headerDataChanged, this, &M::_sourceHeaderDataChanged);
    connect(source, &S::layoutAboutToBeChanged, this, &M::_sourceLayoutAboutToBeChanged);
    connect(source, &S::layoutChanged, this, &M::_sourceLayoutChanged);
}

// The order matters: connectSource() works on sourceModel(), so the old model is disconnected
// before the base class swaps the pointer and the new one is connected after. The whole swap lies
// in one reset, since no old index stays meaningful.
void CNavigatorViewFilter::setSourceModel(QAbstractItemModel* model)
{
    beginResetModel();
    destroyFilteredNavNodeTree();
    connectSource(false);
    QAbstractProxyModel::setSourceModel(model);
    connectSource(true);
    buildFilteredNavNodeTree();
    endResetModel();
}

// Opens a reset that _sourceModelReset() closes. The mirrors go now, before the source replaces
// its nodes, and are rebuilt once the new ones are in place.
void CNavigatorViewFilter::_sourceModelAboutToBeReset()
{
    beginResetModel();
    destroyFilteredNavNodeTree();
}

void CNavigatorViewFilter::_sourceModelReset()
{
    buildFilteredNavNodeTree();
    endResetModel();
}

// Runs after the source has inserted, so new nodes and their rows can be read from it. Root rows
// are passed on with the same numbers; below them the slot collects what will be shown and
// announces only that.
void CNavigatorViewFilter::_sourceRowsInserted(const QModelIndex& parent, int start, int end)
{
    try {
        if (!parent.isValid()) {
            openInsert(QModelIndex(), start, end);
            // The count changes after openInsert(), so the views see the old number at the begin
            // call and the new one at the end call.
            m_rootRowCount += end - start + 1;
            for (int row = start; row <= end; ++row) {
                CAbstractNavNode* source = sourceNavNode(HNodeObject(sourceModel()->index(row, 0).internalId()));
                if (!source || mirror(source->getNodeHandle()))
                    continue;
                CFilteredNavNode* root = newMirror(source, source->getParentNodeHandle());
                root->registerNavNode();
                createFilteredChildNodes(root);
            }
            closeChange();
            return;
        }
        CAbstractNavNode* p = sourceNavNode(HNodeObject(parent.internalId()));
        if (!p || isHiddenOrBelowHidden(p))
            return;
        QList<CAbstractNavNode*> added;
        for (int row = start; row <= end; ++row) {
            const HNodeObject handle = p->childNodeHandlesAt(row);
            CAbstractNavNode* source = sourceNavNode(handle);
            if (!source || mirror(handle) || isHiddenNavNode(source))
                continue;
            if (!isTransparentNavNode(source)) {
                added.append(source);
                continue;
            }
            // A transparent node that arrives with children: they take its place.
            for (HNodeObject visible : getVisibleChildNodeHandles(handle)) {
                if (!mirror(visible) && sourceNavNode(visible))
                    added.append(sourceNavNode(visible));
            }
        }
        // When the new rows are hidden, or transparent without visible children, the views see no
        // change and no signal is sent.
        if (added.isEmpty())
            return;
        // Rows that arrive under a transparent node belong to its nearest plain ancestor, so the
        // mirror to extend may not be that of p.
        const HNodeObject holder = visibleHolder(p);
        CAbstractNavNode* parentMirror = mirror(holder);
        if (!parentMirror)
            return;
        // One plain node after a mirrored sibling (a burst of new nodes): its
        // row follows from the sibling's, without listing every visible child.
        const HNodeObject previous = start > 0 ? p->childNodeHandlesAt(start - 1) : kInvalidNavHandle;
        // The shortcut holds only for children of a plain p: with the previous sibling at mirror
        // row 4, the new node gets row 5. A hidden or transparent previous sibling has no mirror
        // row and gives -1, which leads to the full listing below.
        if (added.size() == 1 && holder == p->getNodeHandle() && added.first() == sourceNavNode(p->childNodeHandlesAt(start))
            && (start == 0 || parentMirror->childNodeHandlesIndexOf(previous) >= 0)) {
            const int row = start == 0 ? 0 : parentMirror->childNodeHandlesIndexOf(previous) + 1;
            openInsert(getFilteredIndex(parentMirror, 0), row, row);
            CFilteredNavNode* child = newMirror(added.first(), holder);
            child->registerNavNodeAt(row);
            // The subtree is mirrored before the insert closes, so views find the new row with its
            // children already in place.
            createFilteredChildNodes(child);
            closeChange();
            return;
        }
        // The list is read after the source's insert, so it already holds final rows. For A,
        // transparent T over X and Y, then a new B, it is A, X, Y, B, and B is inserted at row 3
        // although its source row is 2.
        const QList<HNodeObject> visible = getVisibleChildNodeHandles(holder);
        const int first = visible.indexOf(added.first()->getNodeHandle());
        if (first < 0)
            return;
        openInsert(getFilteredIndex(parentMirror, 0), first, first + added.size() - 1);
        for (CAbstractNavNode* source : added) {
            CFilteredNavNode* child = newMirror(source, holder);
            child->registerNavNodeAt(visible.indexOf(source->getNodeHandle()));
            createFilteredChildNodes(child);
        }
        closeChange();
    } catch (...) {
        recoverFrom("CNavigatorViewFilter::_sourceRowsInserted()");
    }
}

// Runs while the source still holds the rows, so handles, types and the children of transparent
// nodes can still be read. The mirrors are gone before the source deletes its nodes.
void CNavigatorViewFilter::_sourceRowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    try {
        if (!parent.isValid()) {
            openRemove(QModelIndex(), start, end);
            for (int row = start; row <= end; ++row) {
                if (CAbstractNavNode* root = mirror(HNodeObject(sourceModel()->index(row, 0).internalId()))) {
                    if (root->hasChildNodeHandles())
                        qDebug() << kHasChildNodes;
                    destroyMirror(root);
                }
            }
            // Lowered before closeChange(), so rowCount() agrees with the finished removal when
            // views are told.
            m_rootRowCount -= end - start + 1;
            closeChange();
            return;
        }
        CAbstractNavNode* p = sourceNavNode(HNodeObject(parent.internalId()));
        if (!p || isHiddenOrBelowHidden(p))
            return;
        QList<CAbstractNavNode*> removed;
        for (int row = start; row <= end; ++row) {
            const HNodeObject handle = p->childNodeHandlesAt(row);
            if (CAbstractNavNode* child = mirror(handle)) {
                removed.append(child);
            } else if (isTransparentNavNode(sourceNavNode(handle))) {
                // Its visible children stand in its place: they go with it.
                for (HNodeObject visible : getVisibleChildNodeHandles(handle))
                    if (CAbstractNavNode* child = mirror(visible))
                        removed.append(child);
            }
        }
        if (removed.isEmpty())
            return;
        CAbstractNavNode* parentMirror = mirror(visibleHolder(p));
        // A null parentMirror gives an invalid index here, so both can be tested together
        // afterwards.
        const QModelIndex proxyParent = getFilteredIndex(parentMirror, 0);
        if (!parentMirror || !proxyParent.isValid())
            return;
        // One signal pair per child: the collected nodes may come from different transparent
        // nodes, and each row is found anew.
        for (CAbstractNavNode* child : removed)
            removeMirrorRow(proxyParent, parentMirror, child);
    } catch (...) {
        recoverFrom("CNavigatorViewFilter::_sourceRowsAboutToBeRemoved()");
    }
}

// A move among root rows is opened at once, because row numbers are equal in both models. For
// deeper rows the handles are merely noted: whether the move becomes a removal, an insertion or a
// move is decided in _sourceRowsMoved().
void CNavigatorViewFilter::_sourceRowsAboutToBeMoved(const QModelIndex& sourceParent, int sourceStart, int sourceEnd,
                                                     const QModelIndex& destParent, int dest)
{
    try {
        if (!sourceParent.isValid() && !destParent.isValid()) {
            // beginMoveRows() returns false for a move that changes nothing, such as a destination
            // inside the moved range; the flag then keeps the closing slot from ending a move that
            // never began.
            m_rootMoveOpen = openMove(QModelIndex(), sourceStart, sourceEnd, QModelIndex(), dest);
            return;
        }
        if (!sourceParent.isValid() || !destParent.isValid())
            return;
        CAbstractNavNode* sp = sourceNavNode(HNodeObject(sourceParent.internalId()));
        CAbstractNavNode* dp = sourceNavNode(HNodeObject(destParent.internalId()));
        // A move from one hidden area to another does not show, so no handles are noted and the
        // later slot ends early.
        if (!sp || !dp || (isHiddenOrBelowHidden(sp) && isHiddenOrBelowHidden(dp)))
            return;
        if (!m_movingSourceNodeHandles.isEmpty()) {
            qDebug() << "m_movingSourceNodeHandles.contains() > 0 !!!";
            m_movingSourceNodeHandles.clear();
        }
        for (int row = sourceStart; row <= sourceEnd; ++row) {
            const HNodeObject handle = sp->childNodeHandlesAt(row);
            CAbstractNavNode* child = sourceNavNode(handle);
            if (!child || isHiddenNavNode(child))
                continue;
            // A transparent node has no row of its own, so the children that stand in its place
            // are moved instead.
            if (isTransparentNavNode(child))
                m_movingSourceNodeHandles += getVisibleChildNodeHandles(handle);
            else
                m_movingSourceNodeHandles.append(handle);
        }
        qDebug() << m_movingSourceNodeHandles.size();
    } catch (...) {
        recoverFrom("CNavigatorViewFilter::_sourceRowsAboutToBeMoved()");
    }
}

// Brings the mirror in line after a source move. From visible to hidden is a removal, from hidden
// to visible an insertion, and between two visible places a move from the old mirror row to the
// new visible row.
void CNavigatorViewFilter::_sourceRowsMoved(const QModelIndex& sourceParent, int, int,
                                            const QModelIndex& destParent, int)
{
    // Copied and cleared first, so each early return and each exception leaves an empty list for
    // the next move.
    const QList<HNodeObject> moving = m_movingSourceNodeHandles;
    m_movingSourceNodeHandles.clear();
    try {
        if (!sourceParent.isValid() && !destParent.isValid()) {
            if (m_rootMoveOpen)
                closeChange();
            m_rootMoveOpen = false;
            return;
        }
        CAbstractNavNode* sp = sourceNavNode(HNodeObject(sourceParent.internalId()));
        CAbstractNavNode* dp = sourceNavNode(HNodeObject(destParent.internalId()));
        if (!sp || !dp || moving.isEmpty())
            return;
        const bool sourceHidden = isHiddenOrBelowHidden(sp);
        const bool destinationHidden = isHiddenOrBelowHidden(dp);
        if (!sourceHidden && destinationHidden) {
            CAbstractNavNode* parentMirror = mirror(visibleHolder(sp));
            const QModelIndex proxyParent = getFilteredIndex(parentMirror, 0);
            if (!parentMirror || !proxyParent.isValid())
                return;
            // The mirror has not changed yet, so the nodes are still listed under their old holder
            // and can be removed there.
            for (HNodeObject handle : moving)
                if (CAbstractNavNode* child = mirror(handle))
                    removeMirrorRow(proxyParent, parentMirror, child);
            return;
        }
        const HNodeObject destinationHolder = visibleHolder(dp);
        CAbstractNavNode* destinationMirror = mirror(destinationHolder);
        const QModelIndex destinationIndex = getFilteredIndex(destinationMirror, 0);
        if (!destinationMirror || !destinationIndex.isValid())
            return;
        const QList<HNodeObject> visible = getVisibleChildNodeHandles(destinationHolder);
        if (sourceHidden) {
            // Nodes coming out of a hidden area had no mirrors, so new ones are made with their
            // subtrees, at the rows the visible list gives.
            QList<CAbstractNavNode*> added;
            for (HNodeObject handle : moving)
                if (!mirror(handle) && sourceNavNode(handle))
                    added.append(sourceNavNode(handle));
            const int first = added.isEmpty() ? -1 : visible.indexOf(added.first()->getNodeHandle());
            if (first < 0)
                return;
            openInsert(destinationIndex, first, first + added.size() - 1);
            for (CAbstractNavNode* source : added) {
                CFilteredNavNode* child = newMirror(source, destinationHolder);
                child->registerNavNodeAt(visible.indexOf(source->getNodeHandle()));
                createFilteredChildNodes(child);
            }
            closeChange();
            return;
        }
        const HNodeObject sourceHolder = visibleHolder(sp);
        CAbstractNavNode* sourceMirror = mirror(sourceHolder);
        const QModelIndex sourceIndex = getFilteredIndex(sourceMirror, 0);
        if (!sourceMirror || !sourceIndex.isValid() || moving.first() == kInvalidNavHandle)
            return;
        // The two rows belong to different moments: the mirror still has the order before the
        // move, while the visible list was read from the source after it.
        const int sourceRow = sourceMirror->childNodeHandlesIndexOf(moving.first());
        const int destinationRow = visible.indexOf(moving.first());
        if (sourceRow < 0 || destinationRow < 0)
            return;
        const int count = moving.size();
        // Holders are compared, not the source parents: a node moved from A into an empty
        // transparent node right before it keeps both holder and row, and then no signal is due.
        const bool sameParent = sourceMirror == destinationMirror;
        if (sameParent && sourceRow == destinationRow)
            return;
        // Qt wants the row before which the block lands, counted before the move. Moving rows 1
        // and 2 down to final row 3 therefore needs 3 + 2 = 5. Upward moves and moves to another
        // parent use the final row as it is.
        const int destination = sameParent && sourceRow < destinationRow ? destinationRow + count : destinationRow;
        if (!openMove(sourceIndex, sourceRow, sourceRow + count - 1, destinationIndex, destination))
            return;
        if (sameParent && count > 1 && destinationRow > sourceRow) {
            // Last handle first, so the rows of the earlier ones stay valid. With a, b, c, d, e
            // and rows 1 and 2 going to 3, moving 2 to 4 gives a, b, d, e, c, then 1 to 3 gives a,
            // d, e, b, c. Starting with b would pull c up to row 1, and the next step would take
            // the wrong handle.
            for (int k = count - 1; k >= 0; --k)
                destinationMirror->moveChildNodeHandle(sourceRow + k, destinationRow + k);
        } else {
            // For upward moves, single handles and other parents, taking out and inserting one by
            // one is enough: with rows 3 and 4 going to 1, d lands at 1 and e at 2, and no handle
            // still waiting is shifted.
            int position = destinationRow;
            for (HNodeObject handle : moving) {
                CAbstractNavNode* child = mirror(handle);
                if (!child)
                    continue;
                // getFilteredIndex() finds a node through its parent handle, so that must name the
                // new holder before the move is closed.
                if (!sameParent)
                    child->setParentNodeHandle(destinationHolder);
                sourceMirror->removeChildNodeHandle(handle);
                destinationMirror->insertChildNodeHandle(handle, position++);
            }
        }
        closeChange();
    } catch (...) {
        recoverFrom("CNavigatorViewFilter::_sourceRowsMoved()");
    }
}

void CNavigatorViewFilter::_sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const QModelIndex first = mapFromSource(topLeft);
    const QModelIndex last = mapFromSource(bottomRight);
    // Rows the filter leaves out have nothing to refresh.
    if (first.isValid() && last.isValid())
        emit dataChanged(first, last, {});
}

void CNavigatorViewFilter::_sourceHeaderDataChanged(Qt::Orientation orientation, int first, int last)
{
    emit headerDataChanged(orientation, first, last);
}

void CNavigatorViewFilter::_sourceLayoutAboutToBeChanged()
{
    qDebug() << "_sourceLayoutAboutToBeChanged";
}

void CNavigatorViewFilter::_sourceLayoutChanged()
{
    qDebug() << "_sourceLayoutChanged";
}

// ------------------------------------------------------------ row changes

void CNavigatorViewFilter::openInsert(const QModelIndex& parent, int first, int last)
{
    beginInsertRows(parent, first, last);
    m_openChange = OpenChange::Insert;
}

void CNavigatorViewFilter::openRemove(const QModelIndex& parent, int first, int last)
{
    beginRemoveRows(parent, first, last);
    m_openChange = OpenChange::Remove;
}

// On false no move is open and the caller must leave the mirror as it is; the state is then None,
// so a stray closeChange() does nothing.
bool CNavigatorViewFilter::openMove(const QModelIndex& source, int first, int last, const QModelIndex& destination,
                                    int row)
{
    const bool open = beginMoveRows(source, first, last, destination, row);
    m_openChange = open ? OpenChange::Move : OpenChange::None;
    return open;
}

void CNavigatorViewFilter::closeChange()
{
    // The state is cleared before the end call, because that call runs the views' slots; a second
    // closeChange() then finds None and cannot end the same change twice.
    const OpenChange open = m_openChange;
    m_openChange = OpenChange::None;
    switch (open) {
    case OpenChange::Insert: endInsertRows(); break;
    case OpenChange::Remove: endRemoveRows(); break;
    case OpenChange::Move: endMoveRows(); break;
    case OpenChange::None: break;
    }
}

// After an exception the mirror may not match the source: no view is left
// with an open change, and a reset rebuilds the mirror from the source.
void CNavigatorViewFilter::recoverFrom(const char* place)
{
    reportFilterFailure(place);
    // A move of controller rows is open between two slots: closed here too.
    closeChange();
    m_rootMoveOpen = false;
    // Handles noted for the failed move must not be applied to the rebuilt mirror.
    m_movingSourceNodeHandles.clear();
    beginResetModel();
    destroyFilteredNavNodeTree();
    buildFilteredNavNodeTree();
    endResetModel();
}
