/*
 * Joins the general message handler and the Kovlink error report in one object, so that
 * appendKovlinkError() reaches the appendMessage() forms by a cast on that same object. The
 * overrides add the counting and the one-time dropping, and pass everything else on to the base.
 * The object is reached through instance() and given up by a routine that runs when the
 * application object goes.
 */
#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/messages/KovlinkMessageHandler.h"
#include "TLV_Common/messages/GenericMessageHandler.h"

#include <QAtomicInt>
#include <QMutex>

// The message handler of the controller abstraction layer. Report with
//   CCALMessageHandler::instance()->appendMessage(CAL_FileNotFound, this,
//       "CClass::method()", "FILE", fileName);
class TLV_CAL_EXPORT CCALMessageHandler : public TLV_Common::CGenericMessageHandler,
                                          public TLV_CAL::CKovlinkMessageHandler
{
    Q_OBJECT

public:
    // The one handler, created without parent on first use (any thread).
    static CCALMessageHandler* instance();

    using TLV_Common::CGenericMessageHandler::appendMessage;
    // These overloads would hide base forms of the same name with other parameters; the using line
    // above keeps those callable.
    void appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                       const QString& name1, const QString& value1,
                       const QString& name2, const QString& value2,
                       const QString& name3, const QString& value3,
                       const QString& name4, const QString& value4) override;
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

    QString moduleExceptionName() override;

    // Drops the next message with this identifier (one message only).
    void ignoreNextMessage(const QString& symbolicName);
    // Counts since creation or the last reset, ignored messages included.
    int getMessageCount() const;
    void resetMessageCount();

protected:
    void emitMessage(QObject* sender, const QDate& date, const QTime& time,
                     const TLV_Common::TMessageTime& uptime, const QString& symbolicName,
                     const QString& caller, const TLV_Common::TMessageParameters& parameters) override;

private:
    explicit CCALMessageHandler(QObject* parent = nullptr);
    // Private like the constructor, so outside code can neither put a handler on the stack nor
    // delete the shared one. The deferred deletion still works because it goes through QObject's
    // virtual destructor.
    ~CCALMessageHandler() override;

    static void releaseInstance();

    // Reports come from every thread of the layer.
    QAtomicInt m_messageCount{0};
    // Covers the ignored name only; the count is atomic and needs no lock.
    mutable QMutex m_ignoredLock;
    // Empty means that no message is waiting to be dropped.
    QString m_ignoredIdentifier;

    // Null before the first use and again after releaseInstance().
    static CCALMessageHandler* g_Instance;
};
