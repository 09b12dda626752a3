#pragma once

#include "TLV_Kovlink/receive/RequestHandler.h"

#include <memory>

namespace TLV_Kovlink {

class CSystemMessageBase;

// "SysMsg": decodes the controller's system messages and contexts into one
// tree and hands it to the message manager. Never answered.
class CRequestSysMsgHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;

    // The tree the blocks behind the request's NAME describe; none when the
    // first block is incomplete.
    static std::unique_ptr<CSystemMessageBase> decode(const TAGOBJECT* request, int32_t controllerHandle);
};

} // namespace TLV_Kovlink
