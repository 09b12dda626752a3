/*
 * Delivers each record to the registered appenders in turn and then deletes it, so an appender
 * must not keep the pointer beyond doWrite().
 */
#include "TLV_Common/log/LogWorker.h"

#include "TLV_Common/log/AbstractLogAppender.h"
#include "TLV_Common/log/LogMessage.h"

namespace TLV_Common {

CLogWorker::CLogWorker(QObject* parent)
    : QObject(parent)
{
}

CLogWorker::~CLogWorker() = default;

void CLogWorker::addLogAppender(CAbstractLogAppender* appender)
{
    QMutexLocker locker(&m_mutex);
    // A second add of the same appender is ignored, else it would write each record twice.
    if (!m_appenders.contains(appender))
        m_appenders.append(appender);
}

void CLogWorker::removeLogAppender(CAbstractLogAppender* appender)
{
    QMutexLocker locker(&m_mutex);
    m_appenders.removeOne(appender);
}

void CLogWorker::processLogMessageAdded(TLV_Common::CLogMessage* logMessage)
{
    // Works on a copy, so the mutex isn't held during slow file writes.
    QList<CAbstractLogAppender*> appenders;
    {
        QMutexLocker locker(&m_mutex);
        appenders = m_appenders;
    }
    for (CAbstractLogAppender* appender : appenders) {
        if (appender)
            appender->doWrite(logMessage);
    }
    delete logMessage;
}

} // namespace TLV_Common
