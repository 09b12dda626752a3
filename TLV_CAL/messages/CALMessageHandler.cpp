/*
 * Gives the controller layer one shared message handler that counts the reports made through it
 * and can swallow one message by name. instance() makes the handler under a lock and hands its
 * release to Qt's shutdown. The appendMessage() and appendException() forms pass their data to the
 * common handler first and then raise an atomic count. emitMessage() is the gate on the way out,
 * where the name left by ignoreNextMessage() is compared and used up.
 */
#include "TLV_CAL/messages/CALMessageHandler.h"

#include <QCoreApplication>

CCALMessageHandler* CCALMessageHandler::g_Instance = nullptr;

namespace {
// Guards the pointer g_Instance, not the handler's own data. It is not recursive, so nothing that
// runs under it may call instance() again.
QMutex g_InstanceLock;
}

CCALMessageHandler::CCALMessageHandler(QObject* parent)
    : CGenericMessageHandler(parent)
{
}

CCALMessageHandler::~CCALMessageHandler() = default;

CCALMessageHandler* CCALMessageHandler::instance()
{
    QMutexLocker locker(&g_InstanceLock);
    if (!g_Instance) {
        // The handler has no parent because moveToThread() refuses an object that has one.
        g_Instance = new CCALMessageHandler(nullptr);
        // The handler outlives any worker thread that happened to report first.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            // An object can be pushed to another thread only from the thread it lives in. That
            // holds here: the creating thread moves it before the pointer is handed out.
            if (g_Instance->thread() != application->thread())
                g_Instance->moveToThread(application->thread());
        }
        // Sits inside the creation branch, so the routine is added once for each handler made, not
        // once per call.
        qAddPostRoutine(&CCALMessageHandler::releaseInstance);
    }
    return g_Instance;
}

void CCALMessageHandler::releaseInstance()
{
    QMutexLocker locker(&g_InstanceLock);
    if (g_Instance) {
        g_Instance->deleteLater();
        // Cleared under the same lock that instance() takes, so a later call makes a new handler
        // instead of returning the one already given up.
        g_Instance = nullptr;
    }
}

void CCALMessageHandler::appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                                       const QString& name1, const QString& value1,
                                       const QString& name2, const QString& value2,
                                       const QString& name3, const QString& value3,
                                       const QString& name4, const QString& value4)
{
    CGenericMessageHandler::appendMessage(symbolicName, sender, caller, name1, value1, name2, value2, name3,
                                          value3, name4, value4);
    // Raised after the base call has returned, so code which that call runs directly still reads
    // the old count. A message that emitMessage() drops is counted as well.
    m_messageCount.fetchAndAddOrdered(1);
}

void CCALMessageHandler::appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                                       const QString& name1, const QString& value1,
                                       const QString& name2, const QString& value2,
                                       const QString& name3, const QString& value3)
{
    CGenericMessageHandler::appendMessage(symbolicName, sender, caller, name1, value1, name2, value2, name3,
                                          value3);
    m_messageCount.fetchAndAddOrdered(1);
}

void CCALMessageHandler::appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                                       const QString& name1, const QString& value1,
                                       const QString& name2, const QString& value2)
{
    CGenericMessageHandler::appendMessage(symbolicName, sender, caller, name1, value1, name2, value2);
    m_messageCount.fetchAndAddOrdered(1);
}

void CCALMessageHandler::appendMessage(const QString& symbolicName, QObject* sender, const QString& caller,
                                       const QString& name1, const QString& value1)
{
    CGenericMessageHandler::appendMessage(symbolicName, sender, caller, name1, value1);
    m_messageCount.fetchAndAddOrdered(1);
}

void CCALMessageHandler::appendMessage(const QString& symbolicName, QObject* sender, const QString& caller)
{
    CGenericMessageHandler::appendMessage(symbolicName, sender, caller);
    m_messageCount.fetchAndAddOrdered(1);
}

void CCALMessageHandler::appendException(QObject* sender, const QString& caller, const QString& details)
{
    CGenericMessageHandler::appendException(sender, caller, details);
    m_messageCount.fetchAndAddOrdered(1);
}

void CCALMessageHandler::appendException(QObject* sender, const QString& caller)
{
    // The base's short form goes through the virtual three-argument form, which counts.
    CGenericMessageHandler::appendException(sender, caller, QString(""));
    // Counted once: the call above names the base's version explicitly and so bypasses the
    // override that counts for itself.
    m_messageCount.fetchAndAddOrdered(1);
}

QString CCALMessageHandler::moduleExceptionName()
{
    return CAL_Exception;
}

void CCALMessageHandler::ignoreNextMessage(const QString& symbolicName)
{
    // There is one slot, not a queue: a second call before the message arrives replaces the first
    // name, and an empty name switches the dropping off.
    QMutexLocker locker(&m_ignoredLock);
    m_ignoredIdentifier = symbolicName;
}

int CCALMessageHandler::getMessageCount() const
{
    return m_messageCount.loadAcquire();
}

void CCALMessageHandler::resetMessageCount()
{
    // Reading and resetting are two separate steps, so a report that falls between them shows up
    // in neither number.
    m_messageCount.storeRelease(0);
}

void CCALMessageHandler::emitMessage(QObject* sender, const QDate& date, const QTime& time,
                                     const TLV_Common::TMessageTime& uptime, const QString& symbolicName,
                                     const QString& caller, const TLV_Common::TMessageParameters& parameters)
{
    {
        // Test and clear in one step, so that two threads never both drop.
        QMutexLocker locker(&m_ignoredLock);
        // After ignoreNextMessage("CAL_FileNotFound") the first message of that name ends here and
        // empties the slot; a second one passes. Messages with other names pass and leave the slot
        // set.
        if (!m_ignoredIdentifier.isEmpty() && symbolicName == m_ignoredIdentifier) {
            m_ignoredIdentifier.clear();
            return;
        }
    }
    // The lock is released by now, so a receiver of the message may call ignoreNextMessage()
    // itself without blocking on it.
    CGenericMessageHandler::emitMessage(sender, date, time, uptime, symbolicName, caller, parameters);
}
