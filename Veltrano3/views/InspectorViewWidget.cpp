/*
 * Shows the subtree of one viewed node in a tree view and turns keys, clicks, drops and menu picks
 * into edits of its nodes. The viewed node comes from the program's node context while the view is
 * unlocked; a drop or a layout record can set it directly. setViewedNode() hands the node to the
 * model and also stores its path and controller id as text, from which a locked view finds its
 * node again after a reconnection. Value edits and deletions go through the undo stack, while flag
 * changes go straight to the controller. Tree indexes carry a node handle, so each operation looks
 * the node up again through the controller.
 */
#include "Veltrano3/views/InspectorViewWidget.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/BoolVariableNode.h"
#include "TLV_CAL/nodes/Float64VariableNode.h"
#include "TLV_CAL/nodes/FloatVariableNode.h"
#include "TLV_CAL/nodes/Int64VariableNode.h"
#include "TLV_CAL/nodes/IntVariableNode.h"
#include "TLV_CAL/nodes/SelectVariableNode.h"
#include "TLV_CAL/nodes/StringVariableNode.h"
#include "TLV_Common/util/MathUtil.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/navigator/commands/DeleteNodeCommand.h"
#include "Veltrano3/navigator/commands/SetVariableValueCommand.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ControllerConnection.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/views/InspectorNodeState.h"
#include "Veltrano3/views/InspectorViewModel.h"
#include "Veltrano3/views/VariableNodeEditorDelegate.h"
#include "Veltrano3/widgets/ExtendedTreeView.h"

#include <QAction>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <limits>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;
using TLV_CAL::CVariableNode;
using Manager = CVeltranoLifetimeManager;

namespace {

// One row for each flag action. The row number ties several places together: m_actions[i], the
// connections in the constructor, and row 5, which the flags menu treats apart. A new or moved row
// means changing those places as well.
struct FlagAction
{
    // connectSlotsByName() matches this against the slot names, so it has to agree, letter by
    // letter, with the middle part of on_..._triggered.
    const char* objectName;
    // Source text for translation; retranslateUi() looks it up under the context
    // "FInspectorViewWidget".
    const char* text;
    const char* shortcut;
    // Tested against the node's flags to set the check mark. The triggered slots repeat the same
    // values as literals, so both have to change together.
    quint32 mask;
};

// "c - consumable" gets its own sequence: two actions on one sequence fire neither.
const FlagAction kFlagActions[6] = {
    {"action_toogleFlagControlledByDevice", QT_TRANSLATE_NOOP("FInspectorViewWidget", "C - controlled by device"),
     QT_TRANSLATE_NOOP("FInspectorViewWidget", "Ctrl+Alt+C"), 0x4},
    {"action_toogleFlagOwnedByDevice", QT_TRANSLATE_NOOP("FInspectorViewWidget", "O - owned by device"),
     QT_TRANSLATE_NOOP("FInspectorViewWidget", "Ctrl+Alt+O"), 0x8},
    {"action_toogleFlagMirroredInNVRAM", QT_TRANSLATE_NOOP("FInspectorViewWidget", "N - mirrored in NVRAM"),
     QT_TRANSLATE_NOOP("FInspectorViewWidget", "Ctrl+Alt+N"), 0x40},
    {"action_toogleFlagForce", QT_TRANSLATE_NOOP("FInspectorViewWidget", "F - force"),
     QT_TRANSLATE_NOOP("FInspectorViewWidget", "Ctrl+Alt+F"), 0x100},
    {"action_toogleFlagPenable", QT_TRANSLATE_NOOP("FInspectorViewWidget", "P - pen-able"),
     QT_TRANSLATE_NOOP("FInspectorViewWidget", "Ctrl+Alt+P"), 0x200},
    {"action_toogleFlagConsumable", QT_TRANSLATE_NOOP("FInspectorViewWidget", "c - consumable"),
     QT_TRANSLATE_NOOP("FInspectorViewWidget", "Ctrl+Alt+Shift+C"), 0x2000000},
};

// May be null; callers check before pushing.
QUndoStack* undoStack()
{
    return Manager::getUndoStack();
}

// The value travels as text whatever the variable's type. QUndoStack::push() takes ownership of
// the command and runs its redo() at once. Without an undo stack the edit is dropped.
void pushValue(CVariableNode* node, const QString& text)
{
    if (QUndoStack* stack = undoStack())
        stack->push(new CSetVariableValueCommand(node, text));
}

// value + step, clamped to valid node limits, else saturated at the type's range.
template <typename T>
T steppedInteger(T value, int step, T minimum, T maximum)
{
    T result;
    // The built-in detects the overflow without performing a signed one, which would be undefined.
    // A qint32 at 2147483647 with step 1 ends at 2147483647 instead of wrapping to the negative
    // end.
    if (__builtin_add_overflow(value, T(step), &result))
        result = step > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    // Limits count only when the minimum is below the maximum; a pair such as 0 and 0 means no
    // limits, and std::clamp needs ordered bounds. With limits 0 to 10, value 10 and step 1 give
    // 11, then 10; a value of 50 stepped down gives 49, then 10.
    if (minimum < maximum)
        result = std::clamp(result, minimum, maximum);
    return result;
}

template <typename T>
T steppedReal(T value, int step, T minimum, T maximum)
{
    // Needs no overflow check, as floating point does not wrap. For large values the step can
    // vanish in rounding: the float 16777216 plus 1 is still 16777216.
    T result = value + T(step);
    // Equal or reversed limits switch the clamp off, as does a NaN limit, because the comparison
    // is then false.
    if (maximum > minimum)
        result = std::clamp(result, minimum, maximum);
    return result;
}

// Formats with the C locale, so that the text put into the undo command does not depend on the
// user's regional settings.
QString realText(double value)
{
    return TLV_Common::CMathUtil::doubleToString(value, 6, QLocale::c());
}

} // namespace

CInspectorViewWidget::CInspectorViewWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FInspectorViewWidget"));
    resize(604, 416);
    setWindowTitle(QStringLiteral("Inspector"));
    for (int i = 0; i < 6; ++i) {
        m_actions[i] = new QAction(this);
        // The name has to be set, and the action has to be a child of this widget, before
        // connectSlotsByName() runs below; it searches the children by object name.
        m_actions[i]->setObjectName(QString::fromLatin1(kFlagActions[i].objectName));
        m_actions[i]->setCheckable(true);
    }
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(6);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_tree = new CExtendedTreeView(this);
    m_tree->setObjectName(QStringLiteral("tre_ResourceDetails"));
    m_layout->addWidget(m_tree);
    retranslateUi();
    QMetaObject::connectSlotsByName(this);

    // Model and delegate get no parent, and a view does not own either of them; the destructor
    // deletes both.
    m_model = new CInspectorViewModel();
    m_delegate = new CVariableNodeEditorDelegate();
    // The model gets this widget, not the tree, and keeps it as a guarded QObject pointer.
    m_model->setView(this);
    createModelConnections();
    if (TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList())
        connect(list, &TLV_CAL::CSystemControllerList::connectionStateChanged, this,
                &CInspectorViewWidget::process_systemControllerConnectionStateChanged);

    m_tree->setRootIsDecorated(true);
    m_tree->setAlternatingRowColors(true);
    m_tree->setModel(m_model);
    // Column 1 holds the value; the other columns keep the view's default delegate.
    m_tree->setItemDelegateForColumn(1, m_delegate);
    m_tree->header()->setStretchLastSection(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                            | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter() see key presses before the tree acts on them.
    m_tree->installEventFilter(this);
    createTreeConnections();
    // At the header's default width the names of deeper rows were cut off; the
    // column widens to the names shown once the rows are laid out. One fit
    // per burst: a loaded tree inserts its rows in many steps.
    auto* fitTimer = new QTimer(this);
    fitTimer->setSingleShot(true);
    // start() on a running timer restarts it, and a zero interval fires once control is back in
    // the event loop. If 500 rowsInserted signals arrive in one go, widenNameColumn() therefore
    // runs once, after the last of them.
    fitTimer->setInterval(0);
    connect(fitTimer, &QTimer::timeout, this, &CInspectorViewWidget::widenNameColumn);
    const auto fitNames = [fitTimer] { fitTimer->start(); };
    connect(m_tree, &QTreeView::expanded, this, fitNames);
    connect(m_model, &QAbstractItemModel::modelReset, this, fitNames);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, fitNames);
    connect(m_tree, &CExtendedTreeView::doubleClicked, this, &CInspectorViewWidget::onTreeDoubleClicked);
    connect(m_tree, &CExtendedTreeView::singleClicked, this, &CInspectorViewWidget::onTreeSingleClicked);
    // connectSlotsByName made the first connection; one trigger still toggles once (the node is forgotten).
    connect(m_actions[0], &QAction::triggered, this, &CInspectorViewWidget::on_action_toogleFlagControlledByDevice_triggered);
    connect(m_actions[1], &QAction::triggered, this, &CInspectorViewWidget::on_action_toogleFlagOwnedByDevice_triggered);
    connect(m_actions[2], &QAction::triggered, this, &CInspectorViewWidget::on_action_toogleFlagMirroredInNVRAM_triggered);
    connect(m_actions[3], &QAction::triggered, this, &CInspectorViewWidget::on_action_toogleFlagForce_triggered);
    connect(m_actions[4], &QAction::triggered, this, &CInspectorViewWidget::on_action_toogleFlagPenable_triggered);
    connect(m_actions[5], &QAction::triggered, this, &CInspectorViewWidget::on_action_toogleFlagConsumable_triggered);
    setAcceptDrops(true);
}

// The order matters: first the sources that could still call in are cut off, then the node is
// released while the model is alive, then the tree lets go of the model, and only then are
// delegate and model deleted.
CInspectorViewWidget::~CInspectorViewWidget()
{
    for (QAction* action : m_actions)
        disconnect(action, nullptr, this, nullptr);
    if (TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList())
        disconnect(list, nullptr, this, nullptr);
    m_tree->removeEventFilter(this);
    // Goes the normal way, so the node's signal is disconnected, the model drops its node and
    // listeners of viewedNodeChanged hear that the view is empty.
    setViewedNode(nullptr);
    destroyTreeConnections();
    destroyModelConnections();
    m_tree->setModel(nullptr);
    delete m_delegate;
    delete m_model;
}

// Only widens: a column the user made wider stays so.
void CInspectorViewWidget::widenNameColumn()
{
    // The cast is needed for access: QTreeView declares its override of sizeHintForColumn()
    // protected, while it is public in QAbstractItemView. The call is virtual, so the tree's own
    // version still runs.
    const int needed = static_cast<QAbstractItemView*>(m_tree)->sizeHintForColumn(0);
    if (needed > m_tree->columnWidth(0))
        m_tree->setColumnWidth(0, needed);
}

// Called from catch (...) blocks, while the exception is still being handled. It keeps exceptions
// from leaving slots and event handlers, which Qt does not support.
void CInspectorViewWidget::report(const char* place)
{
    CVeltranoMessageHandler::instance()->appendException(this, QString::fromLatin1(place));
}

// Can run again after a language change, since it starts from the source texts in the table. The
// shortcuts are translated too, so a translation has to keep all six different.
void CInspectorViewWidget::retranslateUi()
{
    for (int i = 0; i < 6; ++i) {
        m_actions[i]->setText(QCoreApplication::translate("FInspectorViewWidget", kFlagActions[i].text));
        m_actions[i]->setShortcut(
            QKeySequence(QCoreApplication::translate("FInspectorViewWidget", kFlagActions[i].shortcut)));
    }
}

void CInspectorViewWidget::createModelConnections()
{
    try {
        // String-based connections are matched at run time by the literal signature, namespace
        // included. A renamed type or slot still compiles and shows up here as a false result,
        // which is why it is checked and logged.
        if (!connect(m_model, SIGNAL(inspectedNodeChanged(TLV_CAL::CAbstractNode*, TLV_CAL::CAbstractNode*)),
                     m_delegate, SLOT(onInspectedNodeChanged(TLV_CAL::CAbstractNode*, TLV_CAL::CAbstractNode*))))
            CVeltranoMessageHandler::instance()->appendMessage(
                VT_ConnectToSignalFailed, this, QStringLiteral("CInspectorViewWidget::createModelConnections()"),
                QStringLiteral("SIGNAL"), QStringLiteral("CInspectorViewModel::inspectedNodeChanged()"));
    } catch (...) {
        report("CInspectorViewWidget::createModelConnections()");
    }
}

void CInspectorViewWidget::destroyModelConnections()
{
    try {
        disconnect(m_model, nullptr, m_delegate, nullptr);
    } catch (...) {
        report("CInspectorViewWidget::destroyModelConnections()");
    }
}

void CInspectorViewWidget::createTreeConnections()
{
    try {
        connect(m_tree, &QWidget::customContextMenuRequested, this,
                &CInspectorViewWidget::process_customContextMenuRequested);
    } catch (...) {
        report("CInspectorViewWidget::createTreeConnections()");
    }
}

void CInspectorViewWidget::destroyTreeConnections()
{
    try {
        // Drops every connection from the tree to this widget, including expanded, doubleClicked
        // and singleClicked made in the constructor. createTreeConnections() by itself brings back
        // just the context menu.
        disconnect(m_tree, nullptr, this, nullptr);
    } catch (...) {
        report("CInspectorViewWidget::destroyTreeConnections()");
    }
}

bool CInspectorViewWidget::isNodeExpanded(const QModelIndex& index)
{
    return m_tree->isExpanded(index);
}

// Asks about the row's own hidden state. A row below a collapsed parent still counts as visible
// here.
bool CInspectorViewWidget::isNodeVisible(const QModelIndex& index)
{
    return !m_tree->isRowHidden(index.row(), index.parent());
}

QStringList CInspectorViewWidget::getClassNamesWhiteList() const
{
    return {QStringLiteral("QTreeView"), QStringLiteral("CExtendedTreeView")};
}

// ---- viewed node and lock

void CInspectorViewWidget::setViewedNode(CAbstractNode* node)
{
    try {
        // The early return also protects the remembered path: once a disconnection has emptied the
        // view, setting null again changes nothing, and m_desiredNodeName and
        // m_desiredControllerId survive.
        if (!m_model || node == m_viewedNode)
            return;
        CAbstractNode* previous = m_viewedNode;
        m_viewedNode = node;
        if (previous)
            disconnect(previous, &CAbstractNode::nodeDestroying, this, &CInspectorViewWidget::process_nodeDestroying);
        m_model->setInspectedNode(node);
        if (node) {
            connect(node, &CAbstractNode::nodeDestroying, this, &CInspectorViewWidget::process_nodeDestroying);
            // Kept as text because the node object may be gone when it is needed: on reconnection
            // and when a locked view is saved.
            m_desiredNodeName = node->getFullName();
            CAbstractSystemController* owner = node->getOwner();
            m_desiredControllerId = owner ? owner->getFriendlyHardwareId() : QString();
        } else {
            // Emptying the view on purpose forgets the path as well, so a reconnection will not
            // bring the old node back.
            m_desiredNodeName.clear();
            m_desiredControllerId.clear();
        }
        // Sent last, when model, node and remembered path already agree, so a receiver may query
        // this widget.
        emit viewedNodeChanged(node, previous);
    } catch (...) {
        report("CInspectorViewWidget::setViewedNode()");
    }
}

void CInspectorViewWidget::process_nodeDestroying(QObject* sender)
{
    // Ignores a late signal from a node that is no longer the viewed one.
    if (!sender || sender != m_viewedNode)
        return;
    CAbstractNode* previous = m_viewedNode;
    // Cleared directly and not through setViewedNode(nullptr), which would also erase the
    // remembered path and controller id.
    m_viewedNode = nullptr;
    emit viewedNodeChanged(nullptr, previous);
}

void CInspectorViewWidget::onNodeContextChanged(CAbstractNode* currentContext, CAbstractNode*)
{
    try {
        // A locked view ignores the context. An unlocked one follows it even to null, which
        // empties the view.
        if (!m_viewLocked)
            setViewedNode(currentContext);
    } catch (...) {
        report("CInspectorViewWidget::onNodeContextChanged()");
    }
}

void CInspectorViewWidget::setViewLocked(bool locked)
{
    if (locked == m_viewLocked)
        return;
    m_viewLocked = locked;
    emit viewLockStateChanged(locked);
    // Unlocking catches up with the context that was ignored meanwhile: locked on node A while the
    // context moved to B, the view jumps to B. Without a context, or with one that is not a node,
    // it becomes empty.
    if (!locked) {
        CContextManager* contexts = Manager::getContextManager();
        auto* context = contexts ? qobject_cast<CAbstractNode*>(contexts->getNodeContext()) : nullptr;
        if (context != m_viewedNode)
            setViewedNode(context);
    }
}

void CInspectorViewWidget::process_systemControllerConnectionStateChanged(
    CAbstractSystemController* sender, TLV_CAL::SystemControllerConnectionState newState,
    TLV_CAL::SystemControllerConnectionState)
{
    try {
        // Signals arrive for every controller in the list; just the one that the remembered id
        // names matters here.
        if (!sender || m_desiredControllerId.isEmpty() || sender->getFriendlyHardwareId() != m_desiredControllerId)
            return;
        if (newState == TLV_CAL::Connected) {
            // An unlocked view is left to the node context. If getNode() finds nothing,
            // setViewedNode() sees null on both sides, returns early, and the path stays for the
            // next connection.
            if (m_viewLocked && !m_desiredNodeName.isEmpty())
                setViewedNode(sender->getNode(m_desiredNodeName));
        } else if (newState == TLV_CAL::Disconnecting) {
            // The desired path and controller stay: a locked view comes back on reconnection.
            CAbstractNode* previous = m_viewedNode;
            if (previous)
                disconnect(previous, &CAbstractNode::nodeDestroying, this,
                           &CInspectorViewWidget::process_nodeDestroying);
            // The model is not told from here; it has its own slot for connection state changes.
            m_viewedNode = nullptr;
            // Goes out even when no node was viewed; both arguments are null then.
            emit viewedNodeChanged(nullptr, previous);
        }
    } catch (...) {
        report("CInspectorViewWidget::process_systemControllerConnectionStateChanged()");
    }
}

// ---- layout file

QByteArray CInspectorViewWidget::getWidgetData() const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    QString controllerId;
    QString nodePath;
    // A locked view saves the remembered path, not the live node, so a layout saved while the
    // controller is disconnected still names its node. An unlocked view without a node saves two
    // empty strings.
    if (m_viewLocked) {
        controllerId = m_desiredControllerId;
        nodePath = m_desiredNodeName;
    } else if (m_viewedNode) {
        CAbstractSystemController* owner = m_viewedNode->getOwner();
        controllerId = owner ? owner->getFriendlyHardwareId() : QString();
        nodePath = m_viewedNode->getFullName();
    }
    // setWidgetData() reads these fields in the same order and with the same types. The cast to
    // qint32 fixes the width of the first field, as QDataStream writes no type information.
    stream << qint32(1) << m_viewLocked << controllerId << nodePath << m_tree->header()->saveState();
    return data;
}

bool CInspectorViewWidget::setWidgetData(const QByteArray& data, int)
{
    try {
        // A layout record without data restores an unlocked, empty inspector.
        if (data.isEmpty())
            return true;
        QDataStream stream(data);
        qint32 version = 0;
        bool locked = false;
        QString controllerId;
        QString nodePath;
        stream >> version >> locked >> controllerId >> nodePath;
        // A record that ends too early is refused before anything in the widget has changed.
        if (stream.status() != QDataStream::Ok)
            return false;
        // The lock comes before the node. Unlocking switches the view to the current context, so
        // in the reverse order it would replace the node just restored.
        setViewLocked(locked);
        if (!controllerId.isEmpty() && !nodePath.isEmpty()) {
            TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
            // An index of -1 stands for both a missing list and an unknown id, and leads to a null
            // controller.
            const int index = list ? list->indexOf(controllerId) : -1;
            CAbstractSystemController* controller = index >= 0 ? list->at(index) : nullptr;
            CAbstractNode* node = isConnected(controller) ? controller->getNode(nodePath) : nullptr;
            if (node) {
                setViewedNode(node);
            } else {
                // The node cannot be shown yet, so its path is stored. A locked view picks it up
                // when that controller reports Connected.
                m_desiredControllerId = controllerId;
                m_desiredNodeName = nodePath;
            }
        }
        QByteArray header;
        stream >> header;
        // The column layout is optional: a record that ends before it still loads, and the columns
        // stay as they are.
        if (stream.status() == QDataStream::Ok && !header.isEmpty())
            m_tree->header()->restoreState(header);
        return true;
    } catch (...) {
        return false;
    }
}

// ---- drops

void CInspectorViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Checks just the format, to keep dragging cheap; which node is meant is worked out on the
    // drop.
    if (event->mimeData()->hasFormat(CAbstractNode::getNodeInfoMimeType()))
        event->acceptProposedAction();
}

void CInspectorViewWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(CAbstractNode::getNodeInfoMimeType()))
        event->acceptProposedAction();
}

void CInspectorViewWidget::dropEvent(QDropEvent* event)
{
    // Only drags of this program name its nodes; foreign handles are never trusted.
    if (event->source() && viewDroppedNode(event->mimeData()))
        event->acceptProposedAction();
}

bool CInspectorViewWidget::viewDroppedNode(const QMimeData* mime)
{
    TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
    CAbstractNode* node = list ? list->findDroppedNode(mime) : nullptr;
    if (!node)
        return false;
    // A drop replaces the node even in a locked view, since the lock holds off context changes
    // alone.
    setViewedNode(node);
    // Without the lock, the next context change would replace the dropped node. Setting the node
    // first makes the locked path that of the dropped node. A view that was locked already changes
    // without a message.
    if (!m_viewLocked) {
        setViewLocked(true);
        const QString information = tr("The view was locked for the Inspector view automatically.");
        const QString remedy =
            tr("You may switch it back by the help of the context menu or the caption buttons of the view.");
        CVeltranoMessageHandler::instance()->appendMessage(
            VT_Information, this, QStringLiteral("CInspectorViewWidget::dropEvent()"),
            QStringLiteral("INFORMATION"), information, QStringLiteral("DESCRIPTION"), QString(),
            QStringLiteral("REMEDY"), remedy);
        CToast::showToast(QStringLiteral("%1\n%2").arg(information, remedy));
    }
    return true;
}

// ---- keys and editing

CAbstractNode* CInspectorViewWidget::getCurrentNode() const
{
    const QModelIndex current = m_tree->currentIndex();
    // The tree can still have a current index when the viewed node is gone, for instance during a
    // disconnection; there is no controller to ask then.
    if (!current.isValid() || !m_viewedNode)
        return nullptr;
    CAbstractSystemController* controller = m_viewedNode->getOwner();
    // The internal id is the node handle, widened to pointer size, hence the narrowing to 32 bits.
    // Looking it up each time gives no stale pointer if the node has been deleted.
    return controller ? controller->findExistingNode(HNodeObject(quint32(current.internalId()))) : nullptr;
}

bool CInspectorViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    try {
        // Returning true swallows a key, false lets the tree handle it. The branches below return
        // true where they have acted on the key.
        if (watched != m_tree || event->type() != QEvent::KeyPress)
            return QWidget::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        switch (key->key()) {
        case Qt::Key_F2:
            return modifiers == Qt::NoModifier && renameCurrentNode();
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const bool keypad = key->key() == Qt::Key_Enter;
            // Qt marks the keypad's Enter with KeypadModifier. Counting that as its plain state
            // makes both keys behave alike: Ctrl with keypad Enter arrives as Keypad plus Control
            // and matches the second test.
            const Qt::KeyboardModifiers plain = keypad ? Qt::KeypadModifier : Qt::NoModifier;
            if (modifiers == plain)
                return editCurrentValue();
            if (modifiers == (plain | Qt::ControlModifier)) {
                CAbstractNode* node = getCurrentNode();
                if (node && node->canBeSelected()) {
                    Manager::instance()->process_performChangeSelection(node);
                    return true;
                }
            }
            return false;
        }
        case Qt::Key_Delete: {
            // With a modifier held the node stays null, so Shift+Delete, for example, goes on to
            // the tree.
            CAbstractNode* node = modifiers == Qt::NoModifier ? getCurrentNode() : nullptr;
            QUndoStack* stack = undoStack();
            if (node && stack && node->canBeDeleted()) {
                stack->push(new CDeleteNodeCommand(node));
                return true;
            }
            return false;
        }
        case Qt::Key_Up:
        case Qt::Key_Down:
            // An exact match: plain arrows keep moving through the rows, and Ctrl+Shift+Up is left
            // to the tree as well.
            if (modifiers != Qt::ControlModifier)
                return false;
            // Swallowed even when the value cannot be stepped, so Ctrl with an arrow does not
            // suddenly move the current row.
            stepCurrentValue(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        default:
            return false;
        }
    } catch (...) {
        report("CInspectorViewWidget::eventFilter()");
        return false;
    }
}

bool CInspectorViewWidget::renameCurrentNode()
{
    const QModelIndex current = m_tree->currentIndex();
    CAbstractNode* node = getCurrentNode();
    if (!m_model || !current.isValid() || !node || !node->canBeRenamed())
        return false;
    // Editing starts in the name column of the current row, whichever cell is current.
    m_tree->edit(m_model->index(current.row(), 0, current.parent()));
    return true;
}

bool CInspectorViewWidget::editCurrentValue()
{
    const QModelIndex current = m_tree->currentIndex();
    // While a cell editor has the focus, Return belongs to the editor.
    if (!m_tree->hasFocus() || !current.isValid() || !m_model)
        return false;
    CAbstractNode* node = getCurrentNode();
    if (!node || !node->isEditableVariableNode()) {
        CToast::showToast(tr("'%1' does not have a value to change.").arg(node ? node->getFullName() : QString()));
        return false;
    }
    auto* variable = qobject_cast<CVariableNode*>(node);
    // Two refusals are kept apart: a node without an editable value was handled above, and a
    // variable whose value is locked gets the second message. Both return false, so the key still
    // reaches the tree.
    if (variable && variable->canBeModified()) {
        m_tree->edit(m_model->index(current.row(), 1, current.parent()));
        return true;
    }
    CToast::showToast(tr("The value of '%1' is not changeable.").arg(node->getName()));
    return false;
}

void CInspectorViewWidget::stepCurrentValue(int step)
{
    CAbstractNode* node = getCurrentNode();
    // qobject_cast accepts null and returns null, so the test of variable below also covers a
    // missing node before node is used.
    auto* variable = qobject_cast<CVariableNode*>(node);
    if (!variable || node->getTopType() != QLatin1String("VAR") || !variable->canBeModified())
        return;
    const QString subType = variable->getSubType();
    // Each branch needs both the class and the subtype to match. A variable that fails one of them
    // falls through to the later branches and at last to the font test.
    if (auto* boolean = qobject_cast<TLV_CAL::CBoolVariableNode*>(variable); boolean && subType == "BOOLEAN") {
        // With two values, stepping up and stepping down both toggle.
        pushValue(variable, boolean->getValue() ? QStringLiteral("false") : QStringLiteral("true"));
    } else if (auto* int32 = qobject_cast<TLV_CAL::CIntVariableNode*>(variable); int32 && subType == "INT32") {
        pushValue(variable, QString::number(steppedInteger<qint32>(int32->getValue(), step, int32->getMin(),
                                                                    int32->getMax())));
    } else if (auto* int64 = qobject_cast<TLV_CAL::CInt64VariableNode*>(variable); int64 && subType == "INT64") {
        pushValue(variable, QString::number(steppedInteger<qint64>(int64->getValue(), step, int64->getMin(),
                                                                    int64->getMax())));
    } else if (auto* real32 = qobject_cast<TLV_CAL::CFloatVariableNode*>(variable); real32 && subType == "REAL32") {
        pushValue(variable, realText(steppedReal<float>(real32->getValue(), step, real32->getMin(), real32->getMax())));
    } else if (auto* real64 = qobject_cast<TLV_CAL::CFloat64VariableNode*>(variable); real64 && subType == "REAL64") {
        pushValue(variable, realText(steppedReal<double>(real64->getValue(), step, real64->getMin(), real64->getMax())));
    } else if (auto* select = qobject_cast<TLV_CAL::CSelectVariableNode*>(variable); select && subType == "SELECT") {
        // Up moves towards the start of the list, so the step is subtracted: from index 2, up
        // gives 1. From index 0 it gives -1, which is out of range, and nothing is pushed.
        const int index = select->getCurrentIndex() - step;
        if (index >= 0 && index < select->count())
            pushValue(variable, select->getTextAtIndex(index));
    } else if (variable->isFontVariable()) {
        stepFontValue(variable, step);
    }
}

void CInspectorViewWidget::stepFontValue(CAbstractNode* node, int step)
{
    auto* font = qobject_cast<TLV_CAL::CStringVariableNode*>(node);
    CAbstractSystemController* controller = node ? node->getOwner() : nullptr;
    if (!font || !controller)
        return;
    const QStringList fonts = controller->getAllAvailableFonts();
    const int current = fonts.indexOf(font->getValue());
    // A font the controller does not list has no neighbours, so it is left alone. Past this point
    // the list has at least one entry, which keeps the upper bound of the clamp at 0 or more.
    if (current < 0)
        return;
    // Same direction as for SELECT. With three fonts and the first one current, up gives -1,
    // clamped to 0; that equals the current index, so no undo command arises.
    const int next = std::clamp(current - step, 0, int(fonts.size()) - 1);
    if (next != current)
        pushValue(font, fonts.at(next));
}

void CInspectorViewWidget::explainUnchangeableAt(QPoint pos)
{
    CAbstractNode* inspected = m_model ? m_model->getInspectedNode() : nullptr;
    CAbstractSystemController* controller = inspected ? inspected->getOwner() : nullptr;
    const QModelIndex index = m_tree->indexAt(pos);
    if (!controller || !index.isValid())
        return;
    CAbstractNode* node = controller->findExistingNode(HNodeObject(quint32(index.internalId())));
    auto* variable = qobject_cast<CVariableNode*>(node);
    // Speaks up just for variables that would be editable but are locked now; a click on any other
    // node stays silent.
    if (variable && variable->isEditableVariableNode() && !variable->canBeModified())
        CToast::showToast(tr("The value of '%1' is not changeable.").arg(node->getName()));
}

void CInspectorViewWidget::onTreeDoubleClicked(QObject*, QPoint pos, QPoint)
{
    explainUnchangeableAt(pos);
}

void CInspectorViewWidget::onTreeSingleClicked(QPoint pos, QPoint)
{
    // The comparison includes the column, so another cell of the same row does not count. In empty
    // space without a current cell both indexes are invalid and equal; explainUnchangeableAt()
    // then returns without a message.
    if (m_tree->indexAt(pos) == m_tree->currentIndex())
        explainUnchangeableAt(pos);
}

void CInspectorViewWidget::process_renameNodeOperationRequested(QWidget* eventSource, CAbstractNode* pNode)
{
    // The request names the widget it came from, so other inspectors receiving the same signal
    // leave it alone.
    if (eventSource != this || !m_model)
        return;
    const QModelIndex index = m_model->nodeIndex(pNode, 0);
    if (index.isValid())
        m_tree->edit(index);
}

void CInspectorViewWidget::process_editVariableValueOperationRequested(QWidget* eventSource, CAbstractNode* pNode)
{
    if (eventSource != this || !m_model)
        return;
    const QModelIndex index = m_model->nodeIndex(pNode, 1);
    // The index is invalid when the model has no cell for the node, and the request is then
    // ignored.
    if (index.isValid())
        m_tree->edit(index);
}

// ---- context menus and flags

void CInspectorViewWidget::process_customContextMenuRequested(QPoint point)
{
    if (!m_model)
        return;
    CAbstractNode* inspected = m_model->getInspectedNode();
    CAbstractSystemController* controller = inspected ? inspected->getOwner() : nullptr;
    CAbstractNode* node = nullptr;
    int column = -1;
    if (controller) {
        const QModelIndex index = m_tree->indexAt(point);
        if (index.isValid()) {
            column = index.column();
            // Indexes of this model carry the node handle as their internal id.
            const HNodeObject handle = HNodeObject(quint32(index.internalId()));
            if (handle != kNoHandle)
                node = controller->findExistingNode(handle);
        }
    }
    if (node) {
        m_flagsMenuNodeHandle = node->getNodeHandle();
    } else if (inspected) {
        // kNoHandle records that no row was hit; the menu is then meant for the inspected node
        // itself.
        m_flagsMenuNodeHandle = kNoHandle;
        node = inspected;
    }
    // A scroll area reports the menu position in viewport coordinates, below the header, so the
    // viewport has to do the mapping.
    const QPoint global = m_tree->viewport()->mapToGlobal(point);
    // Column 4 shows the flags and has its own menu. If its row no longer leads to a node, no menu
    // appears, instead of one that would act on the inspected node.
    if (column == 4) {
        if (m_flagsMenuNodeHandle != kNoHandle)
            showVariableFlagsContextMenu(node, global);
        return;
    }
    // The node is null when nothing is inspected, so receivers have to expect that.
    emit requestContextMenu(this, node, global);
}

void CInspectorViewWidget::showVariableFlagsContextMenu(CAbstractNode* node, QPoint globalPosition)
{
    try {
        if (!isInitialised(node))
            return;
        const quint32 flags = node->getFlags();
        // setChecked() does not emit triggered, so bringing the marks up to date writes no flags.
        // Flags of 0x104 check the rows with masks 0x4 and 0x100.
        for (int i = 0; i < 6; ++i)
            m_actions[i]->setChecked(flags & kFlagActions[i].mask);
        QMenu menu(this);
        for (int i = 0; i < 5; ++i)
            menu.addAction(m_actions[i]);
        if (node->getType() != QLatin1String("VAR:SET"))
            menu.addAction(m_actions[5]);
        // Has to be set before exec(), which returns only after the menu has closed; the triggered
        // slots run inside it and take the node from here.
        m_flagsMenuNode = node;
        menu.exec(globalPosition);
    } catch (...) {
        report("CInspectorViewWidget::showVariableFlagsContextMenu()");
    }
}

// Written straight to the controller, without undo command.
void CInspectorViewWidget::toggleFlag(quint32 mask)
{
    CAbstractNode* node = m_flagsMenuNode;
    // Forgotten before the flags are written, because each action is connected twice. The second
    // call finds null and stops; otherwise it would toggle the flag again.
    m_flagsMenuNode = nullptr;
    CAbstractSystemController* controller = node ? node->getOwner() : nullptr;
    // Starts from the flags as they are now, not as they were when the menu opened, and flips one
    // bit: 0x104 with mask 0x100 becomes 0x4, and the other bits stay.
    if (controller)
        controller->setNodeFlags(node->getNodeHandle(), node->getFlags() ^ mask);
}

// The names of these six slots are part of the wiring: connectSlotsByName() derives them from the
// object names in kFlagActions.
void CInspectorViewWidget::on_action_toogleFlagControlledByDevice_triggered() { toggleFlag(0x4); }
void CInspectorViewWidget::on_action_toogleFlagOwnedByDevice_triggered() { toggleFlag(0x8); }
void CInspectorViewWidget::on_action_toogleFlagMirroredInNVRAM_triggered() { toggleFlag(0x40); }
void CInspectorViewWidget::on_action_toogleFlagForce_triggered() { toggleFlag(0x100); }
void CInspectorViewWidget::on_action_toogleFlagPenable_triggered() { toggleFlag(0x200); }
void CInspectorViewWidget::on_action_toogleFlagConsumable_triggered() { toggleFlag(0x2000000); }
