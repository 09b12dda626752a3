#pragma once

namespace TLV_Kovlink {

class CController;
class CRequestHandlerManager;

// Registers the handlers of the controller's signal-stream requests:
// "TimedSignalStreamData" and "UpdateTimedSignalStreamChannels".
void registerSignalStreamHandlers(CRequestHandlerManager& manager, CController* controller);

} // namespace TLV_Kovlink
