/*
 * Shows the raw lines in a job's "data" variable and lets their vertices be picked, selected and
 * edited. updateLineData brings controller values into the geometry; commitRawLines takes the
 * edited m_rawLines back through the geometry and an undo command. m_dataValue and m_pendingWrites
 * link both directions, so that the node's own writes are not loaded again. Selection counts in
 * edit mode only: mouse, commands and frames change it in the geometry component, and
 * selectionChanged carries it to the manipulator and to a string variable through which instances
 * share it.
 */
#include "Veltrano3/scene/RawLinesSceneNode.h"

#include "QorWidgets/helpers/OpcodeIndexList.h"
#include "QorWidgets/helpers/SelectionNodeCreationGuard.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/BinVariableNode.h"
#include "TLV_CAL/nodes/StringVariableNode.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "TLV_Common/diagnostics/HeapRelease.h"
#include "TLV_Common/graphics3d/OpenGLUtils.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "Vectane/document/RawLines.h"
#include "Veltrano3/editor/Move2DManipulator.h"
#include "Veltrano3/editor/Rotate2DManipulator.h"
#include "Veltrano3/editor/Scale2DManipulator.h"
#include "Veltrano3/navigator/commands/SetBinVariableValueCommand.h"
#include "Veltrano3/scene/AbstractPickingManager.h"
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/GenericManipulator.h"
#include "Veltrano3/scene/GraphicNodesMaterial.h"
#include "Veltrano3/scene/RawLinesSceneNodeHelpers.h"
#include "Veltrano3/scene/SceneReports.h"
#include "Veltrano3/shell/InputOptions.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QRectF>
#include <QThread>
#include <QUndoStack>
#include <QtConcurrent>

namespace {

// The handle constant cast once to the handle type, so that comparisons below need no cast of
// their own.
constexpr HNodeObject InvalidHandle = HNodeObject(TLV_INVALID_HANDLE_VALUE);

// Whether the controller itself (not the cache) lists the node: another
// instance may have made it after this one last looked.
bool existsOnController(HController controller, const QByteArray& parentPath, const QByteArray& name)
{
    // Zero-filled, so the text ends at the first zero byte. The loop cuts the buffer there before
    // splitting; otherwise the last entry would carry the remaining zeros and match no name.
    QByteArray names(64 * 1024, '\0');
    // A failed query counts as "not there", so the caller goes on to try the creation.
    if (GetSubnodesNames(controller, parentPath.constData(), names.data(), names.size()) != 0)
        return false;
    // Entries are full paths or last names, depending on the controller.
    const QByteArray path = parentPath + '.' + name;
    for (const QByteArray& entry : names.left(int(qstrlen(names.constData()))).split(';')) {
        if (entry == path || entry == name)
            return true;
    }
    return false;
}

// Runs on a pool thread while the caller waits. A creator that is refused
// polls all the same: another instance may just have made the variable.
HNodeObject createSelectedOpcodeIndexVariable(bool otherCreator, HController controller, const QByteArray& parentPath,
                                              const QByteArray& name, int waitMs)
{
    const QByteArray path = parentPath + '.' + name;
    // Creation is attempted only by the instance that holds the creator role, and only if the
    // controller does not list the name yet. Its result is not checked: the polling below decides
    // whether the variable is there.
    if (!otherCreator && !existsOnController(controller, parentPath, name)) {
        CreateNodeOnController(controller, path.constData(), VAR_TYPE_STRING, 0);
        QThread::msleep(1);
    }
    QElapsedTimer polling;
    polling.start();
    for (;;) {
        // Success needs both a handle and a type above 0. A handle alone keeps the loop going
        // until the time is up.
        const HNodeObject node = GetNodeFromCache(controller, path.constData());
        // A node just created can sit in the cache before its description has
        // arrived; mirrored then, it would stay a node without type for good.
        if (node != InvalidHandle && GetNodeType(controller, node) > 0)
            return node;
        // The time is checked after the lookup, so even a wait of 0 looks once. On timeout the
        // last result is returned as it is: either InvalidHandle or a node whose type has not
        // arrived.
        if (polling.elapsed() > waitMs)
            return node;
        QThread::msleep(1);
    }
}

} // namespace

CRawLinesSceneNode::CRawLinesSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGraphicSceneNode(parent, owner)
{
}

CRawLinesSceneNode::~CRawLinesSceneNode()
{
    // Goes first, so that no manipulator signal reaches the node while its picks and lines are
    // being dropped.
    disconnectManipulator();
    m_pickedVertices.clear();
    m_rawLines.reset();
}

// ------------------------------------------------------------------ scene node

void CRawLinesSceneNode::sceneNodeAdded(uint operationId)
{
    CGraphicSceneNode::sceneNodeAdded(operationId);
    // A node that is the source of its lines loads the present value at once instead of waiting
    // for the variable to change.
    if (isLineDataSource())
        updateLineData(operationId);
}

void CRawLinesSceneNode::sceneNodeRegistered(uint operationId)
{
    // The lines come from "data": no request to the controller.
    CJobSceneNode::sceneNodeRegistered(operationId);
    // The call above names CJobSceneNode, whereas the other overrides go to CGraphicSceneNode. The
    // geometry component is therefore told from here, and work added to a CGraphicSceneNode
    // version of this method would not run for this node.
    geometryComponent()->sceneNodeRegistered(operationId);
    if (hasPenSelections())
        material()->setUseSuperiorPenColor(false);
}

QList<QObject*> CRawLinesSceneNode::relevantVariables()
{
    QList<QObject*> variables = CGraphicSceneNode::relevantVariables();
    // The node's own words shape its lines whether or not the controller
    // flags them so.
    if (TLV_CAL::CVariableNode* data = findJobVariable(QStringLiteral("data"))) {
        // The base list may already hold the variable; adding it twice would list it twice for
        // whoever walks the result.
        if (!variables.contains(data))
            variables.append(data);
    }
    return variables;
}

void CRawLinesSceneNode::createVariableConnections()
{
    CGraphicSceneNode::createVariableConnections();
    connectSelectedOpcodeIndexVariable();
}

void CRawLinesSceneNode::destroyVariableConnections()
{
    CGraphicSceneNode::destroyVariableConnections();
    disconnectSelectedOpcodeIndexVariable();
    // The lines are gone: the next job's value is shown whatever it is.
    m_dataKnown = false;
}

void CRawLinesSceneNode::updateBoundingBox()
{
    CGraphicSceneNode::updateBoundingBox();
    // New bounds for the lines also move the bounds of the selected vertices. Outside edit mode
    // this call does nothing.
    invalidateSelectionBounds();
}

bool CRawLinesSceneNode::isOnSelection(const CRay3D& ray, double tolerance)
{
    // Outside edit mode the base class decides for the node as a whole; in edit mode the picking
    // manager tests the geometry component instead.
    if (!m_editing)
        return CGraphicSceneNode::isOnSelection(ray, tolerance);
    CAbstractPickingManager* picking = pickingManager();
    if (!picking)
        return false;
    const QMatrix4x4 world = worldModelMatrix();
    bool invertible = false;
    const QMatrix4x4 inverse = world.inverted(&invertible);
    // The ray is taken into object coordinates once, with an identity matrix passed along, instead
    // of taking the geometry into the world. A world matrix without an inverse, such as one with a
    // scale of 0, leaves the ray in world coordinates and passes the matrix on.
    if (invertible)
        return picking->isNearRay(ray.transformed(inverse), tolerance, QMatrix4x4(), geometryComponent());
    return picking->isNearRay(ray, tolerance, world, geometryComponent());
}

// ------------------------------------------------------------------ data

TLV_CAL::CBinVariableNode* CRawLinesSceneNode::dataVariable() const
{
    auto* data = qobject_cast<TLV_CAL::CBinVariableNode*>(findJobVariable(QStringLiteral("data")));
    // A variable without an owner counts as missing. Callers rely on this: they use
    // getOwner()->byteOrder() on the result after checking just the result itself.
    return data && data->getOwner() ? data : nullptr;
}

void CRawLinesSceneNode::loadRawLines()
{
    // m_rawLines exists only in edit mode, so outside it there is nothing to fill.
    if (!m_rawLines)
        return;
    TLV_CAL::CBinVariableNode* data = dataVariable();
    if (!data)
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    QByteArray bytes = data->getValue();
    // The byte order has to be settled before the bytes are joined into words: a word 0x0102 read
    // the wrong way round would become 0x0201. The conversion works on the local copy.
    CRawLinesHelper::convertFromControllerEndianess(data->getOwner()->byteOrder(), bytes);
    std::vector<unsigned short> words;
    CRawLinesHelper::convertFromByteArrayToUint16Vector(bytes, words);
    m_rawLines->setBinaryRawLinesData(words);
}

// Turns the edited lines back into words, shows them, carries the selection over to the new vertex
// numbers and puts the write on the undo stack under the given description. Without edit mode, a
// data variable or geometry it does nothing.
void CRawLinesSceneNode::commitRawLines(const QString& description)
{
    TLV_CAL::CBinVariableNode* data = dataVariable();
    CExtendedComponentSceneNode* geometry = geometryComponent();
    if (!m_rawLines || !data || !geometry)
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    // Read before the new packet goes in, because indexMap translates from the old vertex numbers.
    const QList<uint> oldSelection = geometry->selectedVertexIndices();
    Vectane::TWords words;
    Vectane::TIndexMap indexMap;
    try {
        // Serializing comes before any visible change. If it throws, the error is reported and the
        // geometry, selection and variable stay as they were.
        m_rawLines->serialize(words, &indexMap);
    } catch (...) {
        reportException(this, "CRawLinesSceneNode::commitRawLines()");
        return;
    }
    QByteArray bytes;
    CRawLinesHelper::convertFromUint16VectorToByteArray(words, bytes);
    // The geometry takes the words in host byte order, the same form updateLineData passes after
    // its conversion.
    addJobLinesPacket(0, 1, 1, bytes);

    QList<uint> newSelection;
    // indexMap gives the new number for an old vertex, with 0xFFFFFFFF for one that has none. With
    // vertices 2 and 5 selected, indexMap[2] = 1 and indexMap[5] = 0xFFFFFFFF, the new selection
    // is vertex 1 alone. Numbers past the end of the map are dropped too.
    for (uint index : oldSelection) {
        if (index < indexMap.size() && indexMap[index] != 0xFFFFFFFFu)
            newSelection.append(indexMap[index]);
    }
    if (newSelection.isEmpty()) {
        // Nothing of the old selection survived, so listeners must hear that it is gone. If
        // nothing was selected before, there is nothing to tell.
        if (!oldSelection.isEmpty())
            emit selectionChanged(this);
    } else if (m_editing && geometry->selectVertices(newSelection)) {
        emit selectionChanged(this);
        geometry->commitGeometry();
    }

    // A separate copy in controller byte order, because updateLineData compares against values as
    // the variable delivers them. The host-order bytes are still needed for the undo command.
    QByteArray controllerBytes = bytes;
    CRawLinesHelper::convertToControllerEndianess(data->getOwner()->byteOrder(), controllerBytes);
    m_dataChecksum = qChecksum(controllerBytes.constData(), uint(controllerBytes.size()));
    m_dataValue = controllerBytes;
    m_dataKnown = true;
    // Each commit leaves its bytes here until the variable reports them back. The list keeps at
    // most 16: a seventeenth entry pushes out the oldest, so echoes that never arrive cannot pile
    // up.
    m_pendingWrites.append(controllerBytes);
    if (m_pendingWrites.size() > 16)
        m_pendingWrites.removeFirst();

    // Comes last because QUndoStack::push() runs the command's redo() at once. The checksum, value
    // and pending entry must be in place before a value change caused by it can reach
    // updateLineData.
    if (QUndoStack* stack = CVeltranoLifetimeManager::getUndoStack())
        stack->push(new CSetBinVariableValueCommand(data, bytes, false, description));
}

// Takes the present value of "data" into the geometry unless it is already shown. Missing job,
// controller, handle or variable ends it quietly, and exceptions are reported here rather than
// passed to the caller.
void CRawLinesSceneNode::updateLineData(uint operationId)
{
    Q_UNUSED(operationId)
    try {
        if (isBeingDeleted())
            return;
        TLV_CAL::CAbstractJobNode* node = jobNode();
        if (!node)
            return;
        TLV_CAL::CAbstractSystemController* controller = node->getOwner();
        if (!controller || controller->getControllerHandle() == HController(TLV_INVALID_HANDLE_VALUE))
            return;
        const HNodeObject handle = node->getNodeHandle();
        auto* data = qobject_cast<TLV_CAL::CBinVariableNode*>(node->findVariable(QStringLiteral("data")));
        if (handle == InvalidHandle || !data)
            return;
        // A local copy, still in controller byte order. It is compared and stored in that form and
        // converted only afterwards.
        QByteArray value = data->getValue();
        {
            TLV_Common::CActivityGuard busy(backgroundActivity());
            const quint16 checksum = qChecksum(value.constData(), uint(value.size()));
            // The checksum is only a quick pre-test: the bytes decide. The
            // first value is always shown, empty or not, so that the lines
            // count as complete.
            const int echoed = m_pendingWrites.indexOf(value);
            // An own write has come back, and the geometry shows it or a later edit already. Older
            // entries go with it, since their echoes may have been skipped: with A, B and C
            // pending, the arrival of B leaves C. Loading B here would throw away the edit C on
            // screen.
            if (echoed >= 0) {
                m_pendingWrites.erase(m_pendingWrites.begin(), m_pendingWrites.begin() + echoed + 1);
                return;
            }
            if (m_dataKnown && checksum == m_dataChecksum && value == m_dataValue)
                return;
            // The value came from elsewhere and replaces what is shown, so writes still pending no
            // longer describe the lines on screen.
            m_pendingWrites.clear();
            m_dataChecksum = checksum;
            m_dataValue = value;
            m_dataKnown = true;
        }
        emit updateLinesStarted(handle);
        {
            // Adding the packet can make the node emit signals while the geometry is half
            // replaced. The blocker's scope ends before the emits below, which then announce the
            // finished state once.
            CSignalBlocker blocking(this);
            CRawLinesHelper::convertFromControllerEndianess(controller->byteOrder(), value);
            addJobLinesPacket(0, 1, 1, value);
            // The edit model must follow the new value; otherwise the next commit would serialize
            // the old lines over it.
            if (m_editing)
                loadRawLines();
        }
        // The converted copy and the previous geometry's vectors are gone.
        const qint64 size = value.size();
        // The size is noted first, then the buffer is let go, so that its memory is already free
        // when the heap is asked to give memory back.
        value = QByteArray();
        TLV_Common::releaseFreedHeapMemory(size);
        emit boundingBoxChanged(this);
        if (m_editing)
            emit selectionChanged(this);
    } catch (...) {
        reportException(nullptr, "CRawLinesSceneNode::updateLineData()");
    }
}

// ------------------------------------------------------------------ helpers for the edits

QList<uint> CRawLinesSceneNode::selectedVertexList()
{
    CExtendedComponentSceneNode* geometry = geometryComponent();
    if (!m_editing || !geometry)
        return {};
    return geometry->selectedVertexIndices();
}

std::vector<uint> CRawLinesSceneNode::selectedVertexVector()
{
    CExtendedComponentSceneNode* geometry = geometryComponent();
    if (!m_editing || !geometry)
        return {};
    return geometry->selectedVertexIndexVector();
}

// Position (-1, -1) means that no mouse position is known; the origin is returned then.
QVector3D CRawLinesSceneNode::mouseObjectPosition() const
{
    if (m_mousePosition == QPoint(-1, -1))
        return QVector3D();
    return COpenGLUtils::windowToObjectCoordinates(glCamera(), viewportRect(), m_mousePosition, 0.0);
}

CRay3D CRawLinesSceneNode::mouseRay() const
{
    return COpenGLUtils::windowCoordinatesToObjectRay(glCamera(), viewportRect(), m_mousePosition);
}

float CRawLinesSceneNode::mouseWorldExtend() const
{
    return COpenGLUtils::getWorldMouseExtend(glCamera(), viewportRect(), m_mousePosition, 0.0);
}

// Identity when the parent is not a scene node of the editor, so callers can multiply by the
// result without a check.
QMatrix4x4 CRawLinesSceneNode::parentWorldMatrix() const
{
    if (auto* sceneParent = qobject_cast<CVectorEditorSceneNode*>(parent()))
        return sceneParent->worldModelMatrix();
    return QMatrix4x4();
}

QString CRawLinesSceneNode::jobNodeFullName() const
{
    TLV_CAL::CAbstractJobNode* node = jobNode();
    return node ? node->getFullName() : QString();
}

// Fixed notation with three decimals: 1.5 becomes "1.500". With a field width of 0 the fill
// character is never used.
QString CRawLinesSceneNode::formatNumber(float value)
{
    return QStringLiteral("%1").arg(double(value), 0, 'f', 3, QLatin1Char(' '));
}

// Common end of the selection commands. A step that changed nothing emits nothing, which spares
// listeners a needless update. Callers must have checked geometryComponent() before, as it is used
// here without a test.
void CRawLinesSceneNode::selectionStep(bool changed)
{
    if (!changed)
        return;
    // Listeners hear of the new selection before the geometry is committed, so a slot connected
    // directly runs ahead of commitGeometry().
    emit selectionChanged(this);
    geometryComponent()->commitGeometry();
}

// ------------------------------------------------------------------ edit mode and picking

void CRawLinesSceneNode::setEditing(bool editing)
{
    // Repeated calls with the same state stop here; entering twice would otherwise replace
    // m_rawLines and lose edits not yet committed.
    if (editing == m_editing)
        return;
    if (!editing) {
        // Leaving edit mode drops the edit model. Edits that were not passed through
        // commitRawLines before are lost.
        m_rawLines.reset();
        material()->setShowGripHandles(false);
    }
    m_editing = editing;
    if (editing) {
        // The object has to exist before loadRawLines(), which returns at once without it. If
        // there is no data variable, the model simply stays empty.
        m_rawLines = std::make_unique<Vectane::CRawLines>();
        loadRawLines();
        material()->setShowGripHandles(true);
    }
}

// Returns the vertices near the ray and, as a side effect, rewrites m_pickHitSelected. It does not
// touch m_pickedVertices, so it can be used for a query between two mouse events.
QList<uint> CRawLinesSceneNode::pickVertices(const CRay3D& ray, float tolerance)
{
    CAbstractPickingManager* picking = pickingManager();
    if (!picking)
        return {};
    const QMatrix4x4 world = worldModelMatrix();
    bool invertible = false;
    const QMatrix4x4 inverse = world.inverted(&invertible);
    const QList<int> found =
        invertible ? picking->getIndicesNearRay(ray.transformed(inverse), tolerance, QMatrix4x4(), geometryComponent(),
                                                &m_pickHitSelected)
                   : picking->getIndicesNearRay(ray, tolerance, world, geometryComponent(), &m_pickHitSelected);
    QList<uint> picked;
    picked.reserve(found.size());
    for (int index : found) {
        // Negative entries are left out before the cast: -1 would turn into 4294967295 and pass
        // for a vertex number.
        if (index >= 0)
            picked.append(uint(index));
    }
    return picked;
}

void CRawLinesSceneNode::updatePickedVertices(const CRay3D& ray, float tolerance)
{
    m_pickedVertices = pickVertices(ray, tolerance);
    // A new pick starts a new mouse action. The flag stays false until a press really changes the
    // selection.
    m_selectionChangedByPress = false;
}

QList<int> CRawLinesSceneNode::getObjectsNearRay(const CRay3D& ray, double tolerance)
{
    QList<int> indices;
    for (uint index : pickVertices(ray, float(tolerance)))
        indices.append(int(index));
    return indices;
}

void CRawLinesSceneNode::updateObjectsNearRay(const CRay3D& ray, float tolerance)
{
    updatePickedVertices(ray, tolerance);
}

void CRawLinesSceneNode::processMousePressEvent(QMouseEvent* event, float tolerance, const CRay3D& ray)
{
    // The view has called updateObjectsNearRay with the same ray before.
    Q_UNUSED(tolerance)
    Q_UNUSED(ray)
    processMousePressEvent(event);
}

bool CRawLinesSceneNode::selectPicked(const QList<uint>& picked)
{
    CExtendedComponentSceneNode* geometry = geometryComponent();
    // Two neighbours are the two ends of a picked line: exactly those.
    if (picked.size() == 2 && picked.at(1) == picked.at(0) + 1) {
        const bool cleared = geometry->deselectAllVertices();
        const bool selected = geometry->selectVertices(picked);
        // Both calls have run by now. Joining them directly with || would skip the selection
        // whenever the clearing had changed something.
        return cleared || selected;
    }
    return geometry->selectPickedVertices(picked);
}

// Applies the pick made earlier by updateObjectsNearRay; it does no picking itself. Without a pick
// or a matching trigger, the selection and m_selectionChangedByPress stay as they are.
void CRawLinesSceneNode::processMousePressEvent(QMouseEvent* event)
{
    try {
        if (!event)
            return;
        m_mousePosition = event->pos();
        CInputOptions* input = CVeltranoLifetimeManager::getInputOptions();
        CExtendedComponentSceneNode* geometry = geometryComponent();
        if (!input || !m_editing || !geometry)
            return;
        const bool select = input->isTriggerSelect(event);
        const bool nextAtSamePos = input->isTriggerSelectNextAtSamePos(event);
        const bool extend = input->isTriggerExtendSelection(event);
        const bool toggle = input->isTriggerToggleSelection(event);
        const bool deselectAll = input->isTriggerDeselectAll(event);
        if (!(select || nextAtSamePos || extend || toggle || deselectAll) || m_pickedVertices.isEmpty())
            return;
        // A copy, because selectionChanged is emitted further down and a listener may cause a new
        // pick that replaces m_pickedVertices.
        const QList<uint> picked = m_pickedVertices;
        bool changed = false;
        // The order settles events that match several triggers: plain selection wins over the next
        // vertex at the same position, then extending, then toggling.
        if (select)
            changed = selectPicked(picked);
        else if (nextAtSamePos)
            changed = geometry->selectNextAtSamePos(picked);
        else if (extend)
            changed = geometry->extendVertexSelection(picked);
        else if (toggle)
            changed = geometry->toggleVertices(picked);
        else
            return; // deselecting everything is the double click's
        selectionStep(changed);
        m_selectionChangedByPress = changed;
    } catch (...) {
        reportException(this, "CRawLinesSceneNode::processMousePressEvent()");
    }
}

void CRawLinesSceneNode::processMouseMoveEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
}

void CRawLinesSceneNode::processMouseReleaseEvent(QMouseEvent* event)
{
    // Keeps the position current for mouseRay() and the path commands, which pick again from it.
    if (event)
        m_mousePosition = event->pos();
}

void CRawLinesSceneNode::processMouseDoubleClickEvent(QMouseEvent* event)
{
    CInputOptions* input = CVeltranoLifetimeManager::getInputOptions();
    // Clears the selection only if the last pick found no vertex, that is, on a double click into
    // empty space.
    if (event && input && input->isTriggerDeselectAll(event) && m_pickedVertices.isEmpty())
        deselectAllVertices();
}

// ------------------------------------------------------------------ selection details and bounds

int CRawLinesSceneNode::selectableCount()
{
    try {
        CExtendedComponentSceneNode* geometry = geometryComponent();
        // Outside edit mode the count is 0 although the geometry may hold vertices: they cannot be
        // selected then.
        return m_editing && geometry ? int(geometry->vertexCount()) : 0;
    } catch (...) {
        reportException(this, "CRawLinesSceneNode::selectableObjectCount()");
    }
    return 0;
}

int CRawLinesSceneNode::selectedCount()
{
    try {
        CExtendedComponentSceneNode* geometry = geometryComponent();
        return m_editing && geometry ? int(geometry->selectedVertexCount()) : 0;
    } catch (...) {
        reportException(this, "CRawLinesSceneNode::selectedObjectCount()");
    }
    return 0;
}

int CRawLinesSceneNode::markedObjectCount()
{
    // Counts what lies under the mouse, not what is selected. A pick left over from before edit
    // mode ended is reported as 0.
    return m_editing ? m_pickedVertices.size() : 0;
}

int CRawLinesSceneNode::selectedObjectIndex()
{
    CExtendedComponentSceneNode* geometry = geometryComponent();
    // -1 stands for "no vertex", as 0 is a valid index.
    if (!m_editing || !geometry)
        return -1;
    return int(geometry->firstSelectedVertexIndex());
}

CBox3D CRawLinesSceneNode::selectionBounds()
{
    CExtendedComponentSceneNode* geometry = geometryComponent();
    return m_editing && geometry ? geometry->selectionBounds() : CBox3D();
}

void CRawLinesSceneNode::invalidateSelectionBounds()
{
    CExtendedComponentSceneNode* geometry = geometryComponent();
    if (!m_editing || !geometry)
        return;
    geometry->invalidateSelectionBounds();
    // Emitted although the same vertices stay selected: the manipulator connected to this signal
    // needs to learn that their bounds have moved.
    emit selectionChanged(this);
}

// ------------------------------------------------------------------ selection commands

void CRawLinesSceneNode::resetSelection()
{
    deselectAll();
}

void CRawLinesSceneNode::selectAll()
{
    selectAllVertices();
}

void CRawLinesSceneNode::deselectAll()
{
    deselectAllVertices();
}

void CRawLinesSceneNode::selectNext()
{
    selectNextVertex();
}

void CRawLinesSceneNode::selectPrevious()
{
    selectPreviousVertex();
}

void CRawLinesSceneNode::selectAllVertices()
{
    if (!m_editing || !geometryComponent())
        return;
    // The guard covers the emitted signal and the commit as well, since selectionStep runs inside
    // its scope.
    TLV_Common::CActivityGuard busy(backgroundActivity());
    selectionStep(geometryComponent()->selectAllVertices());
}

void CRawLinesSceneNode::deselectAllVertices()
{
    if (!m_editing || !geometryComponent())
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    selectionStep(geometryComponent()->deselectAllVertices());
}

void CRawLinesSceneNode::invertSelection()
{
    if (!m_editing || !geometryComponent())
        return;
    TLV_Common::CActivityGuard busy(backgroundActivity());
    selectionStep(geometryComponent()->invertVertexSelection());
}

void CRawLinesSceneNode::selectNextVertex()
{
    if (!m_editing || !geometryComponent())
        return;
    geometryComponent()->selectNextVertex();
    // The move is treated as a change without asking the geometry, so selectionChanged and a
    // commit follow each call.
    selectionStep(true);
}

void CRawLinesSceneNode::selectPreviousVertex()
{
    if (!m_editing || !geometryComponent())
        return;
    geometryComponent()->selectPreviousVertex();
    selectionStep(true);
}

void CRawLinesSceneNode::selectNextPath()
{
    if (!m_editing || !geometryComponent())
        return;
    // The geometry calls a path a segment; the two words mean the same in these methods.
    geometryComponent()->selectNextSegment();
    selectionStep(true);
}

void CRawLinesSceneNode::selectPreviousPath()
{
    if (!m_editing || !geometryComponent())
        return;
    geometryComponent()->selectPreviousSegment();
    selectionStep(true);
}

// Finds the path under the last known mouse position with a fresh pick, or -1 if the pick is not
// clear. One vertex decides by itself, two are looked up as a pair, and none or three and more
// give -1. Callers check the geometry first, as it is used here without a test.
int CRawLinesSceneNode::pathOfPick()
{
    const QList<uint> picked = pickVertices(mouseRay(), mouseWorldExtend());
    CExtendedComponentSceneNode* geometry = geometryComponent();
    if (picked.size() == 1)
        return geometry->segmentOfVertex(picked.at(0));
    if (picked.size() == 2)
        return geometry->segmentOfVertexPair(picked.at(0), picked.at(1));
    return -1;
}

void CRawLinesSceneNode::selectPath()
{
    if (!m_editing || !geometryComponent())
        return;
    const int path = pathOfPick();
    // Without a clear path the selection is left alone, and nothing is emitted.
    if (path != -1)
        selectionStep(geometryComponent()->selectSegment(path));
}

void CRawLinesSceneNode::deselectPath()
{
    if (!m_editing || !geometryComponent())
        return;
    const int path = pathOfPick();
    if (path != -1)
        selectionStep(geometryComponent()->deselectSegment(path));
}

// ------------------------------------------------------------------ frame selection

#define RAWLINES_FRAME_OPERATION(operation, argumentType, geometryCall)                                         \
    void CRawLinesSceneNode::operation(const argumentType& frame)                                             \
    {                                                                                                          \
        if (m_editing && geometryComponent())                                                                  \
            selectionStep(geometryComponent()->geometryCall(frame));                                           \
    }

// Each of these lines expands to a complete method. It does nothing outside edit mode or without
// geometry; otherwise it passes the frame on, and the returned bool decides whether selectionStep
// emits and commits. A new frame operation needs a line here and a declaration with the same
// signature.
RAWLINES_FRAME_OPERATION(selectInRect, QRectF, selectVerticesInRect)
RAWLINES_FRAME_OPERATION(deselectInRect, QRectF, deselectVerticesInRect)
RAWLINES_FRAME_OPERATION(extendInRect, QRectF, extendVerticesInRect)
RAWLINES_FRAME_OPERATION(toggleInRect, QRectF, toggleVerticesInRect)
RAWLINES_FRAME_OPERATION(selectInFrustum, CFrustum, selectVerticesInFrustum)
RAWLINES_FRAME_OPERATION(deselectInFrustum, CFrustum, deselectVerticesInFrustum)
RAWLINES_FRAME_OPERATION(extendInFrustum, CFrustum, extendVerticesInFrustum)
RAWLINES_FRAME_OPERATION(toggleInFrustum, CFrustum, toggleVerticesInFrustum)

#undef RAWLINES_FRAME_OPERATION

// ------------------------------------------------------------------ manipulators

bool CRawLinesSceneNode::isManipulatorAllowed(int type)
{
    // Outside edit mode this is 0, which leaves type 0 as the only one allowed. With one vertex
    // selected, types 0 and 1 pass; types 2 and 3 need at least two. Unknown types are refused.
    const int selected = selectedCount();
    switch (type) {
    case 0:
        return true;
    case 1:
        return selected > 0;
    case 2:
    case 3:
        return selected > 1;
    default:
        return false;
    }
}

void CRawLinesSceneNode::setManipulator(CGenericManipulator* manipulator)
{
    if (manipulator == m_manipulator)
        return;
    // The old manipulator is cut off before the pointer changes, because disconnectManipulator
    // works on m_manipulator. Otherwise two manipulators could drive the same node.
    disconnectManipulator();
    m_manipulator = manipulator;
    if (manipulator)
        connectManipulator(manipulator);
}

void CRawLinesSceneNode::connectManipulator(CGenericManipulator* manipulator)
{
    // Selection and bounds changes both arrive at the manipulator through this one signal; see
    // invalidateSelectionBounds.
    QObject::connect(this, &CGraphicSceneNode::selectionChanged, manipulator,
                     &CGenericManipulator::selectionBoundsChanged);
    QObject::connect(manipulator, &CGenericManipulator::operationStarted, this,
                     &CRawLinesSceneNode::process_manipulatorOperationStarted);
    QObject::connect(manipulator, &CGenericManipulator::operationFinished, this,
                     &CRawLinesSceneNode::process_manipulatorOperationFinished);
    QObject::connect(manipulator, &CGenericManipulator::transformationChanged, this,
                     &CRawLinesSceneNode::process_manipulatorTransformationChanged);
    // The drag's end: the manipulators speak in plane points.
    auto toVector = [](QPointF point) { return QVector3D(float(point.x()), float(point.y()), 0.0f); };
    // The casts give null for other kinds of manipulator, so each one gets just the connections
    // for signals it has. The three signals above are common to them all.
    if (auto* move = qobject_cast<CMove2DManipulator*>(manipulator))
        QObject::connect(move, &CMove2DManipulator::performTranslate, this,
                         [this, toVector](QPointF offset) { process_manipulatorPerformTranslate(toVector(offset)); });
    if (auto* rotate = qobject_cast<CRotate2DManipulator*>(manipulator)) {
        QObject::connect(rotate, &CRotate2DManipulator::performRotate, this,
                         [this, toVector](float angle, QPointF center) {
                             process_manipulatorPerformRotate(angle, toVector(center));
                         });
        QObject::connect(rotate, &CRotate2DManipulator::performSlant, this,
                         [this, toVector](QPointF factors, QPointF origin) {
                             process_manipulatorPerformSlant(toVector(factors), toVector(origin));
                         });
    }
    if (auto* scale = qobject_cast<CScale2DManipulator*>(manipulator))
        QObject::connect(scale, &CScale2DManipulator::performScale, this, [this, toVector](QPointF factors, QPointF origin) {
            process_manipulatorPerformScale(toVector(factors), toVector(origin));
        });
}

void CRawLinesSceneNode::disconnectManipulator()
{
    if (!m_manipulator)
        return;
    // Both directions are cut. The wildcards also remove the lambda connections, which were made
    // with this node as context and could not be named one by one.
    QObject::disconnect(m_manipulator, nullptr, this, nullptr);
    QObject::disconnect(this, nullptr, m_manipulator, nullptr);
}

void CRawLinesSceneNode::process_manipulatorOperationStarted()
{
    // Identity removes the preview. At the start of a drag it clears leftovers; at the end it
    // keeps the preview from being added on top of the geometry that the drag has changed.
    if (geometryComponent())
        setExtraTransformation(QMatrix4x4());
}

void CRawLinesSceneNode::process_manipulatorOperationFinished()
{
    process_manipulatorOperationStarted();
}

void CRawLinesSceneNode::process_manipulatorTransformationChanged(QMatrix4x4 matrix)
{
    if (!geometryComponent())
        return;
    // The drag's preview is in world coordinates; the shaders apply it in the
    // node's own.
    const QMatrix4x4 parentMatrix = parentWorldMatrix();
    // Read from right to left: into the world, apply the drag, and back. If the parent scales by
    // 2, a drag of 6 along x in the world becomes (2x + 6) / 2 = x + 3, a shift of 3 in the node's
    // coordinates.
    setExtraTransformation(parentMatrix.inverted() * matrix * parentMatrix);
}

// ------------------------------------------------------------------ selection variable

void CRawLinesSceneNode::connectSelectedOpcodeIndexVariable()
{
    TLV_CAL::CAbstractJobNode* job = jobNode();
    if (!job)
        return;
    TLV_CAL::CAbstractNode* container = job->getChildByName(QString());
    TLV_CAL::CAbstractNode* options = container ? container->getChildByName(QStringLiteral("opt")) : nullptr;
    TLV_CAL::CAbstractSystemController* controller = job->getOwner();
    if (!options || !controller)
        return;
    const HController controllerHandle = controller->getControllerHandle();
    if (controllerHandle == HController(TLV_INVALID_HANDLE_VALUE))
        return;
    const QByteArray parentPath = options->getFullName().toUtf8();
    const QByteArray name = selectedOpcodeIndicesName().toUtf8();
    const QByteArray path = parentPath + '.' + name;
    // Normally the variable is already in the cache, and neither the guard nor a pool thread is
    // needed.
    HNodeObject handle = GetNodeFromCache(controllerHandle, path.constData());
    if (handle == InvalidHandle) {
        // One creator among the running instances; the others only wait for
        // the variable to appear.
        CSelectionNodeCreationGuard guard;
        const bool otherCreator = !guard.acquire();
        const int waitMs = m_selectionVariableWaitMs;
        // result() blocks this thread until the worker returns, so m_selectionVariableWaitMs
        // roughly bounds the pause spent polling. The arguments are copied into the task, which
        // touches no member of the node.
        handle = QtConcurrent::run(&createSelectedOpcodeIndexVariable, otherCreator, controllerHandle, parentPath,
                                   name, waitMs)
                     .result();
        // Released only after the wait, so that another instance does not become creator while
        // this one's variable is still on its way.
        guard.release();
    }
    if (handle == InvalidHandle)
        return;
    auto* variable = qobject_cast<TLV_CAL::CStringVariableNode*>(controller->getNode(handle));
    // A node announced a moment ago may not be mirrored by handle yet; its
    // name finds it.
    if (!variable)
        variable = qobject_cast<TLV_CAL::CStringVariableNode*>(controller->getNode(QString::fromUtf8(path)));
    if (!variable)
        return;
    m_selectedOpcodeIndexVariable = variable;
    // Unique connections keep a second call for the same variable from doubling each reaction.
    QObject::connect(variable, &TLV_CAL::CVariableNode::nodeValueChanged, this,
                     &CRawLinesSceneNode::selectedOpcodeIndexValueChanged, Qt::UniqueConnection);
    QObject::connect(variable, &TLV_CAL::CAbstractNode::nodeDestroying, this,
                     &CRawLinesSceneNode::selectedOpcodeIndexNodeDestroying, Qt::UniqueConnection);
    // The node listens to its own signal, so every place that emits selectionChanged also updates
    // the variable without calling it directly.
    QObject::connect(this, &CGraphicSceneNode::selectionChanged, this, &CRawLinesSceneNode::process_selectionChanged,
                     Qt::UniqueConnection);
}

void CRawLinesSceneNode::disconnectSelectedOpcodeIndexVariable()
{
    if (!m_selectedOpcodeIndexVariable)
        return;
    QObject::disconnect(m_selectedOpcodeIndexVariable, &TLV_CAL::CVariableNode::nodeValueChanged, this,
                        &CRawLinesSceneNode::selectedOpcodeIndexValueChanged);
    QObject::disconnect(m_selectedOpcodeIndexVariable, &TLV_CAL::CAbstractNode::nodeDestroying, this,
                        &CRawLinesSceneNode::selectedOpcodeIndexNodeDestroying);
    // The node's own connection has to go as well; the next connect call makes it anew together
    // with the new variable.
    QObject::disconnect(this, &CGraphicSceneNode::selectionChanged, this,
                        &CRawLinesSceneNode::process_selectionChanged);
    m_selectedOpcodeIndexVariable = nullptr;
}

void CRawLinesSceneNode::selectedOpcodeIndexNodeDestroying(QObject* sender)
{
    // A late signal from a variable that has since been replaced must not cut the connections of
    // the present one.
    if (sender && sender == m_selectedOpcodeIndexVariable.data())
        disconnectSelectedOpcodeIndexVariable();
}

void CRawLinesSceneNode::process_selectionChanged(CVectorEditorSceneNode* sender)
{
    Q_UNUSED(sender)
    if (!m_editing || !m_selectedOpcodeIndexVariable)
        return;
    const QList<uint> selection = selectedVertexList();
    qDebug() << "process_selectionChanged" << "Selection count: " << selection.size();
    // An empty selection leaves the last text for the other views.
    if (selection.isEmpty())
        return;
    const QString text = OpcodeIndexList::format(selection, QStringLiteral(","));
    qDebug() << "process_selectionChanged" << text;
    // If this write comes back as a value change, selectedOpcodeIndexValueChanged selects the same
    // vertices again and emits nothing, which ends the circle.
    m_selectedOpcodeIndexVariable->setValue(text);
}

void CRawLinesSceneNode::selectedOpcodeIndexValueChanged(QObject* sender)
{
    CExtendedComponentSceneNode* geometry = geometryComponent();
    // Outside edit mode a text from another instance is ignored here, and so is a signal from a
    // variable no longer in use.
    if (!m_editing || !geometry || !sender || sender != m_selectedOpcodeIndexVariable.data())
        return;
    // Empty and malformed parts select nothing: a fresh, empty variable must
    // not select vertex 0 in every instance.
    const QList<quint32> indices = OpcodeIndexList::parse(m_selectedOpcodeIndexVariable->getValue());
    // The text describes the whole selection, so the old one is cleared first; otherwise the
    // vertices would add up. A text without usable parts therefore leaves nothing selected.
    geometry->deselectAllVertices();
    geometry->selectVertices(indices);
    // No selectionChanged: a text read from the variable is not written back.
    geometry->commitGeometry();
}
