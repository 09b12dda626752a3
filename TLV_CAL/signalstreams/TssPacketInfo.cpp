/*
 * Fills the description of a sample block and prints it for debugging, showing either the integer
 * or the floating-point time stamps, whichever the block's flag selects.
 */
#include "TLV_CAL/signalstreams/TssPacketInfo.h"

#include <QtDebug>

namespace TLV_CAL {

namespace {

// Ticks of 1/32 ns as seconds, for the debug lines.
QString secondsOfTicks(quint64 ticks)
{
    // 32 ticks are 1 ns, so 32000000000 ticks print as 1.000000000000; twelve decimals still show
    // a single tick, as 0.000000000031.
    return QString::number(double(ticks) * 0.03125 * 1e-9, 'f', 12);
}

} // namespace

// Parameters and members share their names: inside the parentheses the parameter is meant, so the
// strings, taken by value, are moved into the members without another copy.
CTssPacketInfo::CTssPacketInfo(int connectionId, QString channelName, QString channelSpecifier, int blockNumber,
                               int totalBlockCount, int aborted, int hasIntegerTimeStamps,
                               quint64 startTimeStampInt, quint64 endTimeStampInt, double startTimeStamp,
                               double endTimeStamp, int samplesPerSec)
    : connectionId(connectionId)
    , channelName(std::move(channelName))
    , channelSpecifier(std::move(channelSpecifier))
    , blockNumber(blockNumber)
    , totalBlockCount(totalBlockCount)
    , aborted(aborted)
    , hasIntegerTimeStamps(hasIntegerTimeStamps)
    , startTimeStampInt(startTimeStampInt)
    , endTimeStampInt(endTimeStampInt)
    , startTimeStamp(startTimeStamp)
    , endTimeStamp(endTimeStamp)
    , samplesPerSec(samplesPerSec)
{
}

void CTssPacketInfo::showDebugInfo() const
{
    qDebug() << "CTssPacketInfo:";
    qDebug() << "   connectionId" << connectionId;
    qDebug() << "   channelName" << channelName;
    qDebug() << "   channelSpecifier" << channelSpecifier;
    qDebug() << "   blockNumber" << blockNumber;
    qDebug() << "   totalBlockCount" << totalBlockCount;
    qDebug() << "   aborted" << aborted;
    // Any non-zero flag selects the tick pair; noquote() keeps the converted seconds, which are a
    // QString, from being printed in quotation marks.
    if (hasIntegerTimeStamps) {
        qDebug().noquote() << "   startTimeStampInt" << startTimeStampInt << "samples =" << secondsOfTicks(startTimeStampInt) << "s";
        qDebug().noquote() << "   endTimeStampInt  " << endTimeStampInt << "samples =" << secondsOfTicks(endTimeStampInt) << "s";
    } else {
        qDebug() << "   startTimeStamp" << startTimeStamp;
        qDebug() << "   endTimeStamp  " << endTimeStamp;
    }
    qDebug() << "   samplesPerSec" << samplesPerSec;
}

} // namespace TLV_CAL
