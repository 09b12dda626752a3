#include "TLV_Kovlink/api/ApiSupport.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/NodeObject.h"

namespace TLV_Kovlink {
namespace Api {

namespace {

CNodeAccess withController(HController controllerHandle)
{
    CNodeAccess access;
    access.controller = findController(controllerHandle);
    return access;
}

CNodeAccess& found(CNodeAccess& access, std::shared_ptr<CNodeObject> node)
{
    // A node taken out of the maps (deleted or renamed away) is unknown.
    if (node && !node->isRemoved()) {
        access.node = node.get();
        access.heldNode = std::move(node);
        access.result = 0;
    }
    return access;
}

} // namespace

CNodeAccess accessNode(HController controllerHandle, HNodeObject nodeHandle)
{
    CNodeAccess access = withController(controllerHandle);
    if (!access.controller)
        return access;
    return found(access, access.controller->holdNodeObject(nodeHandle));
}

CNodeAccess accessCachedNode(HController controllerHandle, const char* path)
{
    CNodeAccess access = withController(controllerHandle);
    if (!access.controller || !path || !access.controller->isVariableCacheEnabled() ||
        !access.controller->isVariableCacheLoaded())
        return access;
    return found(access, access.controller->holdNodeObjectByName(path));
}

CNodeAccess findNodeByPath(HController controllerHandle, const char* path)
{
    CNodeAccess access = withController(controllerHandle);
    if (!access.controller || !path)
        return access;
    return found(access, access.controller->holdNodeObjectByName(path));
}

CNodeAccess findOrCreateNode(HController controllerHandle, const char* path)
{
    CNodeAccess access = withController(controllerHandle);
    if (!access.controller)
        return access;
    return found(access, access.controller->holdOrCreateNodeObject(path ? path : ""));
}

CNodeAccess lookUpNode(HController controllerHandle, const char* path)
{
    CNodeAccess access = withController(controllerHandle);
    if (!access.controller)
        return access;
    return found(access, access.controller->holdNode(path));
}

bool isNodeCacheEnabled(CController& controller)
{
    return controller.isVariableCacheEnabled();
}

CControllerListenerManager& controllerListeners(CController& controller)
{
    return controller.listenerManager();
}

} // namespace Api
} // namespace TLV_Kovlink
