#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/signalstreams/TssPacketInfo.h"

#include <QByteArray>

namespace TLV_CAL {

class CAbstractSystemController;

// One block of signal-stream samples with the controller that received it
// (not owned) and a payload that shares nothing with the caller's array.
class TLV_CAL_EXPORT CTssPacketData
{
public:
    CTssPacketData(CAbstractSystemController* controller, const CTssPacketInfo& info, const QByteArray& data);

    CAbstractSystemController* controller = nullptr;
    CTssPacketInfo info;
    QByteArray data;
};

} // namespace TLV_CAL
