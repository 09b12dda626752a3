#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/messages/MessageTypes.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>

class QReadWriteLock;

namespace TLV_Common {

class CAbstractMessage;
class CMessageDatabase;
class CMessageList;
class CMessageManagerWorker;

// The one place where reports become messages. Owns the message database
// and the message list; its worker builds each message, checks it, writes it
// to message.log and hands it back for the list.
//
// Handlers are connected to appendMessage directly (Qt::DirectConnection):
// the slot then runs on the reporting thread, takes the sender's name
// recorded with the report, and queues the work to the manager's thread when
// the report comes from another thread. A report made on the manager's own
// thread is in the list and in the log when appendMessage returns.
class TLV_COMMON_EXPORT CMessageManager : public QObject
{
    Q_OBJECT

public:
    explicit CMessageManager(QObject* parent = nullptr);
    ~CMessageManager() override;

    void appendMessageDatabase(const QString& fileName);
    void clearMessageDatabase();
    void setMessageDatabaseLanguage(const QString& language);
    QString getMessageDatabaseLanguage() const;
    CMessageDatabase* getMessageDatabase() const;
    CMessageList* getMessageList() const;
    QReadWriteLock* messageDatabaseLock() const;

    void setLogPath(const QString& logPath);

    virtual TMessageTime getUptime();
    virtual TMessageTime getStartTime();
    virtual void setStartTime(const TMessageTime& startTime);

    void createConnections();
    void destroyConnections();

    bool event(QEvent* event) override;

signals:
    void createMessageFromParameters(QObject* sender, QDate date, QTime time, TLV_Common::TMessageTime uptime,
                                     QString symbolicName, QString caller,
                                     TLV_Common::TMessageParameters parameters, QString senderName);
    void createMessageFromXMLData(QObject* sender, QString xmlMessageData, QString senderName);
    void newMessageReceived(TLV_Common::CAbstractMessage* pMessage);

public slots:
    void appendMessage(QObject* sender, QDate date, QTime time, TLV_Common::TMessageTime uptime,
                       QString symbolicName, QString caller, TLV_Common::TMessageParameters parameters);
    void appendXMLMessage(QObject* sender, QString xmlMessageData);
    void processNewMessageCreated(TLV_Common::CAbstractMessage* message);

private:
    TMessageTime m_StartTime;
    CMessageDatabase* m_Database;
    CMessageList* m_List;
    CMessageManagerWorker* m_Worker;
};

} // namespace TLV_Common
