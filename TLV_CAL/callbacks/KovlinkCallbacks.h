#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

// The plain functions that Kovlink calls, one per callback family. Each hands
// its arguments to the matching handler of CCallbackManager::instance() and
// returns; once the manager is torn down they do nothing. Controllers
// register the per-controller ones with their own object as user pointer;
// the controller list registers onError and onSystemMessage.
namespace TLV_CAL::KovlinkCallbacks {

TLV_CAL_EXPORT void onStartOfNodeCreated(HController controller, void* user);
TLV_CAL_EXPORT void onEndOfNodeCreated(HController controller, void* user);
TLV_CAL_EXPORT void onNodeCreated(HController controller, const char* nodeName);
TLV_CAL_EXPORT void onStartOfNodeDeleted(HController controller, void* user);
TLV_CAL_EXPORT void onEndOfNodeDeleted(HController controller, void* user);
TLV_CAL_EXPORT void onNodeDeleted(HController controller, HNodeObject node, void* user);
TLV_CAL_EXPORT void onNodeWillBeDeleted(HController controller, HNodeObject node, void* user);
TLV_CAL_EXPORT void onNodeMoved(HController controller, HNodeObject node, HNodeObject formerParent,
                                HNodeObject newParent, int formerIndex, int newIndex, void* user);
TLV_CAL_EXPORT void onNodeNameChanged(HController controller, HNodeObject node, void* user);
TLV_CAL_EXPORT void onNodeModified(HController controller, HNodeObject node, void* user, int reserved);
TLV_CAL_EXPORT void onNodeValueChanged(HController controller, HNodeObject node, void* user);
TLV_CAL_EXPORT void onPlcStateChanged(HController controller, int value, int reserved, void* user);
TLV_CAL_EXPORT void onTssData(HController controller, const TLV_TSS_DATA* data, void* user);
TLV_CAL_EXPORT void onTssChannelsChanged(HController controller, void* user);
TLV_CAL_EXPORT void onJobLines(HController controller, TLV_JOBLINES* packet);
TLV_CAL_EXPORT void onDeviceCreated(HController controller, HDevice device, void* user);
TLV_CAL_EXPORT void onDeviceDeleted(HController controller, HDevice device, void* user);
TLV_CAL_EXPORT void onDeviceStateChanged(HController controller, HDevice device, int oldState, int newState,
                                         void* user);
TLV_CAL_EXPORT void onDeviceErrorStateChanged(HController controller, HDevice device, int oldState, int newState,
                                              void* user);
TLV_CAL_EXPORT void onDeviceParamStateChanged(HController controller, HDevice device, int oldState, int newState,
                                              void* user);
TLV_CAL_EXPORT void onDevicePowerStateChanged(HController controller, HDevice device, int oldState, int newState,
                                              void* user);
TLV_CAL_EXPORT void onError(int errorCode, const char* text, HController controller);
TLV_CAL_EXPORT void onSystemMessage(int messageHandle, void* user);

} // namespace TLV_CAL::KovlinkCallbacks
