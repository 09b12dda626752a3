#pragma once

#include "TLV_Kovlink/receive/RequestHandler.h"

namespace TLV_Kovlink {

// "UploadRG" (NAME graphic file, NAME): sends the file's picture to the
// controller with "SetBitmap"; ACK when the controller took it, else NAK.
class CRequestUploadRGHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;
};

} // namespace TLV_Kovlink
