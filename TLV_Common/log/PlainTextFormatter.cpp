/*
 * Reduces a record to its message; a null record gives an empty string.
 */
#include "TLV_Common/log/PlainTextFormatter.h"

#include "TLV_Common/log/LogMessage.h"

namespace TLV_Common {

QString CPlainTextFormatter::format(const CLogMessage* logMessage) const
{
    return logMessage ? logMessage->message() : QString();
}

} // namespace TLV_Common
