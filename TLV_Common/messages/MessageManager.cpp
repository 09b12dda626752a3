#include "TLV_Common/messages/MessageManager.h"

#include "TLV_Common/messages/AbstractMessage.h"
#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/messages/MessageContext.h"
#include "TLV_Common/messages/MessageData.h"
#include "TLV_Common/messages/MessageDatabase.h"
#include "TLV_Common/messages/MessageList.h"
#include "TLV_Common/messages/MessageManagerWorker.h"
#include "TLV_Common/messages/MessageUtilities.h"

#include <QEvent>
#include <QtDebug>

#include <exception>
#include <typeinfo>

namespace TLV_Common {

namespace {
const QString kCreateConnectionsCaller = QStringLiteral("CMessageManager::createConnections()");
}

CMessageManager::CMessageManager(QObject* parent)
    : QObject(parent)
    , m_StartTime(CMessageUtilities::getCurrentTime())
    , m_Database(new CMessageDatabase(this))
    , m_List(new CMessageList(this))
    , m_Worker(new CMessageManagerWorker(m_Database, this))
{
    qRegisterMetaType<QObject*>("QObject*");
    qRegisterMetaType<QDate>("QDate");
    qRegisterMetaType<QTime>("QTime");
    qRegisterMetaType<QString>("QString");
    registerMessageMetaTypes();
    qRegisterMetaType<TLV_Common::CAbstractMessage*>("TLV_Common::CAbstractMessage*");
    qRegisterMetaType<TLV_Common::CMessageData*>("TLV_Common::CMessageData*");
    qRegisterMetaType<TLV_Common::CMessageContext*>("TLV_Common::CMessageContext*");
    createConnections();
}

CMessageManager::~CMessageManager()
{
    destroyConnections();
}

void CMessageManager::createConnections()
{
    CCommonMessageHandler* handler = CCommonMessageHandler::instance();
    if (!connect(this, &CMessageManager::createMessageFromParameters, m_Worker,
                 &CMessageManagerWorker::processCreateMessageFromParameters)) {
        handler->appendMessage(WCL_ConnectToSignalFailed, this, kCreateConnectionsCaller, QStringLiteral("SIGNAL"),
                               QStringLiteral("CMessageManager::createMessageFromParameters())"));
    }
    if (!connect(this, &CMessageManager::createMessageFromXMLData, m_Worker,
                 &CMessageManagerWorker::processCreateMessageFromXMLData)) {
        handler->appendMessage(WCL_ConnectToSignalFailed, this, kCreateConnectionsCaller, QStringLiteral("SIGNAL"),
                               QStringLiteral("CMessageManager::createMessageFromXMLData()"));
    }
    if (!connect(m_Worker, &CMessageManagerWorker::newMessageCreated, this,
                 &CMessageManager::processNewMessageCreated)) {
        handler->appendMessage(WCL_ConnectToSignalFailed, this, kCreateConnectionsCaller, QStringLiteral("SIGNAL"),
                               QStringLiteral("CMessageManagerWorker::newMessageCreated()"));
    }
    // Direct, so that the sender's name recorded with the report reaches us;
    // the connection to the worker does the queueing. Connecting makes the
    // handler deliver what it kept so far.
    if (!connect(handler, &CGenericMessageHandler::newMessage, this, &CMessageManager::appendMessage,
                 Qt::DirectConnection)) {
        handler->appendMessage(WCL_ConnectToSignalFailed, this, kCreateConnectionsCaller, QStringLiteral("SIGNAL"),
                               QStringLiteral("CommonMessageHandler::newMessage()"));
    }
    if (CCommonMessageHandler::exists())
        handler->setStartTime(m_StartTime);
}

void CMessageManager::destroyConnections()
{
    if (CCommonMessageHandler::exists())
        disconnect(CCommonMessageHandler::instance(), nullptr, this, nullptr);
    disconnect(m_Worker, nullptr, this, nullptr);
    disconnect(this, nullptr, m_Worker, nullptr);
}

void CMessageManager::appendMessage(QObject* sender, QDate date, QTime time, TLV_Common::TMessageTime uptime,
                                    QString symbolicName, QString caller, TLV_Common::TMessageParameters parameters)
{
    try {
        QString senderName;
        if (!CGenericMessageHandler::reportedSenderName(sender, &senderName))
            senderName = CGenericMessageHandler::nameOfSender(sender);
        emit createMessageFromParameters(sender, date, time, uptime, symbolicName, caller, parameters, senderName);
    } catch (const std::exception& exception) {
        CCommonMessageHandler::instance()->appendException(sender, QStringLiteral("CMessageManager::appendMessage()"),
                                                           QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        CCommonMessageHandler::instance()->appendException(sender, QStringLiteral("CMessageManager::appendMessage()"));
    }
}

void CMessageManager::appendXMLMessage(QObject* sender, QString xmlMessageData)
{
    try {
        emit createMessageFromXMLData(sender, xmlMessageData, CGenericMessageHandler::nameOfSender(sender));
    } catch (const std::exception& exception) {
        CCommonMessageHandler::instance()->appendException(
            sender, QStringLiteral("CMessageManager::appendXMLMessage()"), QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        CCommonMessageHandler::instance()->appendException(sender,
                                                           QStringLiteral("CMessageManager::appendXMLMessage()"));
    }
}

void CMessageManager::processNewMessageCreated(TLV_Common::CAbstractMessage* message)
{
    m_List->append(message);
    emit newMessageReceived(message);
}

void CMessageManager::appendMessageDatabase(const QString& fileName)
{
    m_Database->appendFile(fileName);
}

void CMessageManager::clearMessageDatabase()
{
    m_Database->clear();
}

void CMessageManager::setMessageDatabaseLanguage(const QString& language)
{
    m_Database->setLanguage(language);
}

QString CMessageManager::getMessageDatabaseLanguage() const
{
    return m_Database->getLanguage();
}

CMessageDatabase* CMessageManager::getMessageDatabase() const
{
    return m_Database;
}

CMessageList* CMessageManager::getMessageList() const
{
    return m_List;
}

QReadWriteLock* CMessageManager::messageDatabaseLock() const
{
    return m_Database->entriesLock();
}

void CMessageManager::setLogPath(const QString& logPath)
{
    m_Worker->setLogPath(logPath);
}

TMessageTime CMessageManager::getUptime()
{
    return CMessageUtilities::getTimeDiff(m_StartTime, CMessageUtilities::getCurrentTime());
}

TMessageTime CMessageManager::getStartTime()
{
    return m_StartTime;
}

void CMessageManager::setStartTime(const TMessageTime& startTime)
{
    m_StartTime = startTime;
}

bool CMessageManager::event(QEvent* event)
{
    try {
        return QObject::event(event);
    } catch (...) {
        qDebug() << "Exception error in CMessageManager::event, event type =" << typeid(*event).name();
        return false;
    }
}

} // namespace TLV_Common
