/*
 * Takes reports as parameters or as XML, has the factory build a message from each, and sends the
 * result through postProcess: identifier check, log record, then the newMessageCreated signal. An
 * exception from any of these steps is caught in the slot and becomes a report of its own through
 * CCommonMessageHandler. The log file is opened by the first message written, so a log path has to
 * be set before that.
 */
#include "TLV_Common/messages/MessageManagerWorker.h"

#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/messages/MessageContext.h"
#include "TLV_Common/messages/MessageData.h"
#include "TLV_Common/messages/MessageDatabase.h"
#include "TLV_Common/messages/MessageFactory.h"
#include "TLV_Common/messages/MessageLogFile.h"
#include "TLV_Common/messages/MessageUtilities.h"
#include "TLV_Common/messages/ReportedSender.h"

#include <QDir>

#include <exception>

namespace TLV_Common {

// The factory is a child of the worker, so it is deleted with the worker and follows it when the
// worker moves to another thread. The database is only pointed to and must stay alive while
// messages are processed.
CMessageManagerWorker::CMessageManagerWorker(CMessageDatabase* database, QObject* parent)
    : QObject(parent)
    , m_Database(database)
    , m_Factory(new CMessageFactory(database, this))
{
}

// Defined here because the header only forward-declares CMessageLogFile, and the unique_ptr needs
// the complete type to delete it.
CMessageManagerWorker::~CMessageManagerWorker() = default;

void CMessageManagerWorker::setLogPath(const QString& logPath)
{
    if (logPath != m_LogPath)
        m_LogPath = logPath;
}

QString CMessageManagerWorker::logFilePath() const
{
    return m_Log ? m_Log->filePath() : QString();
}

void CMessageManagerWorker::processCreateMessageFromParameters(QObject* /*sender*/, QDate date, QTime time,
                                                               TLV_Common::TMessageTime uptime,
                                                               QString symbolicName, QString caller,
                                                               TLV_Common::TMessageParameters parameters,
                                                               QString senderName)
{
    // Declared outside the try block because the catch blocks use it as the sender too.
    CReportedSender reportedSender(senderName);
    try {
        CAbstractMessage* message
            = m_Factory->createNamedMessage(&reportedSender, senderName, date, time,
                                            CMessageUtilities::messageTimeAsString(uptime), symbolicName, caller,
                                            parameters);
        // Inside the try block, so a failure while checking, logging or running a directly
        // connected receiver is reported as well.
        postProcess(message);
    } catch (const std::exception& exception) {
        CCommonMessageHandler::instance()->appendException(
            &reportedSender, QStringLiteral("CMessageManagerWorker::processCreateMessageFromParameters()"),
            QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        CCommonMessageHandler::instance()->appendException(
            &reportedSender, QStringLiteral("CMessageManagerWorker::processCreateMessageFromParameters()"));
    }
}

void CMessageManagerWorker::processCreateMessageFromXMLData(QObject* /*sender*/, QString xmlMessageData,
                                                            QString senderName)
{
    CReportedSender reportedSender(senderName);
    try {
        CAbstractMessage* message = m_Factory->createNamedMessage(&reportedSender, senderName, xmlMessageData);
        if (message)
            postProcess(message);
    } catch (const std::exception& exception) {
        CCommonMessageHandler::instance()->appendException(
            &reportedSender, QStringLiteral("CMessageManagerWorker::processCreateMessageFromXMLData()"),
            QString::fromLocal8Bit(exception.what()));
    } catch (...) {
        CCommonMessageHandler::instance()->appendException(
            &reportedSender, QStringLiteral("CMessageManagerWorker::processCreateMessageFromXMLData()"));
    }
}

void CMessageManagerWorker::postProcess(CAbstractMessage* message)
{
    if (!message)
        return;
    // The check comes first, so a not-found report made on this thread is logged ahead of the
    // message it is about. The signal comes last, when the record has been handed to the log.
    checkSymbolicNames(message);
    writeToLog(message);
    emit newMessageCreated(message);
}

// A null or empty database turns the check off; otherwise each identifier would bring a not-found
// report with it.
void CMessageManagerWorker::checkSymbolicNames(CAbstractMessage* message)
{
    if (auto* data = qobject_cast<CMessageData*>(message)) {
        const QString symbolicName = data->getSymbolicName();
        // The not-found report itself is not checked: a database without that
        // identifier would otherwise report it about itself without end.
        if (symbolicName != WCL_SymbolicMessageNameNotFound && m_Database && m_Database->count() > 0
            && !m_Database->hasEntry(symbolicName)) {
            CReportedSender reportedSender(data->getSenderName());
            CCommonMessageHandler::instance()->appendMessage(
                WCL_SymbolicMessageNameNotFound, &reportedSender,
                QStringLiteral("CMessageManagerWorker::checkSymbolicNames"), QStringLiteral("NAME"), symbolicName);
        }
    }
    // Messages can be nested as QObject children, so the recursion reaches them at any depth, also
    // below a message that is not a CMessageData itself. Children of other types are skipped.
    for (QObject* child : message->children()) {
        if (auto* childMessage = qobject_cast<CAbstractMessage*>(child))
            checkSymbolicNames(childMessage);
    }
}

void CMessageManagerWorker::writeToLog(CAbstractMessage* message)
{
    if (!m_Log) {
        QString folder = m_LogPath;
        if (folder.isEmpty()) {
            folder = CApplicationEnvironment().logPath();
        } else if (!QDir(folder).exists()) {
            CApplicationEnvironment::makePath(folder);
        }
        // The name is simply appended: "/tmp/logs/" gives "/tmp/logs/message.log", which is why
        // the folder must end with a separator.
        m_Log = std::make_unique<CMessageLogFile>(folder + CMessageUtilities::messageLogFilename());
    }
    m_Log->append(message);
}

} // namespace TLV_Common
