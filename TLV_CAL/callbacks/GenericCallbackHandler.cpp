/*
 * Defines the constructor and destructor that the callback handlers inherit from their base.
 */
#include "TLV_CAL/callbacks/GenericCallbackHandler.h"

namespace TLV_CAL {

CGenericCallbackHandler::CGenericCallbackHandler(QObject* parent)
    : QObject(parent)
{
}

CGenericCallbackHandler::~CGenericCallbackHandler() = default;

} // namespace TLV_CAL
