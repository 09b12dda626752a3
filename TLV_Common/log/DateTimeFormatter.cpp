/*
 * Lays a record out as two lines: date, time and uptime in seconds, then the type word and the
 * message. format() assembles them from the static helpers, whose date and time patterns go
 * through tr(), so a translation can change the layout.
 */
#include "TLV_Common/log/DateTimeFormatter.h"

#include "TLV_Common/messages/MessageUtilities.h"

namespace TLV_Common {

QString CDateTimeFormatter::format(const CLogMessage* logMessage) const
{
    // A null record gives a null string, without even a line break.
    if (!logMessage)
        return QString();

    // The trailing s in "%3s" is literal text for seconds. The three-argument arg() fills all
    // places in one pass, so a percent sign in an inserted value is not expanded again.
    QString text = QStringLiteral("%1 %2  (%3s)")
                       .arg(getDateString(logMessage->getDate()),
                            getTimeString(logMessage->getTime()),
                            getUptimeString(logMessage->getUptime()));
    text += QLatin1Char('\n');
    const QString word = getTypeString(logMessage->type());
    // A warning "disk full" becomes "Warning: disk full"; a type without a word leaves just the
    // message.
    if (!word.isEmpty())
        text += QStringLiteral("%1: ").arg(word);
    // Appended rather than passed through arg(), so a "%1" inside a message stays as written.
    text += logMessage->message();
    text += QLatin1Char('\n');
    return text;
}

QString CDateTimeFormatter::getDateFormatString()
{
    return tr("yyyy-MM-dd", "The format, log message date strings will be shown in.");
}

QString CDateTimeFormatter::getTimeFormatString()
{
    return tr("hh:mm:ss", "The format, log message time strings will be shown in.");
}

QString CDateTimeFormatter::getDateString(const QDate& date)
{
    return date.toString(getDateFormatString());
}

QString CDateTimeFormatter::getTimeString(const QTime& time)
{
    return time.toString(getTimeFormatString());
}

QString CDateTimeFormatter::getTypeString(LOG_MESSAGE_TYPE type)
{
    switch (type) {
    case LOG_INFO:
        return QStringLiteral("Info");
    case LOG_WARNING:
        return QStringLiteral("Warning");
    case LOG_ERROR:
        return QStringLiteral("Error");
    // Other types get no word, which makes format() leave out the colon too.
    default:
        return QString();
    }
}

QString CDateTimeFormatter::getUptimeString(const TMessageTime& uptime)
{
    return CMessageUtilities::messageTimeAsString(uptime);
}

} // namespace TLV_Common
