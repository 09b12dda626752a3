#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/messages/MessageTypes.h"

#include <QString>

namespace TLV_Common {

// Static helpers shared by the message handlers, the message classes and the
// message manager.
class TLV_COMMON_EXPORT CMessageUtilities
{
public:
    CMessageUtilities() = delete;

    // The monotonic millisecond tick count as seconds and microseconds.
    static TMessageTime getCurrentTime();
    // end - start; borrows one second when the microseconds become negative.
    static TMessageTime getTimeDiff(const TMessageTime& start, const TMessageTime& end);
    static QString messageLogFilename();
    // "seconds.milliseconds" with three millisecond digits, e.g. "12.045".
    static QString messageTimeAsString(const TMessageTime& time);
    // By the first letter, case-insensitive: S 0, I 1, W 2, E 3, else -1.
    static int severityIdFromSeverityName(const QString& severityName);
};

} // namespace TLV_Common
