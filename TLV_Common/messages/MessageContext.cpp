#include "TLV_Common/messages/MessageContext.h"

namespace TLV_Common {

CMessageContext::CMessageContext(QObject* parent, QString senderName, QDate date, QTime time, QString uptime,
                                 QString contextName)
    : CAbstractMessage(parent, std::move(senderName), date, time, std::move(uptime))
    , m_ContextName(std::move(contextName))
{
}

CMessageContext::CMessageContext(QString senderName, QDate date, QTime time, QString uptime, QString contextName)
    : CMessageContext(nullptr, std::move(senderName), date, time, std::move(uptime), std::move(contextName))
{
}

QString CMessageContext::getContextName() const
{
    return m_ContextName;
}

QString CMessageContext::getSymbolicName() const
{
    return QStringLiteral("FW_CONTEXT");
}

QString CMessageContext::getCaption() const
{
    return m_ContextName;
}

int CMessageContext::getSeverityId() const
{
    if (m_SeverityId == SEVERITY_ID_NOT_DETERMINED)
        m_SeverityId = getHighestChildMessageSeverityId();
    return m_SeverityId;
}

QString CMessageContext::getFacility() const
{
    const QObjectList& childObjects = children();
    if (childObjects.isEmpty())
        return QString();
    if (const auto* message = qobject_cast<const CAbstractMessage*>(childObjects.first()))
        return message->getFacility();
    return QString();
}

} // namespace TLV_Common
