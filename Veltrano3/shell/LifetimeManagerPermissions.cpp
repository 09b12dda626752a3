// Which application action may be used on a controller, a node, a pen, the
// clipboard or a tree view: the records the action-state updaters, plug-ins
// and widgets read.
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/DeviceNode.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/interfaces/IClipboardPermissions.h"
#include "Veltrano3/interfaces/ITreeNodeStateByNodeHandle.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/navigator/InvisibleNodeFilter.h"
#include "Veltrano3/navigator/NavigatorViewWidget.h"
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/shell/CommandLineOptions.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ControllerConnection.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/wizard/DistortionWizard.h"

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

// Turns a place in an ordered list into the four move flags. Up and first share one condition,
// down and last the other. With count 3, index 0 allows only down and last, index 1 allows all
// four, index 2 only up and first. A single entry allows nothing.
ArrangeActionPermissions arrangeByPosition(int index, int count)
{
    ArrangeActionPermissions permissions;
    permissions.canMakeFirst = permissions.canMoveUp = count > 1 && index > 0;
    // The lower bound matters for an entry that was not found: index -1 in a list of 3 is less
    // than 2 and would otherwise be offered a move down.
    permissions.canMoveDown = permissions.canMakeLast = count > 1 && index >= 0 && index < count - 1;
    return permissions;
}

} // namespace

// Resolves a handle to the listed controller, or null when there is no list, the handle is the
// invalid value or the list does not hold it. Callers must test the result; the handle overloads
// further down rely on this null.
CAbstractSystemController* CVeltranoLifetimeManager::controllerByHandle(HController handle) const
{
    if (!m_ControllerList || handle == TLV_INVALID_HANDLE_VALUE)
        return nullptr;
    // A negative index means not found, so it must be tested before at() is called with it.
    const int index = m_ControllerList->indexOf(handle);
    return index >= 0 ? m_ControllerList->at(index) : nullptr;
}

// Finds a node in two steps, first its controller and then the node inside it, because a node
// handle is looked up through its owner. Null comes back when the controller is unknown or the
// node handle is the invalid value.
CAbstractNode* CVeltranoLifetimeManager::nodeByHandles(HController controller, HNodeObject node) const
{
    CAbstractSystemController* owner = controllerByHandle(controller);
    return owner && node != TLV_INVALID_HANDLE_VALUE ? owner->getNode(node) : nullptr;
}

QWidget* CVeltranoLifetimeManager::getActiveView() const
{
    // The view context may be a dock that wraps the real view. Interface casts on the result need
    // the hosted widget, so the dock is unwrapped; a dock that hosts nothing is returned itself,
    // and without a context manager the result is null.
    QWidget* view = m_ContextManager ? m_ContextManager->getViewContext() : nullptr;
    if (auto* dock = qobject_cast<CDockWidgetView*>(view)) {
        if (QWidget* hosted = dock->getView())
            return hosted;
    }
    return view;
}

// A node may be moved only if it is of a movable kind and the main window's navigator also allows
// the move within its level. Without a main window or a navigator of the expected class the answer
// is false.
bool CVeltranoLifetimeManager::isJobNodeMovable(CAbstractNode* node)
{
    if (!node || !node->isMoveableJobNode() || !m_MainWindow)
        return false;
    auto* navigator = qobject_cast<CNavigatorViewWidget*>(m_MainWindow->getNavigatorView());
    return navigator && navigator->isMoveWithinLevelAllowed(node->getNodeHandle());
}

// Fills the record from the connection state, the running job, an open correction wizard and the
// start options. A null controller is accepted and can still yield canAdd, since adding needs no
// existing controller.
ControllerActionPermissions CVeltranoLifetimeManager::getControllerPermissions(CAbstractSystemController* controller)
{
    ControllerActionPermissions permissions;
    const bool connected = isConnected(controller);
    // isJobActive() is called only after isConnected() has said yes, so isConnected() has to
    // answer false for a null controller.
    const bool mayManage = connected && !controller->isJobActive();
    // While a correction wizard is open, scanfield correction on the wizard's own controller is
    // the one thing that can be granted. The early return leaves the other flags, hasController
    // among them, at their defaults.
    if (m_CorrectionWizard) {
        auto* wizard = qobject_cast<CDistortionWizard*>(m_CorrectionWizard.data());
        permissions.canManageScanfieldCorrection = mayManage && wizard && wizard->getController() == controller;
        return permissions;
    }
    const bool disconnected = controller && controller->getConnectionState() == TLV_CAL::Disconnected;
    // With the controller option set on the command line, controllers can be neither added nor
    // removed, whatever their connection state. Connecting and disconnecting stay possible.
    const bool startedWithController =
        m_CommandLineOptions && isOptionSet(m_CommandLineOptions->getControllerOption());
    permissions.canAdd = !startedWithController;
    permissions.canRemove = !startedWithController && disconnected;
    permissions.canConnect = disconnected;
    permissions.canDisconnect = connected;
    permissions.canManageScanfieldCorrection = mayManage;
    permissions.hasController = controller != nullptr;
    permissions.canSaveConfiguration = connected;
    permissions.canViewScanfieldCorrection = connected;
    return permissions;
}

// Fills the record in stages: a node without an owner gets the defaults, a node with one gets
// hasController and the devices-node test, and only a real device node gets the rest.
DeviceActionPermissions CVeltranoLifetimeManager::getDevicePermissions(CAbstractNode* node)
{
    DeviceActionPermissions permissions;
    CAbstractSystemController* owner = node ? node->getOwner() : nullptr;
    if (!owner)
        return permissions;
    // The container of the devices is recognised by identity with its owner's sub node. It fails
    // the device cast below unless it is itself a device node, so this flag has to be set before
    // that return.
    permissions.isDevicesNode = node == owner->getSubNode_Dev();
    permissions.hasController = true;
    auto* device = qobject_cast<TLV_CAL::CDeviceNode*>(node);
    if (!device)
        return permissions;
    permissions.isDevice = true;
    const bool modifiable = device->canBeModified();
    const bool active = device->isActive();
    const bool managed = device->isManaged();
    // An active device must be deactivated before it can be deleted. A modifiable device that is
    // active gets canDeactivate alone of these three; once inactive it gets canDelete and
    // canActivate instead.
    permissions.canDelete = permissions.canActivate = modifiable && !active;
    permissions.canDeactivate = modifiable && active;
    // Managed and unmanaged are exact opposites and do not depend on whether the device is
    // modifiable or active.
    permissions.canSetManaged = !managed;
    permissions.canSetUnmanaged = managed;
    permissions.canReset = active && device->canBeResetted();
    return permissions;
}

// Sets the display flags first, then returns early for device nodes, then sets the editing and
// copying flags. The order decides which flags a device node can get at all.
NodeActionPermissions CVeltranoLifetimeManager::getNodePermissions(CAbstractNode* node)
{
    NodeActionPermissions permissions;
    if (!node)
        return permissions;
    CAbstractSystemController* owner = node->getOwner();
    const bool connected = isConnected(owner);
    const bool isRoot = owner && node == owner->getRootNode();
    permissions.isConnectedRootNode = connected && isRoot;
    // The root node is excluded before the scene manager is asked, so a connected root can be
    // shown in the properties and the inspector but not in the vector editor.
    permissions.canShowInVectorEditor = connected && !isRoot && CJobSceneManager::isDisplayableJobNode(node);
    permissions.canShowInNodeProperties = connected;
    permissions.canShowInInspector = connected;
    // Device nodes and their container stop here, with create, delete, rename, select and copy
    // left at the defaults. Deleting a device is answered by getDevicePermissions.
    if (node->isDeviceNode() || (owner && node == owner->getSubNode_Dev()))
        return permissions;
    // An open correction wizard blocks structural changes and selection. Editing a value and
    // copying are not tied to it and stay available.
    const bool unguarded = !m_CorrectionWizard;
    permissions.canCreate = unguarded && node->canHasChildren();
    permissions.canDelete = unguarded && node->canBeDeleted();
    permissions.canRename = unguarded && node->canBeRenamed();
    auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(node);
    // Three conditions must hold: the node calls itself an editable variable, it really is a
    // CVariableNode, and that variable can be modified now. The cast result is tested before it is
    // used.
    permissions.canEditValue = node->isEditableVariableNode() && variable && variable->canBeModified();
    permissions.canToggleSelection = unguarded && node->canBeSelected();
    const QString subType = node->getSubType();
    // A value can be copied for nodes of top type VAR, except the sub types SET and BIN. A node of
    // another top type fails at the first comparison.
    permissions.canCopyValue = node->getTopType() == QLatin1String("VAR") && subType != QLatin1String("SET")
                               && subType != QLatin1String("BIN");
    permissions.canCopyName = !node->getName().isEmpty();
    permissions.canCopyPath = true;
    return permissions;
}

PenActionPermissions CVeltranoLifetimeManager::getPenPermissions(CAbstractNode* node)
{
    PenActionPermissions permissions;
    if (!node)
        return permissions;
    permissions.isPenContainer = node->isPenContainerNode();
    const bool pen = node->isPenNode();
    const bool section = node->isPenSectionNode();
    const bool deletable = (pen || section) && node->canBeDeleted();
    // Creating a section and deleting the pen depend on the same test, so a pen that cannot be
    // deleted cannot receive a new section either. For a deletable section only
    // canDeletePenSection is set.
    permissions.canDeletePen = permissions.canCreatePenSection = pen && deletable;
    permissions.canDeletePenSection = section && deletable;
    return permissions;
}

// Asks the active view rather than a node. A view that does not implement IClipboardPermissions
// leaves the defaults, and so does an open correction wizard.
ClipboardActionPermissions CVeltranoLifetimeManager::getClipboardPermissions()
{
    // Declared outside the try block so that it can be returned after an exception. If canCopy()
    // throws, the answer of canCut() is already stored and is kept.
    ClipboardActionPermissions permissions;
    try {
        if (m_CorrectionWizard)
            return permissions;
        if (auto* clipboard = qobject_cast<IClipboardPermissions*>(getActiveView())) {
            permissions.canCut = clipboard->canCut();
            permissions.canCopy = clipboard->canCopy();
            permissions.canPaste = clipboard->canPaste();
        }
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            this, QStringLiteral("CVeltranoLifetimeManager::getClipboardPermissions()"));
    }
    return permissions;
}

ArrangeActionPermissions CVeltranoLifetimeManager::getArrangePermissions(CAbstractSystemController* controller)
{
    if (!controller || !m_ControllerList)
        return ArrangeActionPermissions();
    // A controller that is missing from the list gets a negative index, for which
    // arrangeByPosition allows no move.
    return arrangeByPosition(m_ControllerList->indexOf(controller), m_ControllerList->count());
}

// A node at level 0 or below stands for its controller, so its place in the controller list
// counts. A deeper node needs a parent and must pass isJobNodeMovable.
ArrangeActionPermissions CVeltranoLifetimeManager::getArrangePermissions(CAbstractNode* node)
{
    if (!node)
        return ArrangeActionPermissions();
    if (node->getLevel() <= 0)
        return getArrangePermissions(node->getOwner());
    CAbstractNode* parent = node->parentNode();
    if (!parent || !isJobNodeMovable(node))
        return ArrangeActionPermissions();
    // Index and count must come from the same filter. Mixing the filter's index with the parent's
    // own child count could leave the last listed child with a move down.
    CInvisibleNodeFilter visible(parent, nullptr);
    return arrangeByPosition(visible.childNodeHandlesIndexOf(node->getNodeHandle()), visible.childNodeHandlesCount());
}

// ---------------------------------------------------------- by handles

ControllerActionPermissions CVeltranoLifetimeManager::getControllerPermissions(HController controller)
{
    CAbstractSystemController* found = controllerByHandle(controller);
    return found ? getControllerPermissions(found) : ControllerActionPermissions();
}

DeviceActionPermissions CVeltranoLifetimeManager::getDevicePermissions(HController controller, HNodeObject node)
{
    CAbstractNode* found = nodeByHandles(controller, node);
    return found ? getDevicePermissions(found) : DeviceActionPermissions();
}

NodeActionPermissions CVeltranoLifetimeManager::getNodePermissions(HController controller, HNodeObject node)
{
    CAbstractNode* found = nodeByHandles(controller, node);
    return found ? getNodePermissions(found) : NodeActionPermissions();
}

PenActionPermissions CVeltranoLifetimeManager::getPenPermissions(HController controller, HNodeObject node)
{
    CAbstractNode* found = nodeByHandles(controller, node);
    return found ? getPenPermissions(found) : PenActionPermissions();
}

ClipboardActionPermissions CVeltranoLifetimeManager::getClipboardPermissions(HController controller,
                                                                             HNodeObject node)
{
    // The handles serve only as a gate: once they resolve to a node, the answer describes the
    // active view, not that node.
    return nodeByHandles(controller, node) ? getClipboardPermissions() : ClipboardActionPermissions();
}

ArrangeActionPermissions CVeltranoLifetimeManager::getArrangePermissions(HController controller, HNodeObject node)
{
    // An invalid node handle means the controller itself is to be arranged. A node handle that is
    // set but not found gives the defaults and does not fall back to the controller.
    if (node == TLV_INVALID_HANDLE_VALUE)
        return getArrangePermissions(controllerByHandle(controller));
    CAbstractNode* found = nodeByHandles(controller, node);
    return found ? getArrangePermissions(found) : ArrangeActionPermissions();
}

// Reads which expand and collapse commands make sense for one row. A view without the tree
// interface, an invalid handle and a row without children leave every flag at its default.
TreeNodeState CVeltranoLifetimeManager::getTreeNodeState(QObject* view, HNodeObject handle)
{
    TreeNodeState state;
    auto* tree = qobject_cast<ITreeNodeStateByNodeHandle*>(view);
    if (!tree || handle == TLV_INVALID_HANDLE_VALUE)
        return state;
    // Controller rows are keyed by the controller's whole-life handle.
    if (CAbstractSystemController* controller = controllerByHandle(handle))
        handle = controller->getWholeLifeHandle();
    if (!tree->hasChildren(handle))
        return state;
    const bool expanded = tree->isExpanded(handle);
    // For the row itself, expanding and collapsing exclude each other. The subtree flags are asked
    // separately: an expanded row can still have collapsed rows below it and so offer both
    // canCollapseNode and canExpandSubtree.
    state.canExpandNode = !expanded;
    state.canExpandSubtree = !tree->isSubtreeExpanded(handle);
    state.canCollapseNode = expanded;
    state.canCollapseSubtree = tree->hasExpandedChildWithChildren(handle);
    return state;
}
