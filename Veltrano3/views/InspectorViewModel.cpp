/*
 * Presents the nodes below one inspected node as a five-column tree and keeps it in step with a
 * live controller. Indexes carry node handles, not pointers, and are looked up again on use, so a
 * node that has gone yields no data. Edits become commands on the undo stack, and repainting
 * follows from the controller's notifications. Since the controller changes its child lists before
 * or after it reports a change, handles in m_arrivingHandles and m_removedHandles are hidden from
 * row arithmetic until the views have been told. Code that turns rows into list positions must
 * therefore use the helpers for visible rows.
 */
#include "Veltrano3/views/InspectorViewModel.h"

#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/BinVariableNode.h"
#include "TLV_CAL/nodes/BoolVariableNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/nodes/Float64VariableNode.h"
#include "TLV_CAL/nodes/FloatVariableNode.h"
#include "TLV_CAL/nodes/Int64VariableNode.h"
#include "TLV_CAL/nodes/IntVariableNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/util/ColorUtil.h"
#include "Veltrano3/interfaces/ITreeNodeStateByModelIndex.h"
#include "Veltrano3/navigator/commands/SetBinVariableValueCommand.h"
#include "Veltrano3/navigator/commands/SetNodeNameCommand.h"
#include "Veltrano3/navigator/commands/SetVariableValueCommand.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ControllerConnection.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/views/InspectorNodeState.h"

#include <QCommandLineParser>
#include <QFont>
#include <QIcon>
#include <QUndoStack>
#include <QtDebug>

#include <algorithm>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;
using TLV_CAL::CVariableNode;

namespace {

// Must agree with the column cases in data() and headerData(), which run from 0 to 4.
constexpr int kColumns = 5;

// Ties one bit of a node's flags to the letter shown for it in the flags column.
struct FlagLetter
{
    quint32 mask;
    char letter;
};

// Display order, not bit order: Q (bit 12) stands before R (bit 7).
constexpr FlagLetter kFlagLetters[] = {{0x1, 'U'},   {0x2, 'W'},   {0x4, 'C'},   {0x8, 'O'},
                                       {0x10, 'T'},  {0x20, 'M'},  {0x40, 'N'},  {0x1000, 'Q'},
                                       {0x80, 'R'},  {0x100, 'F'}, {0x200, 'P'}, {0x2000000, 'c'}};

// The colour mark alone is not enough: valueText() casts to the integer node type on the strength
// of this test.
bool isColorInt(CVariableNode* variable)
{
    return variable->isColorVariable() && qobject_cast<TLV_CAL::CIntVariableNode*>(variable);
}

} // namespace

CInspectorViewModel::CInspectorViewModel(QObject* parent) : QAbstractItemModel(parent) {}

bool CInspectorViewModel::isSupportMode()
{
    CCommandLineOptions* options = CVeltranoLifetimeManager::getCommandLineOptions();
    // The parser is asked only once the options are parsed, because QCommandLineParser has no
    // answers before that.
    return options && options->isParsed()
           && CVeltranoLifetimeManager::getCommandLineParser()->isSet(options->getSupportOption());
}

CInspectorViewModel::~CInspectorViewModel()
{
    // Cuts the controller off while the model's members still exist, so no notification reaches a
    // half destroyed model.
    if (m_controller)
        destroyControllerConnections(m_controller);
}

// Called from the catch blocks of the overrides and slots. Exceptions end there, because Qt does
// not support throwing them through its signal and event code. The const_cast lets const methods
// such as data() report as well.
void CInspectorViewModel::report(const char* place) const
{
    CVeltranoMessageHandler::instance()->appendException(const_cast<CInspectorViewModel*>(this),
                                                         QString::fromLatin1(place));
}

CAbstractNode* CInspectorViewModel::nodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || !m_controller)
        return nullptr;
    // The lookup by handle gives null once the node is gone, so callers have to test the result.
    return m_controller->findExistingNode(HNodeObject(quint32(index.internalId())));
}

CAbstractNode* CInspectorViewModel::parentNodeOf(const QModelIndex& parent) const
{
    // An invalid index stands for the root. That is the inspected node, which has no row of its
    // own.
    return parent.isValid() ? nodeOf(parent) : m_inspectedNode.data();
}

bool CInspectorViewModel::isInside(CAbstractNode* node) const
{
    return node && m_inspectedNode && node->isDescendantOf(m_inspectedNode);
}

bool CInspectorViewModel::isInsideOrRoot(CAbstractNode* node) const
{
    // Unlike isInside(), this accepts the inspected node by direct comparison, since it can be the
    // parent of top-level rows.
    return node && m_inspectedNode && (node == m_inspectedNode || node->isDescendantOf(m_inspectedNode));
}

// ---- node to show

void CInspectorViewModel::setInspectedNode(CAbstractNode* node)
{
    try {
        CAbstractNode* shown = node;
        if (node) {
            // Some nodes are shown through another one. Below the user jobs, a JOB gives way to
            // its first child; below the driver branch, a device gives way to one of its two
            // referenced nodes, depending on whether it is active. The result can be null, which
            // empties the model.
            if (CAbstractSystemController* owner = node->getOwner()) {
                CAbstractNode* jobs = owner->getSubNode_UsrJob();
                if (jobs && node->isDescendantOf(jobs)) {
                    if (node->getTopType() == QLatin1String("JOB"))
                        shown = node->getFirstChild();
                } else if (CAbstractNode* drv = owner->getSubNode_Drv(); drv && node->isDescendantOf(drv)) {
                    if (auto* device = qobject_cast<TLV_CAL::CDeviceNode*>(node))
                        shown = device->isActive() ? device->getDevNodeRef() : device->getDrvNodeRef();
                }
            }
        }
        // Asking for the node already shown costs no reset, so the views keep their selection and
        // expansion.
        if (shown == m_inspectedNode)
            return;

        // The reset has to begin before the inspected node or the controller changes, because the
        // views may still hold indexes into the old tree.
        beginResetModel();
        // Pending begin notifications cannot be ended after a reset the views never saw begin.
        resetPending();
        CAbstractNode* previous = m_inspectedNode;
        // Without a previous node, m_controller still tells which controller the model is
        // connected to.
        CAbstractSystemController* oldOwner = previous ? previous->getOwner() : m_controller.data();
        CAbstractSystemController* newOwner = shown ? shown->getOwner() : nullptr;
        // Drops the destroyed handler of the old node; otherwise its later end would reset a model
        // that shows something else.
        if (previous)
            disconnect(previous, &QObject::destroyed, this, nullptr);
        if (oldOwner != newOwner && oldOwner)
            destroyControllerConnections(oldOwner);
        // Keeps the node asked for besides the one shown, so that
        // process_deviceActivationStateChanged() can choose again when the device changes state.
        m_requestedNode = node;
        m_inspectedNode = shown;
        if (shown) {
            // A node that vanishes without a deleting notification leaves no stale rows.
            connect(shown, &QObject::destroyed, this, [this] {
                beginResetModel();
                resetPending();
                endResetModel();
            });
        }
        // Receivers run in the middle of the reset: m_inspectedNode is already new, while
        // m_controller still is the old one if the owner changes.
        emit inspectedNodeChanged(shown, previous);
        // Connections are renewed only when the owner changes. Connecting again for a node of the
        // same controller would deliver its notifications twice.
        if (oldOwner != newOwner) {
            m_controller = newOwner;
            if (newOwner)
                createControllerConnections(newOwner);
        }
        endResetModel();
    } catch (...) {
        report("CInspectorViewModel::setInspectedNode()");
    }
}

// Call this only inside a model reset. Clearing the sets makes hidden rows count again, and
// outside a reset the views would not learn of it.
void CInspectorViewModel::resetPending()
{
    m_arrivingHandles.clear();
    m_removedHandles.clear();
    m_movingNodeHandles.clear();
}

bool CInspectorViewModel::isHidden(HNodeObject handle) const
{
    // Arrivals are keyed by path, so a handle has to be searched among the values. The test for an
    // empty container skips that in the usual case.
    return m_removedHandles.contains(handle)
           || (!m_arrivingHandles.isEmpty() && std::find(m_arrivingHandles.cbegin(), m_arrivingHandles.cend(), handle)
                                                   != m_arrivingHandles.cend());
}

int CInspectorViewModel::visibleChildCount(CAbstractNode* parent) const
{
    const int count = parent->childNodesCount();
    // With nothing hidden, list positions and rows are the same, which spares the walk over the
    // children. visibleRowOf() and listPositionOf() take the same shortcut.
    if (m_arrivingHandles.isEmpty() && m_removedHandles.isEmpty())
        return count;
    int visible = 0;
    for (int position = 0; position < count; ++position)
        visible += isHidden(parent->childNodeHandlesAt(position)) ? 0 : 1;
    return visible;
}

int CInspectorViewModel::visibleRowOf(CAbstractNode* parent, int position) const
{
    if (m_arrivingHandles.isEmpty() && m_removedHandles.isEmpty())
        return position;
    // Counts the visible children before the position. With children A, B, C, D and B hidden, D at
    // position 3 has row 2. For a child that is hidden itself this is the row it would take.
    int row = 0;
    for (int before = 0; before < position; ++before)
        row += isHidden(parent->childNodeHandlesAt(before)) ? 0 : 1;
    return row;
}

int CInspectorViewModel::listPositionOf(CAbstractNode* parent, int row) const
{
    const int count = parent->childNodesCount();
    if (m_arrivingHandles.isEmpty() && m_removedHandles.isEmpty())
        return row < count ? row : -1;
    // The inverse of visibleRowOf(): with B hidden among A, B, C, D, row 2 leads to position 3. A
    // row beyond the visible children gives -1.
    for (int position = 0, visible = 0; position < count; ++position) {
        if (isHidden(parent->childNodeHandlesAt(position)))
            continue;
        if (visible++ == row)
            return position;
    }
    return -1;
}

// Rows below a parent the view does not show are not announced; the view
// reads them when it shows the parent.
bool CInspectorViewModel::announces(CAbstractNode* parent) const
{
    // The parent must be visible itself. Children of a hidden parent need no notice of their own,
    // because they are read once the parent's row appears.
    return parent && isInsideOrRoot(parent) && !isHidden(parent->getNodeHandle()) && passesVisibility(parent);
}

// Removed rows leave the hidden set once the controller dropped the node.
void CInspectorViewModel::pruneHidden()
{
    // A handle must not leave earlier: while the parent still lists the child, its row would count
    // again without an insertion. Without a controller the whole set is emptied.
    for (auto it = m_removedHandles.begin(); it != m_removedHandles.end();) {
        if (!m_controller || !m_controller->findExistingNode(*it))
            it = m_removedHandles.erase(it);
        else
            ++it;
    }
}

void CInspectorViewModel::createControllerConnections(CAbstractSystemController* controller)
{
    if (!controller)
        return;
    using C = CAbstractSystemController;
    using M = CInspectorViewModel;
    // The structural signals use the connection type that CContextManager picks for this model;
    // the last three below use Qt's default. The begin and end signals of one change share a type,
    // as their slots work in pairs.
    const Qt::ConnectionType t = CContextManager::getConnectionType(this);
    connect(controller, &C::connectionStateChanged, this, &M::process_systemControllerConnectionStateChanged, t);
    connect(controller, &C::nodeCreating, this, &M::process_nodeCreating, t);
    connect(controller, &C::nodeCreated, this, &M::process_nodeCreated, t);
    connect(controller, &C::nodeDeleting, this, &M::process_nodeDeleting, t);
    connect(controller, &C::nodeDeleted, this, &M::process_nodeDeleted, t);
    connect(controller, &C::nodeMoving, this, &M::process_nodeMoving, t);
    connect(controller, &C::nodeMoved, this, &M::process_nodeMoved, t);
    connect(controller, &C::nodeRenamed, this, &M::process_nodeRenamed);
    connect(controller, &C::nodeModified, this, &M::process_nodeModified);
    connect(controller, &C::deviceActivationStateChanged, this, &M::process_deviceActivationStateChanged);
}

void CInspectorViewModel::destroyControllerConnections(CAbstractSystemController* controller)
{
    // Removes all connections from this controller to the model. The destroyed handler in
    // setInspectedNode() hangs on the node and is not affected.
    if (controller)
        disconnect(controller, nullptr, this, nullptr);
}

// ---- tree navigation

QModelIndex CInspectorViewModel::index(int row, int column, const QModelIndex& parent) const
{
    try {
        // hasIndex() checks row and column against rowCount() and columnCount(), so row is a valid
        // visible row from here on.
        if (!hasIndex(row, column, parent))
            return QModelIndex();
        CAbstractNode* parentNode = parentNodeOf(parent);
        if (!isInitialised(parentNode))
            return QModelIndex();
        const int position = listPositionOf(parentNode, row);
        // Rows are counted without hidden children, but the node is fetched by its position in the
        // full list.
        if (position < 0)
            return QModelIndex();
        CAbstractNode* child = parentNode->childNodesAt(position);
        if (!isInitialised(child))
            return QModelIndex();
        // The handle passes through quint32 here and again where it is read, so that widening it
        // to a pointer-sized id does not change it.
        return createIndex(row, column, quintptr(quint32(child->getNodeHandle())));
    } catch (...) {
        report("CInspectorViewModel::index()");
        return QModelIndex();
    }
}

QModelIndex CInspectorViewModel::parent(const QModelIndex& index) const
{
    try {
        if (!index.isValid() || !m_controller)
            return QModelIndex();
        const HNodeObject handle = HNodeObject(quint32(index.internalId()));
        if (handle == kNoHandle)
            return QModelIndex();
        CAbstractNode* node = m_controller->findExistingNode(handle);
        // For a top-level row the parent is the inspected node, and nodeIndex() answers that with
        // an invalid index, as Qt expects for the root.
        if (isInitialised(node))
            return nodeIndex(node->parentNode(), 0);
        // For a node that is missing or not initialised the controller is asked for the parent's
        // handle instead, so an index a view still holds can find its way up.
        const HNodeObject parentHandle = m_controller->getParentNodeHandle(handle);
        CAbstractNode* parentNode = m_controller->findExistingNode(parentHandle);
        return parentNode ? nodeIndex(parentNode, 0) : QModelIndex();
    } catch (...) {
        report("CInspectorViewModel::parent()");
        return QModelIndex();
    }
}

QModelIndex CInspectorViewModel::nodeIndex(CAbstractNode* node, int column) const
{
    try {
        // Invalid for the inspected node, since it is the root, and for hidden nodes, since the
        // views have no row for them.
        if (!node || node == m_inspectedNode || !isInitialised(node) || isHidden(node->getNodeHandle()))
            return QModelIndex();
        // The row from the parent's child list, which index() and rowCount() read
        // too; the controller's cached index may still lag behind a move.
        CAbstractNode* parent = node->parentNode();
        const int listed = parent ? parent->childNodeHandlesIndexOf(node->getNodeHandle()) : -1;
        // The cached index serves only when the parent is null or does not list the node.
        const int row = listed >= 0 ? visibleRowOf(parent, listed) : node->getCachedNodeIndex();
        return createIndex(row, column, quintptr(quint32(node->getNodeHandle())));
    } catch (...) {
        report("CInspectorViewModel::nodeIndex()");
        return QModelIndex();
    }
}

int CInspectorViewModel::rowCount(const QModelIndex& parent) const
{
    try {
        // By Qt's convention for trees only column 0 has children; without this test the other
        // cells would show the same subtree again.
        if (!m_controller || parent.column() > 0)
            return 0;
        CAbstractNode* node = parentNodeOf(parent);
        return isInitialised(node) ? visibleChildCount(node) : 0;
    } catch (...) {
        report("CInspectorViewModel::rowCount()");
        return 0;
    }
}

int CInspectorViewModel::columnCount(const QModelIndex&) const
{
    return kColumns;
}

bool CInspectorViewModel::hasChildren(const QModelIndex& parent) const
{
    try {
        if (!m_inspectedNode)
            return false;
        if (parent.isValid()) {
            if (parent.column() > 0)
                return false;
            CAbstractNode* node = isConnected(m_controller) ? nodeOf(parent) : nullptr;
            // Counting visible children keeps a view from offering to expand a node whose children
            // are all hidden.
            if (isInitialised(node))
                return node->hasChildNodes() && visibleChildCount(node) > 0;
        }
        return isInitialised(m_inspectedNode) && m_inspectedNode->hasChildNodes()
               && visibleChildCount(m_inspectedNode) > 0;
    } catch (...) {
        report("CInspectorViewModel::hasChildren()");
        return false;
    }
}

// ---- cells

QString CInspectorViewModel::valueText(CVariableNode* variable, int role) const
{
    // Binary content is not shown as text, only its size.
    if (auto* bin = qobject_cast<TLV_CAL::CBinVariableNode*>(variable))
        return QStringLiteral("*** BIN ***   ") + tr("ByteSize: %1").arg(bin->getSize());
    if (isColorInt(variable)) {
        const int value = static_cast<TLV_CAL::CIntVariableNode*>(variable)->getValue();
        return TLV_Common::CColorUtil::colorToRGBAString(TLV_Common::CColorUtil::colorFromInt32(value));
    }
    QString text = variable->getValueAsString();
    const QString subType = variable->getSubType();
    // Line breaks are replaced for display only. With EditRole the text keeps them, otherwise an
    // edit would write the pilcrows back to the controller.
    if (role == Qt::DisplayRole && (subType == QLatin1String("TEXT") || subType == QLatin1String("STRING"))) {
        const QChar pilcrow(0x00B6);
        // The pair has to be replaced first: a CR LF then gives one mark, where replacing the
        // single characters would give two.
        text.replace(QLatin1String("\r\n"), pilcrow);
        text.replace(QLatin1Char('\r'), pilcrow);
        text.replace(QLatin1Char('\n'), pilcrow);
    }
    return text;
}

QVariant CInspectorViewModel::data(const QModelIndex& index, int role) const
{
    try {
        if (!m_inspectedNode || !index.isValid() || !m_controller)
            return QVariant();
        CAbstractNode* node = nodeOf(index);
        if (!isInitialised(node))
            return QVariant();
        // Null for nodes that are no variables; their value and unit cells stay empty.
        auto* variable = qobject_cast<CVariableNode*>(node);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (index.column()) {
            case 0:
                return node->getName();
            case 1:
                return variable ? QVariant(valueText(variable, role)) : QVariant();
            case 2:
                return variable ? QVariant(variable->getUnit()) : QVariant();
            case 3:
                return node->getType();
            case 4:
                return getFlagsAsString(node);
            default:
                return QVariant();
            }
        case Qt::DecorationRole:
            if (index.column() == 0 && node->getType() == QLatin1String("VAR:SET"))
                return QIcon(QStringLiteral(":/Resources/Icons/VarSet.png"));
            return QVariant();
        case Qt::ToolTipRole:
            // The flags column explains its letters, while the other columns describe the node.
            return index.column() == 4 ? getFlagsTooltip() : getNodeTooltip(node);
        case Qt::FontRole:
            if (index.column() == 1 && variable && variable->isColorVariable())
                return QFont(QStringLiteral("Courier"));
            return QVariant();
        default:
            return QVariant();
        }
    } catch (...) {
        report("CInspectorViewModel::data()");
        return QVariant();
    }
}

QVariant CInspectorViewModel::headerData(int section, Qt::Orientation, int role) const
{
    // The orientation is ignored, so a vertical header would get the same titles.
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Name");
    case 1:
        return tr("Value");
    case 2:
        return tr("Unit");
    case 3:
        return tr("Type");
    case 4:
        return tr("Flags");
    default:
        return QVariant();
    }
}

Qt::ItemFlags CInspectorViewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    try {
        // Columns from unit onwards are read only, which matches the column test in setData().
        if (!index.isValid() || index.column() > 1)
            return result;
        CAbstractNode* node = nodeOf(index);
        if (!isInitialised(node))
            return result;
        if (index.column() == 0 && node->canBeRenamed())
            result |= Qt::ItemIsEditable;
        if (index.column() == 1) {
            // This decides whether a view offers an editor. setData() makes its own check with
            // canBeModified() before it pushes a command.
            auto* variable = qobject_cast<CVariableNode*>(node);
            if (variable && variable->isWriteable())
                result |= Qt::ItemIsEditable;
        }
        return result;
    } catch (...) {
        report("CInspectorViewModel::flags()");
        return QAbstractItemModel::flags(index);
    }
}

// Typed comparison, so that "1.5" over a stored 1.500000 or "TRUE" over true is no change.
bool CInspectorViewModel::valueUnchanged(CVariableNode* variable, const QString& text) const
{
    const QString subType = variable->getSubType();
    const QString trimmed = text.trimmed();
    bool ok = false;
    // Parsed as float and not as double: 0.1 is then equal to a stored 32-bit 0.1, which a double
    // would not be.
    if (auto* real32 = qobject_cast<TLV_CAL::CFloatVariableNode*>(variable)) {
        const float value = trimmed.toFloat(&ok);
        // A text that does not parse falls through to the plain text comparison at the end, as in
        // the other branches.
        if (ok)
            return value == real32->getValue();
    } else if (auto* real64 = qobject_cast<TLV_CAL::CFloat64VariableNode*>(variable)) {
        const double value = trimmed.toDouble(&ok);
        if (ok)
            return value == real64->getValue();
    } else if (auto* int32 = qobject_cast<TLV_CAL::CIntVariableNode*>(variable)) {
        // Parsed with 64 bits, so that 3000000000 counts as a number that differs from the stored
        // one and not as unreadable text.
        const qlonglong value = trimmed.toLongLong(&ok);
        if (ok)
            return value == int32->getValue();
    } else if (auto* int64 = qobject_cast<TLV_CAL::CInt64VariableNode*>(variable)) {
        const qlonglong value = trimmed.toLongLong(&ok);
        if (ok)
            return value == int64->getValue();
    } else if (auto* boolean = qobject_cast<TLV_CAL::CBoolVariableNode*>(variable)) {
        const QString lower = trimmed.toLower();
        // Both spellings of true are compared with the stored value: 1 over a stored true is no
        // change, 1 over false is one.
        if (lower == QLatin1String("true") || lower == QLatin1String("1"))
            return boolean->getValue();
        if (lower == QLatin1String("false") || lower == QLatin1String("0"))
            return !boolean->getValue();
    }
    return text == variable->getValueAsString();
}

// Returns true once a command is on the stack. QUndoStack takes ownership of it and runs it at
// once. No dataChanged() is emitted here; the cell is repainted when the controller reports the
// node as renamed or modified.
bool CInspectorViewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    try {
        if (!m_inspectedNode || !index.isValid() || role != Qt::EditRole || index.column() > 1)
            return false;
        CAbstractNode* node = nodeOf(index);
        if (!node)
            return false;
        QUndoStack* stack = CVeltranoLifetimeManager::getUndoStack();
        if (!stack)
            return false;
        if (index.column() == 0) {
            const QString name = value.toString();
            // An unchanged name would leave an undo step without effect, so none is pushed.
            if (!node->canBeRenamed() || name == node->getName())
                return false;
            stack->push(new CSetNodeNameCommand(node, name));
            return true;
        }
        auto* variable = qobject_cast<CVariableNode*>(node);
        if (!variable || !variable->canBeModified())
            return false;
        const QString subType = variable->getSubType();
        // The prefixes cover the integer and real types of differing width, such as INT64 and
        // REAL64. These types are edited as text.
        if (subType.startsWith(QLatin1String("INT")) || subType.startsWith(QLatin1String("REAL"))
            || subType == QLatin1String("SELECT") || subType == QLatin1String("BOOLEAN")
            || subType == QLatin1String("STRING") || subType == QLatin1String("TEXT")) {
            const QString text = value.toString();
            if (valueUnchanged(variable, text))
                return false;
            stack->push(new CSetVariableValueCommand(variable, text));
            return true;
        }
        auto* bin = qobject_cast<TLV_CAL::CBinVariableNode*>(variable);
        // Binary values are not compared with the old content, so setting the same bytes still
        // adds an undo step.
        if (subType == QLatin1String("BIN") && bin) {
            QByteArray bytes = value.toByteArray();
            CRawLinesHelper::convertFromControllerEndianess(m_controller ? m_controller->byteOrder() : 4321, bytes);
            stack->push(new CSetBinVariableValueCommand(bin, bytes, false, QString()));
            return true;
        }
        return false;
    } catch (...) {
        report("CInspectorViewModel::setData()");
        return false;
    }
}

// Gives twelve characters in the order of kFlagLetters, with a dash for a clear bit, so the
// letters line up between rows. Flags of 0x1001 read U------Q----. A node that is not initialised
// gives an empty text.
QString CInspectorViewModel::getFlagsAsString(CAbstractNode* node)
{
    if (!isInitialised(node))
        return QString();
    const quint32 flags = node->getFlags();
    QString text;
    for (const FlagLetter& flag : kFlagLetters) {
        char letter = flag.letter;
        // The same bit has another meaning on a VAR:SET node and gets its own letter there. The
        // tooltip therefore explains both letters.
        if (letter == 'c' && node->getType() == QLatin1String("VAR:SET"))
            letter = 'Z';
        text.append((flags & flag.mask) ? QLatin1Char(letter) : QLatin1Char('-'));
    }
    return text;
}

QString CInspectorViewModel::getFlagsTooltip()
{
    // Thirteen lines for twelve bits, because Z and c share one. QT_TR_NOOP only marks the texts
    // for translation; tr() looks them up when the tooltip is built.
    static const char* const meanings[][2] = {
        {"U", QT_TR_NOOP("user defined variable")},
        {"W", QT_TR_NOOP("writable")},
        {"C", QT_TR_NOOP("controlled by device")},
        {"O", QT_TR_NOOP("owned by device")},
        {"T", QT_TR_NOOP("protected")},
        {"M", QT_TR_NOOP("modified, NVRAM update required")},
        {"N", QT_TR_NOOP("mirrored in NVRAM")},
        {"Q", QT_TR_NOOP("quicksave to NVRAM when modified")},
        {"R", QT_TR_NOOP("no renaming")},
        {"F", QT_TR_NOOP("force")},
        {"P", QT_TR_NOOP("pen-able")},
        {"Z", QT_TR_NOOP("set is empty")},
        {"c", QT_TR_NOOP("consumable")},
    };
    QString text;
    for (const auto& line : meanings) {
        // The last line gets no line break. The index 12 is tied to the length of the table and
        // has to follow when a line is added.
        const bool last = &line == &meanings[12];
        text += QString::fromLatin1(line[0]) + (last ? QStringLiteral(" - %1") : QStringLiteral(" - %1 \n")).arg(tr(line[1]));
    }
    return text;
}

QString CInspectorViewModel::getNodeTooltip(CAbstractNode* node)
{
    if (!isInitialised(node))
        return QString();
    QString text = QStringLiteral("%1 ").arg(node->getFullName());
    text += QLatin1Char('\n') + node->getTopType() + QLatin1Char(':') + node->getSubType();
    auto* variable = qobject_cast<CVariableNode*>(node);
    // Limits are given for numerical variables only, as text from the node itself.
    if (variable && variable->isNumerical()) {
        text += tr("\nMinimum: %1 \n").arg(variable->getMinValueAsString());
        text += tr("Maximum: %1").arg(variable->getMaxValueAsString());
    }
    if (variable && variable->isColorVariable())
        text += tr("\nThis value will be interpreted as a RGBA color value.");
    // The node's ID is shown only when the program was started with the support option.
    if (isSupportMode())
        text += tr("\nID: %1").arg(node->getId());
    return text;
}

// ---- structure

bool CInspectorViewModel::passesVisibility(CAbstractNode* parent) const
{
    // The inspected node has no index to ask the view about, and its children are the top-level
    // rows, so it passes without a test.
    if (parent == m_inspectedNode)
        return true;
    const QModelIndex parentIndex = nodeIndex(parent, 0);
    // The state comes from the attached view through an interface. Without a view, or with one
    // that does not implement it, nodes below the root count as not visible and their children are
    // not announced.
    auto* state = m_view ? qobject_cast<ITreeNodeStateByModelIndex*>(m_view.data()) : nullptr;
    return parentIndex.isValid() && state && state->isNodeVisible(parentIndex);
}

bool CInspectorViewModel::isExpandedInView(const QModelIndex& index) const
{
    // Without a view that implements the interface nothing counts as expanded, so
    // process_nodeModified() then repaints top-level rows only.
    auto* state = m_view ? qobject_cast<ITreeNodeStateByModelIndex*>(m_view.data()) : nullptr;
    return state && state->isNodeExpanded(index);
}

// The controller lists a new child before it says the node is there: the
// row stays hidden until then.
void CInspectorViewModel::hideArrival(CAbstractSystemController* controller, const QString& path)
{
    // The parent's path is the part before the last dot: for A.B.C it is A.B. A path without a dot
    // names no parent and is left alone.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    CAbstractNode* parent = controller->findExistingNode(path.left(dot));
    if (!announces(parent))
        return;
    const HNodeObject handle = controller->getNodeHandle(path);
    // Stored under the path, because process_nodeCreated() brings only the name and showArrival()
    // finds the entry by it.
    if (handle != kNoHandle && !isHidden(handle))
        m_arrivingHandles.insert(path, handle);
}

void CInspectorViewModel::showArrival(CAbstractSystemController* controller, const QString& path)
{
    const auto arriving = m_arrivingHandles.find(path);
    if (arriving == m_arrivingHandles.end())
        return;
    // The entry is removed before the checks, so the child simply counts from now on if one of
    // them ends the method.
    const HNodeObject handle = arriving.value();
    m_arrivingHandles.erase(arriving);
    qDebug().noquote() << QStringLiteral("   ") + path;
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    CAbstractNode* parent = dot < 0 ? nullptr : controller->findExistingNode(path.left(dot));
    const int position = parent ? parent->childNodeHandlesIndexOf(handle) : -1;
    // Gone again, or below a parent the views do not see yet: nothing to tell.
    if (position < 0 || !announces(parent))
        return;
    controller->getNode(handle);
    // The row is worked out from the children before the node, leaving out those that are still
    // hidden.
    const int row = visibleRowOf(parent, position);
    // Hidden again for the call of beginInsertRows(), so that rowCount() still gives the old
    // number there and the new one at endInsertRows(). With three visible siblings it is 3 and
    // then 4.
    m_arrivingHandles.insert(path, handle);
    beginInsertRows(nodeIndex(parent, 0), row, row);
    m_arrivingHandles.remove(path);
    endInsertRows();
}

// The row goes for the views at once, though the controller drops the node
// from its parent's list only later ("will be deleted", then "deleted").
void CInspectorViewModel::removeNodeRow(CAbstractNode* node)
{
    if (!node || !m_inspectedNode)
        return;
    // Losing the inspected node itself leaves nothing to show, so the model is emptied by a reset
    // and not by removing rows.
    if (node == m_inspectedNode) {
        setInspectedNode(nullptr);
        return;
    }
    const HNodeObject handle = node->getNodeHandle();
    CAbstractNode* parent = node->parentNode();
    // A hidden handle means the row has been taken away already or was never announced. Removing
    // it again would upset the views' row counts.
    if (!isInside(node) || isHidden(handle) || !announces(parent))
        return;
    const int position = parent->childNodeHandlesIndexOf(handle);
    if (position < 0)
        return;
    const int row = visibleRowOf(parent, position);
    beginRemoveRows(nodeIndex(parent, 0), row, row);
    // Has to stand between begin and end: the views expect the old count before and the smaller
    // one after, while the controller's list still holds the node.
    m_removedHandles.insert(handle);
    endRemoveRows();
}

void CInspectorViewModel::beginNodeMove(CAbstractSystemController* controller, CAbstractNode* node,
                                        CAbstractNode* newParent, int newIndex)
{
    if (!isConnected(controller) || !node || !newParent)
        return;
    CAbstractNode* sourceParent = node->parentNode();
    if (!sourceParent)
        return;
    // Taken before the controller moves the node, so the old parent still lists it.
    const int sourcePosition = sourceParent->childNodeHandlesIndexOf(node->getNodeHandle());
    const int sourceRow = sourcePosition < 0 ? -1 : visibleRowOf(sourceParent, sourcePosition);
    int destination = newIndex;
    const int count = newParent->childNodeHandlesCount();
    // An index outside the new parent's list is taken as a move to the end.
    if (destination < 0 || destination > count)
        destination = visibleChildCount(newParent);
    else {
        // The new index is the final position; within one parent a move
        // down names the row after it.
        const bool down = newParent == sourceParent && destination > sourcePosition;
        // Qt names the row the moved one goes in front of, counted before the move. With nothing
        // hidden, moving from 1 to 3 in the same parent needs destination 4, while moving from 3
        // to 1 needs 1.
        destination = visibleRowOf(newParent, down ? destination + 1 : destination);
    }
    // The views have no row for a hidden node, so there is nothing to move for them.
    if (isHidden(node->getNodeHandle()))
        return;
    // beginMoveRows() refuses moves that change nothing or lead below the moved row itself.
    // endMoveRows() must not follow a refusal, so the handle is noted only on success.
    if (sourceRow >= 0
        && beginMoveRows(nodeIndex(sourceParent, 0), sourceRow, sourceRow, nodeIndex(newParent, 0), destination)) {
        m_movingNodeHandles.append(node->getNodeHandle());
        return;
    }
    // A move the base refuses leaves nothing pending; the rows follow by a reset.
    beginResetModel();
    resetPending();
    endResetModel();
}

// Valid only for a handle that beginNodeMove() noted. process_nodeMoved() checks this, since
// endMoveRows() without its begin would corrupt the views' indexes.
void CInspectorViewModel::endNodeMove(HNodeObject handle)
{
    m_movingNodeHandles.removeOne(handle);
    endMoveRows();
}

void CInspectorViewModel::process_systemControllerConnectionStateChanged(CAbstractSystemController* sender,
                                                                         TLV_CAL::SystemControllerConnectionState newState,
                                                                         TLV_CAL::SystemControllerConnectionState)
{
    try {
        // Acts when the disconnecting starts, not after it, and lets go of the node only if it
        // belongs to the controller that reports.
        if (!sender || newState != TLV_CAL::Disconnecting || !m_inspectedNode)
            return;
        if (sender->nodeExists(m_inspectedNode->getNodeHandle()))
            setInspectedNode(nullptr);
    } catch (...) {
        report("CInspectorViewModel::process_systemControllerConnectionStateChanged()");
    }
}

void CInspectorViewModel::process_nodeCreating(CAbstractSystemController* sender, QString nodeName)
{
    try {
        // Dropped nodes are cleared out first, so that old handles do not affect whether the new
        // one is taken as hidden.
        pruneHidden();
        // First half of a creation: the row is hidden here and announced in process_nodeCreated().
        if (isConnected(sender))
            hideArrival(sender, nodeName);
    } catch (...) {
        report("CInspectorViewModel::process_nodeCreating()");
    }
}

void CInspectorViewModel::process_nodeCreated(CAbstractSystemController* sender, QString nodeName)
{
    try {
        // When the connection is gone the views are told nothing, but the entry still has to go,
        // or the handle would stay hidden.
        if (isConnected(sender))
            showArrival(sender, nodeName);
        else
            m_arrivingHandles.remove(nodeName);
    } catch (...) {
        report("CInspectorViewModel::process_nodeCreated()");
    }
}

void CInspectorViewModel::process_nodeDeleting(CAbstractSystemController* sender, CAbstractNode* node)
{
    try {
        // The views lose the row at this point already, while the node can still be asked for its
        // parent and handle.
        if (isConnected(sender))
            removeNodeRow(node);
    } catch (...) {
        report("CInspectorViewModel::process_nodeDeleting()");
    }
}

void CInspectorViewModel::process_nodeDeleted(CAbstractSystemController* sender, HNodeObject nodeHandle)
{
    try {
        // Runs before the connection test, so that handles of dropped nodes leave the hidden set
        // in either case.
        pruneHidden();
        if (!isConnected(sender) || !sender->parentNodeExists(nodeHandle))
            return;
        CAbstractNode* parent = sender->findParentNode(nodeHandle);
        // When the parent's list holds exactly one child at this point, its name and value cells
        // are repainted.
        if (parent && parent->childNodesCount() == 1) {
            const QModelIndex first = nodeIndex(parent, 0);
            if (first.isValid())
                emit dataChanged(first, nodeIndex(parent, 1));
        }
    } catch (...) {
        report("CInspectorViewModel::process_nodeDeleted()");
    }
}

void CInspectorViewModel::process_nodeMoving(CAbstractSystemController* sender, CAbstractNode* node,
                                             CAbstractNode* oldParentNode, CAbstractNode* newParentNode, int,
                                             int newIndex)
{
    try {
        if (!node || !sender)
            return;
        // Taken before the move, so this tells whether the node has been in the shown tree until
        // now. Together with the two parents it separates a move within the tree, one out of it
        // and one into it.
        const bool inside = isInside(node);
        const bool oldIn = isInsideOrRoot(oldParentNode);
        const bool newIn = isInsideOrRoot(newParentNode);
        if (inside && oldIn && newIn)
            beginNodeMove(sender, node, newParentNode, newIndex);
        else if (inside && oldIn)
            removeNodeRow(node);
        else if (!inside && newIn && announces(newParentNode))
            m_arrivingHandles.insert(newParentNode->getFullName() + QLatin1Char('.') + node->getName(),
                                     node->getNodeHandle());
    } catch (...) {
        report("CInspectorViewModel::process_nodeMoving()");
    }
}

void CInspectorViewModel::process_nodeMoved(CAbstractSystemController* sender, HNodeObject nodeHandle,
                                            HNodeObject, HNodeObject newParentHandle, int, int)
{
    try {
        // A move announced with beginMoveRows() has to be ended before anything else is looked at,
        // and it needs no other handling.
        if (m_movingNodeHandles.contains(nodeHandle)) {
            endNodeMove(nodeHandle);
            return;
        }
        if (!sender)
            return;
        CAbstractNode* node = sender->findExistingNode(nodeHandle);
        // Moved out: the row went when the move began.
        if (m_removedHandles.contains(nodeHandle) && !isInside(node)) {
            m_removedHandles.remove(nodeHandle);
            return;
        }
        const QString path = sender->getNodeFullName(nodeHandle);
        if (!m_arrivingHandles.contains(path)) {
            // A node nobody mirrored moves without a "moving": it is listed
            // already, and shown from here on.
            CAbstractNode* newParent = sender->findExistingNode(newParentHandle);
            // A node that is already inside has its row, and below a parent the views do not show
            // there is nothing to announce.
            if ((node && isInside(node)) || !isInsideOrRoot(newParent) || !announces(newParent))
                return;
            m_arrivingHandles.insert(path, nodeHandle);
        }
        // The entry made just above or in process_nodeMoving() lets a move into the tree end like
        // a creation, with an inserted row.
        showArrival(sender, path);
    } catch (...) {
        report("CInspectorViewModel::process_nodeMoved()");
    }
}

// Rows are identified by handle and not by name, so a new name changes no index and only the name
// cell is repainted.
void CInspectorViewModel::process_nodeRenamed(CAbstractSystemController*, CAbstractNode* node)
{
    try {
        // A row the views do not know (yet) has nothing to repaint.
        const QModelIndex cell = isInside(node) ? nodeIndex(node, 0) : QModelIndex();
        if (cell.isValid())
            emit dataChanged(cell, cell);
    } catch (...) {
        report("CInspectorViewModel::process_nodeRenamed()");
    }
}

void CInspectorViewModel::process_nodeModified(CAbstractSystemController*, CVariableNode* variableNode)
{
    try {
        if (!isInside(variableNode))
            return;
        CAbstractNode* parent = variableNode->parentNode();
        // Children of a collapsed parent are skipped, which saves repaints for values that change
        // often. The view reads them afresh when the parent is opened.
        if (!parent || (parent != m_inspectedNode && !isExpandedInView(nodeIndex(parent, 0))))
            return;
        // Repaints from value to flags, columns 1 to 4. The name has its own notification.
        const QModelIndex first = nodeIndex(variableNode, 1);
        if (first.isValid())
            emit dataChanged(first, nodeIndex(variableNode, 4));
    } catch (...) {
        report("CInspectorViewModel::process_nodeModified()");
    }
}

void CInspectorViewModel::process_deviceActivationStateChanged(CAbstractSystemController* sender,
                                                               TLV_CAL::CDeviceNode* pDeviceNode,
                                                               TLV_DEVICE_ACTIVATION_STATE, TLV_DEVICE_ACTIVATION_STATE)
{
    try {
        // Compared with the node asked for, because the one shown is a node the device refers to.
        // Setting the device again makes setInspectedNode() choose by the new state, and it
        // returns early if the choice is the same.
        if (isConnected(sender) && pDeviceNode && pDeviceNode == m_requestedNode)
            setInspectedNode(pDeviceNode);
    } catch (...) {
        report("CInspectorViewModel::process_deviceActivationStateChanged()");
    }
}
