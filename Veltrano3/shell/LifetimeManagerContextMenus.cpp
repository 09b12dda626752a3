// The context menus of the views, and the submenus that list the open views
// of a kind and the layers of the active vector editor.
#include "Veltrano3/shell/ActionSlotRunner.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/BinVariableNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/diagnostics/ProfilerGuard.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/interfaces/ICustomUiPlugin.h"
#include "Veltrano3/interfaces/IDockWidgetExtensions.h"
#include "Veltrano3/interfaces/IDockWidgetTitle.h"
#include "Veltrano3/interfaces/IEditingObject.h"
#include "Veltrano3/interfaces/IVectorEditorAnimation.h"
#include "Veltrano3/interfaces/IVectorEditorLayers.h"
#include "Veltrano3/interfaces/IVectorEditorPreview.h"
#include "Veltrano3/interfaces/IVectorEditorProjectionMode.h"
#include "Veltrano3/interfaces/IVectorEditorViewMode.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/navigator/AbstractNavNode.h"
#include "Veltrano3/navigator/ControllerNavNode.h"
#include "Veltrano3/navigator/DeviceContainerNavNode.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ControllerConnection.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QScopedPointer>

#include <algorithm>
#include <exception>
#include <initializer_list>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

// Stands for "no node" or "no controller" in the handles given to plug-ins; the cast gives it the
// same unsigned type as a real handle, so both can be passed through one parameter.
const quint32 NoHandle = quint32(TLV_INVALID_HANDLE_VALUE);

// The view kinds as a custom-UI plug-in knows them.
enum CustomUiViewKind {
    // The numbers are passed as they are to hasContextMenu and fillContextMenu, so they are part
    // of the plug-in contract: renumbering an entry would make a plug-in answer for a different
    // view.
    CustomUiNavigator = 0,
    CustomUiMessages = 1,
    CustomUiJobControl = 2,
    CustomUiVectorEditor = 3,
    CustomUiNodeProperties = 4,
    CustomUiInspector = 5,
    CustomUiFileContainer = 6
};

using LifetimeManagerSlots::slotPlace;

// Runs a menu operation; what it throws is reported under the operation's
// place and no menu is shown.
template <typename Body>
void guardedMenu(QObject* manager, const QString& place, Body body)
{
    // The bodies passed in capture their surroundings by reference, so they have to finish before
    // the calling method returns. A return inside a body leaves just the body. When one guarded
    // method calls another, the inner guard comes first, so a failure there is reported under the
    // inner method's place.
    LifetimeManagerSlots::reported(manager, place, body);
}

// Both types must match, and a null node answers false, so callers can pass a node they have not
// checked. A node of types "JOB" and "RawLines" passes a test for that pair but fails one for
// "JOB" and "Job".
bool hasNodeTypes(CAbstractNode* node, const char* topType, const char* subType)
{
    return node && node->getTopType() == QLatin1String(topType) && node->getSubType() == QLatin1String(subType);
}

// A null controller gives NoHandle, which lets callers pass the owner of a node that may not
// exist.
quint32 controllerHandleOf(CAbstractSystemController* controller)
{
    return controller ? quint32(controller->getControllerHandle()) : NoHandle;
}

// A submenu carried by a new action of the given text.
QMenu* addCarriedSubmenu(QMenu* menu, const QString& text)
{
    // Submenu and carrier are both children of the menu and die with it. QAction::setMenu takes no
    // ownership, so without the parent the submenu would be left over.
    auto* submenu = new QMenu(menu);
    auto* carrier = new QAction(text, menu);
    carrier->setMenu(submenu);
    menu->addAction(carrier);
    return submenu;
}

// The navigator's menus free themselves once closed. A menu without entries
// is not shown at all.
void runSelfDeletingMenu(QScopedPointer<QMenu>& menu, QPoint position)
{
    // QMenu::isEmpty ignores separators and hidden actions, so a menu holding nothing else counts
    // as empty too. On this return the scoped pointer still owns the menu, and the caller's scope
    // frees it.
    if (menu->isEmpty())
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu now deletes itself on closing, so the scoped pointer has to let go of it first;
    // keeping it there would delete the menu twice.
    menu.take()->exec(position);
}

// Ownership stays with the caller. exec returns after the menu has closed, so the caller's scoped
// pointer can free it afterwards.
void runMenu(QMenu* menu, QPoint position)
{
    if (!menu->isEmpty())
        menu->exec(position);
}

// The menu the plug-in filled is run, then freed: the plug-in interface
// gives the plug-in no ownership of it.
using PluginMenu = QScopedPointer<QMenu, QScopedPointerDeleteLater>;

// A show-in action's submenu of the open views of one dock class.
struct ViewsSubmenu
{
    // Names the main-window action that receives the submenu, and is also the key by which
    // rebuildViewsSubmenu finds the row.
    const char* showInAction;
    // The action that opens a view of this kind. While it is missing or hidden, no submenu is
    // built.
    const char* viewAction;
    // The class name by which the view manager is asked for the open docks.
    const char* dockClass;
    // Connected to the entry of an open dock, while newWindowSlot serves the last entry, which
    // asks for another view.
    void (CVeltranoLifetimeManager::*entrySlot)();
    void (CVeltranoLifetimeManager::*newWindowSlot)();
    // A function instead of a string, so that tr runs at each rebuild. A text stored in this
    // static table would be translated once, at start-up, before a translator could be installed.
    QString (*newWindowText)();
    // Marks the row whose action depends on the context node being a device, and whose entries
    // carry a data string to say so.
    bool deviceConfiguration;
    // The complete place under which a failure of the rebuild is reported; unlike the other places
    // here it does not go through slotPlace.
    const char* place;
};

// The search takes the first row whose showInAction matches, so these names must stay unique. The
// last row shares its view action, dock class and both slots with the node properties row; the
// flag alone makes its entries distinguishable, through the data they carry.
const ViewsSubmenu g_ViewsSubmenus[] = {
    {"nodeShowInVectorEditor", "viewVectorEditor", "CVectorEditorDockWidget",
     &CVeltranoLifetimeManager::on_action_nodeShowInVectorEditor_triggered,
     &CVeltranoLifetimeManager::on_action_viewVectorEditor_triggered,
     [] { return CVeltranoLifetimeManager::tr("New window", "A submenu entry for the showInVectorEditor action"); },
     false, "CVeltranoLifetimeManager::updateVectorEditorViewsSubmenu()"},
    {"nodeShowInNodeProperties", "viewNodeProperties", "CNodePropertiesDockWidget",
     &CVeltranoLifetimeManager::on_action_nodeShowInNodeProperties_triggered,
     &CVeltranoLifetimeManager::on_action_viewNodeProperties_triggered,
     [] { return CVeltranoLifetimeManager::tr("New window", "A submenu entry for the showInNodeProperties action"); },
     false, "CVeltranoLifetimeManager::updateNodePropertiesViewsSubmenu()"},
    {"nodeShowInInspector", "viewInspector", "CInspectorDockWidget",
     &CVeltranoLifetimeManager::on_action_nodeShowInInspector_triggered,
     &CVeltranoLifetimeManager::on_action_viewInspector_triggered,
     [] { return CVeltranoLifetimeManager::tr("New window", "A submenu entry for the showInInspector action"); },
     false, "CVeltranoLifetimeManager::updateInspectorViewsSubmenu()"},
    {"nodeShowConfigurationInNodeProperties", "viewNodeProperties", "CNodePropertiesDockWidget",
     &CVeltranoLifetimeManager::on_action_nodeShowInNodeProperties_triggered,
     &CVeltranoLifetimeManager::on_action_viewNodeProperties_triggered,
     [] { return CVeltranoLifetimeManager::tr("New window", "A submenu entry for the showInNodeProperties action"); },
     true, "CVeltranoLifetimeManager::updateConfigurationNodePropertiesViewsSubmenu"},
};

void dropSubmenu(QAction* action)
{
    // A null action and an action without a menu are both accepted and left as they are.
    QMenu* old = action ? action->menu() : nullptr;
    if (!old)
        return;
    // Detached before the delete, so the action does not point at a destroyed menu. The entries
    // created by the submenu are its children and go with it.
    action->setMenu(nullptr);
    delete old;
}

// Returns -1 for a null widget or one without the extensions interface, which the sort of the
// docks treats as "has no number".
int dockNumberOf(QWidget* dock)
{
    auto* extensions = qobject_cast<IDockWidgetExtensions*>(dock);
    return extensions ? extensions->getDockNumber() : -1;
}

} // namespace

// --------------------------------------------------------------- helpers

namespace {

// Adds the named main-window actions as they are; with 'onlyEnabled' only
// the enabled ones. True when any was added.
bool addMainActions(CMainWindow* window, QMenu* menu, std::initializer_list<const char*> names, bool onlyEnabled)
{
    // Callers use the result to decide whether a separator is needed after the group.
    bool added = false;
    for (const char* name : names) {
        // This is the main window's own action, not a copy: the menu shows its current text, tick
        // and enabled state, and freeing the menu does not free the action. Anything that
        // refreshes these states must therefore run before this call or at least before the menu
        // is shown.
        QAction* action = window->getAction(QLatin1String(name));
        // An unknown name is skipped silently. Without onlyEnabled a disabled action still
        // appears, greyed out; with it the entry is absent. The state is read now, so enabling the
        // action later does not bring it into this menu.
        if (!action || (onlyEnabled && !action->isEnabled()))
            continue;
        menu->addAction(action);
        added = true;
    }
    return added;
}

// A context action of the named main-window action, in the menu.
QAction* addContextAction(CVeltranoLifetimeManager* manager, QMenu* menu, const char* name, bool enabled)
{
    // The enabled state comes from the caller, so an entry can follow the permissions of the
    // clicked node.
    QAction* copy = manager->createActionCopy(QStringLiteral("Veltrano3::") + QLatin1String(name), menu, enabled);
    if (copy)
        menu->addAction(copy);
    // May be null when no copy was made; a caller that wants to change the entry has to test it.
    return copy;
}

void addContextActions(CVeltranoLifetimeManager* manager, QMenu* menu, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        addContextAction(manager, menu, name, true);
}

// Lets the first custom-UI plug-in supply the menu; true when it took the
// menu over, whether it showed one or not.
bool runPluginContextMenu(CVeltranoLifetimeManager* manager, CustomUiViewKind kind, QObject* sender, QPoint position,
                          quint32 controllerHandle, quint32 nodeHandle)
{
    ICustomUiPlugin* plugin = manager->getCustomUiPlugin();
    // With no plug-in, or one that has no menu for this kind of view, false sends the caller on to
    // the built-in menu.
    if (!plugin || !plugin->hasContextMenu(kind))
        return false;
    // Freed through deleteLater, so the deletion waits for the event loop and the menu outlives
    // the rest of this call.
    PluginMenu menu(new QMenu);
    // A sender that is not a widget reaches the plug-in as null. If the plug-in declines to fill
    // the menu, nothing is shown, and the true below still keeps the built-in menu away.
    if (plugin->fillContextMenu(kind, qobject_cast<QWidget*>(sender), menu.data(), controllerHandle, nodeHandle))
        menu->exec(position);
    return true;
}

} // namespace

// ------------------------------------------------------------- navigator

void CVeltranoLifetimeManager::showContextMenuForNavigator(QObject* sender, QObject* contextObject, QPoint position)
{
    const TLV_Common::CProfilerGuard profiler;
    guardedMenu(this, slotPlace("showContextMenuForNavigator"), [&] {
        // Reset before anything else, so that a failure or a click on empty space does not leave
        // the node of the previous menu behind.
        m_ContextMenuNodeHandle = TLV_INVALID_HANDLE_VALUE;
        CAbstractSystemController* controller = nullptr;
        quint32 controllerHandle = NoHandle;
        quint32 nodeHandle = NoHandle;
        // The context object may be a node, a controller or a navigator node. Casts that do not
        // fit give null, as does a null context object, and the branches below rely on that.
        auto* node = qobject_cast<CAbstractNode*>(contextObject);
        auto* contextController = qobject_cast<CAbstractSystemController*>(contextObject);
        auto* navNode = qobject_cast<CAbstractNavNode*>(contextObject);
        if (node) {
            nodeHandle = node->getNodeHandle();
            controller = node->getOwner();
            controllerHandle = controllerHandleOf(controller);
        } else if (contextController) {
            controller = contextController;
            if (isConnected(controller)) {
                // For a connected controller the whole-life handle goes into the node handle and
                // the connection's own handle into the controller handle.
                nodeHandle = controller->getWholeLifeHandle();
                controllerHandle = controller->getControllerHandle();
            } else {
                // Without a connection the whole-life handle takes the place of the controller
                // handle, and the node handle stays NoHandle.
                controllerHandle = controller->getWholeLifeHandle();
            }
        } else if (navNode) {
            nodeHandle = navNode->getNodeHandle();
            controller = navNode->getControllerContext();
        }
        // Stored before any menu runs, because exec blocks until the user has chosen, and the
        // chosen action fires during that time.
        m_ContextMenuNodeHandle = int(nodeHandle);
        if (runPluginContextMenu(this, CustomUiNavigator, sender, position, controllerHandle, nodeHandle))
            return;

        // A controller's root node is not treated as an ordinary node: it falls through to the
        // controller menu below. A node without an owner has no root to compare with and gets the
        // node menu.
        if (node && (!controller || node != controller->getRootNode())) {
            showCalNodeContextMenuForNavigator(sender, controller, node, position);
        } else if (node || contextController || qobject_cast<CControllerNavNode*>(navNode)) {
            // A node that arrives here is the root node, so it, the controller object and the
            // controller's navigator node all lead to the same menu.
            showControllerContextMenuForNavigator(sender, controller, position);
        } else if (qobject_cast<CDeviceContainerNavNode*>(navNode)) {
            // The device container in the navigator stands in for the controller's device subnode,
            // so the menu is built for that node. If there is no controller or no such subnode, no
            // menu appears.
            CAbstractNode* devices = controller ? controller->getSubNode_Dev() : nullptr;
            if (!devices)
                return;
            // The context object and the handle stored above still describe the navigator node;
            // both are moved to the device subnode before its menu is run.
            m_ContextMenuObject = devices;
            m_ContextMenuNodeHandle = int(devices->getNodeHandle());
            showCalNodeContextMenuForNavigator(sender, controller, devices, position);
        } else if (navNode) {
            showNavNodeContextMenuForNavigator(sender, controller, navNode, position);
        } else {
            // A click on nothing known gives the controller menu without a controller, the case in
            // which adding one can be offered.
            showControllerContextMenuForNavigator(sender, nullptr, position);
        }
    });
}

void CVeltranoLifetimeManager::showCalNodeContextMenuForNavigator(QObject* sender,
                                                                  CAbstractSystemController* controller,
                                                                  CAbstractNode* node, QPoint position)
{
    Q_UNUSED(sender)
    const TLV_Common::CProfilerGuard profiler;
    guardedMenu(this, slotPlace("showCalNodeContextMenuForNavigator"), [&] {
        if (!m_MainWindow)
            return;
        CMainWindow* window = m_MainWindow;
        // These updates must come before the entries are added, because addMainActions tests
        // isEnabled on the spot. In the reverse order, "deviceActivate" would be offered or left
        // out according to the previously updated node.
        updateNodeActions(node);
        updateDeviceActions(node);
        QScopedPointer<QMenu> menu(new QMenu);
        addShowInActions(menu.data());

        auto* device = qobject_cast<TLV_CAL::CDeviceNode*>(node);
        CAbstractNode* devices = controller ? controller->getSubNode_Dev() : nullptr;
        // The test for a node matters: without node and controller both pointers are null, and
        // node == devices would be true.
        if (node && (device || node == devices)) {
            bool added = false;
            // The configuration entry is offered just for an active device; it is added even if
            // its action is disabled.
            if (device && device->isActive())
                added |= addMainActions(window, menu.data(), {"nodeShowConfigurationInNodeProperties"}, false);
            if (node == devices)
                added |= addMainActions(window, menu.data(), {"deviceCreate"}, true);
            // The device actions that are disabled at this moment are left out, so the group
            // shrinks to what applies and may be empty.
            added |= addMainActions(window, menu.data(),
                                    {"deviceActivate", "deviceDeactivate", "deviceSetManaged", "deviceSetUnmanaged",
                                     "deviceReset", "deviceDelete"},
                                    true);
            // A container or device with no applicable action gets no separator here.
            if (added)
                menu->addSeparator();
            updateEditTreeviewActions();
            addEditTreeviewActions(menu.data());
        } else {
            // Creating a job is offered on the controller's user job container itself, not on the
            // jobs below it.
            if (node && controller && node == controller->getSubNode_UsrJob())
                addMainActions(window, menu.data(), {"nodeCreateJob"}, true);
            if (node && node->isPenContainerNode())
                addMainActions(window, menu.data(), {"nodeCreatePen"}, true);
            addMainActions(window, menu.data(), {"nodeCreatePenSection"}, true);
            // Null means that this node has no execution modes to offer; the separator is then
            // left out too.
            if (QMenu* modes = createExecutionModeMenu(node)) {
                // Makes the menu the owner of the submenu. The flags are passed again because
                // QWidget::setParent with a parent alone clears them, and the submenu would no
                // longer be a popup window.
                modes->setParent(menu.data(), modes->windowFlags());
                menu->addMenu(modes);
                menu->addSeparator();
            }
            addFileActions(menu.data());
            // Rename, delete and the clipboard entries stay visible but greyed when disabled,
            // while the selection toggle disappears.
            addMainActions(window, menu.data(), {"nodeRename"}, false);
            addMainActions(window, menu.data(), {"nodeToggleSelection"}, true);
            // Changes the shared nodeDelete action, so its text fits this node by the time the
            // menu is shown.
            updateNodeDeleteActionText(node);
            addMainActions(window, menu.data(), {"nodeDelete"}, false);
            menu->addSeparator();
            if (hasNodeTypes(node, "JOB", "Job")) {
                addMainActions(window, menu.data(), {"loadUiFile"}, false);
                menu->addSeparator();
            }
            updateEditClipboardActions();
            addMainActions(window, menu.data(), {"editCut", "editCopy", "editPaste"}, false);
            menu->addSeparator();
            updateEditTreeviewActions();
            addEditTreeviewActions(menu.data());
            // The arrange entries are decided by the context manager's current node, which is
            // asked for separately and not taken from the node parameter.
            auto* contextNode =
                qobject_cast<CAbstractNode*>(m_ContextManager ? m_ContextManager->getNodeContext() : nullptr);
            if (isJobNodeMovable(contextNode)) {
                updateEditArrangeActions();
                addEditArrangeActions(menu.data());
            }
        }
        // Added for device nodes and all others alike, so both branches end with the copy entries.
        addMainActions(window, menu.data(), {"nodeCopyNameToClipboard", "nodeCopyPathToClipboard"}, false);
        runSelfDeletingMenu(menu, position);
    });
}

void CVeltranoLifetimeManager::showNavNodeContextMenuForNavigator(QObject* sender,
                                                                  CAbstractSystemController* controller,
                                                                  CAbstractNavNode* navNode, QPoint position)
{
    Q_UNUSED(sender)
    Q_UNUSED(controller)
    Q_UNUSED(navNode)
    guardedMenu(this, slotPlace("showNavNodeContextMenuForNavigator"), [&] {
        // For a navigator node with no menu of its own kind, the tree view actions are all there
        // is; if none is added, runSelfDeletingMenu shows nothing.
        updateEditTreeviewActions();
        QScopedPointer<QMenu> menu(new QMenu);
        addEditTreeviewActions(menu.data());
        runSelfDeletingMenu(menu, position);
    });
}

void CVeltranoLifetimeManager::showControllerContextMenuForNavigator(QObject* sender,
                                                                     CAbstractSystemController* controller,
                                                                     QPoint position)
{
    Q_UNUSED(sender)
    guardedMenu(this, slotPlace("showControllerContextMenuForNavigator"), [&] {
        if (!m_MainWindow)
            return;
        // Called with null so that the node actions are refreshed for "no node" instead of keeping
        // the state of an earlier one, before the show-in actions are added.
        updateNodeActions(nullptr);
        QScopedPointer<QMenu> menu(new QMenu);
        addShowInActions(menu.data());
        updateControllerActions(controller);
        addControllerActions(menu.data());
        // Adding a controller is offered when none was clicked and the command line did not set
        // the controller option. Absent command-line options count as "not set".
        if (!controller && !(m_CommandLineOptions && isOptionSet(m_CommandLineOptions->getControllerOption())))
            addMainActions(m_MainWindow, menu.data(), {"controllerAdd"}, false);
        updateEditTreeviewActions();
        addEditTreeviewActions(menu.data());
        // Arranging needs something to move, so a click on empty space leaves these entries out.
        if (controller) {
            updateEditArrangeActions();
            addEditArrangeActions(menu.data());
        }
        runSelfDeletingMenu(menu, position);
    });
}

// -------------------------------------------------------- the other views

void CVeltranoLifetimeManager::showContextMenuForMessageView(QObject* sender, QObject* contextObject, QPoint position)
{
    Q_UNUSED(contextObject)
    guardedMenu(this, slotPlace("showContextMenuForMessageView"), [&] {
        m_ContextMenuNodeHandle = TLV_INVALID_HANDLE_VALUE;
        // The plug-in is asked first, so its menu works even without a main window. The built-in
        // menu consists of main-window actions alone and cannot do without one.
        if (runPluginContextMenu(this, CustomUiMessages, sender, position, NoHandle, NoHandle) || !m_MainWindow)
            return;
        QScopedPointer<QMenu> menu(new QMenu);
        // The message entries are added whatever their state, so the menu keeps the same layout
        // and shows unavailable ones greyed.
        addMainActions(m_MainWindow, menu.data(), {"messageShowDetails", "messageShowList"}, false);
        menu->addSeparator();
        addMainActions(m_MainWindow, menu.data(), {"messageDeleteCurrent", "messageDeleteAll"}, false);
        menu->addSeparator();
        addMainActions(m_MainWindow, menu.data(), {"messageShowPrev", "messageShowNext", "messageFocusLast"}, false);
        runMenu(menu.data(), position);
    });
}

namespace {

// The menus of the views that offer no more than their lock state; a view
// without one shows nothing.
void showViewLockMenu(CVeltranoLifetimeManager* manager, CustomUiViewKind kind, QObject* sender, QPoint position)
{
    // These views pass no node or controller, so the plug-in receives NoHandle for both.
    if (runPluginContextMenu(manager, kind, sender, position, NoHandle, NoHandle))
        return;
    QScopedPointer<QMenu> menu(new QMenu);
    // The submenu is made for the sender, the view that was clicked. If it adds no entry, runMenu
    // finds the menu empty and does not open it.
    manager->addViewLockSubmenu(sender, menu.data());
    runMenu(menu.data(), position);
}

} // namespace

void CVeltranoLifetimeManager::showContextMenuForJobControlView(QObject* sender, QObject* contextObject,
                                                                QPoint position)
{
    Q_UNUSED(contextObject)
    guardedMenu(this, slotPlace("showContextMenuForJobControlView"), [&] {
        // Cleared because this view has no context node; otherwise the handle from the last
        // navigator or inspector menu would still be set while this menu is open.
        m_ContextMenuNodeHandle = TLV_INVALID_HANDLE_VALUE;
        showViewLockMenu(this, CustomUiJobControl, sender, position);
    });
}

void CVeltranoLifetimeManager::showContextMenuForNodePropertiesView(QObject* sender, QObject* contextObject,
                                                                    QPoint position)
{
    Q_UNUSED(contextObject)
    guardedMenu(this, slotPlace("showContextMenuForNodePropertiesView"), [&] {
        // The context object is ignored here, so the handle stays invalid for the whole life of
        // the menu.
        m_ContextMenuNodeHandle = TLV_INVALID_HANDLE_VALUE;
        showViewLockMenu(this, CustomUiNodeProperties, sender, position);
    });
}

void CVeltranoLifetimeManager::showContextMenuForUiFileContainer(QObject* sender, QObject* contextObject,
                                                                 QPoint position)
{
    Q_UNUSED(contextObject)
    guardedMenu(this, slotPlace("showContextMenuForUiFileContainer"), [&] {
        m_ContextMenuNodeHandle = TLV_INVALID_HANDLE_VALUE;
        showViewLockMenu(this, CustomUiFileContainer, sender, position);
    });
}

void CVeltranoLifetimeManager::showContextMenuForInspectorView(QObject* sender, QObject* contextObject,
                                                               QPoint position)
{
    guardedMenu(this, slotPlace("showContextMenuForInspectorView"), [&] {
        m_ContextMenuNodeHandle = TLV_INVALID_HANDLE_VALUE;
        auto* node = qobject_cast<CAbstractNode*>(contextObject);
        // A node may have no owner. The plug-in then gets NoHandle as controller, and the
        // selection toggle further down is left out.
        CAbstractSystemController* controller = node ? node->getOwner() : nullptr;
        if (node)
            m_ContextMenuNodeHandle = int(node->getNodeHandle());
        if (runPluginContextMenu(this, CustomUiInspector, sender, position, controllerHandleOf(controller),
                                 node ? quint32(node->getNodeHandle()) : NoHandle))
            return;
        QScopedPointer<QMenu> menu(new QMenu);
        if (node) {
            // The permissions mostly switch entries on or off instead of removing them, so the
            // menu looks much the same from node to node.
            const NodeActionPermissions permissions = getNodePermissions(node);
            addContextAction(this, menu.data(), "nodeCreate", permissions.canCreate);
            addContextAction(this, menu.data(), "nodeRename", permissions.canRename);
            addContextAction(this, menu.data(), "nodeEditVariableValue", permissions.canEditValue);
            if (auto* binary = qobject_cast<TLV_CAL::CBinVariableNode*>(node)) {
                // Loading writes to the node and so depends on canBeModified; saving just reads
                // the value and is offered for any binary node.
                addContextAction(this, menu.data(), "nodeLoadBinaryValueFromFile", binary->canBeModified());
                addContextAction(this, menu.data(), "nodeSaveBinaryValueToFile", true);
            }
            // The controller is needed as well as the permission, because it is the one that knows
            // the selected node.
            if (permissions.canToggleSelection && controller) {
                if (QAction* toggle = addContextAction(this, menu.data(), "nodeToggleSelection", true)) {
                    // One entry serves both directions: if the clicked node is the controller's
                    // selected node it reads "Deselect", for any other node "Select". Text and
                    // tooltip are set in both cases.
                    if (controller->getSelectedNode() == node) {
                        toggle->setText(tr("Deselect", "The text for action_nodeToggleSelection, if the current node "
                                                       "is selected"));
                        toggle->setToolTip(tr("Deselect the current node", "The tooltip for "
                                                                            "action_nodeToggleSelection, if the "
                                                                            "current node is selected"));
                    } else {
                        toggle->setText(tr("Select", "The text for action_nodeToggleSelection, if the current node "
                                                     "is not selected"));
                        toggle->setToolTip(tr("Select the current node", "The tooltip for "
                                                                         "action_nodeToggleSelection, if the "
                                                                         "current node is not selected"));
                    }
                }
            }
            // Has to precede the next call, so that the copy is made from an action whose text
            // already fits this node.
            updateNodeDeleteActionText(node);
            addContextAction(this, menu.data(), "nodeDelete", permissions.canDelete);
            menu->addSeparator();
            addContextAction(this, menu.data(), "nodeCopyValueToClipboard", permissions.canCopyValue);
            addContextAction(this, menu.data(), "nodeCopyNameToClipboard", permissions.canCopyName);
            addContextAction(this, menu.data(), "nodeCopyPathToClipboard", permissions.canCopyPath);
            menu->addSeparator();
            // Offered on a leaf only: a penable node that has child nodes does not get the
            // submenu.
            if (node->isPenable() && !node->hasChildNodes())
                addAddToPenSubmenu(node, menu.data());
            const QString subType = node->getSubType();
            if (subType == QLatin1String("STRING") || subType == QLatin1String("TEXT")) {
                addContextAction(this, menu.data(), "loadFromTextFile", true);
                menu->addSeparator();
            }
            auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(node);
            // The entry is enabled if at least one of the two properties can be set. A node that
            // is not a variable gives null, and the && then stops before the calls.
            addContextAction(this, menu.data(), "nodeEditProperties",
                             variable && (variable->canSetMinMax() || variable->canSetUnit()));
            menu->addSeparator();
        }
        // Outside the test for a node, so a click on an empty part of the inspector still offers
        // the lock state.
        addViewLockSubmenu(sender, menu.data());
        runMenu(menu.data(), position);
    });
}

// --------------------------------------------------------- vector editor

void CVeltranoLifetimeManager::showContextMenuForVectorEditorView(QObject* sender, QObject* contextObject,
                                                                  QPoint position)
{
    Q_UNUSED(contextObject)
    guardedMenu(this, slotPlace("showContextMenuForVectorEditorView"), [&] {
        m_ContextMenuNodeHandle = TLV_INVALID_HANDLE_VALUE;
        // Any link of this chain may be missing: a view that edits nothing ends with a null node,
        // NoHandle for the plug-in and the general editor menu.
        auto* editing = qobject_cast<IEditingObject*>(sender);
        CJobSceneNode* edited = editing ? editing->editingObject() : nullptr;
        CAbstractNode* node = edited ? edited->jobNode() : nullptr;
        CAbstractSystemController* controller = node ? node->getOwner() : nullptr;
        if (node)
            m_ContextMenuNodeHandle = int(node->getNodeHandle());
        if (runPluginContextMenu(this, CustomUiVectorEditor, sender, position, controllerHandleOf(controller),
                                 node ? quint32(node->getNodeHandle()) : NoHandle))
            return;
        auto* view = qobject_cast<QWidget*>(sender);
        // The type test accepts null, so it also covers the view without an edited node. Raw lines
        // get the vertex and path menu in place of the view modes.
        if (hasNodeTypes(node, "JOB", "RawLines"))
            showRawLinesContextMenuForVectorEditorView(view, controller, node, position);
        else
            showModesContextMenuForVectorEditorView(view, position);
    });
}

void CVeltranoLifetimeManager::showModesContextMenuForVectorEditorView(QWidget* view, QPoint position)
{
    guardedMenu(this, slotPlace("showModesContextMenuForVectorEditorView"), [&] {
        if (!view || !m_MainWindow)
            return;
        CMainWindow* window = m_MainWindow;
        QScopedPointer<QMenu> menu(new QMenu);
        // Without standard options the view counts as not limited, and the mode submenus are
        // offered.
        const bool limitTo2D = m_StandardOptions && m_StandardOptions->getVectorEditorCommonLimitTo2D()->getValue();
        if (!limitTo2D) {
            // Each mode submenu depends on the view implementing the matching interface, so a view
            // may get one, both or neither.
            if (qobject_cast<IVectorEditorViewMode*>(view))
                addMainActions(window, addCarriedSubmenu(menu.data(), tr("View mode")),
                               {"veViewMode2D", "veViewMode3D"}, false);
            if (qobject_cast<IVectorEditorProjectionMode*>(view))
                addMainActions(window, addCarriedSubmenu(menu.data(), tr("Projection mode")),
                               {"veProjectionModeParallel", "veProjectionModePerspective"}, false);
        }
        // Must run before the next line: it hangs the current layer list on
        // veLayersToggleActiveState, which is then added as the carrier of that list.
        updateVectorEditorLayersSubmenu(menu.data());
        addMainActions(window, menu.data(), {"veLayersToggleActiveState", "veClearTssData"}, false);
        menu->addSeparator();

        auto* preview = qobject_cast<IVectorEditorPreview*>(view);
        if (preview && preview->isPreviewVisible()) {
            updateVePreviewActions();
            // One of the two entries appears, never both: cancel while an update is running,
            // otherwise perform. A hidden preview gets neither.
            addContextAction(this, menu.data(),
                             preview->isPreviewUpdating() ? "vePreviewCancelUpdate" : "vePreviewPerformUpdate", true);
            menu->addSeparator();
        }
        auto* animation = qobject_cast<IVectorEditorAnimation*>(view);
        if (animation && animation->isAnimationSupported()) {
            updateVeAnimationActions();
            // Start and stop exclude each other in the same way. The chosen one is added even when
            // disabled, but the speed entries appear just while they are enabled.
            addMainActions(window, menu.data(),
                           {animation->isAnimationRunning() ? "veAnimationStop" : "veAnimationStart"}, false);
            addMainActions(window, menu.data(), {"veAnimationIncreaseSpeed", "veAnimationDecreaseSpeed"}, true);
            menu->addSeparator();
        }
        addViewLockSubmenu(view, menu.data());
        menu->addSeparator();

        if (m_StandardOptions) {
            // The ticks are set from the options right before the menu opens, so they show the
            // stored values. If the option for line end point arrows is true, veShowLineDirection
            // comes up ticked. setChecked does not emit triggered, so slots on that signal do not
            // run.
            const std::pair<const char*, TLV_Common::CBooleanOption*> displays[] = {
                {"veShowLineStartPoints", m_StandardOptions->getVectorEditorObjectsLineStartPointsShow()},
                {"veShowLineDirection", m_StandardOptions->getVectorEditorObjectsLineEndPointArrowsShow()},
                {"veHighlightNavigatorSubtree", m_StandardOptions->getVectorEditorObjectsHighlightedShow()}};
            for (const auto& [name, option] : displays)
                if (QAction* action = window->getAction(QLatin1String(name)); action && option)
                    action->setChecked(option->getValue());
        }
        addMainActions(window, menu.data(),
                       {"veShowLineStartPoints", "veShowLineDirection", "veHighlightNavigatorSubtree"}, false);
        menu->addSeparator();
        addMainActions(window, menu.data(),
                       {"zoomIn", "zoomOut", "zoomToAllObjects", "zoomToSelection", "zoomToPage"}, false);
        runMenu(menu.data(), position);
    });
}

void CVeltranoLifetimeManager::showRawLinesContextMenuForVectorEditorView(QWidget* view,
                                                                          CAbstractSystemController* controller,
                                                                          CAbstractNode* node, QPoint position)
{
    guardedMenu(this, slotPlace("showRawLinesContextMenuForVectorEditorView"), [&] {
        // The view and the controller are not used further below, but the menu is withheld unless
        // both exist along with the node.
        if (!view || !controller || !node || !m_MainWindow)
            return;
        QScopedPointer<QMenu> menu(new QMenu);
        QMenu* root = menu.data();
        // Every entry is enabled: the editor itself decides what it can carry out.
        addContextActions(this, root, {"rawlinesClipboardCut", "rawlinesClipboardCopy", "rawlinesClipboardPaste"});
        // Entries appear in the order of these calls: the carrier is appended to the root before
        // its submenu is filled, so moving a call moves the whole submenu.
        addContextActions(this, addCarriedSubmenu(root, tr("Modify selection")),
                          {"rawlinesSelectAllVertices", "rawlinesDeselectAllVertices", "rawlinesInvertSelection",
                           "rawlinesSelectNextVertex", "rawlinesSelectPreviousVertex", "rawlinesSelectNextPath",
                           "rawlinesSelectPreviousPath", "rawlinesSelectPath", "rawlinesDeselectPath"});
        addContextActions(this, root,
                          {"rawlinesEditSelection", "rawlinesDeleteSelection", "rawlinesAddOffset",
                           "rawlinesSetPenId"});
        addContextActions(this, addCarriedSubmenu(root, tr("Modify vertices")),
                          {"rawlinesAddDot", "rawlinesInsertVertex", "rawlinesDeleteVertex", "rawlinesNewLine",
                           "rawlinesPrependLine", "rawlinesAppendLine", "rawlinesSplit", "rawlinesJoin", "rawlinesOpen",
                           "rawlinesConnect"});
        addContextActions(this, addCarriedSubmenu(root, tr("Modify paths")),
                          {"rawlinesPathMakeFirst", "rawlinesPathMoveUp", "rawlinesPathMoveDown",
                           "rawlinesPathMakeLast", "rawlinesPathReverse", "rawlinesPathClose",
                           "rawlinesPathSetStartPoint"});
        addContextActions(this, root, {"rawlinesCreateFromSubnodes", "rawlinesOptimize", "rawlinesShuffle"});
        root->addSeparator();
        QAction* direction = m_MainWindow->getAction(QStringLiteral("veShowLineDirection"));
        // The same synchronisation as in the general editor menu, because the entry is the shared
        // main-window action and not a copy.
        if (direction && m_StandardOptions)
            direction->setChecked(m_StandardOptions->getVectorEditorObjectsLineEndPointArrowsShow()->getValue());
        addMainActions(m_MainWindow, root, {"veShowLineDirection"}, false);
        root->addSeparator();
        // The root owns the copies' submenus and carriers, but these zoom actions belong to the
        // main window and survive the menu.
        addMainActions(m_MainWindow, root, {"zoomIn", "zoomOut", "zoomToAllObjects", "zoomToSelection", "zoomToPage"},
                       false);
        runMenu(root, position);
    });
}

// -------------------------------------------------------------- submenus

void CVeltranoLifetimeManager::rebuildViewsSubmenu(QMenu* parent, const char* showInAction)
{
    const auto found = std::find_if(std::begin(g_ViewsSubmenus), std::end(g_ViewsSubmenus),
                                    [showInAction](const ViewsSubmenu& entry) {
                                        // Compares the characters, since equal names in two string
                                        // literals need not have the same address.
                                        return qstrcmp(entry.showInAction, showInAction) == 0;
                                    });
    // An unknown name or a missing main window leaves the action untouched. This is tested outside
    // the guard, because the guard takes its place from the row found.
    if (found == std::end(g_ViewsSubmenus) || !m_MainWindow)
        return;
    const ViewsSubmenu& kind = *found;
    guardedMenu(this, QLatin1String(kind.place), [&] {
        QAction* action = m_MainWindow->getAction(QLatin1String(kind.showInAction));
        if (!action)
            return;
        // Dropped before the remaining tests, so each early return below leaves the action without
        // a submenu instead of with a list of docks that may have closed.
        dropSubmenu(action);
        if (kind.deviceConfiguration) {
            // Shown for a device node, hidden for any other, left alone without one.
            if (CAbstractNode* node = getActionNodeContext()) {
                // For a node that is no device the work ends here, with the action hidden. Without
                // a context node the visibility stays as it was, but the submenu is still built.
                const bool device = node->isDeviceNode();
                action->setVisible(device);
                if (!device)
                    return;
            }
        }
        QAction* viewAction = m_MainWindow->getAction(QLatin1String(kind.viewAction));
        // A view that cannot be opened has no submenu. With viewNodeProperties hidden,
        // nodeShowInNodeProperties stays visible as a plain action, while the configuration action
        // is hidden altogether.
        if (!viewAction || !viewAction->isVisible()) {
            if (kind.deviceConfiguration)
                action->setVisible(false);
            return;
        }
        // Created after the last early return, and owned by the parent menu passed in.
        auto* submenu = new QMenu(parent);
        // The configuration row uses the same slots as the node properties row, so this string on
        // the entry is what sets the two requests apart. The other rows carry an invalid QVariant.
        const QVariant data =
            kind.deviceConfiguration ? QVariant(QStringLiteral("showDeviceConfiguration")) : QVariant();
        // Without a view manager the list is empty, and the submenu offers just a new window.
        QList<QWidget*> docks =
            m_ViewManager ? m_ViewManager->getViewsByClassName(QLatin1String(kind.dockClass)) : QList<QWidget*>();
        std::stable_sort(docks.begin(), docks.end(), [](QWidget* left, QWidget* right) {
            const int first = dockNumberOf(left);
            const int second = dockNumberOf(right);
            return first >= 0 && second >= 0 && first < second;
        });
        bool listed = false;
        for (QWidget* dock : qAsConst(docks)) {
            // Widgets that are not docks are passed over and do not count as listed.
            if (!qobject_cast<QDockWidget*>(dock))
                continue;
            auto* title = qobject_cast<IDockWidgetTitle*>(dock);
            // The caption from the title interface is preferred; a dock without that interface is
            // listed under its window title.
            QAction* entry = submenu->addAction(title ? title->getCaption() : dock->windowTitle());
            entry->setData(data);
            connect(entry, &QAction::triggered, this, kind.entrySlot);
            listed = true;
        }
        // With two open docks the submenu holds two entries, a separator and "New window"; with
        // none it holds "New window" alone, without a leading separator.
        if (listed)
            submenu->addSeparator();
        QAction* newWindow = submenu->addAction(kind.newWindowText());
        newWindow->setData(data);
        connect(newWindow, &QAction::triggered, this, kind.newWindowSlot);
        // Attached last, so if something above throws, the action is left without a submenu and
        // not with a half-filled one.
        action->setMenu(submenu);
    });
}

void CVeltranoLifetimeManager::updateVectorEditorLayersSubmenu(QMenu* menu)
{
    guardedMenu(this, slotPlace("updateVectorEditorLayersSubmenu"), [&] {
        QAction* action = m_MainWindow ? m_MainWindow->getAction(QStringLiteral("veLayersToggleActiveState")) : nullptr;
        if (!action)
            return;
        // The old list goes first, since the layers, their names and their ticks may have changed
        // since the last menu.
        dropSubmenu(action);
        auto* submenu = new QMenu(menu);
        // The layers come from the active view, not from the menu passed in. If that view has no
        // layers interface, or there is none, the submenu stays empty but is attached all the
        // same.
        if (auto* layers = qobject_cast<IVectorEditorLayers*>(getActiveView())) {
            const int count = layers->layerCount();
            for (int index = 0; index < count; ++index) {
                QAction* entry = submenu->addAction(layers->layerName(index));
                // Comes before setChecked, because the tick has no effect on an action that is not
                // checkable.
                entry->setCheckable(true);
                entry->setChecked(layers->isLayerActive(index));
                // All entries share one slot, so the index is what identifies the layer. With
                // three layers the entries carry 0, 1 and 2, the same numbers layerName and
                // isLayerActive take.
                entry->setData(index);
                connect(entry, &QAction::triggered, this,
                        &CVeltranoLifetimeManager::on_action_veLayersToggleActiveState_triggered);
            }
        }
        // As with the view submenus, the action gets the finished list or, after a failure, none.
        action->setMenu(submenu);
    });
}
