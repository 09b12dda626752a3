#include "TLV_Kovlink/receive/RequestHandler.h"

#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/PendingResponseMap.h"

namespace TLV_Kovlink {

int32_t CRequestHandlerBase::requestId() const
{
    return frameRequestId(m_request);
}

TAGOBJECT* CRequestHandlerBase::firstArgument() const
{
    TAGOBJECT* name = m_request ? m_request->firstChild() : nullptr;
    return name ? name->nextSibling() : nullptr;
}

void CRequestNAKHandler::handle()
{
    if (getController())
        getController()->sendNak(requestId());
}

} // namespace TLV_Kovlink
