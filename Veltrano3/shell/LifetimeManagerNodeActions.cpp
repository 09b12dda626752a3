// The lifetime manager's slots for the commands on the active view's tree,
// on the order of nodes and controllers, and on pen variables and plug-in views.
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/helpers/SmartReference.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/PluginDockWidget.h"
#include "Veltrano3/interfaces/IClipboardModifier.h"
#include "Veltrano3/interfaces/ISelectionModifier.h"
#include "Veltrano3/interfaces/ITelvorPlugin.h"
#include "Veltrano3/interfaces/ITreeNodeActionsByNodeHandle.h"
#include "Veltrano3/interfaces/IUuidWriter.h"
#include "Veltrano3/navigator/InvisibleNodeFilter.h"
#include "Veltrano3/navigator/commands/CreatePenVariableCommand.h"
#include "Veltrano3/navigator/commands/MoveSubtreeCommand.h"
#include "Veltrano3/plugins/PluginManager.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QAction>
#include <QDockWidget>
#include <QMetaType>
#include <QUndoStack>
#include <QUuid>

namespace {

// The context manager's view, or the view its dock hosts.
QWidget* activeView(CContextManager* contexts)
{
    // A dock that hosts no view gives null, the same as no view context, so callers need only one
    // test.
    QWidget* view = contexts ? contexts->getViewContext() : nullptr;
    if (auto* dock = qobject_cast<CDockWidgetView*>(view))
        return dock->getView();
    return view;
}

// Gives the active view through the wanted interface, or null if it does not implement it. The
// slots below use this to ignore commands the active view cannot carry out.
template <class Interface>
Interface* activeViewAs(CContextManager* contexts)
{
    QWidget* view = activeView(contexts);
    return view ? qobject_cast<Interface*>(view) : nullptr;
}

enum class Arrange { First, Up, Down, Last };

} // namespace

// Defines a slot that passes the context-menu node's handle to the active tree view. Both are
// needed: without a tree or with an invalid handle nothing is done. The operation's name is pasted
// in as a method call, so a misspelt one fails to compile.
#define TREE_ACTION(slot, operation)                                                                   \
    void CVeltranoLifetimeManager::slot()                                                              \
    {                                                                                                  \
        TLV_Common::CSmartReference guard(&m_ContextMenuObject);                                       \
        auto* tree = activeViewAs<ITreeNodeActionsByNodeHandle>(m_ContextManager);                     \
        if (tree && m_ContextMenuNodeHandle != TLV_INVALID_HANDLE_VALUE)                               \
            tree->operation(m_ContextMenuNodeHandle);                                                  \
    }

// The slot names must match those declared in the class, since the macro only writes their
// definitions.
TREE_ACTION(on_action_editExpandNode_triggered, expandNode)
TREE_ACTION(on_action_editExpandSubtree_triggered, expandSubtree)
TREE_ACTION(on_action_editCollapseNode_triggered, collapseNode)
TREE_ACTION(on_action_editCollapseSubtree_triggered, collapseSubtree)

// 'clears' tells whether the slot ends by forgetting the context-menu object;
// the selection slots keep it.
#define VIEW_ACTION(slot, Interface, operation, clears)                                                \
    void CVeltranoLifetimeManager::slot()                                                              \
    {                                                                                                  \
        QPointer<QObject> kept;                                                                        \
        TLV_Common::CSmartReference guard(clears ? &m_ContextMenuObject : &kept);                      \
        if (auto* target = activeViewAs<Interface>(m_ContextManager))                                  \
            target->operation();                                                                       \
    }

VIEW_ACTION(on_action_editCut_triggered, IClipboardModifier, cut, true)
VIEW_ACTION(on_action_editCopy_triggered, IClipboardModifier, copy, true)
VIEW_ACTION(on_action_editPaste_triggered, IClipboardModifier, paste, true)
VIEW_ACTION(on_action_editDelete_triggered, ISelectionModifier, deleteSelection, true)
VIEW_ACTION(on_action_editSelectAll_triggered, ISelectionModifier, selectAll, false)
VIEW_ACTION(on_action_editDeselectAll_triggered, ISelectionModifier, deselectAll, false)
VIEW_ACTION(on_action_editInvertSelection_triggered, ISelectionModifier, invertSelection, false)
VIEW_ACTION(on_action_editSelectNext_triggered, ISelectionModifier, selectNext, false)
VIEW_ACTION(on_action_editSelectPrev_triggered, ISelectionModifier, selectPrevious, false)

#undef TREE_ACTION
#undef VIEW_ACTION

namespace {

// Pushes the move of a node among its visible siblings; false when the node
// is a controller's root (then the controller moves in the list).
bool arrangeNode(TLV_CAL::CAbstractNode* node, Arrange arrange, QUndoStack* stack, QObject* manager)
{
    // False sends ARRANGE_ACTION on to the controller list, and a null node is treated like a
    // root. Each later return is true, even if nothing moves, so a node that cannot move never
    // moves its controller instead.
    if (!node || node->getLevel() <= 0)
        return false;
    TLV_CAL::CAbstractSystemController* controller = node->getOwner();
    TLV_CAL::CAbstractNode* parent = controller ? controller->getNode(node->getParentNodeHandle()) : nullptr;
    if (!parent)
        return true;
    // Two ways of counting are used from here on: n and i count the visible siblings only, while
    // raw is the position in the parent's full list.
    CInvisibleNodeFilter filter(parent, nullptr);
    const int n = filter.childNodeHandlesCount();
    const int i = filter.childNodeHandlesIndexOf(node->getNodeHandle());
    // An unnamed variable set at the front is hidden from the user but takes place 0 in the full
    // list, so it is subtracted when a target index is worked out.
    const int hidden = parent->firstChildNodeIsUnnamedVarSet() ? 1 : 0;
    const int raw = parent->childNodeHandlesIndexOf(node->getNodeHandle());
    // A node with no visible sibling, or one that is itself filtered out, has nowhere to go.
    if (n < 2 || i < 0)
        return true;
    int index = -1;
    // Take the children set, A, B, C with the unnamed set first, and move B: hidden is 1, raw is
    // 2, i is 1 and n is 3. Up gives 2 - 1 - 1 = 0, the place of A when the set is not counted.
    // Down gives 2 + 1 - 1 = 2, the place of C.
    switch (arrange) {
    case Arrange::First:
        if (i >= 1)
            index = 0;
        break;
    case Arrange::Up:
        // The visible position decides whether there is room above; the full position is 1 for A
        // in the example and would wrongly allow a move.
        if (i >= 1)
            index = raw - 1 - hidden;
        break;
    case Arrange::Down:
        if (i < n - 1)
            index = raw + 1 - hidden;
        break;
    case Arrange::Last:
        if (i < n - 1)
            index = parent->childNodeHandlesCount() - 1;
        break;
    }
    // The index is still -1 when the node already stands at the wanted end, so no empty step gets
    // onto the undo stack.
    if (index < 0 || !stack)
        return true;
    auto* command = new CMoveSubtreeCommand(node, parent, index, nullptr);
    // Connected before the push, because push() runs the command at once and a text change during
    // that run would otherwise be missed.
    QObject::connect(command, SIGNAL(textChanged(QUndoCommand*)), manager,
                     SLOT(process_undoCommandTextChanged(QUndoCommand*)));
    // The stack owns the command from here on, and may even have deleted or merged it when push()
    // returns, so it is not used again.
    stack->push(command);
    return true;
}

void arrangeController(TLV_CAL::CSystemControllerList* list, TLV_CAL::CAbstractSystemController* controller,
                       Arrange arrange)
{
    if (!list || !controller)
        return;
    const int n = list->count();
    // Gives -1 for a controller that is not in the list, which the test below turns away.
    const int i = list->indexOf(controller);
    if (n < 2 || i < 0)
        return;
    const bool up = arrange == Arrange::First || arrange == Arrange::Up;
    // With four controllers and i = 2, First moves 2 to 0, Up moves 2 to 1, and Down and Last both
    // move 2 to 3. At i = 0 the upward moves do nothing, at i = 3 the downward ones do nothing.
    if (up && i >= 1)
        list->move(i, arrange == Arrange::First ? 0 : i - 1);
    else if (!up && i < n - 1)
        list->move(i, arrange == Arrange::Last ? n - 1 : i + 1);
}

} // namespace

// Tries the node first and the controller only if arrangeNode declines. A node's move goes onto
// the undo stack, while a controller's move changes the list directly and cannot be undone from
// that stack.
#define ARRANGE_ACTION(slot, arrange)                                                                  \
    void CVeltranoLifetimeManager::slot()                                                              \
    {                                                                                                  \
        TLV_Common::CSmartReference guard(&m_ContextMenuObject);                                       \
        if (!arrangeNode(getActionNodeContext(), arrange, m_UndoStack, this))                          \
            arrangeController(m_ControllerList, getActionControllerContext(), arrange);                \
    }

// The four slots differ only in the direction they pass on; the rules for the ends of the list are
// in the two functions above.
ARRANGE_ACTION(on_action_editMakeFirst_triggered, Arrange::First)
ARRANGE_ACTION(on_action_editMoveUp_triggered, Arrange::Up)
ARRANGE_ACTION(on_action_editMoveDown_triggered, Arrange::Down)
ARRANGE_ACTION(on_action_editMakeLast_triggered, Arrange::Last)

#undef ARRANGE_ACTION

void CVeltranoLifetimeManager::on_action_addPenVarToPen_triggered()
{
    auto* action = qobject_cast<QAction*>(sender());
    // The type is compared exactly, so data that could merely be converted to a string list is
    // refused too.
    if (!action || action->data().type() != QVariant::StringList)
        return;
    const QStringList entry = action->data().toStringList();
    // The controller comes from the current context and not from the context-menu object, unlike
    // in the arrange slots.
    TLV_CAL::CAbstractSystemController* controller =
        m_ContextManager ? m_ContextManager->getControllerContext() : nullptr;
    // The size test makes the fixed indexes 1, 2, 3 and 0 below valid.
    if (entry.size() != 4 || !controller || !m_UndoStack)
        return;
    // [node full name, device name, driver name, pen name]: dev.D.a.b goes to usr.pens.P.D.a.b.
    QString path = QStringLiteral("usr.pens.") + entry.at(3) + QLatin1Char('.') + entry.at(1);
    // The first two parts are dropped because the new path already holds its own prefix and the
    // device name. For "dev.D.a.b", device D and pen P, the path starts as "usr.pens.P.D" and the
    // loop adds ".a" and ".b".
    const QStringList parts = entry.at(0).split(QLatin1Char('.'));
    for (int i = 2; i < parts.size(); ++i)
        path += QLatin1Char('.') + parts.at(i);
    // The push carries out the creation and makes it undoable; the stack takes over the command.
    m_UndoStack->push(new CCreatePenVariableCommand(controller, entry.at(2), path, nullptr));
}

void CVeltranoLifetimeManager::on_action_createJobNode_triggered()
{
    auto* action = qobject_cast<QAction*>(sender());
    // A variant list is expected here, which is a different type from the string list of the pen
    // entries.
    if (!action || action->data().type() != QVariant::List)
        return;
    const QVariantList values = action->data().toList();
    // Only the middle value is read here, and the action itself is handed on with it.
    if (values.size() == 3)
        createJobNode(action, values.at(1).toString());
}

// Opens a plug-in's view in a floating dock, or shows the dock that already holds it, so one view
// does not get two docks.
void CVeltranoLifetimeManager::onNewPluginView()
{
    // Qt does not support exceptions that leave a slot, so they are caught and reported here.
    try {
        if (!m_DockManager || !sender())
            return;
        const QVariant property = sender()->property("UUID");
        // An object without the property gives an invalid variant, and text that is no UUID gives
        // a null id; both end the call.
        const QUuid id = property.toUuid();
        if (!property.isValid() || id.isNull())
            return;
        ITelvorPlugin* plugin = m_PluginManager ? m_PluginManager->findPluginByViewId(id) : nullptr;
        // An id that no plug-in claims skips the search for an open dock and goes on to create
        // one.
        if (QDockWidget* open = plugin ? m_DockManager->findDockWidgetByView(plugin->getGuiWidget(id)) : nullptr) {
            open->show();
            return;
        }
        QDockWidget* dock = m_DockManager->createDockWidget(CPluginDockWidget::staticMetaObject, -1);
        if (!dock)
            return;
        m_DockManager->addDockWidget(Qt::DockWidgetArea(int(m_DockManager->getAllowedAreas())), dock);
        dock->setFloating(true);
        // The dock class is the same for all plug-in views, so the id tells the dock which one it
        // stands for. It is set before the dock is shown.
        if (auto* writer = qobject_cast<IUuidWriter*>(dock))
            writer->setUuid(id);
        m_DockManager->showFloatingDock(dock);
        dock->activateWindow();
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this,
                                                             QStringLiteral("CVeltranoLifetimeManager::onNewPluginView()"));
    }
}
