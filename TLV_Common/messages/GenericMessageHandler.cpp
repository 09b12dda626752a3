#include "TLV_Common/messages/GenericMessageHandler.h"

#include "TLV_Common/messages/MessageUtilities.h"
#include "TLV_Common/messages/NameReader.h"

#include <QMetaMethod>
#include <QtDebug>

namespace TLV_Common {

namespace {

// The report that is being delivered on this thread right now.
struct DeliveredReport
{
    QObject* sender = nullptr;
    const QString* senderName = nullptr;
};

thread_local DeliveredReport t_DeliveredReport;

void insertPair(TMessageParameters& parameters, const QString& name, const QString& value)
{
    if (!parameters.contains(name))
        parameters.insert(name, value);
}

} // namespace

CGenericMessageHandler::CGenericMessageHandler(QObject* parent)
    : QObject(parent)
    , m_StartTime(CMessageUtilities::getCurrentTime())
{
    registerMessageMetaTypes();
}

CGenericMessageHandler::~CGenericMessageHandler() = default;

TMessageTime CGenericMessageHandler::getUptime()
{
    return CMessageUtilities::getTimeDiff(m_StartTime, CMessageUtilities::getCurrentTime());
}

TMessageTime CGenericMessageHandler::getStartTime()
{
    return m_StartTime;
}

void CGenericMessageHandler::setStartTime(const TMessageTime& startTime)
{
    m_StartTime = startTime;
}

void CGenericMessageHandler::appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                                           const QString& name1, const QString& value1,
                                           const QString& name2, const QString& value2,
                                           const QString& name3, const QString& value3,
                                           const QString& name4, const QString& value4,
                                           const QString& name5, const QString& value5)
{
    TMessageParameters parameters;
    parameters.insert(name1, value1);
    insertPair(parameters, name2, value2);
    insertPair(parameters, name3, value3);
    insertPair(parameters, name4, value4);
    insertPair(parameters, name5, value5);
    report(symbolicName, sender, caller, parameters);
}

void CGenericMessageHandler::appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                                           const QString& name1, const QString& value1,
                                           const QString& name2, const QString& value2,
                                           const QString& name3, const QString& value3,
                                           const QString& name4, const QString& value4)
{
    TMessageParameters parameters;
    parameters.insert(name1, value1);
    insertPair(parameters, name2, value2);
    insertPair(parameters, name3, value3);
    insertPair(parameters, name4, value4);
    report(symbolicName, sender, caller, parameters);
}

void CGenericMessageHandler::appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                                           const QString& name1, const QString& value1,
                                           const QString& name2, const QString& value2,
                                           const QString& name3, const QString& value3)
{
    TMessageParameters parameters;
    parameters.insert(name1, value1);
    insertPair(parameters, name2, value2);
    insertPair(parameters, name3, value3);
    report(symbolicName, sender, caller, parameters);
}

void CGenericMessageHandler::appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                                           const QString& name1, const QString& value1,
                                           const QString& name2, const QString& value2)
{
    TMessageParameters parameters;
    parameters.insert(name1, value1);
    insertPair(parameters, name2, value2);
    report(symbolicName, sender, caller, parameters);
}

void CGenericMessageHandler::appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                                           const QString& name1, const QString& value1)
{
    TMessageParameters parameters;
    parameters.insert(name1, value1);
    report(symbolicName, sender, caller, parameters);
}

void CGenericMessageHandler::appendMessage(const QString& symbolicName, QObject* sender, const QString& caller)
{
    report(symbolicName, sender, caller, TMessageParameters());
}

void CGenericMessageHandler::appendException(QObject* sender, const QString& caller, const QString& details)
{
    TMessageParameters parameters;
    parameters.insert(QStringLiteral("DETAILS"), details);
    report(moduleExceptionName(), sender, caller, parameters);
}

void CGenericMessageHandler::appendException(QObject* sender, const QString& caller)
{
    appendException(sender, caller, QString(""));
}

void CGenericMessageHandler::report(const QString& symbolicName, QObject* sender, const QString& caller,
                                    TMessageParameters parameters)
{
    const TMessageTime uptime = getUptime();
    const QTime time = QTime::currentTime();
    const QDate date = QDate::currentDate();
    emitMessage(sender, date, time, uptime, symbolicName, caller, parameters);
}

QString CGenericMessageHandler::nameOfSender(QObject* sender)
{
    if (!sender)
        return QString();
    try {
        if (INameReader* reader = qobject_cast<INameReader*>(sender))
            return reader->getName();
    } catch (...) {
        qDebug() << "Exception error in CMessageFactory::getSenderName()";
    }
    return QString();
}

bool CGenericMessageHandler::reportedSenderName(QObject* sender, QString* name)
{
    if (!t_DeliveredReport.senderName || t_DeliveredReport.sender != sender)
        return false;
    if (name)
        *name = *t_DeliveredReport.senderName;
    return true;
}

bool CGenericMessageHandler::hasReceivers() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&CGenericMessageHandler::newMessage);
    return isSignalConnected(signal);
}

void CGenericMessageHandler::emitMessage(QObject* sender, const QDate& date, const QTime& time,
                                         const TMessageTime& uptime, const QString& symbolicName,
                                         const QString& caller, const TMessageParameters& parameters)
{
    PendingReport record;
    record.sender = sender;
    record.senderName = nameOfSender(sender);
    if (record.senderName.isEmpty() && !qobject_cast<INameReader*>(sender))
        record.senderName = m_OwnSenderName;
    record.date = date;
    record.time = time;
    record.uptime = uptime;
    record.symbolicName = symbolicName;
    record.caller = caller;
    record.parameters = parameters;

    {
        QMutexLocker locker(&m_PendingLock);
        // A report made while kept reports are delivered on this same thread
        // (a receiver reporting in turn) goes out at once, in its place.
        const bool direct = hasReceivers()
            && (m_PendingReports.isEmpty() || m_DrainingThread == QThread::currentThread());
        if (!direct) {
            m_PendingReports.append(record);
            if (!hasReceivers())
                return;
        } else {
            locker.unlock();
            deliver(record);
            return;
        }
    }
    // A receiver is connected but older reports still wait: keep the order.
    deliverPending();
}

void CGenericMessageHandler::deliver(const PendingReport& report)
{
    const DeliveredReport previous = t_DeliveredReport;
    t_DeliveredReport.sender = report.sender;
    t_DeliveredReport.senderName = &report.senderName;
    emit newMessage(report.sender, report.date, report.time, report.uptime, report.symbolicName,
                    report.caller, report.parameters);
    t_DeliveredReport = previous;
}

void CGenericMessageHandler::deliverPending()
{
    QMutexLocker deliveryLocker(&m_DeliveryLock);
    QThread* const previousDrainingThread = [this] {
        QMutexLocker locker(&m_PendingLock);
        QThread* previous = m_DrainingThread;
        m_DrainingThread = QThread::currentThread();
        return previous;
    }();

    for (;;) {
        PendingReport record;
        {
            QMutexLocker locker(&m_PendingLock);
            if (m_PendingReports.isEmpty() || !hasReceivers()) {
                if (m_PendingReports.isEmpty())
                    m_PendingReports = QList<PendingReport>();
                m_DrainingThread = previousDrainingThread;
                return;
            }
            record = m_PendingReports.takeFirst();
        }
        deliver(record);
    }
}

void CGenericMessageHandler::connectNotify(const QMetaMethod& signal)
{
    QObject::connectNotify(signal);
    static const QByteArray newMessageSignature = QByteArrayLiteral(
        "newMessage(QObject*,QDate,QTime,TLV_Common::TMessageTime,QString,QString,TLV_Common::TMessageParameters)");
    if (signal.methodSignature() != newMessageSignature)
        return;
    {
        QMutexLocker locker(&m_PendingLock);
        if (m_PendingReports.isEmpty())
            return;
    }
    deliverPending();
}

} // namespace TLV_Common
