// Node and controller callbacks: registration and removal.

#include "TLV_Kovlink/api/ApiSupport.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerListenerManager.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/NodeRequests.h"

using TLV_Kovlink::CController;
using TLV_Kovlink::CControllerListenerManager;
using TLV_Kovlink::CNodeObject;
using TLV_Kovlink::CNodeObjectListenerManager;
using TLV_Kovlink::Api::CNodeAccess;
using TLV_Kovlink::Api::findController;
using TLV_Kovlink::Api::guarded;
using TLV_Kovlink::Api::onNode;

namespace {

// The body with the controller's listener manager; -15 for an unknown controller.
template <class Body>
int32_t onController(HController ctrl, Body&& body) noexcept
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        auto controller = findController(ctrl);
        if (!controller)
            return -15;
        return body(TLV_Kovlink::Api::controllerListeners(*controller), *controller);
    });
}

// The body with the node object of a path; `create` finds or creates it,
// otherwise a path without node object gives -15.
template <class Body>
int32_t onPath(HController ctrl, const char* path, bool create, Body&& body) noexcept
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        if (!path)
            return -15;
        CNodeAccess access = create ? TLV_Kovlink::Api::findOrCreateNode(ctrl, path)
                                    : TLV_Kovlink::Api::findNodeByPath(ctrl, path);
        if (access.result != 0)
            return access.result;
        return body(access.node->listenerManager(), *access.node, *access.controller);
    });
}

template <class Body>
int32_t onNodeListeners(HController ctrl, HNodeObject node, Body&& body) noexcept
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController& controller) {
        return body(object.listenerManager(), object, controller);
    });
}

int32_t removed(bool found)
{
    return found ? 0 : -12;
}

// The node is read first while the controller has no node cache.
void readUnlessCached(CNodeObject& node, CController& controller)
{
    if (TLV_Kovlink::Api::isNodeCacheEnabled(controller))
        return;
    TLV_Kovlink::CLibraryRequestNDGet request(&node);
    request.setController(&controller);
    request.execute();
}

template <class Callback, class Member, class Function>
Callback withUser(CController& controller, Member member, Function function, void* user)
{
    Callback callback;
    callback.*member = function;
    callback.setUserData(user);
    callback.setController(&controller);
    return callback;
}

} // namespace

extern "C" {

// ---------------------------------------------------------------------------
// ValueChanged

int RegisterOnValueChanged(HController ctrl, const char* path, TLV_NodeCallback fn)
{
    return onPath(ctrl, path, true, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController& controller) {
        return listeners.addValueListener(fn, !TLV_Kovlink::Api::isNodeCacheEnabled(controller));
    });
}

int RegisterOnValueChangedExt(HController ctrl, const char* path, TLV_NodeCallbackExt fn, void* user)
{
    return onPath(ctrl, path, true, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return listeners.addValueListenerExt(fn, user);
    });
}

int UnregisterOnValueChanged(HController ctrl, const char* path)
{
    return onPath(ctrl, path, false, [](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        listeners.removeValueListeners();
        return 0;
    });
}

int UnregisterOnValueChangedSingle(HController ctrl, const char* path, TLV_NodeCallback fn)
{
    return onPath(ctrl, path, false, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return listeners.removeValueListener(fn);
    });
}

int UnregisterOnValueChangedSingleExt(HController ctrl, const char* path, TLV_NodeCallbackExt fn)
{
    return onPath(ctrl, path, false, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return listeners.removeValueListenerExt(fn);
    });
}

int RegisterOnValueChangedGlobal(HController ctrl, TLV_NodeCallbackExt fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController&) {
        return listeners.setValueChangedGlobal(fn, user);
    });
}

int UnregisterOnValueChangedGlobal(HController ctrl)
{
    return onController(ctrl, [](CControllerListenerManager& listeners, CController&) {
        listeners.valueChangedGlobal.clear();
        return 0;
    });
}

// ---------------------------------------------------------------------------
// NodeModified

int RegisterOnNodeModified(HController ctrl, const char* path, TLV_NodeModifiedCallback fn, void* user)
{
    return onPath(ctrl, path, false, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return listeners.addModifiedListener(fn, user);
    });
}

int UnregisterOnNodeModified(HController ctrl, const char* path)
{
    return onPath(ctrl, path, false, [](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        listeners.modifiedListeners().clear();
        return 0;
    });
}

int UnregisterOnNodeModifiedSingle(HController ctrl, const char* path, TLV_NodeModifiedCallback fn)
{
    return onPath(ctrl, path, false, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return removed(listeners.modifiedListeners().removeFirst(
            [&](const TLV_Kovlink::CNodeModifiedCallback& entry) { return entry.function == fn; }));
    });
}

int RegisterOnNodeModifiedGlobal(HController ctrl, TLV_NodeModifiedCallback fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController&) {
        return listeners.setNodeModifiedGlobal(fn, user);
    });
}

int UnregisterOnNodeModifiedGlobal(HController ctrl)
{
    return onController(ctrl, [](CControllerListenerManager& listeners, CController&) {
        listeners.nodeModifiedGlobal.clear();
        return 0;
    });
}

// ---------------------------------------------------------------------------
// FlagsChanged

int RegisterOnFlagsChanged(HController ctrl, const char* path, TLV_NodeCallback fn)
{
    return onPath(ctrl, path, false, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return listeners.addFlagsListener(fn);
    });
}

int RegisterOnFlagsChangedExt(HController ctrl, const char* path, TLV_NodeCallbackExt fn, void* user)
{
    return onPath(ctrl, path, false, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return listeners.addFlagsListenerExt(fn, user);
    });
}

int UnregisterOnFlagsChanged(HController ctrl, const char* path)
{
    return onPath(ctrl, path, false, [](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        listeners.flagsListeners().clear();
        return 0;
    });
}

int UnregisterOnFlagsChangedSingle(HController ctrl, const char* path, TLV_NodeCallback fn)
{
    return onPath(ctrl, path, false, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return removed(listeners.flagsListeners().removeFirst(
            [&](const TLV_Kovlink::CFlagsChangeCallback& entry) { return entry.plain && entry.plain == fn; }));
    });
}

int UnregisterOnFlagsChangedSingleExt(HController ctrl, const char* path, TLV_NodeCallbackExt fn)
{
    return onPath(ctrl, path, false, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return removed(listeners.flagsListeners().removeFirst([&](const TLV_Kovlink::CFlagsChangeCallback& entry) {
            return entry.withUserData && entry.withUserData == fn;
        }));
    });
}

int RegisterOnFlagsChangedGlobal(HController ctrl, TLV_NodeCallbackExt fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController&) {
        return listeners.setFlagsChangedGlobal(fn, user);
    });
}

int UnregisterOnFlagsChangedGlobal(HController ctrl)
{
    return onController(ctrl, [](CControllerListenerManager& listeners, CController&) {
        listeners.flagsChangedGlobal.clear();
        return 0;
    });
}

// ---------------------------------------------------------------------------
// NameChanged

int RegisterOnNameChanged(HController ctrl, HNodeObject node, TLV_NodeCallback fn)
{
    return onNodeListeners(ctrl, node, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return listeners.addNameListener(fn, nullptr, nullptr);
    });
}

int RegisterOnNameChangedExt(HController ctrl, HNodeObject node, TLV_NodeCallbackExt fn, void* user)
{
    return onNodeListeners(ctrl, node, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return listeners.addNameListener(nullptr, fn, user);
    });
}

int UnregisterOnNameChanged(HController ctrl, HNodeObject node)
{
    return onNodeListeners(ctrl, node, [](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        listeners.nameListeners().clear();
        return 0;
    });
}

int UnregisterOnNameChangedSingle(HController ctrl, HNodeObject node, TLV_NodeCallback fn)
{
    return onNodeListeners(ctrl, node, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return removed(listeners.nameListeners().removeFirst(
            [&](const TLV_Kovlink::CNameChangeCallback& entry) { return entry.plain && entry.plain == fn; }));
    });
}

int UnregisterOnNameChangedSingleExt(HController ctrl, HNodeObject node, TLV_NodeCallbackExt fn)
{
    return onNodeListeners(ctrl, node, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return removed(listeners.nameListeners().removeFirst([&](const TLV_Kovlink::CNameChangeCallback& entry) {
            return entry.withUserData && entry.withUserData == fn;
        }));
    });
}

int RegisterOnNameChangedGlobal(HController ctrl, TLV_NodeCallbackExt fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController&) {
        return listeners.addNameChangedGlobal(fn, user);
    });
}

int UnregisterOnNameChangedGlobal(HController ctrl)
{
    return onController(ctrl, [](CControllerListenerManager& listeners, CController&) {
        listeners.nameChangedGlobal.clear();
        return 0;
    });
}

int UnregisterOnNameChangedGlobalSingle(HController ctrl, TLV_NodeCallbackExt fn)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController&) {
        return removed(listeners.nameChangedGlobal.removeFirst(
            [&](const TLV_Kovlink::CNameChangeCallback& entry) { return entry.withUserData == fn; }));
    });
}

// ---------------------------------------------------------------------------
// NodeDeleted and NodeWillDeleted

int RegisterOnNodeDeleted(HController ctrl, HNodeObject node, TLV_NodeCallback fn)
{
    return onNodeListeners(ctrl, node, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return listeners.addDeletedListener(fn, nullptr, nullptr);
    });
}

int RegisterOnNodeDeletedExt(HController ctrl, HNodeObject node, TLV_NodeCallbackExt fn, void* user)
{
    return onNodeListeners(ctrl, node, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return listeners.addDeletedListener(nullptr, fn, user);
    });
}

int UnregisterOnNodeDeleted(HController ctrl, HNodeObject node)
{
    return onNodeListeners(ctrl, node, [](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        listeners.deletedListeners().clear();
        return 0;
    });
}

int UnregisterOnNodeDeletedSingle(HController ctrl, HNodeObject node, TLV_NodeCallback fn)
{
    return onNodeListeners(ctrl, node, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return removed(listeners.deletedListeners().removeFirst(
            [&](const TLV_Kovlink::CNodeDeletedCallback& entry) { return entry.plain && entry.plain == fn; }));
    });
}

int UnregisterOnNodeDeletedSingleExt(HController ctrl, HNodeObject node, TLV_NodeCallbackExt fn)
{
    return onNodeListeners(ctrl, node, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return removed(listeners.deletedListeners().removeFirst([&](const TLV_Kovlink::CNodeDeletedCallback& entry) {
            return entry.withUserData && entry.withUserData == fn;
        }));
    });
}

int RegisterOnNodeDeletedGlobal(HController ctrl, TLV_NodeCallbackExt fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController& controller) {
        listeners.nodeDeletedGlobal.append(
            withUser<TLV_Kovlink::CNodeDeletedCallback>(controller, &TLV_Kovlink::CNodeDeletedCallback::withUserData, fn, user));
        return 0;
    });
}

int UnregisterOnNodeDeletedGlobal(HController ctrl)
{
    return onController(ctrl, [](CControllerListenerManager& listeners, CController&) {
        listeners.nodeDeletedGlobal.clear();
        return 0;
    });
}

int UnregisterOnNodeDeletedGlobalSingle(HController ctrl, TLV_NodeCallbackExt fn)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController&) {
        return removed(listeners.nodeDeletedGlobal.removeFirst(
            [&](const TLV_Kovlink::CNodeDeletedCallback& entry) { return entry.withUserData == fn; }));
    });
}

int RegisterOnNodeWillDeletedGlobal(HController ctrl, TLV_NodeCallbackExt fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController& controller) {
        listeners.nodeWillBeDeletedGlobal.append(
            withUser<TLV_Kovlink::CNodeWillBeDeletedCallback>(controller, &TLV_Kovlink::CNodeWillBeDeletedCallback::withUserData, fn, user));
        return 0;
    });
}

int UnregisterOnNodeWillDeletedGlobal(HController ctrl)
{
    return onController(ctrl, [](CControllerListenerManager& listeners, CController&) {
        listeners.nodeWillBeDeletedGlobal.clear();
        return 0;
    });
}

// ---------------------------------------------------------------------------
// NodeStateChanged

int RegisterOnNodeStateChanged(HController ctrl, HNodeObject node, TLV_NodeStateChangedCallback fn, void* user)
{
    return onNodeListeners(ctrl, node,
                           [&](CNodeObjectListenerManager& listeners, CNodeObject& object, CController& controller) {
                               if (!object.controller())
                                   return int32_t(-15);
                               readUnlessCached(object, controller);
                               return listeners.addStateListener(fn, user);
                           });
}

int UnregisterOnNodeStateChanged(HController ctrl, HNodeObject node)
{
    return onNodeListeners(ctrl, node, [](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return listeners.removeStateListeners();
    });
}

int UnregisterOnNodeStateChangedSingle(HController ctrl, HNodeObject node, TLV_NodeStateChangedCallback fn)
{
    return onNodeListeners(ctrl, node, [&](CNodeObjectListenerManager& listeners, CNodeObject&, CController&) {
        return listeners.removeStateListener(fn);
    });
}

int RegisterOnNodeStateChangedGlobal(HController ctrl, TLV_NodeStateChangedCallback fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager&, CController& controller) {
        controller.nodeStateCallbackGlobal().set({fn, user});
        return 0;
    });
}

int UnregisterOnNodeStateChangedGlobal(HController ctrl)
{
    return onController(ctrl, [](CControllerListenerManager&, CController& controller) {
        controller.nodeStateCallbackGlobal().clear();
        return 0;
    });
}

// ---------------------------------------------------------------------------
// NodeMoved, NodeCreated and the request boundaries

int RegisterOnNodeMoved(HController ctrl, TLV_NodeMovedCallback fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController& controller) {
        listeners.nodeMoved.append(withUser<TLV_Kovlink::CNodeMovedCallback>(controller, &TLV_Kovlink::CNodeMovedCallback::plain, fn, user));
        return 0;
    });
}

int RegisterOnNodeMovedExt(HController ctrl, TLV_NodeMovedCallbackExt fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController& controller) {
        listeners.nodeMoved.append(withUser<TLV_Kovlink::CNodeMovedCallback>(controller, &TLV_Kovlink::CNodeMovedCallback::extended, fn, user));
        return 0;
    });
}

int UnregisterOnNodeMoved(HController ctrl)
{
    return onController(ctrl, [](CControllerListenerManager& listeners, CController&) {
        listeners.nodeMoved.clear();
        return 0;
    });
}

int UnregisterOnNodeMovedSingle(HController ctrl, TLV_NodeMovedCallback fn)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController&) {
        return removed(listeners.nodeMoved.removeFirst(
            [&](const TLV_Kovlink::CNodeMovedCallback& entry) { return entry.plain && entry.plain == fn; }));
    });
}

int UnregisterOnNodeMovedSingleExt(HController ctrl, TLV_NodeMovedCallbackExt fn)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController&) {
        return removed(listeners.nodeMoved.removeFirst(
            [&](const TLV_Kovlink::CNodeMovedCallback& entry) { return entry.extended && entry.extended == fn; }));
    });
}

int RegisterOnNodeCreated(HController ctrl, TLV_NodeCreatedCallback fn)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController& controller) {
        listeners.nodeCreated.append(
            withUser<TLV_Kovlink::CNodeCreatedCallback>(controller, &TLV_Kovlink::CNodeCreatedCallback::plain, fn, static_cast<void*>(nullptr)));
        return 0;
    });
}

int RegisterOnNodeCreatedExt(HController ctrl, TLV_NodeCreatedCallbackExt fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController& controller) {
        listeners.nodeCreated.append(
            withUser<TLV_Kovlink::CNodeCreatedCallback>(controller, &TLV_Kovlink::CNodeCreatedCallback::withUserData, fn, user));
        return 0;
    });
}

int UnregisterOnNodeCreated(HController ctrl)
{
    return onController(ctrl, [](CControllerListenerManager& listeners, CController&) {
        listeners.nodeCreated.clear();
        return 0;
    });
}

int UnregisterOnNodeCreatedSingle(HController ctrl, TLV_NodeCreatedCallback fn)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController&) {
        return removed(listeners.nodeCreated.removeFirst(
            [&](const TLV_Kovlink::CNodeCreatedCallback& entry) { return entry.plain && entry.plain == fn; }));
    });
}

int UnregisterOnNodeCreatedSingleExt(HController ctrl, TLV_NodeCreatedCallbackExt fn)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController&) {
        return removed(listeners.nodeCreated.removeFirst([&](const TLV_Kovlink::CNodeCreatedCallback& entry) {
            return entry.withUserData && entry.withUserData == fn;
        }));
    });
}

int RegisterOnStartOfNodeCreatedRequest(HController ctrl, TLV_RequestBoundaryCallback fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController& controller) {
        listeners.startOfNodeCreated.append(
            withUser<TLV_Kovlink::CStartOfNodeCreatedCallback>(controller, &TLV_Kovlink::CStartOfNodeCreatedCallback::function, fn, user));
        return 0;
    });
}

int RegisterOnEndOfNodeCreatedRequest(HController ctrl, TLV_RequestBoundaryCallback fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController& controller) {
        listeners.endOfNodeCreated.append(
            withUser<TLV_Kovlink::CEndOfNodeCreatedCallback>(controller, &TLV_Kovlink::CEndOfNodeCreatedCallback::function, fn, user));
        return 0;
    });
}

int RegisterOnStartOfNodeDeletedRequest(HController ctrl, TLV_RequestBoundaryCallback fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController& controller) {
        listeners.startOfNodeDeleted.append(
            withUser<TLV_Kovlink::CStartOfNodeDeletedCallback>(controller, &TLV_Kovlink::CStartOfNodeDeletedCallback::function, fn, user));
        return 0;
    });
}

int RegisterOnEndOfNodeDeletedRequest(HController ctrl, TLV_RequestBoundaryCallback fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController& controller) {
        listeners.endOfNodeDeleted.append(
            withUser<TLV_Kovlink::CEndOfNodeDeletedCallback>(controller, &TLV_Kovlink::CEndOfNodeDeletedCallback::function, fn, user));
        return 0;
    });
}

int UnregisterOnStartOfNodeCreatedRequest(HController ctrl)
{
    return onController(ctrl, [](CControllerListenerManager& listeners, CController&) {
        listeners.startOfNodeCreated.clear();
        return 0;
    });
}

int UnregisterOnEndOfNodeCreatedRequest(HController ctrl)
{
    return onController(ctrl, [](CControllerListenerManager& listeners, CController&) {
        listeners.endOfNodeCreated.clear();
        return 0;
    });
}

int UnregisterOnStartOfNodeDeletedRequest(HController ctrl)
{
    return onController(ctrl, [](CControllerListenerManager& listeners, CController&) {
        listeners.startOfNodeDeleted.clear();
        return 0;
    });
}

int UnregisterOnEndOfNodeDeletedRequest(HController ctrl)
{
    return onController(ctrl, [](CControllerListenerManager& listeners, CController&) {
        listeners.endOfNodeDeleted.clear();
        return 0;
    });
}

// ---------------------------------------------------------------------------
// PLCChanged

int RegisterOnPLCChanged(HController ctrl, TLV_PLCChangedCallback fn)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController&) {
        return fn ? listeners.addPlcListener(fn) : int32_t(-15);
    });
}

int RegisterOnPLCChangedExt(HController ctrl, TLV_PLCChangedCallbackExt fn, void* user)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController&) {
        return fn ? listeners.addPlcListenerExt(fn, user) : int32_t(-15);
    });
}

int UnregisterOnPLCChanged(HController ctrl)
{
    return onController(ctrl, [](CControllerListenerManager& listeners, CController&) {
        listeners.plcChanged.clear();
        return 0;
    });
}

int UnregisterOnPLCChangedSingle(HController ctrl, TLV_PLCChangedCallback fn)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController&) {
        return removed(listeners.plcChanged.removeFirst(
            [&](const TLV_Kovlink::CPLCChangeCallback& entry) { return entry.plain && entry.plain == fn; }));
    });
}

int UnregisterOnPLCChangedSingleExt(HController ctrl, TLV_PLCChangedCallbackExt fn)
{
    return onController(ctrl, [&](CControllerListenerManager& listeners, CController&) {
        return removed(listeners.plcChanged.removeFirst([&](const TLV_Kovlink::CPLCChangeCallback& entry) {
            return entry.withUserData && entry.withUserData == fn;
        }));
    });
}

} // extern "C"
