/*
 * Keeps an ordered list of the scene nodes that can be selected and one of those that are, and
 * connects the selection to a manipulator. A node holds its own selected flag: code here calls
 * setSelected(), the node's signal comes back to process_sceneNodeSelectionChanged(), and that
 * slot updates the list and the bounds flag. Bulk changes block the manager's own signals
 * meanwhile and emit selectionChanged once at the end. A mouse press works on m_marked, so
 * updateObjectsNearRay() or markObject() has to run before processMousePressEvent(). While a
 * manipulator is dragged, clones of the selected nodes show the result, and the job nodes behind
 * them are sent out in the performJobNodes signals, which must happen before the clones are
 * deleted.
 */
#include "Veltrano3/editor/SceneNodeSelectionManager.h"

#include "Veltrano3/editor/Move2DManipulator.h"
#include "Veltrano3/editor/Rotate2DManipulator.h"
#include "Veltrano3/editor/Scale2DManipulator.h"
#include "Veltrano3/interfaces/IMarkableObject.h"
#include "Veltrano3/interfaces/ISelectableObject.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/scene/GenericManipulator.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/GraphicsSceneNodeClone.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/scene/SceneReports.h"
#include "Veltrano3/scene/TransformSceneNode.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"
#include "Veltrano3/shell/InputOptions.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_Common/graphics3d/Frustum.h"
#include "TLV_Common/graphics3d/Ray3D.h"
#include "TLV_Common/helpers/SignalBlocker.h"

#include <QHash>
#include <QMouseEvent>
#include <QReadLocker>
#include <QWriteLocker>

#include <cfloat>

namespace {

// How long selectedObjectCount() waits for the selected list before it gives up and answers 0.
constexpr int SelectedLockWaitMs = 50;

// The node signals the manager follows, found once per class: nodes whose
// class lacks one are followed all the same. A node type's signal and the
// manager's slot have the same normalised signature, so they are connected
// by index without Qt's per-call signature checks (announcing 10^5 nodes).
struct NodeSignals
{
    // -1 is what indexOfSignal() returns for a missing signal, so a default entry means that
    // nothing can be connected.
    int selectionChanged = -1;
    int boundingBoxChanged = -1;
};

// Looks the class up in a static table first and asks the meta object only on a miss. The table
// has no lock of its own, so calls must not run at the same time on several threads.
NodeSignals nodeSignals(const QMetaObject* type)
{
    static QHash<const QMetaObject*, NodeSignals> known;
    const auto found = known.constFind(type);
    if (found != known.constEnd())
        return *found;
    NodeSignals result;
    // The text must match the normalised signature in the node class exactly. After a rename
    // there, the lookup gives -1 and the node is silently no longer followed, with no compile
    // error.
    result.selectionChanged = type->indexOfSignal("selectionChanged(CVectorEditorSceneNode*)");
    result.boundingBoxChanged = type->indexOfSignal("boundingBoxChanged(CVectorEditorSceneNode*)");
    known.insert(type, result);
    return result;
}

// The slot has to be declared to Qt's meta-object system under exactly this signature, or the
// index is -1.
int ownSlot(const char* signature)
{
    return CSceneNodeSelectionManager::staticMetaObject.indexOfSlot(signature);
}

} // namespace

CSceneNodeSelectionManager::CSceneNodeSelectionManager(QObject* parent, QObject* owner)
    : QObject(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("sceneNodeSelectionManager"));
}

CSceneNodeSelectionManager::~CSceneNodeSelectionManager()
{
    // Clones are tied to the current drag, so they go before the connections to the manipulator
    // are cut.
    deleteClones();
    if (m_manipulator)
        disconnectManipulator(m_manipulator);
}

void CSceneNodeSelectionManager::setInputOptions(CInputOptions* inputOptions)
{
    m_inputOptions = inputOptions;
    // Tells "set to null" from "never set". After setInputOptions(nullptr), inputOptions() returns
    // null and mouse events are ignored; without the flag it would fall back to the shared
    // options.
    m_inputOptionsSet = true;
}

CInputOptions* CSceneNodeSelectionManager::inputOptions() const
{
    return m_inputOptionsSet ? m_inputOptions.data() : CVeltranoLifetimeManager::getInputOptions();
}

// ------------------------------------------------------------------ following nodes

void CSceneNodeSelectionManager::process_sceneNodeAddedSignal(uint, CVectorEditorSceneNode* pSceneNode)
{
    try {
        // A node that is already being deleted must not enter the lists, since they hold plain
        // pointers to it.
        if (!pSceneNode || pSceneNode->sceneNodeState() == CVectorEditorSceneNode::Deleting)
            return;
        FollowedObject followed;
        // The casts are done once here and kept in the entry, so that the walks over all nodes
        // need not repeat them. Markable, job scene node and job line may each be null; selectable
        // and scene node never are.
        followed.selectable = qobject_cast<ISelectableObject*>(pSceneNode);
        if (!followed.selectable)
            return;
        followed.markable = qobject_cast<IMarkableObject*>(pSceneNode);
        followed.sceneNode = pSceneNode;
        followed.jobSceneNode = qobject_cast<CJobSceneNode*>(pSceneNode);
        followed.jobLineNode = qobject_cast<CGraphicSceneNode*>(pSceneNode);
        // Without the signal nobody would say when the box becomes stale, so cachedWorldBox() then
        // computes it afresh at each call.
        followed.reportsBoxChanges = nodeSignals(pSceneNode->metaObject()).boundingBoxChanged >= 0;
        // Known before the first press, which would otherwise pay for all.
        cachedWorldBox(followed);
        bool appended = false;
        {
            QWriteLocker locker(&m_selectableLock);
            // The check comes before connecting: a node announced twice would otherwise be
            // connected twice, and each of its signals would run the slots twice.
            if (!m_selectable.contains(pSceneNode)) {
                connectSceneNode(pSceneNode);
                appended = m_selectable.append(pSceneNode, followed);
            }
        }
        // Emitted after the lock is released, because a listener called directly may read the list
        // and so need the same lock.
        if (appended)
            emit selectableObjectsChanged(this);
    } catch (...) {
        reportException(this, "CSceneNodeSelectionManager::process_sceneNodeAddedSignal()");
    }
}

void CSceneNodeSelectionManager::process_sceneNodeRemovingSignal(CVectorEditorSceneNode* pSceneNode)
{
    try {
        // The node must still be whole when this is called: the cast asks the object for its
        // interface, and a node that no longer answers would be left in the lists.
        if (!pSceneNode || !qobject_cast<ISelectableObject*>(pSceneNode))
            return;
        // Cut first, so that no late signal of the node can put it back into the selected list
        // while it is being removed.
        disconnectSceneNode(pSceneNode);
        bool wasSelectable = false;
        bool wasSelected = false;
        {
            QWriteLocker locker(&m_selectableLock);
            wasSelectable = m_selectable.remove(pSceneNode);
        }
        {
            QWriteLocker locker(&m_selectedLock);
            wasSelected = m_selected.remove(pSceneNode);
            if (wasSelected)
                m_boundsValid = false;
        }
        m_marked.removeAll(pSceneNode);
        // One signal goes out per removal: selectionChanged for a selected node,
        // selectableObjectsChanged for an unselected one. A listener that tracks the number of
        // selectable nodes has to follow both.
        if (wasSelected) {
            m_boundsValid = false;
            emit selectionChanged(this);
        } else if (wasSelectable) {
            emit selectableObjectsChanged(this);
        }
    } catch (...) {
        reportException(this, "CSceneNodeSelectionManager::process_sceneNodeRemovingSignal()");
    }
}

void CSceneNodeSelectionManager::connectSceneNode(CVectorEditorSceneNode* node)
{
    // Looked up once for the whole program, as the slot indexes belong to the class and not to the
    // instance.
    static const int selectionSlot = ownSlot("process_sceneNodeSelectionChanged(CVectorEditorSceneNode*)");
    static const int boxSlot = ownSlot("process_sceneNodeBoundingBoxChanged(CVectorEditorSceneNode*)");
    const NodeSignals found = nodeSignals(node->metaObject());
    if (found.selectionChanged >= 0)
        QMetaObject::connect(node, found.selectionChanged, this, selectionSlot);
    if (found.boundingBoxChanged >= 0)
        QMetaObject::connect(node, found.boundingBoxChanged, this, boxSlot);
}

void CSceneNodeSelectionManager::disconnectSceneNode(CVectorEditorSceneNode* node)
{
    // Every connection from the node to the manager, the two above among them.
    disconnect(node, nullptr, this, nullptr);
}

// Brings the selected list in line with the flag of the node. It runs for user actions and for
// bulk operations alike; in the latter the list still changes, but the emit below is swallowed by
// the blocker.
void CSceneNodeSelectionManager::process_sceneNodeSelectionChanged(CVectorEditorSceneNode* pSceneNode)
{
    try {
        auto* selectable = qobject_cast<ISelectableObject*>(pSceneNode);
        if (!selectable)
            return;
        const bool selected = selectable->isSelected();
        bool changed = false;
        {
            QWriteLocker locker(&m_selectedLock);
            // Both calls report whether the list changed, so a node repeating its present state
            // neither drops the bounds nor wakes the listeners.
            changed = selected ? m_selected.append(pSceneNode) : m_selected.remove(pSceneNode);
            if (changed)
                m_boundsValid = false;
        }
        if (changed)
            emit selectionChanged(this);
    } catch (...) {
        reportException(this, "CSceneNodeSelectionManager::process_sceneNodeSelectionChanged()");
    }
}

void CSceneNodeSelectionManager::process_sceneNodeBoundingBoxChanged(CVectorEditorSceneNode* pSceneNode)
{
    try {
        auto* selectable = qobject_cast<ISelectableObject*>(pSceneNode);
        if (!selectable)
            return;
        {
            QWriteLocker locker(&m_selectableLock);
            // Generation 0 marks the kept box as stale; cachedWorldBox() computes it again at the
            // next use instead of here.
            if (FollowedObject* followed = m_selectable.findPayload(pSceneNode))
                followed->worldBoxGeneration = 0;
        }
        bool affected = false;
        // The flag is asked before the lock is taken, which spares unselected nodes the list
        // search. Membership is checked as well, since only nodes in the list count towards the
        // bounds.
        if (selectable->isSelected()) {
            QReadLocker locker(&m_selectedLock);
            affected = m_selected.contains(pSceneNode);
        }
        if (affected) {
            m_boundsValid = false;
            // The selection itself is the same, but its extent is not: the manipulator listens to
            // this signal to place itself again.
            emit selectionChanged(this);
        }
    } catch (...) {
        reportException(this, "CSceneNodeSelectionManager::process_sceneNodeBoundingBoxChanged()");
    }
}

// ------------------------------------------------------------------ lists and counts

QVector<CSceneNodeSelectionManager::SelectableList::Entry> CSceneNodeSelectionManager::selectableEntries()
{
    // Returns a snapshot. Callers loop over it with the lock released, so they can call
    // setSelected() on nodes whose signals lead back to slots that take the locks for writing.
    QReadLocker locker(&m_selectableLock);
    return m_selectable.entries();
}

QList<QObject*> CSceneNodeSelectionManager::selectableObjects()
{
    QReadLocker locker(&m_selectableLock);
    return m_selectable.objects();
}

QList<QObject*> CSceneNodeSelectionManager::selectedObjects()
{
    // A snapshot as well: deselecting a node inside a loop removes it from m_selected, which would
    // disturb a walk over the list itself.
    QReadLocker locker(&m_selectedLock);
    return m_selected.objects();
}

bool CSceneNodeSelectionManager::selectedListContains(QObject* object)
{
    QReadLocker locker(&m_selectedLock);
    return m_selected.contains(object);
}

int CSceneNodeSelectionManager::selectableObjectCount()
{
    try {
        QReadLocker locker(&m_selectableLock);
        return m_selectable.size();
    } catch (...) {
        reportException(this, "CSceneNodeSelectionManager::selectableObjectCount()");
        return 0;
    }
}

int CSceneNodeSelectionManager::selectedObjectCount()
{
    try {
        // Does not wait without limit: after 50 ms the timeout is counted and 0 returned. Callers
        // therefore see a busy list as an empty selection, and must not hold this lock for writing
        // themselves when they call.
        if (!m_selectedLock.tryLockForRead(SelectedLockWaitMs)) {
            m_lockTimeouts.ref();
            return 0;
        }
        const int count = m_selected.size();
        m_selectedLock.unlock();
        return count;
    } catch (...) {
        reportException(this, "CSceneNodeSelectionManager::selectedObjectCount()");
        return 0;
    }
}

// Gives the position in the selectable list, or -1 unless exactly one object is selected.
int CSceneNodeSelectionManager::selectedObjectIndex()
{
    if (selectedObjectCount() != 1)
        return -1;
    // Both locks are held together here, selectable before selected. Other code that needs both
    // must take them in this order, or two threads could wait for each other.
    QReadLocker selectableLocker(&m_selectableLock);
    QReadLocker selectedLocker(&m_selectedLock);
    return m_selectable.indexOf(m_selected.first());
}

QObject* CSceneNodeSelectionManager::firstMarkedObject()
{
    // The first in list order wins if several objects are marked.
    for (const SelectableList::Entry& entry : selectableEntries()) {
        if (entry.payload.markable && entry.payload.markable->isMarked())
            return entry.object;
    }
    return nullptr;
}

QObject* CSceneNodeSelectionManager::firstSelectableObject()
{
    QReadLocker locker(&m_selectableLock);
    return m_selectable.first();
}

QObject* CSceneNodeSelectionManager::firstSelectedObject()
{
    QReadLocker locker(&m_selectedLock);
    return m_selected.first();
}

// ------------------------------------------------------------------ bounds

CBox3D CSceneNodeSelectionManager::worldBox(CVectorEditorSceneNode* node)
{
    CBox3D box = node->boundingBox();
    const QMatrix4x4 world = node->worldModelMatrix();
    // The box is already in world coordinates when the matrix is the identity, which saves
    // transforming it.
    if (!world.isIdentity())
        box.transform(world);
    return box;
}

// Returns a reference into the entry, so it is good only until that entry is recomputed or
// removed. The write to the entry is why callers under a read lock must stay on one thread.
const CBox3D& CSceneNodeSelectionManager::cachedWorldBox(FollowedObject& followed)
{
    const quint64 generation = CVectorEditorSceneNode::worldTransformationGeneration();
    // A kept box is valid as long as its number equals the global counter. Stored at generation 7,
    // it is reused while the counter is 7; at 8 each box is recomputed once, at its next use.
    // Nodes that do not report box changes are stored with 0 and take this branch every time.
    if (!followed.reportsBoxChanges || followed.worldBoxGeneration != generation) {
        followed.worldBox = worldBox(followed.sceneNode);
        followed.worldBoxGeneration = followed.reportsBoxChanges ? generation : 0;
    }
    return followed.worldBox;
}

CBox3D CSceneNodeSelectionManager::selectionBounds()
{
    try {
        // The flag is cleared wherever the selected list or the box of a selected node changes; a
        // new path that alters either must clear it too, or the old box is returned.
        if (m_boundsValid)
            return m_cachedBounds;
        // The flag stays false in this case, so the next call looks again. That matters because a
        // count of 0 can also mean that the lock was not obtained in time.
        if (selectedObjectCount() < 1) {
            m_cachedBounds = CBox3D();
            return m_cachedBounds;
        }
        CBox3D result;
        for (QObject* object : selectedObjects()) {
            auto* selectable = qobject_cast<ISelectableObject*>(object);
            auto* node = qobject_cast<CVectorEditorSceneNode*>(object);
            if (!selectable || !node || !selectable->isSelected())
                continue;
            CBox3D box = node->boundingBox();
            // A box without valid extent is left out before it can be transformed or united with
            // the result.
            if (!box.isValid())
                continue;
            // Only the box of a CJobSceneNode is moved into world coordinates here; other nodes
            // contribute boundingBox() as it is, unlike in worldBox().
            if (qobject_cast<CJobSceneNode*>(node))
                box.transform(node->worldModelMatrix());
            result.unite(box);
        }
        m_cachedBounds = result;
        m_boundsValid = true;
        return m_cachedBounds;
    } catch (...) {
        reportException(nullptr, "CSceneNodeSelectionManager::selectionBounds()");
        return CBox3D();
    }
}

void CSceneNodeSelectionManager::invalidateSelectionBounds()
{
    try {
        m_boundsValid = false;
        emit selectionChanged(this);
    } catch (...) {
        reportException(nullptr, "CSceneNodeSelectionManager::invalidateSelectionBounds()");
    }
}

// Call this after the CSignalBlocker has gone out of scope. Inside its scope the emit would be
// lost and the listeners would never hear of the change.
void CSceneNodeSelectionManager::selectionModified()
{
    m_boundsValid = false;
    emit selectionChanged(this);
}

// ------------------------------------------------------------------ bulk operations

void CSceneNodeSelectionManager::bulkSelect(const std::function<bool(ISelectableObject*)>& wanted)
{
    {
        // The nodes' own signals update the selected list; the listeners of
        // the manager hear of it once, below.
        CSignalBlocker blocking(this);
        // The predicate is asked for each node just before that node is changed, so
        // invertSelection() sees every node's own old state.
        for (const SelectableList::Entry& entry : selectableEntries())
            entry.payload.selectable->setSelected(wanted(entry.payload.selectable));
    }
    // Emitted even if no node changed its state.
    selectionModified();
}

void CSceneNodeSelectionManager::selectAll()
{
    bulkSelect([](ISelectableObject*) { return true; });
}

void CSceneNodeSelectionManager::deselectAll()
{
    bulkSelect([](ISelectableObject*) { return false; });
}

void CSceneNodeSelectionManager::invertSelection()
{
    bulkSelect([](ISelectableObject* selectable) { return !selectable->isSelected(); });
}

// Moves a single selection one place through the list, wrapping at both ends. With nothing
// selected it starts at the first or last entry; with more than one selected it leaves the
// selection alone.
void CSceneNodeSelectionManager::stepSelection(bool forward)
{
    {
        CSignalBlocker blocking(this);
        const QVector<SelectableList::Entry> entries = selectableEntries();
        const int n = entries.size();
        // Works on the local snapshot, so positions stay the same even though the signals of the
        // nodes run in between.
        auto selectAt = [&entries](int position) { entries.at(position).payload.selectable->setSelected(true); };
        if (n == 1) {
            selectAt(0);
        } else if (n > 1) {
            const int s = selectedObjectCount();
            if (s == 0) {
                selectAt(forward ? 0 : n - 1);
            } else if (s == 1) {
                QObject* current = firstSelectedObject();
                int i = -1;
                for (int position = 0; position < n; ++position) {
                    if (entries.at(position).object == current) {
                        i = position;
                        break;
                    }
                }
                // With n = 4, forward from position 3 gives 4, which wraps to 0, and backward from
                // 0 gives -1, which wraps to 3. If the current object is not among the entries, i
                // stays -1: forward then gives 0, and backward gives -2, which wraps to 3 as well.
                int target = forward ? i + 1 : i - 1;
                if (forward && target > n - 1)
                    target = 0;
                if (!forward && target < 0)
                    target = n - 1;
                // The old object is deselected before the new one is selected, so the list never
                // holds two.
                if (auto* selectable = qobject_cast<ISelectableObject*>(current))
                    selectable->setSelected(false);
                selectAt(target);
            }
        }
    }
    selectionModified();
}

void CSceneNodeSelectionManager::selectNext()
{
    stepSelection(true);
}

void CSceneNodeSelectionManager::selectPrevious()
{
    stepSelection(false);
}

void CSceneNodeSelectionManager::deleteSelection()
{
}

// Empties the lists directly and does not call setSelected() on the nodes, so their own flags are
// not changed here.
void CSceneNodeSelectionManager::resetSelection()
{
    bool cleared = false;
    // The count is read before the write lock is taken: selectedObjectCount() wants the same lock
    // for reading, and would run into its timeout and return 0.
    if (selectedObjectCount() > 0) {
        QWriteLocker locker(&m_selectedLock);
        m_selected.clear();
        m_boundsValid = false;
        cleared = true;
    }
    // Emitted with the lock let go: the manipulator's grips, called directly,
    // read the count again.
    if (cleared)
        emit selectionChanged(this);
    if (selectableObjectCount() > 0) {
        QWriteLocker locker(&m_selectableLock);
        m_selectable.clear();
    }
    m_marked.clear();
}

// ------------------------------------------------------------------ frames

void CSceneNodeSelectionManager::frameOperation(FrameOperation operation,
                                                const std::function<bool(const CBox3D&)>& inside, bool planeOnly)
{
    // Counts the nodes that really flip, so that a frame which changes nothing does not wake the
    // listeners.
    int changed = 0;
    {
        CSignalBlocker blocking(this);
        for (const SelectableList::Entry& entry : selectableEntries()) {
            // Only job scene nodes take part. Anything else keeps its state, even when Select
            // replaces the selection.
            if (!entry.payload.jobSceneNode)
                continue;
            // Computed directly and not through cachedWorldBox(): the entries here are copies, so
            // a box stored in them would be lost after the loop.
            const CBox3D box = worldBox(entry.payload.sceneNode);
            // For a rectangle only x and y are compared, so boxes reaching above the z = 0 plane
            // are passed over and keep their state. A box from z = 0 to 0.5 is skipped; one from
            // -1 to 0 takes part.
            if (planeOnly && (box.minimum().z() > FLT_EPSILON || box.maximum().z() > FLT_EPSILON))
                continue;
            const bool in = inside(box);
            ISelectableObject* selectable = entry.payload.selectable;
            const bool selected = selectable->isSelected();
            switch (operation) {
            case FrameOperation::Select:
                // Select makes the flag equal to "inside", so nodes outside the frame are
                // deselected. The other operations leave nodes outside untouched.
                if (in != selected) {
                    selectable->setSelected(in);
                    ++changed;
                }
                break;
            case FrameOperation::Deselect:
                if (in && selected) {
                    selectable->setSelected(false);
                    ++changed;
                }
                break;
            case FrameOperation::Extend:
                if (in && !selected) {
                    selectable->setSelected(true);
                    ++changed;
                }
                break;
            case FrameOperation::Toggle:
                if (in) {
                    selectable->setSelected(!selected);
                    ++changed;
                }
                break;
            }
        }
    }
    if (changed > 0)
        selectionModified();
}

namespace {

// Both corners inside means the whole box is inside, as the rectangle is parallel to the axes.
// With a rectangle from (0, 0) to (10, 10), a box from (2, 3) to (8, 9) counts and one reaching x
// = 12 does not. Points on the edge count, but a rectangle of zero width or height contains
// nothing.
std::function<bool(const CBox3D&)> insideRect(const QRectF& rect)
{
    return [rect](const CBox3D& box) {
        return rect.contains(QPointF(double(box.minimum().x()), double(box.minimum().y())))
               && rect.contains(QPointF(double(box.maximum().x()), double(box.maximum().y())));
    };
}

// Tests the minimum and maximum corners of the box. The frustum is captured by reference, so the
// returned function must not outlive it; here it is used up within the frameOperation() call.
std::function<bool(const CBox3D&)> insideFrustum(const CFrustum& frustum)
{
    return [&frustum](const CBox3D& box) {
        return frustum.containsPoint(box.minimum()) && frustum.containsPoint(box.maximum());
    };
}

} // namespace

void CSceneNodeSelectionManager::selectInRect(const QRectF& rect)
{
    frameOperation(FrameOperation::Select, insideRect(rect), true);
}

void CSceneNodeSelectionManager::deselectInRect(const QRectF& rect)
{
    frameOperation(FrameOperation::Deselect, insideRect(rect), true);
}

void CSceneNodeSelectionManager::extendInRect(const QRectF& rect)
{
    frameOperation(FrameOperation::Extend, insideRect(rect), true);
}

void CSceneNodeSelectionManager::toggleInRect(const QRectF& rect)
{
    frameOperation(FrameOperation::Toggle, insideRect(rect), true);
}

void CSceneNodeSelectionManager::selectInFrustum(const CFrustum& frustum)
{
    frameOperation(FrameOperation::Select, insideFrustum(frustum), false);
}

void CSceneNodeSelectionManager::deselectInFrustum(const CFrustum& frustum)
{
    frameOperation(FrameOperation::Deselect, insideFrustum(frustum), false);
}

void CSceneNodeSelectionManager::extendInFrustum(const CFrustum& frustum)
{
    frameOperation(FrameOperation::Extend, insideFrustum(frustum), false);
}

void CSceneNodeSelectionManager::toggleInFrustum(const CFrustum& frustum)
{
    frameOperation(FrameOperation::Toggle, insideFrustum(frustum), false);
}

// ------------------------------------------------------------------ the mouse

bool CSceneNodeSelectionManager::isHiddenJobLine(const FollowedObject& followed)
{
    // Lines drawn by an ancestor: the ancestor is what lies under the mouse.
    return followed.jobLineNode && !followed.jobLineNode->isLineDataSource();
}

// Renews the marks of all markable nodes and returns the marked ones in list order. That order
// decides which object a press selects first and how selectNextAtSamePos() steps.
QList<QObject*> CSceneNodeSelectionManager::getObjectsNearRay(const CRay3D& ray, double tolerance)
{
    try {
        QList<QObject*> result;
        int selectedCount = 0;
        const float t = float(tolerance);
        // The box is enlarged by the tolerance on every side: an extent from 10 to 20 with
        // tolerance 0.5 is tested as 9.5 to 20.5. Otherwise a flat box, such as that of a straight
        // line, would be missed by a ray passing just beside it.
        const QVector3D grow(t, t, t);
        // Walked in place: the calls below never change the list, and with
        // 10^5 nodes a copy per press would cost more than the walk. Only
        // the boxes kept in the entries change, on this (the GUI) thread.
        QReadLocker locker(&m_selectableLock);
        // The read lock is held throughout, so no node may emit boundingBoxChanged from these
        // calls: its slot wants the same lock for writing and would block.
        m_selectable.forEach([&](SelectableList::Entry& entry) {
            FollowedObject& followed = entry.payload;
            if (!followed.markable)
                return;
            // Cleared before any test, so that a node the mouse has left loses its mark whichever
            // test rules it out.
            followed.markable->setMarked(false);
            // The box first: it is by far the cheapest way to rule a node out.
            const CBox3D& box = cachedWorldBox(followed);
            if (!CBox3D(box.minimum() - grow, box.maximum() + grow).intersects(ray))
                return;
            if (isHiddenJobLine(followed) || !followed.selectable->isNearRay(ray, tolerance))
                return;
            followed.markable->setMarked(true);
            result.append(entry.object);
            if (followed.selectable->isSelected())
                ++selectedCount;
        });
        m_markedObjectSelected = selectedCount > 0;
        return result;
    } catch (...) {
        reportException(this, "CSceneNodeSelectionManager::getObjectsNearRay()");
        return {};
    }
}

// Answers whether the ray hits something selected without touching the marks, unlike
// getObjectsNearRay().
bool CSceneNodeSelectionManager::isOnSelection(const CRay3D& ray, double tolerance)
{
    try {
        const float t = float(tolerance);
        const QVector3D grow(t, t, t);
        bool found = false;
        QReadLocker locker(&m_selectableLock);
        m_selectable.forEach([&](SelectableList::Entry& entry) {
            FollowedObject& followed = entry.payload;
            // The walk itself cannot be stopped from here, so after the first hit the remaining
            // entries just return at once.
            if (found || !followed.selectable->isSelected() || isHiddenJobLine(followed))
                return;
            const CBox3D& box = cachedWorldBox(followed);
            found = CBox3D(box.minimum() - grow, box.maximum() + grow).intersects(ray)
                    && followed.selectable->isNearRay(ray, tolerance);
        });
        return found;
    } catch (...) {
        reportException(this, "CSceneNodeSelectionManager::isOnSelection()");
        return false;
    }
}

void CSceneNodeSelectionManager::updateObjectsNearRay(const CRay3D& ray, float tolerance)
{
    m_marked = getObjectsNearRay(ray, double(tolerance));
    // A new position starts a new press: what the previous press changed no longer counts.
    m_selectionChangedOnPress = false;
}

// Marks one given object in place of a ray search and unmarks the others. Null returns early and
// leaves the old marks; an object that is not in the list, not markable or a hidden job line gives
// false and leaves m_marked empty.
bool CSceneNodeSelectionManager::markObject(QObject* object)
{
    if (!object)
        return false;
    m_marked.clear();
    bool marked = false;
    for (const SelectableList::Entry& entry : selectableEntries()) {
        if (!entry.payload.markable)
            continue;
        entry.payload.markable->setMarked(false);
        if (entry.object == object && !isHiddenJobLine(entry.payload)) {
            entry.payload.markable->setMarked(true);
            m_marked.append(object);
            marked = true;
        }
    }
    return marked;
}

void CSceneNodeSelectionManager::processMousePressEvent(QMouseEvent* event)
{
    try {
        CInputOptions* options = inputOptions();
        if (!options || !event || m_marked.isEmpty())
            return;
        // A copy, because the handlers emit signals, and a node removed in response is taken out
        // of m_marked while the list is still in use.
        const QList<QObject*> marked = m_marked;
        // The first trigger that matches wins, so the order matters if the options let one event
        // match several triggers.
        if (options->isTriggerSelect(event))
            m_selectionChangedOnPress = selectObject(marked);
        else if (options->isTriggerSelectNextAtSamePos(event))
            m_selectionChangedOnPress = selectNextAtSamePos(marked);
        else if (options->isTriggerExtendSelection(event))
            m_selectionChangedOnPress = extendSelection(marked);
        else if (options->isTriggerToggleSelection(event))
            m_selectionChangedOnPress = toggleObjects(marked);
        // A press that is only the deselect-all trigger changes nothing here:
        // deselecting on empty space is the double click's.
    } catch (...) {
        reportException(this, "CSceneNodeSelectionManager::processMousePressEvent()");
    }
}

void CSceneNodeSelectionManager::processMouseDoubleClickEvent(QMouseEvent* event)
{
    CInputOptions* options = inputOptions();
    // Works only if the last search found nothing under the mouse; a double click on an object
    // keeps the selection.
    if (options && event && options->isTriggerDeselectAll(event) && m_marked.isEmpty())
        deselectAll();
}

// Makes the first object the only selected one. The result says whether the press changed the
// selection, and is kept in m_selectionChangedOnPress.
bool CSceneNodeSelectionManager::selectObject(const QList<QObject*>& objects)
{
    if (objects.isEmpty())
        return false;
    auto* selectable = qobject_cast<ISelectableObject*>(objects.first());
    // A press on the selection keeps all of it, for dragging.
    if (!selectable || selectable->isSelected())
        return false;
    {
        // Spans both steps, so listeners do not see the empty selection in between. deselectAll()
        // uses a blocker of its own inside; this relies on that one restoring the blocked state
        // when it ends.
        CSignalBlocker blocking(this);
        bool anySelected = false;
        {
            // The lock is released before deselectAll(), whose node signals lead to a slot that
            // takes it for writing.
            QReadLocker locker(&m_selectedLock);
            anySelected = !m_selected.isEmpty();
        }
        if (anySelected)
            deselectAll();
        selectable->setSelected(true);
    }
    selectionModified();
    return true;
}

// Steps through objects lying on top of each other. For A, B, C: with B selected, B goes off and C
// on; with C selected it wraps to A; with none selected A is taken. If two or more are selected
// here, all of them are deselected and A is selected. Selected objects elsewhere stay selected.
bool CSceneNodeSelectionManager::selectNextAtSamePos(const QList<QObject*>& objects)
{
    if (objects.isEmpty())
        return false;
    QList<QObject*> selectedHere;
    for (QObject* object : selectedObjects()) {
        if (objects.contains(object))
            selectedHere.append(object);
    }
    QObject* target = objects.first();
    if (selectedHere.size() == 1) {
        QObject* current = selectedHere.first();
        if (auto* selectable = qobject_cast<ISelectableObject*>(current))
            selectable->setSelected(false);
        const int i = objects.indexOf(current);
        // With a single object under the mouse the target is the one just deselected, so it is
        // selected again.
        target = i + 1 > objects.size() - 1 ? objects.first() : objects.at(i + 1);
    } else if (selectedHere.size() > 1) {
        deselectObjects(objects);
    }
    auto* selectable = qobject_cast<ISelectableObject*>(target);
    if (selectable && !selectable->isSelected())
        selectable->setSelected(true);
    return true;
}

bool CSceneNodeSelectionManager::extendSelection(const QList<QObject*>& objects)
{
    bool any = false;
    {
        CSignalBlocker blocking(this);
        for (QObject* object : objects) {
            auto* selectable = qobject_cast<ISelectableObject*>(object);
            // Objects already selected are not counted, so a press that adds nothing returns false
            // and emits nothing.
            if (selectable && !selectable->isSelected()) {
                selectable->setSelected(true);
                any = true;
            }
        }
    }
    if (any)
        selectionModified();
    return any;
}

bool CSceneNodeSelectionManager::toggleObjects(const QList<QObject*>& objects)
{
    bool any = false;
    {
        CSignalBlocker blocking(this);
        for (QObject* object : objects) {
            if (auto* selectable = qobject_cast<ISelectableObject*>(object)) {
                selectable->setSelected(!selectable->isSelected());
                any = true;
            }
        }
    }
    if (any)
        selectionModified();
    return any;
}

bool CSceneNodeSelectionManager::deselectObjects(const QList<QObject*>& objects)
{
    bool any = false;
    {
        CSignalBlocker blocking(this);
        for (QObject* object : objects) {
            auto* selectable = qobject_cast<ISelectableObject*>(object);
            if (selectable && selectable->isSelected()) {
                selectable->setSelected(false);
                any = true;
            }
        }
    }
    if (any)
        selectionModified();
    return any;
}

// ------------------------------------------------------------------ manipulator

bool CSceneNodeSelectionManager::canManipulate(int transformationMode)
{
    // Mode 0 is allowed with an empty selection; every other mode needs something to act on.
    return transformationMode == 0 || selectedObjectCount() > 0;
}

void CSceneNodeSelectionManager::setManipulator(CGenericManipulator* manipulator)
{
    // Setting the same manipulator again must not connect it twice, or each request would be sent
    // out twice. The manipulator is not owned: nothing here deletes it.
    if (manipulator == m_manipulator)
        return;
    if (m_manipulator)
        disconnectManipulator(m_manipulator);
    // Also the clones of a manipulator that went without its destroying signal.
    deleteClones();
    m_manipulator = manipulator;
    if (manipulator)
        connectManipulator(manipulator);
}

void CSceneNodeSelectionManager::connectManipulator(CGenericManipulator* manipulator)
{
    connect(this, &CSceneNodeSelectionManager::selectionChanged, manipulator,
            &CGenericManipulator::selectionBoundsChanged);
    connect(manipulator, &CGenericManipulator::destroying, this,
            &CSceneNodeSelectionManager::process_manipulatorDestroying);
    connect(manipulator, &CVectorEditorSceneNode::updated, this, &CSceneNodeSelectionManager::manipulatorUpdated);
    connect(manipulator, &CGenericManipulator::operationStarted, this,
            &CSceneNodeSelectionManager::process_manipulatorOperationStarted);
    connect(manipulator, &CGenericManipulator::operationFinished, this,
            &CSceneNodeSelectionManager::process_manipulatorOperationFinished);
    connect(manipulator, &CGenericManipulator::transformationChanged, this,
            &CSceneNodeSelectionManager::process_manipulatorTransformationChanged);
    // The connections above use what all manipulators share; the perform signals exist only in the
    // concrete classes, hence the casts. A new kind of manipulator needs its own branch, or its
    // drag shows a preview but requests nothing.
    if (auto* move = qobject_cast<CMove2DManipulator*>(manipulator)) {
        connect(move, &CMove2DManipulator::performTranslate, this,
                &CSceneNodeSelectionManager::process_manipulatorPerformTranslate);
    } else if (auto* rotate = qobject_cast<CRotate2DManipulator*>(manipulator)) {
        connect(rotate, &CRotate2DManipulator::performRotate, this,
                &CSceneNodeSelectionManager::process_manipulatorPerformRotate);
        connect(rotate, &CRotate2DManipulator::performSlant, this,
                &CSceneNodeSelectionManager::process_manipulatorPerformSlant);
    } else if (auto* scale = qobject_cast<CScale2DManipulator*>(manipulator)) {
        connect(scale, &CScale2DManipulator::performScale, this,
                &CSceneNodeSelectionManager::process_manipulatorPerformScale);
    }
}

void CSceneNodeSelectionManager::disconnectManipulator(CGenericManipulator* manipulator)
{
    // Cuts everything between the two objects in both directions, so connections added later in
    // connectManipulator() need no counterpart here.
    disconnect(manipulator, nullptr, this, nullptr);
    disconnect(this, nullptr, manipulator, nullptr);
}

void CSceneNodeSelectionManager::process_manipulatorDestroying()
{
    // A late signal from an earlier manipulator must not detach the current one. Called directly,
    // sender() is null and nothing happens.
    if (sender() && sender() == m_manipulator.data())
        setManipulator(nullptr);
}

QList<CVectorEditorSceneNode*> CSceneNodeSelectionManager::clones() const
{
    QList<CVectorEditorSceneNode*> result;
    // A clone that has been destroyed meanwhile appears as null, so callers have to check the
    // entries.
    for (const QPointer<CVectorEditorSceneNode>& clone : m_clones)
        result.append(clone.data());
    return result;
}

void CSceneNodeSelectionManager::process_manipulatorOperationStarted()
{
    // A drag that began without ending leaves no clones behind.
    deleteClones();
    if (!m_manipulator)
        return;
    for (QObject* object : selectedObjects()) {
        auto* node = qobject_cast<CVectorEditorSceneNode*>(object);
        // An object that is not a scene node adds a null entry, which keeps the clones in step
        // with the selected objects. The loops over m_clones check for null.
        m_clones.append(node ? node->clone(m_manipulator) : nullptr);
    }
}

void CSceneNodeSelectionManager::process_manipulatorOperationFinished()
{
    // Requests are built from the clones, so the manipulator has to send its perform signal before
    // this one.
    deleteClones();
}

void CSceneNodeSelectionManager::deleteClones()
{
    while (!m_clones.isEmpty()) {
        // Taken out of the list before it is deleted, so the list never holds a clone on its way
        // out. The pointer is null if the clone was already destroyed by other means.
        QPointer<CVectorEditorSceneNode> clone = m_clones.takeFirst();
        if (!clone)
            continue;
        clone->detachAndDeleteLater();
    }
}

void CSceneNodeSelectionManager::process_manipulatorTransformationChanged(QMatrix4x4 matrix)
{
    // The previews follow the drag; the selected nodes stay where they are.
    for (const QPointer<CVectorEditorSceneNode>& clone : qAsConst(m_clones)) {
        if (auto* preview = qobject_cast<CGraphicsSceneNodeClone*>(clone.data()))
            preview->setExtraTransformation(matrix);
    }
}

// Goes from each clone to its source node and on to the job node. The result is thus what was
// selected when the drag began, and is empty outside a drag.
QList<TLV_CAL::CAbstractNode*> CSceneNodeSelectionManager::clonedJobNodes() const
{
    QList<TLV_CAL::CAbstractNode*> nodes;
    for (const QPointer<CVectorEditorSceneNode>& clone : m_clones) {
        auto* preview = qobject_cast<CGraphicsSceneNodeClone*>(clone.data());
        CGraphicSceneNode* source = preview ? preview->sourceNode() : nullptr;
        if (source && source->jobNode())
            nodes.append(source->jobNode());
    }
    return nodes;
}

// A selected job line directly below a CTransformSceneNode is made unselectable, any other
// selected one selectable.
void CSceneNodeSelectionManager::updateSelectableFlags()
{
    for (QObject* object : const_cast<CSceneNodeSelectionManager*>(this)->selectedObjects()) {
        if (auto* jobLine = qobject_cast<CGraphicSceneNode*>(object))
            jobLine->setSelectable(!qobject_cast<CTransformSceneNode*>(jobLine->parent()));
    }
}

TLV_CAL::CAbstractNode* CSceneNodeSelectionManager::viewedNode() const
{
    // The owner has to implement IViewedNode. Otherwise this returns null and performOnJobNodes()
    // drops every request.
    auto* viewed = qobject_cast<IViewedNode*>(m_owner);
    return viewed ? viewed->getViewedNode() : nullptr;
}

// The common path of the four requests below: it finds the viewed node and the dragged job nodes
// and lets the callback emit its signal. If either is lacking, nothing is emitted. The manager
// does not change the job nodes itself; that is left to whoever receives the signal.
void CSceneNodeSelectionManager::performOnJobNodes(
    const char* place,
    const std::function<void(TLV_CAL::CAbstractNode*, const QList<TLV_CAL::CAbstractNode*>&)>& emitRequest)
{
    try {
        TLV_CAL::CAbstractNode* viewed = viewedNode();
        const QList<TLV_CAL::CAbstractNode*> nodes = clonedJobNodes();
        if (!viewed || nodes.isEmpty())
            return;
        updateSelectableFlags();
        // Inside the try block, so an exception from a directly connected listener is reported
        // under the given place too.
        emitRequest(viewed, nodes);
    } catch (...) {
        reportException(this, place);
    }
}

void CSceneNodeSelectionManager::process_manipulatorPerformTranslate(QPointF offset)
{
    // Capturing by reference is sound because performOnJobNodes() runs the callback before it
    // returns; it must not be stored for later.
    performOnJobNodes("CSceneNodeSelectionManager::process_manipulatorPerformTranslate()",
                      [&](TLV_CAL::CAbstractNode* viewed, const QList<TLV_CAL::CAbstractNode*>& nodes) {
                          emit performJobNodesTranslate(viewed, nodes, offset);
                      });
}

void CSceneNodeSelectionManager::process_manipulatorPerformRotate(float angle, QPointF rotationCenter)
{
    performOnJobNodes("CSceneNodeSelectionManager::process_manipulatorPerformRotate()",
                      [&](TLV_CAL::CAbstractNode* viewed, const QList<TLV_CAL::CAbstractNode*>& nodes) {
                          emit performJobNodesRotate(viewed, nodes, angle, rotationCenter);
                      });
}

void CSceneNodeSelectionManager::process_manipulatorPerformScale(QPointF scale, QPointF origin)
{
    performOnJobNodes("CSceneNodeSelectionManager::process_manipulatorPerformScale()",
                      [&](TLV_CAL::CAbstractNode* viewed, const QList<TLV_CAL::CAbstractNode*>& nodes) {
                          emit performJobNodesScale(viewed, nodes, scale, origin);
                      });
}

// Comes from the rotate manipulator, which has a signal for turning and one for slanting; both use
// the clones of the same drag.
void CSceneNodeSelectionManager::process_manipulatorPerformSlant(QPointF slantFactors, QPointF slantOrigin)
{
    performOnJobNodes("CSceneNodeSelectionManager::process_manipulatorPerformSlant()",
                      [&](TLV_CAL::CAbstractNode* viewed, const QList<TLV_CAL::CAbstractNode*>& nodes) {
                          emit performJobNodesSlant(viewed, nodes, slantFactors, slantOrigin);
                      });
}
