#include "TLV_CAL/callbacks/SystemMessageHandler.h"

namespace TLV_CAL {

CSystemMessageHandler::CSystemMessageHandler(QObject* parent)
    : CGenericCallbackHandler(parent)
{
}

} // namespace TLV_CAL
