/*
 * Builds the payload from pointer and size, which copies the bytes instead of sharing them
 * implicitly.
 */
#include "TLV_CAL/signalstreams/TssPacketData.h"

namespace TLV_CAL {

CTssPacketData::CTssPacketData(CAbstractSystemController* controller, const CTssPacketInfo& info,
                               const QByteArray& data)
    : controller(controller)
    , info(info)
    , data(data.constData(), data.size())
{
}

} // namespace TLV_CAL
