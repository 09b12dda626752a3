/*
 * Takes over the values of a record once; it gets no parent, because Qt refuses to move an object
 * with a parent to another thread.
 */
#include "TLV_Common/log/LogMessage.h"

namespace TLV_Common {

CLogMessage::CLogMessage(LOG_MESSAGE_TYPE type, const QString& message, const QString& caller,
                         const QDate& date, const QTime& time, const TMessageTime& uptime)
    : QObject(nullptr)
    , m_type(type)
    , m_message(message)
    , m_caller(caller)
    , m_date(date)
    , m_time(time)
    , m_uptime(uptime)
{
}

CLogMessage::~CLogMessage() = default;

} // namespace TLV_Common
