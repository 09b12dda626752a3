#include "TLV_Common/messages/MessageFactory.h"

#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/messages/MessageContext.h"
#include "TLV_Common/messages/MessageData.h"

#include <QDomDocument>
#include <QDomElement>

#include <exception>
#include <memory>

namespace TLV_Common {

namespace {

const QString kCreateMessageCaller = QStringLiteral("TLV_Common::CMessageFactory::createMessage()");
const QString kDomElementCaller = QStringLiteral("TLV_Common::CMessageFactory::DomElementToMessage");

} // namespace

CMessageFactory::CMessageFactory(CMessageDatabase* database, QObject* parent)
    : QObject(parent)
    , m_Database(database)
{
}

QString CMessageFactory::getSenderName(QObject* sender)
{
    return CGenericMessageHandler::nameOfSender(sender);
}

CMessageContext* CMessageFactory::createContext(QObject* sender, const QDate& date, const QTime& time,
                                                const QString& uptime, const QString& contextName)
{
    return new CMessageContext(getSenderName(sender), date, time, uptime, contextName);
}

CMessageData* CMessageFactory::createMessage(QObject* sender, const QDate& date, const QTime& time,
                                             const QString& uptime, const QString& symbolicName,
                                             const QString& caller)
{
    return new CMessageData(getSenderName(sender), date, time, uptime, symbolicName, caller, m_Database);
}

CMessageData* CMessageFactory::createMessage(QObject* sender, const QDate& date, const QTime& time,
                                             const QString& uptime, const QString& symbolicName,
                                             const QString& caller, const TMessageParameters& parameters)
{
    return createNamedMessage(sender, getSenderName(sender), date, time, uptime, symbolicName, caller, parameters);
}

CMessageData* CMessageFactory::createNamedMessage(QObject* /*sender*/, const QString& senderName, const QDate& date,
                                                  const QTime& time, const QString& uptime,
                                                  const QString& symbolicName, const QString& caller,
                                                  const TMessageParameters& parameters)
{
    return new CMessageData(senderName, date, time, uptime, symbolicName, caller, m_Database, parameters);
}

CAbstractMessage* CMessageFactory::createMessage(QObject* sender, const QString& xmlMessageData)
{
    return createNamedMessage(sender, getSenderName(sender), xmlMessageData);
}

CAbstractMessage* CMessageFactory::createNamedMessage(QObject* sender, const QString& senderName,
                                                      const QString& xmlMessageData)
{
    CCommonMessageHandler* handler = CCommonMessageHandler::instance();
    try {
        QString text = xmlMessageData;
        const int lastClose = text.lastIndexOf(QLatin1Char('>'));
        if (lastClose >= 0)
            text.truncate(lastClose + 1);

        QDomDocument document;
        QString errorText;
        int errorLine = 0;
        int errorColumn = 0;
        if (!document.setContent(text.toUtf8(), false, &errorText, &errorLine, &errorColumn)) {
            QString escaped = text;
            escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(QLatin1Char('>'), QStringLiteral("&gt;"));
            handler->appendMessage(WCL_ErrorParsingXMLData, sender, kCreateMessageCaller,
                                   QStringLiteral("LINE"), QString::number(errorLine),
                                   QStringLiteral("COLUMN"), QString::number(errorColumn),
                                   QStringLiteral("ERRORDESCRIPTION"), errorText,
                                   QStringLiteral("XML_DATA"), escaped);
            return nullptr;
        }

        const QDomElement root = document.documentElement();
        if (root.tagName() != QLatin1String("SYSMESSAGE")) {
            handler->appendMessage(WCL_UnexpectedXMLMessageTag, sender, kCreateMessageCaller,
                                   QStringLiteral("EXPECTED"), QStringLiteral("SYSMESSAGE"),
                                   QStringLiteral("ACTUAL"), root.tagName().toUpper());
            return nullptr;
        }

        QDate date = root.hasAttribute(QStringLiteral("Date"))
            ? QDate::fromString(root.attribute(QStringLiteral("Date")), MessageNativeDateFormat)
            : QDate();
        if (!date.isValid())
            date = QDate::currentDate();
        QTime time = root.hasAttribute(QStringLiteral("Time"))
            ? QTime::fromString(root.attribute(QStringLiteral("Time")), MessageNativeTimeFormat)
            : QTime();
        if (!time.isValid())
            time = QTime::currentTime();
        const QString uptime = root.attribute(QStringLiteral("Uptime"));

        const QDomNodeList childNodes = root.childNodes();
        if (childNodes.count() != 1) {
            handler->appendMessage(WCL_UnexpectedSysMessageChildCount, sender, kCreateMessageCaller,
                                   QStringLiteral("COUNT"), QString::number(childNodes.count()));
            return nullptr;
        }
        const QDomNode child = childNodes.at(0);
        if (!child.isElement()) {
            handler->appendMessage(WCL_UnexpectedNodeType, sender, kCreateMessageCaller,
                                   QStringLiteral("EXPECTED"), QString::number(QDomNode::ElementNode),
                                   QStringLiteral("ACTUAL"), QString::number(child.nodeType()));
            return nullptr;
        }
        return elementToMessage(child.toElement(), sender, senderName, date, time, uptime, nullptr);
    } catch (const std::exception& exception) {
        handler->appendException(sender, QStringLiteral("TLV_Common::CMessageFactory::createMessage(QString xmlData)"),
                                 QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        handler->appendException(sender, QStringLiteral("TLV_Common::CMessageFactory::createMessage(QString xmlData)"));
    }
    return nullptr;
}

CAbstractMessage* CMessageFactory::DomElementToMessage(const QDomElement& element, QObject* sender, const QDate& date,
                                                       const QTime& time, const QString& uptime, QObject* parent)
{
    return elementToMessage(element, sender, getSenderName(sender), date, time, uptime, parent);
}

CAbstractMessage* CMessageFactory::elementToMessage(const QDomElement& element, QObject* sender,
                                                    const QString& senderName, const QDate& date,
                                                    const QTime& time, const QString& uptime, QObject* parent)
{
    if (element.isNull()) {
        CCommonMessageHandler::instance()->appendMessage(WCL_ElementIsEmpty, sender, kDomElementCaller);
        return nullptr;
    }

    const QString tag = element.tagName();
    std::unique_ptr<CAbstractMessage> made;
    if (tag == QLatin1String("CONTEXT")) {
        made.reset(new CMessageContext(nullptr, senderName, date, time, uptime,
                                       element.attribute(QStringLiteral("Name"))));
    } else if (tag == QLatin1String("MESSAGE")) {
        made.reset(new CMessageData(nullptr, senderName, date, time, uptime,
                                    element.attribute(QStringLiteral("Name")),
                                    element.attribute(QStringLiteral("Caller")), m_Database));
    } else if (tag == QLatin1String("PARAM")) {
        if (auto* message = qobject_cast<CMessageData*>(parent))
            message->getParameters().insert(element.attribute(QStringLiteral("Name")),
                                            element.attribute(QStringLiteral("Value")));
        // A PARAM makes no message; whatever is nested in it has nowhere to go.
        return nullptr;
    } else {
        CCommonMessageHandler::instance()->appendMessage(WCL_UnexpectedXMLMessageTag, sender, kDomElementCaller,
                                                         QStringLiteral("TAGNAME"), tag);
        return nullptr;
    }
    if (element.hasAttribute(QStringLiteral("Sender")))
        made->setSenderName(element.attribute(QStringLiteral("Sender")));

    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        elementToMessage(child, sender, senderName, date, time, uptime, made.get());

    // Attach to the parent only once complete, so a context's severity sees all children.
    if (parent)
        made->setParent(parent);
    return made.release();
}

CAbstractMessage* CMessageFactory::copyTree(const CAbstractMessage* message, QObject* parent)
{
    std::unique_ptr<CAbstractMessage> copy;
    if (const auto* data = qobject_cast<const CMessageData*>(message)) {
        copy.reset(new CMessageData(nullptr, data->getSenderName(), data->getDate(), data->getTime(),
                                    data->getUptime(), data->getSymbolicName(), data->getCaller(),
                                    data->getMessageDatabase(), data->m_Parameters));
    } else if (const auto* context = qobject_cast<const CMessageContext*>(message)) {
        copy.reset(new CMessageContext(nullptr, context->getSenderName(), context->getDate(), context->getTime(),
                                       context->getUptime(), context->getContextName()));
    } else {
        return nullptr;
    }
    for (QObject* child : message->children()) {
        if (const auto* childMessage = qobject_cast<const CAbstractMessage*>(child))
            copyTree(childMessage, copy.get());
    }
    copy->setParent(parent);
    return copy.release();
}

CAbstractMessage* CMessageFactory::duplicateMessage(QObject* sender, CAbstractMessage* message, QObject* parent)
{
    if (!message)
        return nullptr;
    try {
        return copyTree(message, parent);
    } catch (const std::exception& exception) {
        CCommonMessageHandler::instance()->appendException(
            sender, QStringLiteral("TLV_Common::CMessageFactory::duplicateMessage()"),
            QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        CCommonMessageHandler::instance()->appendException(
            sender, QStringLiteral("TLV_Common::CMessageFactory::duplicateMessage()"));
    }
    return nullptr;
}

} // namespace TLV_Common
