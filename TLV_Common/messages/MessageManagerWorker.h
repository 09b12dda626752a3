#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/messages/MessageTypes.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>

#include <memory>

namespace TLV_Common {

class CAbstractMessage;
class CMessageDatabase;
class CMessageFactory;
class CMessageLogFile;

// Turns reports and system messages into message objects: checks their
// identifiers against the database, appends them to message.log and hands
// them on through newMessageCreated. Lives in the message manager's thread.
class TLV_COMMON_EXPORT CMessageManagerWorker : public QObject
{
    Q_OBJECT

public:
    explicit CMessageManagerWorker(CMessageDatabase* database, QObject* parent = nullptr);
    ~CMessageManagerWorker() override;

    // The folder of message.log (ending with a separator); effective only
    // until the first message opens the log.
    void setLogPath(const QString& logPath);
    // The file that message.log records go to, once the first one was written.
    QString logFilePath() const;

signals:
    void newMessageCreated(TLV_Common::CAbstractMessage* message);

public slots:
    // 'senderName' is the sender's name taken when the report was made; the
    // sender itself is never asked again here.
    void processCreateMessageFromParameters(QObject* sender, QDate date, QTime time,
                                            TLV_Common::TMessageTime uptime, QString symbolicName,
                                            QString caller, TLV_Common::TMessageParameters parameters,
                                            QString senderName);
    void processCreateMessageFromXMLData(QObject* sender, QString xmlMessageData, QString senderName);

private:
    void postProcess(CAbstractMessage* message);
    void checkSymbolicNames(CAbstractMessage* message);
    void writeToLog(CAbstractMessage* message);

    CMessageDatabase* m_Database;
    CMessageFactory* m_Factory;
    std::unique_ptr<CMessageLogFile> m_Log;
    QString m_LogPath;
};

} // namespace TLV_Common
