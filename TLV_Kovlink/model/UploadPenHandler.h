#pragma once

#include "TLV_Kovlink/receive/RequestHandler.h"

namespace TLV_Kovlink {

// "UploadPen": the controller asks for a pen file (NAME pen name, optional
// NAME folder, which must lie inside the "pen" folders). ACK when the pen was
// loaded, NAK otherwise (also for missing or mistyped arguments).
class CRequestUploadPenHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

} // namespace TLV_Kovlink
