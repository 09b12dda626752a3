#include "TLV_Kovlink/model/UploadPenHandler.h"

#include "TLV_Kovlink/model/Controller.h"

namespace TLV_Kovlink {

void CRequestUploadPenHandler::handle()
{
    CController* controller = getController();
    if (!controller)
        return;
    if (controller->loadPen(getRequest()) == 0)
        controller->sendAck(requestId());
    else
        controller->sendNak(requestId());
}

} // namespace TLV_Kovlink
