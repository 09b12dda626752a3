#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/messages/MessageTypes.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>

class QDomElement;

namespace TLV_Common {

class CAbstractMessage;
class CMessageContext;
class CMessageData;
class CMessageDatabase;

// Makes message objects from reports and from system-message XML
// ("SYSMESSAGE" with one "CONTEXT" or "MESSAGE" tree), and copies message
// trees. The caller owns every message returned.
class TLV_COMMON_EXPORT CMessageFactory : public QObject
{
    Q_OBJECT

public:
    explicit CMessageFactory(CMessageDatabase* database, QObject* parent = nullptr);

    CMessageContext* createContext(QObject* sender, const QDate& date, const QTime& time, const QString& uptime,
                                   const QString& contextName);
    CMessageData* createMessage(QObject* sender, const QDate& date, const QTime& time, const QString& uptime,
                                const QString& symbolicName, const QString& caller);
    CMessageData* createMessage(QObject* sender, const QDate& date, const QTime& time, const QString& uptime,
                                const QString& symbolicName, const QString& caller,
                                const TMessageParameters& parameters);
    CAbstractMessage* createMessage(QObject* sender, const QString& xmlMessageData);

    // The same with the sender's name already known: 'sender' is then only
    // the reporter of problems and is never asked for its name.
    CMessageData* createNamedMessage(QObject* sender, const QString& senderName, const QDate& date,
                                     const QTime& time, const QString& uptime, const QString& symbolicName,
                                     const QString& caller, const TMessageParameters& parameters);
    CAbstractMessage* createNamedMessage(QObject* sender, const QString& senderName, const QString& xmlMessageData);

    static CAbstractMessage* duplicateMessage(QObject* sender, CAbstractMessage* message, QObject* parent);

protected:
    CAbstractMessage* DomElementToMessage(const QDomElement& element, QObject* sender, const QDate& date,
                                          const QTime& time, const QString& uptime, QObject* parent);
    QString getSenderName(QObject* sender);

private:
    CAbstractMessage* elementToMessage(const QDomElement& element, QObject* sender, const QString& senderName,
                                       const QDate& date, const QTime& time, const QString& uptime,
                                       QObject* parent);
    static CAbstractMessage* copyTree(const CAbstractMessage* message, QObject* parent);

    CMessageDatabase* m_Database;
};

} // namespace TLV_Common
