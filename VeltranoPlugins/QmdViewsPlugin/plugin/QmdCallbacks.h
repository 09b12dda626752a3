#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

// The protocol library's callbacks, registered with the plug-in object as
// user data. Each drops events of other controllers and carries the rest
// into the GUI thread.
void QmdDeviceCreatedCallback(HController controllerHandle, HDevice deviceHandle, void* user);
void QmdDeviceDeletedCallback(HController controllerHandle, HDevice deviceHandle, void* user);
void QmdDeviceStateChangedCallback(HController controllerHandle, HDevice deviceHandle, int oldState, int newState,
                                   void* user);
void QmdNodeModifiedCallback(HController controllerHandle, HNodeObject nodeHandle, void* user, int reserved);
void QmdPlcStateChangedCallback(HController controllerHandle, int value, int reserved, void* user);
