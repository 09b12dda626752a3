#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <QMetaType>
#include <QString>

namespace TLV_CAL {

// The description of one block of signal-stream samples, without its payload,
// as a value that travels through queued signals.
class TLV_CAL_EXPORT CTssPacketInfo
{
public:
    CTssPacketInfo() = default;
    CTssPacketInfo(int connectionId, QString channelName, QString channelSpecifier, int blockNumber,
                   int totalBlockCount, int aborted, int hasIntegerTimeStamps, quint64 startTimeStampInt,
                   quint64 endTimeStampInt, double startTimeStamp, double endTimeStamp, int samplesPerSec);

    // Writes the fields to the debug output.
    void showDebugInfo() const;

    int connectionId = 0;
    QString channelName;
    QString channelSpecifier;
    int blockNumber = 0;
    int totalBlockCount = 0;
    int aborted = 0;
    int hasIntegerTimeStamps = 0;
    quint64 startTimeStampInt = 0;
    quint64 endTimeStampInt = 0;
    double startTimeStamp = 0.0;
    double endTimeStamp = 0.0;
    int samplesPerSec = 0;
};

} // namespace TLV_CAL

Q_DECLARE_METATYPE(TLV_CAL::CTssPacketInfo)
Q_DECLARE_METATYPE(TLV_CAL::CTssPacketInfo*)
