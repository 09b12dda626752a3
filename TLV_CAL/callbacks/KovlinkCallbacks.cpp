/*
 * Forwards Kovlink's callbacks to the handler objects of the callback manager. Each call first
 * creates a CCallbackCall, which counts it as running and yields the manager, or null when there
 * is none to use. The PLC state, the job lines and the errors have handlers of their own and do
 * this themselves; the rest go through toNodeHandler. Arguments are passed on as received, apart
 * from the PLC state values, which are cast to unsigned, and the user pointers that some functions
 * leave out.
 */
#include "TLV_CAL/callbacks/KovlinkCallbacks.h"

#include "TLV_CAL/callbacks/CallbackManager.h"

namespace TLV_CAL::KovlinkCallbacks {

namespace {

// Runs `forward` with the node-notifications handler while the manager lives.
template <class Forward>
void toNodeHandler(Forward forward)
{
    // Must stay in scope while forward runs: the manager's tear-down waits until no running call
    // is counted before it deletes the handlers.
    const CCallbackCall call;
    if (CCallbackManager* manager = call.manager())
        forward(*manager->getNodeNotificationsHandler());
}

} // namespace

void onStartOfNodeCreated(HController controller, void* user)
{
    // Capturing by reference works because toNodeHandler runs the lambda before it returns.
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processStartOfNodeCreated(controller, user); });
}

void onEndOfNodeCreated(HController controller, void* user)
{
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processEndOfNodeCreated(controller, user); });
}

void onNodeCreated(HController controller, const char* nodeName)
{
    // The name is passed on as the pointer received, not copied here.
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processNodeCreated(controller, nodeName); });
}

void onStartOfNodeDeleted(HController controller, void* user)
{
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processStartOfNodeDeleted(controller, user); });
}

void onEndOfNodeDeleted(HController controller, void* user)
{
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processEndOfNodeDeleted(controller, user); });
}

void onNodeDeleted(HController controller, HNodeObject node, void*)
{
    // The user pointer is part of the callback's signature but is not passed on.
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processNodeDeleted(controller, node); });
}

void onNodeWillBeDeleted(HController controller, HNodeObject node, void*)
{
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processNodeWillBeDeleted(controller, node); });
}

void onNodeMoved(HController controller, HNodeObject node, HNodeObject formerParent, HNodeObject newParent,
                 int formerIndex, int newIndex, void*)
{
    toNodeHandler([&](CNodeNotificationsHandler& h) {
        // Former comes before new in both pairs; the compiler would not notice two swapped handles
        // or indices, as their types are the same.
        h.processNodeMoved(controller, node, formerParent, newParent, formerIndex, newIndex);
    });
}

void onNodeNameChanged(HController controller, HNodeObject node, void*)
{
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processNodeNameChanged(controller, node); });
}

void onNodeModified(HController controller, HNodeObject node, void* user, int reserved)
{
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processNodeModified(controller, node, user, reserved); });
}

void onNodeValueChanged(HController controller, HNodeObject node, void*)
{
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processNodeValueChanged(controller, node); });
}

void onPlcStateChanged(HController controller, int value, int reserved, void*)
{
    // The casts below follow the handler's unsigned parameters: a value of -1 arrives there as
    // 4294967295 where int has 32 bits.
    const CCallbackCall call;
    if (CCallbackManager* manager = call.manager())
        manager->getControllerNotificationsHandler()->processPlcStateChanged(controller, unsigned(value),
                                                                             unsigned(reserved));
}

void onTssData(HController controller, const TLV_TSS_DATA* data, void* user)
{
    // Only the pointer is passed on; the record is not copied at this point.
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processTssNewDataFromCallback(controller, data, user); });
}

void onTssChannelsChanged(HController controller, void*)
{
    // The handler is told which controller it concerns, not which channels changed.
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processTssChannelsChanged(controller); });
}

void onJobLines(HController controller, TLV_JOBLINES* packet)
{
    // A null packet is passed on as well; the handler returns for it without emitting a signal.
    const CCallbackCall call;
    if (CCallbackManager* manager = call.manager())
        manager->getJobLinesHandler()->processNewJobLinesPacket(controller, packet);
}

void onDeviceCreated(HController controller, HDevice device, void* user)
{
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processDeviceCreated(controller, device, user); });
}

void onDeviceDeleted(HController controller, HDevice device, void* user)
{
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processDeviceDeleted(controller, device, user); });
}

void onDeviceStateChanged(HController controller, HDevice device, int oldState, int newState, void* user)
{
    toNodeHandler([&](CNodeNotificationsHandler& h) {
        // The four state callbacks give the old state first and the new one second; both are plain
        // ints, so only the order tells them apart.
        h.processDeviceStateChanged(controller, device, oldState, newState, user);
    });
}

void onDeviceErrorStateChanged(HController controller, HDevice device, int oldState, int newState, void* user)
{
    toNodeHandler([&](CNodeNotificationsHandler& h) {
        h.processDeviceErrorStateChanged(controller, device, oldState, newState, user);
    });
}

void onDeviceParamStateChanged(HController controller, HDevice device, int oldState, int newState, void* user)
{
    toNodeHandler([&](CNodeNotificationsHandler& h) {
        h.processDeviceParamStateChanged(controller, device, oldState, newState, user);
    });
}

void onDevicePowerStateChanged(HController controller, HDevice device, int oldState, int newState, void* user)
{
    toNodeHandler([&](CNodeNotificationsHandler& h) {
        h.processDevicePowerStateChanged(controller, device, oldState, newState, user);
    });
}

void onError(int errorCode, const char* text, HController controller)
{
    // Kovlink gives the controller last here, while the handler takes it first, before the code
    // and the text.
    const CCallbackCall call;
    if (CCallbackManager* manager = call.manager())
        manager->getErrorMessageHandler()->processErrorMessage(controller, errorCode, text);
}

void onSystemMessage(int messageHandle, void* user)
{
    // This callback brings no controller handle, so the handler gets just the message handle and
    // the user pointer.
    toNodeHandler([&](CNodeNotificationsHandler& h) { h.processSystemMessage(messageHandle, user); });
}

} // namespace TLV_CAL::KovlinkCallbacks
