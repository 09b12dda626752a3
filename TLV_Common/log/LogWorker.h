#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QList>
#include <QMutex>
#include <QObject>

namespace TLV_Common {

class CAbstractLogAppender;
class CLogMessage;

// Runs on a log's "LogWorkerThread" and hands every record to the appenders
// in the order they were added. The appenders are not owned.
class TLV_COMMON_EXPORT CLogWorker : public QObject
{
    Q_OBJECT

public:
    explicit CLogWorker(QObject* parent = nullptr);
    ~CLogWorker() override;

    void addLogAppender(CAbstractLogAppender* appender);
    void removeLogAppender(CAbstractLogAppender* appender);

public slots:
    void processLogMessageAdded(TLV_Common::CLogMessage* logMessage);

private:
    // Guarded so that appenders may be added from the log's thread while
    // this worker delivers records.
    mutable QMutex m_mutex;
    QList<CAbstractLogAppender*> m_appenders;
};

} // namespace TLV_Common
