/*
 * Turns each logging call into a heap-allocated record, stamps it on the calling thread and hands
 * it by signal to a worker living on its own thread. Changes to the appender list travel through
 * the same queue, so they keep their place among the records. Shutdown has a fixed order: drain
 * and stop the thread, cut the connection, then delete the worker.
 */
#include "TLV_Common/log/Log.h"

#include "TLV_Common/log/LogMessage.h"
#include "TLV_Common/log/LogWorker.h"
#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/messages/CommonMessageIds.h"
#include "TLV_Common/messages/MessageUtilities.h"

#include <QDate>
#include <QDebug>
#include <QEvent>
#include <QTime>

#include <typeinfo>

namespace TLV_Common {

CLog::CLog(QObject* parent)
    : QObject(parent)
    , m_worker(new CLogWorker())
    , m_startTime(CMessageUtilities::getCurrentTime())
{
    m_thread.setObjectName(QStringLiteral("LogWorkerThread"));
    m_thread.start(QThread::currentThread()->priority());
    m_worker->moveToThread(&m_thread);
    // The signal crosses threads through a queued call, which needs its argument type registered
    // under the name used in the signal.
    qRegisterMetaType<TLV_Common::CLogMessage*>("TLV_Common::CLogMessage*");
    createConnections();
}

CLog::~CLog()
{
    finishWriting();
    destroyConnections();
    // Deleting an object of another thread is allowed here because that thread has finished.
    delete m_worker;
    m_worker = nullptr;
}

void CLog::finishWriting()
{
    // A subclass destructor may have drained the queue already; the call from the base destructor
    // then ends here.
    if (!m_thread.isRunning())
        return;
    // Quitting from inside the worker's queue lets it write every record
    // that was emitted before; quit() from here could drop queued records.
    QMetaObject::invokeMethod(m_worker, [thread = &m_thread]() { thread->quit(); },
                              Qt::QueuedConnection);
    m_thread.wait();
}

bool CLog::event(QEvent* event)
{
    // An exception from a handler is caught here and not let out into Qt's event loop; the event
    // then counts as not handled.
    try {
        return QObject::event(event);
    } catch (...) {
        QMessageLogger().debug("CLog::event - exception while handling an event of type %s",
                               event ? typeid(*event).name() : "null");
        return false;
    }
}

void CLog::add(const QString& message, const QString& caller)
{
    record(LOG_PLAIN, message, caller);
}

void CLog::info(const QString& message, const QString& caller)
{
    record(LOG_INFO, message, caller);
}

void CLog::warn(const QString& message, const QString& caller)
{
    record(LOG_WARNING, message, caller);
}

void CLog::error(const QString& message, const QString& caller)
{
    record(LOG_ERROR, message, caller);
}

void CLog::record(int type, const QString& message, const QString& caller)
{
    // The stamps are taken here, not on the worker, so time spent waiting in the queue doesn't
    // shift them.
    const TMessageTime uptime = getUptime();
    const QTime time = QTime::currentTime();
    const QDate date = QDate::currentDate();
    auto* logMessage = new CLogMessage(static_cast<LOG_MESSAGE_TYPE>(type), message, caller, date,
                                       time, uptime);
    // The worker deletes the record on its own thread, so it must belong there.
    logMessage->moveToThread(&m_thread);
    // From here on the record belongs to the worker; it may already be deleted when emit returns.
    emit logMessageAdded(logMessage);
}

void CLog::addLogAppender(CAbstractLogAppender* appender)
{
    // Through the worker's queue: records made before go to the appenders
    // that were there when they were made.
    onWorker([worker = m_worker, appender]() { worker->addLogAppender(appender); });
}

void CLog::removeLogAppender(CAbstractLogAppender* appender)
{
    // Blocking, so the caller may delete the appender once this returns.
    onWorker([worker = m_worker, appender]() { worker->removeLogAppender(appender); });
}

void CLog::onWorker(const std::function<void()>& call)
{
    // A blocking call to the thread one is already on would deadlock, and without a running thread
    // nobody would serve the queue; in both cases the call runs directly.
    if (!m_thread.isRunning() || QThread::currentThread() == &m_thread)
        call();
    else
        QMetaObject::invokeMethod(m_worker, call, Qt::BlockingQueuedConnection);
}

TMessageTime CLog::getStartTime() const
{
    return m_startTime;
}

void CLog::setStartTime(const TMessageTime& startTime)
{
    // Changes the uptime of later records only; queued ones carry theirs already.
    m_startTime = startTime;
}

TMessageTime CLog::getUptime() const
{
    return CMessageUtilities::getTimeDiff(m_startTime, CMessageUtilities::getCurrentTime());
}

void CLog::createConnections()
{
    const QMetaObject::Connection connection =
        connect(this, &CLog::logMessageAdded, m_worker, &CLogWorker::processLogMessageAdded,
                Qt::AutoConnection);
    if (!connection) {
        CCommonMessageHandler::instance()->appendMessage(WCL_ConnectToSignalFailed, this,
                                                         QStringLiteral("CLog::createConnections()"),
                                                         QStringLiteral("SIGNAL"),
                                                         QStringLiteral("CLog::logMessageAdded())"));
    }
}

void CLog::destroyConnections()
{
    disconnect(this, &CLog::logMessageAdded, m_worker, &CLogWorker::processLogMessageAdded);
}

} // namespace TLV_Common
