// The view's selection, clipboard and raw-lines interfaces: in edit mode
// they reach the edited object, otherwise the selection manager. Only the
// permissions are the view's own, computed from the forwarded counts.
#include "Veltrano3/editor/VectorEditorViewWidget.h"

#include "Veltrano3/editor/SceneNodeSelectionManager.h"
#include "Veltrano3/interfaces/ISelectionFrameHandler.h"
#include "Veltrano3/scene/RawLinesSceneNode.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include "TLV_CAL/nodes/AbstractNode.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// The gate for the clipboard and raw-lines commands: qobject_cast yields null both when nothing is
// edited and when the edited object is of another kind, so callers need a single test.
CRawLinesSceneNode* CVectorEditorViewWidget::editedRawLines() const
{
    return qobject_cast<CRawLinesSceneNode*>(m_editingObject.data());
}

// Null here does not prove that the view is in object mode: an edited object that is no
// CJobSceneNode gives null as well.
CJobSceneNode* CVectorEditorViewWidget::editingObject()
{
    return qobject_cast<CJobSceneNode*>(m_editingObject.data());
}

// ------------------------------------------------------------------ details

int CVectorEditorViewWidget::selectableCount()
{
    // A failure is reported and counted as 0. The permissions below that read this count need at
    // least 1, so they then answer false.
    try {
        if (m_editingObject) {
            auto* details = as<ISelectionDetails>(m_editingObject);
            // An edited object without ISelectionDetails counts as 0 and does not fall back to the
            // manager. The manager counts whole objects, and mixing the two would enable commands
            // that never reach their target.
            return details ? details->selectableCount() : 0;
        }
        return m_selectionManager ? m_selectionManager->selectableObjectCount() : 0;
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::selectableObjectCount()"));
    }
    return 0;
}

// The unit depends on the mode: parts of the edited object while one is set, whole objects
// otherwise. process_selectionChanged() picks the transformation mode from this number, so a
// failure reported as 0 reads there as an empty selection.
int CVectorEditorViewWidget::selectedCount()
{
    try {
        if (m_editingObject) {
            auto* details = as<ISelectionDetails>(m_editingObject);
            return details ? details->selectedCount() : 0;
        }
        return m_selectionManager ? m_selectionManager->selectedObjectCount() : 0;
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::selectedObjectCount()"));
    }
    return 0;
}

// Marked objects are counted apart from selected ones. Exceptions are not caught here as in the
// two counts above; the mouse handlers that call this catch them.
int CVectorEditorViewWidget::markedObjectCount()
{
    if (m_editingObject) {
        auto* details = as<ISelectionDetails>(m_editingObject);
        return details ? details->markedObjectCount() : 0;
    }
    return m_selectionManager ? m_selectionManager->markedObjectCount() : 0;
}

// The index counts from 0, which canSelectNext() and canSelectPrevious() rely on. It is meaningful
// to them with exactly one selected item, and they test that count before they read it.
int CVectorEditorViewWidget::selectedObjectIndex()
{
    if (m_editingObject) {
        auto* details = as<ISelectionDetails>(m_editingObject);
        return details ? details->selectedObjectIndex() : 0;
    }
    // With no edited object the index has a meaning in object mode alone; -1 says that there is
    // none.
    if (m_interactionMode != InteractionModeObject || !m_selectionManager)
        return -1;
    return m_selectionManager->selectedObjectIndex();
}

// The press handler reads this after updateObjectsNearRay() has run for the press position, and
// takes true to mean that the press landed on the selection.
bool CVectorEditorViewWidget::isMarkedObjectSelected()
{
    if (m_editingObject) {
        auto* details = as<ISelectionDetails>(m_editingObject);
        return details && details->isMarkedObjectSelected();
    }
    return m_selectionManager && m_selectionManager->isMarkedObjectSelected();
}

// Read on release: a click whose press already changed the selection must not also step to the
// next manipulator.
bool CVectorEditorViewWidget::selectionChangedOnPress()
{
    if (m_editingObject) {
        auto* details = as<ISelectionDetails>(m_editingObject);
        return details && details->selectionChangedOnPress();
    }
    return m_selectionManager && m_selectionManager->selectionChangedOnPress();
}

// ------------------------------------------------------------------ bounds

CBox3D CVectorEditorViewWidget::selectionBounds()
{
    // A default-constructed box stands for "no bounds", whether the edited object lacks the
    // interface or there is no manager.
    if (m_editingObject) {
        auto* bounds = as<ISelectionBoundsrect>(m_editingObject);
        return bounds ? bounds->selectionBounds() : CBox3D();
    }
    return m_selectionManager ? m_selectionManager->selectionBounds() : CBox3D();
}

// Invalidates the source that selectionBounds() would read at this moment; the other one is left
// as it is.
void CVectorEditorViewWidget::invalidateSelectionBounds()
{
    try {
        if (m_editingObject) {
            if (auto* bounds = as<ISelectionBoundsrect>(m_editingObject))
                bounds->invalidateSelectionBounds();
        } else if (m_selectionManager) {
            m_selectionManager->invalidateSelectionBounds();
        }
    } catch (...) {
        reportException(QStringLiteral("CVectorEditorViewWidget::invalidateSelectionBounds()"));
    }
}

// ------------------------------------------------------------------ permissions

bool CVectorEditorViewWidget::canSelectAll()
{
    // Selection commands are refused outside the 2D view before any count is asked for.
    if (m_viewMode != ViewMode2D)
        return false;
    const int n = selectableCount();
    // Needs something left to select: 3 of 5 gives true, 5 of 5 gives false, and 0 of 0 fails the
    // first test.
    return n >= 1 && selectedCount() < n;
}

bool CVectorEditorViewWidget::canDeselectAll()
{
    return m_viewMode == ViewMode2D && selectableCount() >= 1 && selectedCount() >= 1;
}

// The selected count does not matter here, because inverting changes something from an empty
// selection as well as from a full one.
bool CVectorEditorViewWidget::canInvertSelection()
{
    return m_viewMode == ViewMode2D && selectableCount() > 0;
}

// Stepping may start from an empty selection, or go on from a single item that is not the last.
// With n = 4, index 2 passes (2 < 3) and index 3 does not. Two or more selected items give no
// single position to step from, so the answer is false.
bool CVectorEditorViewWidget::canSelectNext()
{
    if (m_viewMode != ViewMode2D)
        return false;
    const int n = selectableCount();
    const int s = selectedCount();
    return n >= 1 && (s == 0 || (s == 1 && selectedObjectIndex() < n - 1));
}

// The mirror of canSelectNext(): from a single item the index must be at least 1, so index 0, the
// first item, and -1 both refuse. An empty selection may still start a step.
bool CVectorEditorViewWidget::canSelectPrevious()
{
    if (m_viewMode != ViewMode2D)
        return false;
    const int n = selectableCount();
    const int s = selectedCount();
    return n >= 1 && (s == 0 || (s == 1 && selectedObjectIndex() >= 1));
}

// True in edit mode alone, in line with deleteObjectSelection(), which does not reach the
// selection manager either.
bool CVectorEditorViewWidget::canDeleteSelection()
{
    if (m_viewMode != ViewMode2D || !m_editingObject)
        return false;
    auto* details = as<ISelectionDetails>(m_editingObject);
    return details && details->selectedCount() > 0;
}

// ------------------------------------------------------------------ selection commands

void CVectorEditorViewWidget::resetSelection()
{
    // Unlike the commands below there is no else: the edited object and the manager are both
    // reset, so a selection kept by either one does not survive.
    if (auto* modifier = as<ISelectionModifier>(m_editingObject))
        modifier->resetSelection();
    if (m_selectionManager)
        m_selectionManager->resetSelection();
}

// Expands to a view method that calls the same-named operation on one of two targets. While an
// object is edited the manager is left alone, even if the object has no ISelectionModifier; the
// command then does nothing.
#define VIEW_SELECTION_COMMAND(operation)                                                                              \
    void CVectorEditorViewWidget::operation()                                                                          \
    {                                                                                                                  \
        if (m_editingObject) {                                                                                         \
            if (auto* modifier = as<ISelectionModifier>(m_editingObject))                                              \
                modifier->operation();                                                                                 \
        } else if (m_selectionManager) {                                                                               \
            m_selectionManager->operation();                                                                           \
        }                                                                                                              \
    }

// These four fit the macro because the view, ISelectionModifier and the manager use the same name
// for the operation. An operation with another name on either side has to be written out, as the
// inversion below is.
VIEW_SELECTION_COMMAND(selectAll)
VIEW_SELECTION_COMMAND(deselectAll)
VIEW_SELECTION_COMMAND(selectNext)
VIEW_SELECTION_COMMAND(selectPrevious)

#undef VIEW_SELECTION_COMMAND

void CVectorEditorViewWidget::invertObjectSelection()
{
    // Written out because the targets call it invertSelection(), not invertObjectSelection(); the
    // choice of target follows the same rule as in the macro.
    if (m_editingObject) {
        if (auto* modifier = as<ISelectionModifier>(m_editingObject))
            modifier->invertSelection();
    } else if (m_selectionManager) {
        m_selectionManager->invertSelection();
    }
}

// Whole objects are not deleted from the view.
void CVectorEditorViewWidget::deleteObjectSelection()
{
    if (auto* modifier = as<ISelectionModifier>(m_editingObject))
        modifier->deleteSelection();
}

// ------------------------------------------------------------------ frames

#define VIEW_FRAME_OPERATION(operation, Area)                                                                          \
    void CVectorEditorViewWidget::operation(const Area& area)                                                          \
    {                                                                                                                  \
        if (m_editingObject) {                                                                                         \
            if (auto* handler = as<ISelectionFrameHandler>(m_editingObject))                                           \
                handler->operation(area);                                                                              \
        } else if (m_selectionManager) {                                                                               \
            m_selectionManager->operation(area);                                                                       \
        }                                                                                                              \
    }

// The second argument gives the parameter type, QRectF for a flat frame and CFrustum for a volume.
// The mouse release uses the frustum variants for select, extend and toggle. An edited object
// without ISelectionFrameHandler swallows the call, and the manager's objects stay as they are.
VIEW_FRAME_OPERATION(selectInRect, QRectF)
VIEW_FRAME_OPERATION(deselectInRect, QRectF)
VIEW_FRAME_OPERATION(extendInRect, QRectF)
VIEW_FRAME_OPERATION(toggleInRect, QRectF)
VIEW_FRAME_OPERATION(selectInFrustum, CFrustum)
VIEW_FRAME_OPERATION(deselectInFrustum, CFrustum)
VIEW_FRAME_OPERATION(extendInFrustum, CFrustum)
VIEW_FRAME_OPERATION(toggleInFrustum, CFrustum)

#undef VIEW_FRAME_OPERATION

// ------------------------------------------------------------------ clipboard

bool CVectorEditorViewWidget::canCut()
{
    // Cutting depends on selected parts of an edited raw-lines node. Whole objects and other kinds
    // of edited object give false, whatever is selected.
    CRawLinesSceneNode* rawLines = editedRawLines();
    return rawLines && rawLines->selectedCount() > 0;
}

// Copying has the same precondition as cutting, so the two actions are enabled and disabled
// together.
bool CVectorEditorViewWidget::canCopy()
{
    return canCut();
}

bool CVectorEditorViewWidget::canPaste()
{
    // Pasting needs a raw-lines node as its destination but no selection, so this differs from
    // canCut().
    if (!editedRawLines())
        return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // QGuiApplication may give no clipboard and the clipboard no data, hence both null tests. The
    // format alone is checked; the content is not parsed, so true does not promise that the paste
    // will add anything.
    const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    return data && data->hasFormat(TLV_CAL::CAbstractNode::getPylDataMimeType());
}

// Does not ask canCut() itself, so a call with an empty selection still reaches clipboardCut().
void CVectorEditorViewWidget::cut()
{
    if (CRawLinesSceneNode* rawLines = editedRawLines())
        rawLines->clipboardCut();
}

void CVectorEditorViewWidget::copy()
{
    if (CRawLinesSceneNode* rawLines = editedRawLines())
        rawLines->clipboardCopy();
}

// As with cut(), the permission is not asked again: the edited node's clipboardPaste() runs
// whatever the clipboard holds.
void CVectorEditorViewWidget::paste()
{
    if (CRawLinesSceneNode* rawLines = editedRawLines())
        rawLines->clipboardPaste();
}

// ------------------------------------------------------------------ raw-lines commands

#define VIEW_RAWLINES_COMMAND(operation)                                                                               \
    void CVectorEditorViewWidget::operation()                                                                          \
    {                                                                                                                  \
        if (auto* modifier = static_cast<IRawLinesModifier*>(editedRawLines()))                                        \
            modifier->operation();                                                                                     \
    }

// Written out because the view's name differs from the interface's. The upcast keeps a null
// pointer null, so the test below covers "no raw lines edited" too.
void CVectorEditorViewWidget::rawlinesInvertSelection()
{
    if (auto* modifier = static_cast<IRawLinesModifier*>(editedRawLines()))
        modifier->invertSelection();
}

// Reaches raw lines alone, whereas deleteObjectSelection() goes through ISelectionModifier and so
// serves any edited object that implements it.
void CVectorEditorViewWidget::rawlinesDeleteSelection()
{
    if (auto* modifier = static_cast<IRawLinesModifier*>(editedRawLines()))
        modifier->deleteSelection();
}

// Each entry defines a view method without parameters that forwards to the same name in
// IRawLinesModifier and does nothing unless raw lines are edited. One of them is called connect,
// and a member of that name hides QObject's connect inside this class; signal connections in the
// view's methods therefore have to be written as QObject::connect.
VIEW_RAWLINES_COMMAND(selectAllVertices)
VIEW_RAWLINES_COMMAND(deselectAllVertices)
VIEW_RAWLINES_COMMAND(selectNextVertex)
VIEW_RAWLINES_COMMAND(selectPreviousVertex)
VIEW_RAWLINES_COMMAND(selectNextPath)
VIEW_RAWLINES_COMMAND(selectPreviousPath)
VIEW_RAWLINES_COMMAND(selectPath)
VIEW_RAWLINES_COMMAND(deselectPath)
VIEW_RAWLINES_COMMAND(editSelection)
VIEW_RAWLINES_COMMAND(clipboardCut)
VIEW_RAWLINES_COMMAND(clipboardCopy)
VIEW_RAWLINES_COMMAND(clipboardPaste)
VIEW_RAWLINES_COMMAND(addDot)
VIEW_RAWLINES_COMMAND(insertVertex)
VIEW_RAWLINES_COMMAND(deleteVertex)
VIEW_RAWLINES_COMMAND(newLine)
VIEW_RAWLINES_COMMAND(prependLine)
VIEW_RAWLINES_COMMAND(appendLine)
VIEW_RAWLINES_COMMAND(split)
VIEW_RAWLINES_COMMAND(join)
VIEW_RAWLINES_COMMAND(open)
VIEW_RAWLINES_COMMAND(connect)
VIEW_RAWLINES_COMMAND(pathMakeFirst)
VIEW_RAWLINES_COMMAND(pathMoveUp)
VIEW_RAWLINES_COMMAND(pathMoveDown)
VIEW_RAWLINES_COMMAND(pathMakeLast)
VIEW_RAWLINES_COMMAND(pathReverse)
VIEW_RAWLINES_COMMAND(pathClose)
VIEW_RAWLINES_COMMAND(pathSetStartPoint)
VIEW_RAWLINES_COMMAND(createFromSubnodes)
VIEW_RAWLINES_COMMAND(fill)
VIEW_RAWLINES_COMMAND(optimize)
VIEW_RAWLINES_COMMAND(shuffle)
VIEW_RAWLINES_COMMAND(setPenId)
VIEW_RAWLINES_COMMAND(addOffset)

#undef VIEW_RAWLINES_COMMAND
