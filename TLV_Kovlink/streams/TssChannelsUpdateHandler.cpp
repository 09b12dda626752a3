/*
 * Sends the acknowledgement before the channel type query, so the query cannot delay it; without a
 * controller neither happens.
 */
#include "TLV_Kovlink/streams/TssChannelsUpdateHandler.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/requests/DataRequests.h"

namespace TLV_Kovlink {

void CRequestUpdateTssChannelsHandler::handle()
{
    CController* controller = getController();
    if (!controller)
        return;
    controller->sendAck(requestId());
    queryTssChannelTypes(controller);
}

} // namespace TLV_Kovlink
