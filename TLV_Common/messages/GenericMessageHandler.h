#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/messages/MessageAppender.h"
#include "TLV_Common/messages/MessageTypes.h"

#include <QDate>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QThread>
#include <QTime>

namespace TLV_Common {

// Base of every module's message handler. Stamps a report with date, time and
// the module's uptime and sends it out through newMessage; reports made while
// nobody listens are kept and delivered when the first receiver connects.
//
// The sender's name is read when the report is made, on the reporting thread,
// so that a sender destroyed before its message is built is never asked.
// A receiver connected directly reads it with reportedSenderName() while the
// signal is being delivered.
class TLV_COMMON_EXPORT CGenericMessageHandler : public QObject, public IMessageAppender
{
    Q_OBJECT

public:
    ~CGenericMessageHandler() override;

    // The order of the virtual functions below is part of the binary
    // interface: plug-ins built apart call through these table slots. The
    // functions added to QObject's come first, then those of IMessageAppender.
protected:
    virtual void emitMessage(QObject* sender, const QDate& date, const QTime& time,
                             const TMessageTime& uptime, const QString& symbolicName,
                             const QString& caller, const TMessageParameters& parameters);

public:
    virtual QString moduleExceptionName() = 0;
    virtual void appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                               const QString& name1, const QString& value1,
                               const QString& name2, const QString& value2,
                               const QString& name3, const QString& value3,
                               const QString& name4, const QString& value4,
                               const QString& name5, const QString& value5);
    virtual void appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                               const QString& name1, const QString& value1,
                               const QString& name2, const QString& value2,
                               const QString& name3, const QString& value3,
                               const QString& name4, const QString& value4);

    TMessageTime getUptime() override;
    TMessageTime getStartTime() override;
    void setStartTime(const TMessageTime& startTime) override;
    void appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                       const QString& name1, const QString& value1,
                       const QString& name2, const QString& value2,
                       const QString& name3, const QString& value3) override;
    void appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                       const QString& name1, const QString& value1,
                       const QString& name2, const QString& value2) override;
    void appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                       const QString& name1, const QString& value1) override;
    void appendMessage(const QString& symbolicName, QObject* sender, const QString& caller) override;
    void appendException(QObject* sender, const QString& caller, const QString& details) override;
    void appendException(QObject* sender, const QString& caller) override;

    // The name an object reports through INameReader; empty for null senders,
    // objects without the interface and objects whose getName throws.
    static QString nameOfSender(QObject* sender);

    // While newMessage is being delivered on the reporting thread: the name
    // taken from 'sender' when the report was made. Returns false outside of
    // such a delivery or for another sender.
    static bool reportedSenderName(QObject* sender, QString* name);

signals:
    void newMessage(QObject* sender, QDate date, QTime time, TLV_Common::TMessageTime uptime,
                    QString symbolicName, QString caller, TLV_Common::TMessageParameters parameters);

protected:
    explicit CGenericMessageHandler(QObject* parent = nullptr);

    void connectNotify(const QMetaMethod& signal) override;
    // The sender name of reports whose sender tells no name of its own (none,
    // or an object without INameReader): the module's own objects. Set once,
    // before the first report.
    void setOwnSenderName(const QString& name) { m_OwnSenderName = name; }

private:
    struct PendingReport
    {
        QObject* sender = nullptr;
        QString senderName;
        QDate date;
        QTime time;
        TMessageTime uptime;
        QString symbolicName;
        QString caller;
        TMessageParameters parameters;
    };

    void report(const QString& symbolicName, QObject* sender, const QString& caller,
                TMessageParameters parameters);
    void deliver(const PendingReport& report);
    void deliverPending();
    bool hasReceivers() const;

    TMessageTime m_StartTime;
    QString m_OwnSenderName;
    QList<PendingReport> m_PendingReports;
    QMutex m_PendingLock;
    // Serialises the draining of the pending list; recursive because a
    // receiver may connect again while reports are being delivered.
    QRecursiveMutex m_DeliveryLock;
    QThread* m_DrainingThread = nullptr;
};

} // namespace TLV_Common
