/*
 * Defines plain records of yes/no answers and the interface that fills them in. A caller passes
 * handles, gets a record by value and can enable its actions from the fields. As each field starts
 * out false, a record returned untouched permits nothing.
 */
#pragma once

#include <QtPlugin>

#include "TLV_Kovlink/api/Kovlink.h"

class QObject;

// One flag per application action; a record that cannot be computed has all
// fields false. The field order is part of the contract with plug-ins.
struct ControllerActionPermissions
{
    bool canAdd = false;
    bool canRemove = false;
    bool canConnect = false;
    bool canDisconnect = false;
    bool canManageScanfieldCorrection = false;
    bool hasController = false;
    bool canSaveConfiguration = false;
    bool canViewScanfieldCorrection = false;
};

// Mixes facts about the node, such as isDevice, with the actions allowed on it.
struct DeviceActionPermissions
{
    bool isDevicesNode = false;
    bool isDevice = false;
    bool hasController = false;
    bool canDelete = false;
    bool canActivate = false;
    bool canDeactivate = false;
    bool canSetManaged = false;
    bool canSetUnmanaged = false;
    bool canReset = false;
};

struct NodeActionPermissions
{
    bool canCreate = false;
    bool canDelete = false;
    bool canRename = false;
    bool canEditValue = false;
    bool canToggleSelection = false;
    bool canCopyValue = false;
    bool canCopyName = false;
    bool canCopyPath = false;
    bool isConnectedRootNode = false;
    bool canShowInVectorEditor = false;
    bool canShowInNodeProperties = false;
    bool canShowInInspector = false;
};

struct PenActionPermissions
{
    bool isPenContainer = false;
    bool canDeletePen = false;
    bool canCreatePenSection = false;
    bool canDeletePenSection = false;
};

struct ClipboardActionPermissions
{
    bool canCut = false;
    bool canCopy = false;
    bool canPaste = false;
    // Holds its place in the layout; without it the record would have another size than plug-ins
    // were built with.
    bool reserved = false; // always false
};

struct ArrangeActionPermissions
{
    bool canMakeFirst = false;
    bool canMoveUp = false;
    bool canMoveDown = false;
    bool canMakeLast = false;
};

struct TreeNodeState
{
    bool canExpandNode = false;
    bool canExpandSubtree = false;
    bool canCollapseNode = false;
    bool canCollapseSubtree = false;
};

// Which application action may be used on a controller, node, pen, the
// clipboard or a tree view, by handles.
class IActionPermissions
{
public:
    // Plug-ins call these through the vtable, so reordering, inserting or removing a virtual
    // function breaks those already built.
    virtual ControllerActionPermissions getControllerPermissions(HController controller) = 0;
    virtual DeviceActionPermissions getDevicePermissions(HController controller, HNodeObject node) = 0;
    virtual NodeActionPermissions getNodePermissions(HController controller, HNodeObject node) = 0;
    virtual PenActionPermissions getPenPermissions(HController controller, HNodeObject node) = 0;
    virtual ClipboardActionPermissions getClipboardPermissions(HController controller, HNodeObject node) = 0;
    virtual ArrangeActionPermissions getArrangePermissions(HController controller, HNodeObject node) = 0;
    // Takes the view as a plain QObject, so this header needs no widget class and the forward
    // declaration is enough.
    virtual TreeNodeState getTreeNodeState(QObject* view, HNodeObject handle) = 0;

    // Public and virtual, so an implementation can be deleted through this interface.
    virtual ~IActionPermissions() = default;
};

// qobject_cast compares this string to find the interface; an incompatible change to the records
// or methods needs a new one, so that older plug-ins are not matched by mistake.
#define IActionPermissions_iid "telvor.widgets.IActionPermissions/1.0"
Q_DECLARE_INTERFACE(IActionPermissions, IActionPermissions_iid)
