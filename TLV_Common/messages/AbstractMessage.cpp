/*
 * Keeps the sender, date, time and uptime of a message and turns them into display text. Severity
 * names come from an id that subclasses supply through getSeverityId(). Display formats and names
 * pass through Qt's translation, while the native variants skip it and so don't change with the
 * chosen language.
 */
#include "TLV_Common/messages/AbstractMessage.h"

#include "TLV_Common/messages/CommonMessageIds.h"

namespace TLV_Common {

CAbstractMessage::CAbstractMessage(QObject* parent, QString senderName, QDate date, QTime time, QString uptime)
    : QObject(parent)
    , m_SenderName(std::move(senderName))
    , m_Date(date)
    , m_Time(time)
    , m_Uptime(std::move(uptime))
{
}

CAbstractMessage::CAbstractMessage(QString senderName, QDate date, QTime time, QString uptime)
    : CAbstractMessage(nullptr, std::move(senderName), date, time, std::move(uptime))
{
}

CAbstractMessage::~CAbstractMessage()
{
    // The subclass part is already gone at this point, so receivers may use the pointer to
    // identify the message but must not call its pure virtual methods.
    emit messageDestroying(this);
}

QString CAbstractMessage::getSenderName() const
{
    return m_SenderName;
}

void CAbstractMessage::setSenderName(const QString& senderName)
{
    if (m_SenderName != senderName)
        m_SenderName = senderName;
}

QDate CAbstractMessage::getDate() const
{
    return m_Date;
}

QTime CAbstractMessage::getTime() const
{
    return m_Time;
}

QString CAbstractMessage::getUptime() const
{
    return m_Uptime;
}

QString CAbstractMessage::getDateFormatString()
{
    // The format itself is translatable, so a translation can change the order of the parts.
    return tr("yyyy-MM-dd", "The format, message date strings will be shown in.");
}

QString CAbstractMessage::getTimeFormatString()
{
    // Milliseconds follow a colon: 14:07:09 and 42 ms give "14:07:09:042".
    return tr("hh:mm:ss:zzz", "The format, message time strings will be shown in.");
}

QString CAbstractMessage::getDateString() const
{
    return m_Date.toString(getDateFormatString());
}

QString CAbstractMessage::getTimeString() const
{
    return m_Time.toString(getTimeFormatString());
}

QString CAbstractMessage::getNativeDateString() const
{
    return m_Date.toString(MessageNativeDateFormat);
}

QString CAbstractMessage::getNativeTimeString() const
{
    return m_Time.toString(MessageNativeTimeFormat);
}

QString CAbstractMessage::getTimeStamp() const
{
    // All three parts are filled in one pass, so a percent sign in one of them isn't taken for a
    // placeholder.
    return QStringLiteral("%1 %2 %3").arg(getDateString(), getTimeString(), m_Uptime);
}

QString CAbstractMessage::severityName(int severityId)
{
    switch (severityId) {
    case SEVERITY_ID_SUCCESS:
        return tr("Success", "The severity for success messages.");
    case SEVERITY_ID_INFORMATIONAL:
        return tr("Informational", "The severity for informational messages.");
    case SEVERITY_ID_WARNING:
        return tr("Warning", "The severity for warning messages.");
    case SEVERITY_ID_ERROR:
        return tr("Error", "The severity for error messages.");
    // An id outside the four cases gets a name too, so callers needn't check it first.
    default:
        return tr("Unknown", "The severity of the message is unknown.");
    }
}

QString CAbstractMessage::nativeSeverityName(int severityId)
{
    switch (severityId) {
    case SEVERITY_ID_SUCCESS:
        return QStringLiteral("Success");
    case SEVERITY_ID_INFORMATIONAL:
        return QStringLiteral("Informational");
    case SEVERITY_ID_WARNING:
        return QStringLiteral("Warning");
    case SEVERITY_ID_ERROR:
        return QStringLiteral("Error");
    default:
        return QStringLiteral("Unknown");
    }
}

QString CAbstractMessage::getSeverity() const
{
    return severityName(getSeverityId());
}

QString CAbstractMessage::getNativeSeverity() const
{
    return nativeSeverityName(getSeverityId());
}

int CAbstractMessage::getHighestChildMessageSeverityId() const
{
    // Only direct children count, not this message itself, and the comparison relies on larger ids
    // being more severe. With a success, a warning and a plain QObject as children, the result is
    // the warning id.
    int highest = SEVERITY_ID_UNKNOWN;
    for (QObject* child : children()) {
        const auto* message = qobject_cast<const CAbstractMessage*>(child);
        if (!message)
            continue;
        highest = qMax(highest, message->getSeverityId());
        if (highest >= SEVERITY_ID_ERROR)
            break;
    }
    return highest;
}

} // namespace TLV_Common
