#pragma once

#include "TLV_Kovlink/receive/RequestHandler.h"
#include "TLV_Kovlink/services/TimedSignalStreamManager.h"

namespace TLV_Kovlink {

// Reads a "TimedSignalStreamData" block from the arguments behind the
// request's NAME. The time stamps must be two UINT64 when `integerTimeStamps`,
// else two REAL64. False, and the record is not to be used, at the first
// missing or mistyped element. The record's payload points into the tree; its
// texts are left for the signal-stream manager.
bool decodeTssData(const TAGOBJECT* firstArgument, bool integerTimeStamps, TLV_TSS_DATA& record);

// "TimedSignalStreamData": a block of samples of a data connection, handed to
// the controller's data callbacks. Never answered; a malformed block is dropped.
class CRequestTssDataHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

} // namespace TLV_Kovlink
