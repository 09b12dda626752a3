// The raw-lines node's editing operations: vertices, paths, their order, the
// clipboard, optimising and shuffling. Each change of the model ends in one
// commit; a refused model call drops what it changed and commits nothing.
#include "Veltrano3/scene/RawLinesSceneNode.h"

#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "Vectane/document/RawLines.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/navigator/commands/CreateFromSubnodesCommand.h"
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/RawLinesSceneNodeHelpers.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QMimeData>
#include <QUndoStack>

#include <memory>

namespace {

// Stands for "no vertex" where a valid index is expected. Code that gets an index from the
// geometry or from a selection compares with it before it calls the model.
constexpr uint NoVertex = 0xFFFFFFFFu;

// Text and translator comment of a toast, still untranslated. QT_TRANSLATE_NOOP3 marks both for
// the translation tools and expands to a brace pair, which fills the two members in this order.
// The lookup itself waits until showToast, so the toast follows the language installed at that
// moment.
struct ToastText
{
    // Key of the translation lookup: a changed wording no longer finds its existing translation.
    const char* source;
    // Goes to translate() as the disambiguation, so it is part of the lookup as well and not just
    // a note.
    const char* comment;
};

const ToastText AppendToast = QT_TRANSLATE_NOOP3(
    "CRawLinesSceneNode",
    "A line can be appended to a dot or the end point of a path only.\n Select a dot or the end point of a path and try again.",
    "Returns the toast for the situation, that a line could not be appended in the RawLines Edit mode.");
const ToastText PrependToast = QT_TRANSLATE_NOOP3(
    "CRawLinesSceneNode",
    "A line can be prepended to a dot or the start point of a path only.\n Select a dot or the start point of a path and try again.",
    "Returns the toast for the situation, that a line could not be prepended in the RawLines Edit mode.");
const ToastText InsertVertexToast = QT_TRANSLATE_NOOP3(
    "CRawLinesSceneNode", "A vertex can be inserted to a path only.\n Move the mouse over a path and try again.",
    "Returns the toast for the situation, that a vertex could not be inserted in the RawLines Edit mode.");
const ToastText DeleteVertexToast = QT_TRANSLATE_NOOP3(
    "CRawLinesSceneNode",
    "Could not identify the vertex which should be deleted.\n Move the mouse over a single vertex and try again.",
    "Returns the toast for the situation, that a vertex could not be deleted in the RawLines Edit mode.");
const ToastText SplitToast = QT_TRANSLATE_NOOP3(
    "CRawLinesSceneNode",
    "A subpath can be splitted at a middle point of a path only.\n Select a middle point of a path and try again.",
    "Returns the toast for the situation, that a subpath could not be splitted in the RawLines Edit mode.");
// joinOrConnect chooses between this toast and ConnectToast; the selection it asks for is the same
// in both cases.
const ToastText JoinToast = QT_TRANSLATE_NOOP3(
    "CRawLinesSceneNode",
    "Two subpaths can be joined with start and end point of two different paths only.\n Select a start point of a path and a end point of another path and try again.",
    "Returns the toast for the situation, that subpaths could not be joined in the RawLines Edit mode.");
const ToastText OpenToast = QT_TRANSLATE_NOOP3(
    "CRawLinesSceneNode",
    "A subpath can be opened at a middle point of a path only.\n Select a middle point or a middle line of a path and try again.",
    "Returns the toast for the situation, that a subpath could not be opened in the RawLines Edit mode.");
const ToastText ConnectToast = QT_TRANSLATE_NOOP3(
    "CRawLinesSceneNode",
    "Two subpaths can be connected with start and end point of two different paths only.\n Select a start point of a path and a end point of another path and try again.",
    "Returns the toast for the situation, that subpaths could not be connected in the RawLines Edit mode.");
// Shared by the four operations that change a path's place in the order.
const ToastText MovePathToast = QT_TRANSLATE_NOOP3(
    "CRawLinesSceneNode",
    "Could not identify the path which should be moved.\n Move the mouse over a single path and try again.",
    "Returns the toast for the situation, that a path could not be moved in the RawLines Edit mode.");
const ToastText ReversePathToast = QT_TRANSLATE_NOOP3(
    "CRawLinesSceneNode",
    "Could not identify the path which should be reversed.\n Move the mouse over a single path and try again.",
    "Returns the toast for the situation, that a path could not be reversed in the RawLines Edit mode.");
const ToastText ClosePathToast = QT_TRANSLATE_NOOP3(
    "CRawLinesSceneNode",
    "Could not identify the path which should be closed.\n Move the mouse over a single path and try again.",
    "Returns the toast for the situation, that a path could not be closed in the RawLines Edit mode.");
const ToastText StartPointToast = QT_TRANSLATE_NOOP3(
    "CRawLinesSceneNode",
    "Could not identify the path where the start point should be set for.\n Move the mouse over a single path and try again.",
    "Returns the toast for the situation, that the start point for a path could not be set in the RawLines Edit mode.");

Vectane::TPoint toPoint(const QVector3D& point)
{
    return Vectane::TPoint(point.x(), point.y(), point.z());
}

// Copies the node's Qt list into the vector the model calls take. Order and duplicates stay as
// they are.
std::vector<uint32_t> toIndices(const QList<uint>& vertices)
{
    return std::vector<uint32_t>(vertices.begin(), vertices.end());
}

} // namespace

// ------------------------------------------------------------------ helpers

QList<uint> CRawLinesSceneNode::pickAtMouse()
{
    // Callers read the size of the result: one index is a vertex, two may be the ends of a line,
    // and any other count is treated as no usable hit.
    return pickVertices(mouseRay(), mouseWorldExtend());
}

// Returns the index of the path under the mouse. Without geometry it is -1, the value
// runPathOperation answers with a toast.
int CRawLinesSceneNode::pickedPath()
{
    CExtendedComponentSceneNode* geometry = geometryComponent();
    if (!geometry)
        return -1;
    const int path = pathOfPick();
    return path;
}

// Returns the path a vertex lies on, or -1. The -1 covers a missing geometry, an index past the
// end and a vertex that is neither a move nor a line, so prependLine and appendLine can accept a
// single selected vertex with -1 as an element without a path.
int CRawLinesSceneNode::pathOfVertex(uint vertex) const
{
    CExtendedComponentSceneNode* geometry = geometryComponent();
    // The range check has to come before customVertexAt below, and it also turns away NoVertex.
    if (!geometry || vertex >= geometry->vertexCount())
        return -1;
    // The vertex kind is stored as a float in the y component of the custom vertex.
    const int kind = int(geometry->customVertexAt(int(vertex)).y());
    if (kind != VVT_MOVE_TO && kind != VVT_LINE_TO)
        return -1;
    return geometry->segmentOfVertex(vertex);
}

// Leads from world coordinates to those the model stores. A parent matrix without an inverse gives
// the identity, so positions then pass through unchanged.
QMatrix4x4 CRawLinesSceneNode::inverseParentWorldMatrix() const
{
    bool invertible = false;
    const QMatrix4x4 inverse = parentWorldMatrix().inverted(&invertible);
    return invertible ? inverse : QMatrix4x4();
}

// The mouse position in the coordinates the model calls expect. Undo texts use
// mouseObjectPosition() instead, which is the position before this mapping.
QVector3D CRawLinesSceneNode::mouseNodePosition() const
{
    return inverseParentWorldMatrix().map(mouseObjectPosition());
}

// Common end of each edit the model refuses: it posts a message with the operation and the failed
// call, then reloads the model. Callers return right after it, so a half-done change never reaches
// commitRawLines.
void CRawLinesSceneNode::reportFailedCall(const char* operation, const char* call)
{
    CVeltranoMessageHandler::instance()->appendMessage(
        VT_APIFunctionCallFailed, this, QStringLiteral("CRawLinesSceneNode::") + QLatin1String(operation),
        QStringLiteral("NAME"), QLatin1String(call));
    // A refused call may have changed part of the model: what the controller
    // holds is what the next edit starts from.
    loadRawLines();
}

// The context name must equal the one given to QT_TRANSLATE_NOOP3 above, otherwise the lookup
// finds nothing and the English source is shown.
void CRawLinesSceneNode::showToast(const char* text, const char* disambiguation)
{
    CToast::showToast(QCoreApplication::translate("CRawLinesSceneNode", text, disambiguation));
}

// Moves the selection from one vertex to another with a single geometry commit. The signal is sent
// after the commit, so receivers see both changes together.
void CRawLinesSceneNode::replaceSelection(uint deselect, uint select)
{
    CExtendedComponentSceneNode* geometry = geometryComponent();
    if (!geometry)
        return;
    geometry->deselectVertex(deselect);
    geometry->selectVertex(select);
    geometry->commitGeometry();
    emit selectionChanged(this);
}

// Takes the vertices an edit has worked on out of the selection. It follows commitRawLines as a
// separate step, because a selection outlives that commit; prependLine and appendLine build on the
// same fact.
void CRawLinesSceneNode::deselectAfterEdit(const QList<uint>& vertices)
{
    CExtendedComponentSceneNode* geometry = geometryComponent();
    if (!geometry)
        return;
    geometry->deselectVertices(vertices);
    geometry->commitGeometry();
    emit selectionChanged(this);
}

// ------------------------------------------------------------------ selection keys

bool CRawLinesSceneNode::processKeyUp()
{
    CExtendedComponentSceneNode* geometry = geometryComponent();
    // The order of the tests matters: the geometry is asked last, so it cannot change its
    // selection outside the edit mode. False tells the caller that the key was not used.
    if (!m_editing || !geometry || !geometry->processKeyUp())
        return false;
    emit selectionChanged(this);
    geometry->commitGeometry();
    return true;
}

bool CRawLinesSceneNode::processKeyDown()
{
    CExtendedComponentSceneNode* geometry = geometryComponent();
    // Same rule as in processKeyUp: the signal and the commit follow only when the geometry has
    // really used the key.
    if (!m_editing || !geometry || !geometry->processKeyDown())
        return false;
    emit selectionChanged(this);
    geometry->commitGeometry();
    return true;
}

// ------------------------------------------------------------------ points

void CRawLinesSceneNode::deleteSelection()
{
    if (!m_editing || !m_rawLines)
        return;
    const QList<uint> selection = selectedVertexList();
    // An empty selection ends here without a toast, a model call or an undo step.
    if (selection.isEmpty())
        return;
    // The guard counts the edit as running until the method returns, on each path out of it,
    // including the reload after a refused call.
    TLV_Common::CActivityGuard busy(backgroundActivity());
    if (!m_rawLines->deletePoints(toIndices(selection))) {
        reportFailedCall("rawlinesDeleteSelection", "CRawLines::deletePoints");
        return;
    }
    // QT_TRANSLATE_NOOP only marks the text for the translation tools; translated() looks it up.
    // The node name is filled in afterwards, so the lookup sees the text with its %1.
    commitRawLines(translated(QT_TRANSLATE_NOOP("CRawLinesSceneNode", "delete selected points of the node %1."))
                       .arg(jobNodeFullName()));
}

void CRawLinesSceneNode::addDot()
{
    if (!canEdit())
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    // Kept for the undo text, while the model gets the node position. With a parent shifted by 100
    // in x and the mouse at x=120, the dot is stored at x=20 and the text names 120.
    const QVector3D world = mouseObjectPosition();
    if (!m_rawLines->newDot(toPoint(mouseNodePosition()))) {
        reportFailedCall("rawlinesAddDot", "CRawLines::addDot");
        return;
    }
    // The three values go into one arg() call, which replaces all markers in one pass. With
    // chained calls, a node name that contains "%2" would be filled with a coordinate.
    commitRawLines(QCoreApplication::translate("CRawLinesSceneNode",
                                               "add a new dot to the node %1 at the position (x=%2, y=%3) mm.")
                       .arg(jobNodeFullName(), formatNumber(world.x()), formatNumber(world.y())));
}

void CRawLinesSceneNode::insertVertex()
{
    if (!canEdit())
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    CExtendedComponentSceneNode* geometry = geometryComponent();
    // The target comes from the mouse and not from the selection, as the toast for a miss says.
    const QList<uint> picked = pickAtMouse();
    // Two kinds of hit are accepted: a single vertex that lies on a path, or two vertices that
    // form a line of one path. A dot gives -1 and ends in the toast.
    const bool onPath = (picked.size() == 1 && pathOfVertex(picked.at(0)) != -1)
        || (picked.size() == 2 && geometry->segmentOfVertexPair(picked.at(0), picked.at(1)) != -1);
    if (!onPath) {
        showToast(InsertVertexToast.source, InsertVertexToast.comment);
        return;
    }
    const QVector3D world = mouseObjectPosition();
    // For a hit line the first of its two indices names the place of the insertion; the second one
    // only served for the test above.
    if (!m_rawLines->insertLinePoint(picked.at(0), toPoint(mouseNodePosition()))) {
        reportFailedCall("rawlinesInsertVertex", "CRawLines::insertLinePoint");
        return;
    }
    commitRawLines(QCoreApplication::translate("CRawLinesSceneNode",
                                               "insert a new vertex to the node %1 at the position (x=%2, y=%3) mm.")
                       .arg(jobNodeFullName(), formatNumber(world.x()), formatNumber(world.y())));
}

void CRawLinesSceneNode::deleteVertex()
{
    if (!canEdit())
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    const QList<uint> picked = pickAtMouse();
    // No hit and several hits are both refused, because the model call takes exactly one vertex.
    // The vertex kind is not tested, so a vertex outside a path is handed to the model too.
    if (picked.size() != 1) {
        showToast(DeleteVertexToast.source, DeleteVertexToast.comment);
        return;
    }
    if (!m_rawLines->deletePoint(picked.at(0))) {
        reportFailedCall("rawlinesDeleteVertex", "CRawLines::deletePoint");
        return;
    }
    commitRawLines(QCoreApplication::translate("CRawLinesSceneNode", "delete vertex from the node %1.")
                       .arg(jobNodeFullName()));
}

void CRawLinesSceneNode::newLine()
{
    if (!canEdit())
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    const QVector3D world = mouseObjectPosition();
    // Computed once, so that both ends of the line go through the same matrix.
    const QMatrix4x4 inverse = inverseParentWorldMatrix();
    // The line starts at the mouse and runs 10 units along x. The offset is added in world
    // coordinates before the mapping, so the line looks equally long under any invertible parent:
    // with a parent scaled by 2 its stored length is 5.
    if (!m_rawLines->newLine(toPoint(inverse.map(world)), toPoint(inverse.map(world + QVector3D(10.0f, 0.0f, 0.0f))))) {
        reportFailedCall("rawlinesNewLine", "CRawLines::newLine");
        return;
    }
    commitRawLines(QCoreApplication::translate("CRawLinesSceneNode", "create new line in the node %1.")
                       .arg(jobNodeFullName()));
}

void CRawLinesSceneNode::prependLine()
{
    if (!canEdit())
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    CExtendedComponentSceneNode* geometry = geometryComponent();
    const QList<uint> selection = selectedVertexList();
    // A path of -1 with one selected vertex means an element without a path, such as a dot; the
    // test below lets it pass.
    const int path = selection.size() == 1 ? pathOfVertex(selection.at(0)) : -1;
    // With a path of the vertices 4 to 7, selecting 4 is accepted and selecting 5 is refused. No
    // selection and several selected vertices end in the toast as well.
    if (selection.size() != 1 || (path != -1 && geometry->segmentFirstVertex(path) != selection.at(0))) {
        showToast(PrependToast.source, PrependToast.comment);
        return;
    }
    if (!m_rawLines->prependLine(selection.at(0), toPoint(mouseNodePosition()))) {
        reportFailedCall("rawlinesPrependLine", "CRawLines::prependLine");
        return;
    }
    commitRawLines(QCoreApplication::translate("CRawLinesSceneNode", "prepend a new line to the node %1.")
                       .arg(jobNodeFullName()));
    // Read again, because the inserted vertex shifts the indices and the list taken before the
    // commit no longer fits.
    const QList<uint> remapped = selectedVertexList();
    // The new start point lies directly before the old one: if vertex 4 was selected and is now 5,
    // the selection moves to 4, and the next call prepends to the new start. The test for 0 keeps
    // the unsigned subtraction from wrapping around.
    if (!remapped.isEmpty() && remapped.first() > 0 && remapped.first() - 1 < geometry->vertexCount())
        replaceSelection(remapped.first(), remapped.first() - 1);
}

void CRawLinesSceneNode::appendLine()
{
    if (!canEdit())
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    CExtendedComponentSceneNode* geometry = geometryComponent();
    const QList<uint> selection = selectedVertexList();
    const int path = selection.size() == 1 ? pathOfVertex(selection.at(0)) : -1;
    // The counterpart of the test in prependLine: here the vertex must be the last of its path.
    // With the vertices 4 to 7 only 7 is accepted, while a vertex without a path passes.
    if (selection.size() != 1 || (path != -1 && geometry->segmentLastVertex(path) != selection.at(0))) {
        showToast(AppendToast.source, AppendToast.comment);
        return;
    }
    // The model names a path by its first vertex; a dot by itself.
    const uint element = path != -1 ? geometry->segmentFirstVertex(path) : selection.at(0);
    if (!m_rawLines->appendLine(element, toPoint(mouseNodePosition()))) {
        reportFailedCall("rawlinesAppendLine", "CRawLines::appendLine");
        return;
    }
    commitRawLines(QCoreApplication::translate("CRawLinesSceneNode", "append a new line to the node %1.")
                       .arg(jobNodeFullName()));
    // The selection moves on to the appended end point, for example from 7 to 8, so repeated calls
    // draw a connected chain. The bound check leaves the selection alone if there is no vertex
    // behind it.
    const QList<uint> remapped = selectedVertexList();
    if (!remapped.isEmpty() && remapped.first() + 1 < geometry->vertexCount())
        replaceSelection(remapped.first(), remapped.first() + 1);
}

// ------------------------------------------------------------------ paths

void CRawLinesSceneNode::split()
{
    if (!canEdit())
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    CExtendedComponentSceneNode* geometry = geometryComponent();
    const QList<uint> selection = selectedVertexList();
    uint vertex = NoVertex;
    // One selected vertex takes precedence over the mouse. With none or several selected, the
    // vertex under the mouse is used, provided that the pick hits exactly one.
    if (selection.size() == 1) {
        vertex = selection.at(0);
    } else {
        const QList<uint> picked = pickAtMouse();
        if (picked.size() == 1)
            vertex = picked.at(0);
    }
    const int path = vertex != NoVertex ? pathOfVertex(vertex) : -1;
    // Only an inner vertex can be split, since an end point would leave one part without a line.
    // In a path of the vertices 4 to 7 these are 5 and 6.
    if (path == -1 || geometry->segmentFirstVertex(path) == vertex || geometry->segmentLastVertex(path) == vertex) {
        showToast(SplitToast.source, SplitToast.comment);
        return;
    }
    if (!m_rawLines->splitSubpath(vertex)) {
        reportFailedCall("rawlinesSplit", "CRawLines::splitSubpath");
        return;
    }
    commitRawLines(QCoreApplication::translate("CRawLinesSceneNode", "split the subpath into two at the node %1.")
                       .arg(jobNodeFullName()));
    // The vertex was the target of this edit; taking it out of the selection keeps the next call
    // from using it again without a new choice.
    deselectAfterEdit({vertex});
}

// Does the work for join() and connect(). Both need the end point of one path and the start point
// of another; they differ in the model call, the toast and the texts.
void CRawLinesSceneNode::joinOrConnect(bool connectPaths)
{
    if (!canEdit())
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    CExtendedComponentSceneNode* geometry = geometryComponent();
    const QList<uint> selection = selectedVertexList();
    // Both operands are lvalues of the same type, so this binds to the constant itself and copies
    // nothing.
    const ToastText& toast = connectPaths ? ConnectToast : JoinToast;
    uint endVertex = NoVertex;
    uint startVertex = NoVertex;
    if (selection.size() == 2) {
        const uint a = selection.at(0);
        const uint b = selection.at(1);
        const int pathA = pathOfVertex(a);
        const int pathB = pathOfVertex(b);
        // Two ends of the same path are refused: these operations make one path out of two.
        if (pathA != -1 && pathB != -1 && pathA != pathB) {
            // The order of the selection does not matter. With the paths 0 to 3 and 4 to 6,
            // selecting 3 and 4 gives end 3 and start 4, and selecting 0 and 6 gives end 6 and
            // start 0. Two starts, such as 0 and 4, match neither branch and lead to the toast.
            if (geometry->segmentFirstVertex(pathA) == a && geometry->segmentLastVertex(pathB) == b) {
                endVertex = b;
                startVertex = a;
            } else if (geometry->segmentLastVertex(pathA) == a && geometry->segmentFirstVertex(pathB) == b) {
                endVertex = a;
                startVertex = b;
            }
        }
    }
    // Both variables are set together, so testing one of them is enough.
    if (endVertex == NoVertex) {
        showToast(toast.source, toast.comment);
        return;
    }
    // The model takes the end point first and the start point second, which is why the two were
    // sorted by role above.
    const bool done = connectPaths ? m_rawLines->connectSubpath(endVertex, startVertex)
                                   : m_rawLines->joinSubpath(endVertex, startVertex);
    if (!done) {
        if (connectPaths)
            reportFailedCall("rawlinesConnect", "CRawLines::connectSubpath");
        else
            reportFailedCall("rawlinesJoin", "CRawLines::joinSubpath");
        return;
    }
    commitRawLines(
        (connectPaths ? QCoreApplication::translate("CRawLinesSceneNode", "connect two subpaths to one at the node %1.")
                      : QCoreApplication::translate("CRawLinesSceneNode", "join two subpaths to one at the node %1."))
            .arg(jobNodeFullName()));
    // Both joined vertices leave the selection, since neither needs to be an end point any more.
    deselectAfterEdit(selection);
}

void CRawLinesSceneNode::join()
{
    joinOrConnect(false);
}

void CRawLinesSceneNode::connect()
{
    joinOrConnect(true);
}

void CRawLinesSceneNode::open()
{
    if (!canEdit())
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    CExtendedComponentSceneNode* geometry = geometryComponent();
    const QList<uint> selection = selectedVertexList();
    // Fits one selected vertex, or two that form a line of the same path. Unlike split() there is
    // no fallback to the mouse.
    const bool fits = selection.size() == 1
        || (selection.size() == 2 && geometry->segmentOfVertexPair(selection.at(0), selection.at(1)) != -1);
    // For a selected line its first listed vertex stands for the line, and the tests below apply
    // to that vertex.
    const uint vertex = fits ? selection.at(0) : NoVertex;
    const int path = vertex != NoVertex ? pathOfVertex(vertex) : -1;
    if (path == -1 || geometry->segmentFirstVertex(path) == vertex || geometry->segmentLastVertex(path) == vertex) {
        showToast(OpenToast.source, OpenToast.comment);
        return;
    }
    if (!m_rawLines->openSubpath(vertex)) {
        reportFailedCall("rawlinesOpen", "CRawLines::openSubpath");
        return;
    }
    commitRawLines(QCoreApplication::translate("CRawLinesSceneNode", "open the subpath at the node %1.")
                       .arg(jobNodeFullName()));
    deselectAfterEdit({vertex});
}

// Common course of the operations that need nothing but the path under the mouse. The model method
// comes in as a member pointer, and the texts come in untranslated: description must be marked in
// this class's context, because translated() looks it up there.
void CRawLinesSceneNode::runPathOperation(const char* operation, bool (Vectane::CRawLines::*call)(uint32_t),
                                          const char* callName, const char* description, const char* toast,
                                          const char* disambiguation, bool needsFirst)
{
    if (!canEdit())
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    const int path = pickedPath();
    if (path == -1) {
        showToast(toast, disambiguation);
        return;
    }
    // The model addresses a path by its first vertex, so the path index is converted before the
    // call.
    const uint first = geometryComponent()->segmentFirstVertex(path);
    // With needsFirst, a path without a first vertex ends the operation silently. Without it the
    // value is passed on, and the model decides whether to refuse it.
    if (needsFirst && first == NoVertex)
        return;
    if (!((*m_rawLines).*call)(first)) {
        reportFailedCall(operation, callName);
        return;
    }
    commitRawLines(translated(description).arg(jobNodeFullName()));
}

void CRawLinesSceneNode::pathMakeFirst()
{
    // The final false lets the model judge a missing first vertex; the other three order
    // operations do the same.
    runPathOperation("rawlinesPathMakeFirst", &Vectane::CRawLines::collectionMakeFirst, "CRawLines::collectionMakeFirst",
                     QT_TRANSLATE_NOOP("CRawLinesSceneNode", "make the current path of the node %1 the first one."),
                     MovePathToast.source, MovePathToast.comment, false);
}

void CRawLinesSceneNode::pathMoveUp()
{
    runPathOperation("rawlinesPathMoveUp", &Vectane::CRawLines::collectionMoveUp, "CRawLines::collectionMoveUp",
                     QT_TRANSLATE_NOOP("CRawLinesSceneNode", "move the current path of the node %1 up."),
                     MovePathToast.source, MovePathToast.comment, false);
}

void CRawLinesSceneNode::pathMoveDown()
{
    runPathOperation("rawlinesPathMoveDown", &Vectane::CRawLines::collectionMoveDown, "CRawLines::collectionMoveDown",
                     QT_TRANSLATE_NOOP("CRawLinesSceneNode", "move the current path of the node %1 down."),
                     MovePathToast.source, MovePathToast.comment, false);
}

void CRawLinesSceneNode::pathMakeLast()
{
    runPathOperation("rawlinesPathMakeLast", &Vectane::CRawLines::collectionMakeLast, "CRawLines::collectionMakeLast",
                     QT_TRANSLATE_NOOP("CRawLinesSceneNode", "make the current path of the node %1 the last one."),
                     MovePathToast.source, MovePathToast.comment, false);
}

void CRawLinesSceneNode::pathReverse()
{
    // Reversing works on the vertices of the path, so the first one must exist: the final true
    // stops the call otherwise.
    runPathOperation("rawlinesPathReverse", &Vectane::CRawLines::reverseSubpathDirection,
                     "CRawLines::reverseSubpathDirection",
                     QT_TRANSLATE_NOOP("CRawLinesSceneNode", "reverse the current path of the node %1."),
                     ReversePathToast.source, ReversePathToast.comment, true);
}

void CRawLinesSceneNode::pathClose()
{
    runPathOperation("rawlinesPathClose", &Vectane::CRawLines::closeSubpath, "CRawLines::closeSubpath",
                     QT_TRANSLATE_NOOP("CRawLinesSceneNode", "close the current path of the node %1."),
                     ClosePathToast.source, ClosePathToast.comment, true);
}

void CRawLinesSceneNode::pathSetStartPoint()
{
    if (!canEdit())
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    CExtendedComponentSceneNode* geometry = geometryComponent();
    // Does not go through runPathOperation, because the model needs the hit vertex itself in
    // addition to the path. A hit on a line, which yields two vertices, is therefore not enough.
    const QList<uint> picked = pickAtMouse();
    const int path = picked.size() == 1 ? pathOfVertex(picked.at(0)) : -1;
    if (path == -1) {
        showToast(StartPointToast.source, StartPointToast.comment);
        return;
    }
    const uint first = geometry->segmentFirstVertex(path);
    if (first == NoVertex)
        return;
    // The first vertex names the path, the picked one becomes its start. Whether the path is
    // closed is not tested here; a refusal by the model is reported like any other.
    if (!m_rawLines->setClosedSubpathStart(first, picked.at(0))) {
        reportFailedCall("rawlinesPathSetStartPoint", "CRawLines::setClosedSubpathStart");
        return;
    }
    commitRawLines(
        QCoreApplication::translate("CRawLinesSceneNode", "set a new start point for the current path of the node %1.")
            .arg(jobNodeFullName()));
}

// ------------------------------------------------------------------ clipboard

bool CRawLinesSceneNode::copySelectionToClipboard(const QList<uint>& selection, const char* operation)
{
    // Callers have checked that the model exists. The result tells clipboardCut whether the points
    // may be deleted.
    Vectane::TWords words;
    if (!m_rawLines->copy(toIndices(selection), words)) {
        reportFailedCall(operation, "CRawLines::copy");
        return false;
    }
    QByteArray bytes;
    CRawLinesHelper::convertFromUint16VectorToByteArray(words, bytes);
    // No delete is needed: setMimeData passes the ownership to the clipboard.
    auto* mimeData = new QMimeData;
    mimeData->setData(TLV_CAL::CAbstractNode::getPylDataMimeType(), bytes);
    QGuiApplication::clipboard()->setMimeData(mimeData, QClipboard::Clipboard);
    return true;
}

void CRawLinesSceneNode::clipboardCopy()
{
    if (!m_editing || !m_rawLines)
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    const QList<uint> selection = selectedVertexList();
    // Copying leaves the model as it is, so there is no commit and no undo step.
    if (!selection.isEmpty())
        copySelectionToClipboard(selection, "rawlinesClipboardCopy");
}

void CRawLinesSceneNode::clipboardCut()
{
    if (!m_editing || !m_rawLines)
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    const QList<uint> selection = selectedVertexList();
    // The copy has to succeed before anything is deleted, otherwise the points would be gone
    // without being on the clipboard.
    if (selection.isEmpty() || !copySelectionToClipboard(selection, "rawlinesClipboardCut"))
        return;
    // If this call is refused, the points are already on the clipboard while the node keeps them:
    // the result is then that of a plain copy.
    if (!m_rawLines->deletePoints(toIndices(selection))) {
        reportFailedCall("rawlinesClipboardCut", "CRawLines::deletePoints");
        return;
    }
    commitRawLines(QCoreApplication::translate("CRawLinesSceneNode", "cut selected points of the node %1 to the clipboard.")
                       .arg(jobNodeFullName()));
}

void CRawLinesSceneNode::clipboardPaste()
{
    TLV_CAL::CAbstractJobNode* job = jobNode();
    if (!m_editing || !m_rawLines || !job || !job->getOwner())
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    const QMimeData* mimeData = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const QString type = TLV_CAL::CAbstractNode::getPylDataMimeType();
    // Data in another format is ignored without a toast or a message.
    if (!mimeData || !mimeData->hasFormat(type))
        return;
    // data() returns a value of its own, so appending a byte does not touch the clipboard. Five
    // bytes become six, which gives three words.
    QByteArray bytes = mimeData->data(type);
    // An odd count ends in half a word: its missing byte is 0.
    if (bytes.size() % 2 != 0)
        bytes.append('\0');
    Vectane::TWords words;
    CRawLinesHelper::convertFromByteArrayToUint16Vector(bytes, words);
    // Clipboard data may come from any application: what the model does not
    // take completely is not written.
    if (!m_rawLines->paste(words)) {
        // The reload in here removes whatever part of the words the model had already taken.
        reportFailedCall("rawlinesClipboardPaste", "CRawLines::paste");
        return;
    }
    commitRawLines(QCoreApplication::translate("CRawLinesSceneNode", "paste pyl data from the clipboard to node %1.")
                       .arg(jobNodeFullName()));
}

// ------------------------------------------------------------------ whole lines

void CRawLinesSceneNode::createFromSubnodes()
{
    // Needs only the job node, neither the edit mode nor a loaded model, because the command works
    // on the node itself.
    TLV_CAL::CAbstractJobNode* job = jobNode();
    if (!job)
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    // The controller builds "data"; the node learns it through the value change.
    auto command = std::make_unique<CCreateFromSubnodesCommand>(job);
    // push() takes over the command and calls its redo(), so it must not be called here as well.
    // Without a stack, redo() runs once and the command is destroyed at the end of the method,
    // which leaves nothing to undo.
    if (QUndoStack* stack = CVeltranoLifetimeManager::getUndoStack())
        stack->push(command.release());
    else
        command->redo();
}

void CRawLinesSceneNode::fill()
{
    qDebug() << "Sorry, the method rawlinesFill() isn't implemented yet";
}

void CRawLinesSceneNode::optimize()
{
    TLV_CAL::CAbstractJobNode* job = jobNode();
    if (!m_editing || !m_rawLines || !job)
        return;
    // The helper works directly on the model and reports whether there is a result to keep. With
    // false nothing is committed, so no undo step appears.
    if (CRawLinesHelper::performOptimization(m_rawLines.get(), CVeltranoLifetimeManager::getOptions(),
                                             job->getOwner()))
        commitRawLines(QCoreApplication::translate("CRawLinesSceneNode", "optimize the raw lines of the node %1.")
                           .arg(jobNodeFullName()));
}

void CRawLinesSceneNode::shuffle()
{
    TLV_CAL::CAbstractJobNode* job = jobNode();
    if (!m_editing || !m_rawLines || !job)
        return;
    // Follows the pattern of optimize(): the helper reorders the model in place, and only a true
    // result is committed.
    if (CRawLinesHelper::performShuffle(m_rawLines.get(), job->getOwner()))
        commitRawLines(QCoreApplication::translate("CRawLinesSceneNode", "shuffle the paths of the node %1.")
                           .arg(jobNodeFullName()));
}
