#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/log/AbstractLogFormatter.h"
#include "TLV_Common/log/LogMessage.h"

#include <QCoreApplication>

namespace TLV_Common {

// The three-line record of the log files:
//   yyyy-MM-dd hh:mm:ss  (uptime s)
//   Info: message
//   <empty line>
class TLV_COMMON_EXPORT CDateTimeFormatter : public CAbstractLogFormatter
{
    Q_DECLARE_TR_FUNCTIONS(CDateTimeFormatter)

public:
    QString format(const CLogMessage* logMessage) const override;

    static QString getDateFormatString();
    static QString getTimeFormatString();
    static QString getDateString(const QDate& date);
    static QString getTimeString(const QTime& time);
    // "Info", "Warning", "Error"; empty for plain records.
    static QString getTypeString(LOG_MESSAGE_TYPE type);
    // Seconds, a point and three digits of milliseconds: "65.030".
    static QString getUptimeString(const TMessageTime& uptime);
};

} // namespace TLV_Common
