#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/messages/MessageTypes.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>

namespace TLV_Common {

enum LOG_MESSAGE_TYPE : qint32 {
    LOG_PLAIN = 0,
    LOG_INFO = 1,
    LOG_WARNING = 2,
    LOG_ERROR = 3
};

// One record of a log, made by the logging call and released by the log's
// worker once every appender has written it.
class TLV_COMMON_EXPORT CLogMessage : public QObject
{
    Q_OBJECT

public:
    CLogMessage(LOG_MESSAGE_TYPE type, const QString& message, const QString& caller,
                const QDate& date, const QTime& time, const TMessageTime& uptime);
    ~CLogMessage() override;

    LOG_MESSAGE_TYPE type() const { return m_type; }
    const QString& message() const { return m_message; }
    const QString& caller() const { return m_caller; }
    const QDate& getDate() const { return m_date; }
    const QTime& getTime() const { return m_time; }
    const TMessageTime& getUptime() const { return m_uptime; }

private:
    LOG_MESSAGE_TYPE m_type;
    QString m_message;
    QString m_caller;
    QDate m_date;
    QTime m_time;
    TMessageTime m_uptime;
};

} // namespace TLV_Common

Q_DECLARE_METATYPE(TLV_Common::CLogMessage*)
