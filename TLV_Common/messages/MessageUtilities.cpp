/*
 * Helpers that take, subtract and format message times, map severity names to ids and register the
 * message types with Qt's meta-type system.
 */
#include "TLV_Common/messages/MessageUtilities.h"

#include <chrono>

namespace TLV_Common {

void registerMessageMetaTypes()
{
    // A queued connection looks up its argument types by name, so these strings must match the
    // spelling in the signal declarations, namespace included.
    qRegisterMetaType<TLV_Common::TMessageTime>("TLV_Common::TMessageTime");
    qRegisterMetaType<TLV_Common::TMessageParameters>("TLV_Common::TMessageParameters");
}

TMessageTime CMessageUtilities::getCurrentTime()
{
    // steady_clock is CLOCK_MONOTONIC on Linux: the tick count since boot.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
    TMessageTime result;
    result.tv_sec = static_cast<qint32>(milliseconds / 1000);
    // Only whole milliseconds are kept: 12345 ms becomes 12 s and 345000 us.
    result.tv_usec = static_cast<qint32>((milliseconds % 1000) * 1000);
    return result;
}

TMessageTime CMessageUtilities::getTimeDiff(const TMessageTime& start, const TMessageTime& end)
{
    TMessageTime result;
    result.tv_sec = end.tv_sec - start.tv_sec;
    result.tv_usec = end.tv_usec - start.tv_usec;
    // From 5 s 900000 us to 7 s 200000 us the raw result is 2 s and -700000 us, corrected to 1 s
    // 300000 us. One borrow is enough while both inputs keep tv_usec within 0 to 999999.
    if (result.tv_usec < 0) {
        result.tv_sec -= 1;
        result.tv_usec += 1000000;
    }
    return result;
}

QString CMessageUtilities::messageLogFilename()
{
    return QStringLiteral("message.log");
}

QString CMessageUtilities::messageTimeAsString(const TMessageTime& time)
{
    return QStringLiteral("%1.%2").arg(time.tv_sec).arg(time.tv_usec / 1000, 3, 10, QLatin1Char('0'));
}

int CMessageUtilities::severityIdFromSeverityName(const QString& severityName)
{
    if (severityName.isEmpty())
        return SEVERITY_ID_UNKNOWN;
    // The rest of the word is ignored, so "error" and "E" both give 3.
    switch (severityName.at(0).toUpper().unicode()) {
    case 'S':
        return SEVERITY_ID_SUCCESS;
    case 'I':
        return SEVERITY_ID_INFORMATIONAL;
    case 'W':
        return SEVERITY_ID_WARNING;
    case 'E':
        return SEVERITY_ID_ERROR;
    default:
        return SEVERITY_ID_UNKNOWN;
    }
}

} // namespace TLV_Common
