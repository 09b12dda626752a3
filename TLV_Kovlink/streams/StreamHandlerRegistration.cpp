/*
 * Hands the request manager one handler for each of the two signal-stream requests, keyed by
 * request name; the manager takes the handlers over as unique_ptr, and both are built with the
 * same controller pointer.
 */
#include "TLV_Kovlink/streams/StreamHandlerRegistration.h"

#include "TLV_Kovlink/receive/RequestHandlerManager.h"
#include "TLV_Kovlink/streams/TssChannelsUpdateHandler.h"
#include "TLV_Kovlink/streams/TssDataHandler.h"

#include <memory>

namespace TLV_Kovlink {

void registerSignalStreamHandlers(CRequestHandlerManager& manager, CController* controller)
{
    manager.registerHandler("TimedSignalStreamData", std::make_unique<CRequestTssDataHandler>(controller));
    manager.registerHandler("UpdateTimedSignalStreamChannels",
                            std::make_unique<CRequestUpdateTssChannelsHandler>(controller));
}

} // namespace TLV_Kovlink
