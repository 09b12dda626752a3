#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/messages/MessageTypes.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>

namespace TLV_Common {

class CAbstractLogAppender;
class CLogMessage;
class CLogWorker;

// A log: each call becomes a record stamped with local date, time and the
// uptime since the start time, and is queued to the log's own worker thread,
// which writes it through the appenders. Callers never wait for a file.
// Destroying a log writes every record made before.
class TLV_COMMON_EXPORT CLog : public QObject
{
    Q_OBJECT

public:
    explicit CLog(QObject* parent = nullptr);
    ~CLog() override;

    bool event(QEvent* event) override;

    virtual void add(const QString& message, const QString& caller = QString());
    virtual void info(const QString& message, const QString& caller = QString());
    virtual void warn(const QString& message, const QString& caller = QString());
    virtual void error(const QString& message, const QString& caller = QString());

    // Appenders are added before the first record; they are not owned.
    void addLogAppender(CAbstractLogAppender* appender);
    void removeLogAppender(CAbstractLogAppender* appender);

    TMessageTime getStartTime() const;
    void setStartTime(const TMessageTime& startTime);
    TMessageTime getUptime() const;

signals:
    void logMessageAdded(TLV_Common::CLogMessage* logMessage);

protected:
    void createConnections();
    void destroyConnections();
    // Writes every record made so far and stops the worker thread. Logs that
    // own appenders call it first in their destructor, before the appenders
    // go; later records are not written.
    void finishWriting();

private:
    void record(int type, const QString& message, const QString& caller);
    // Runs the call on the worker thread after every record queued so far.
    void onWorker(const std::function<void()>& call);

    QThread m_thread;
    CLogWorker* m_worker = nullptr;
    TMessageTime m_startTime;
};

} // namespace TLV_Common
