#pragma once

#include "TLV_Kovlink/receive/RequestHandler.h"

namespace TLV_Kovlink {

// "UpdateTimedSignalStreamChannels": acknowledged at once, then the channel
// types are queried again, which tells the channel-update callbacks.
class CRequestUpdateTssChannelsHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

} // namespace TLV_Kovlink
