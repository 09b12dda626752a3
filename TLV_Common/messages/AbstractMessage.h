#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/messages/MessageTypes.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>

namespace TLV_Common {

// Base of all messages: who raised it and when. Texts, facility and severity
// are looked up in the message database on demand by the subclasses.
class TLV_COMMON_EXPORT CAbstractMessage : public QObject
{
    Q_OBJECT

public:
    ~CAbstractMessage() override;

    QString getSenderName() const;
    void setSenderName(const QString& senderName);
    QDate getDate() const;
    QTime getTime() const;
    QString getUptime() const;

    static QString getDateFormatString();
    static QString getTimeFormatString();
    QString getDateString() const;
    QString getTimeString() const;
    QString getNativeDateString() const;
    QString getNativeTimeString() const;
    QString getTimeStamp() const;

    virtual QString getSymbolicName() const = 0;
    virtual int getSeverityId() const = 0;
    virtual QString getSeverity() const;
    virtual QString getNativeSeverity() const;
    virtual QString getFacility() const = 0;
    virtual QString getCaption() const = 0;

    // The highest severity of the message children, -1 without any; stops at Error.
    int getHighestChildMessageSeverityId() const;

    static QString severityName(int severityId);
    static QString nativeSeverityName(int severityId);

signals:
    void messageDestroying(QObject* sender);

protected:
    CAbstractMessage(QObject* parent, QString senderName, QDate date, QTime time, QString uptime);
    CAbstractMessage(QString senderName, QDate date, QTime time, QString uptime);

    mutable int m_SeverityId = SEVERITY_ID_NOT_DETERMINED;

private:
    QString m_SenderName;
    QDate m_Date;
    QTime m_Time;
    QString m_Uptime;
};

} // namespace TLV_Common

Q_DECLARE_METATYPE(TLV_Common::CAbstractMessage*)
