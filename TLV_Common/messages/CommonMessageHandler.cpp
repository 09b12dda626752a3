/*
 * Holds the single message handler of the process, made on first use and given up when the
 * application object is destroyed. One mutex guards the pointer in creation, query and release, so
 * two threads asking at once get the same handler.
 */
#include "TLV_Common/messages/CommonMessageHandler.h"

#include <QCoreApplication>
#include <QMutex>

namespace TLV_Common {

CCommonMessageHandler* CCommonMessageHandler::g_Instance = nullptr;

namespace {
QMutex g_InstanceLock;
}

CCommonMessageHandler::CCommonMessageHandler(QObject* parent)
    : CGenericMessageHandler(parent)
{
}

CCommonMessageHandler::~CCommonMessageHandler() = default;

CCommonMessageHandler* CCommonMessageHandler::instance()
{
    QMutexLocker locker(&g_InstanceLock);
    if (!g_Instance) {
        g_Instance = new CCommonMessageHandler(nullptr);
        // The handler outlives any worker thread that happened to ask first.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            // An object can be moved only from the thread it lives on, which holds here because
            // this thread has just created it.
            if (g_Instance->thread() != application->thread())
                g_Instance->moveToThread(application->thread());
        }
        qAddPostRoutine(&CCommonMessageHandler::releaseInstance);
    }
    return g_Instance;
}

bool CCommonMessageHandler::exists()
{
    QMutexLocker locker(&g_InstanceLock);
    return g_Instance != nullptr;
}

void CCommonMessageHandler::releaseInstance()
{
    QMutexLocker locker(&g_InstanceLock);
    if (g_Instance) {
        g_Instance->deleteLater();
        // Clearing the pointer makes exists() false, and a later instance() call creates a new
        // handler.
        g_Instance = nullptr;
    }
}

QString CCommonMessageHandler::moduleExceptionName()
{
    return WCL_Exception;
}

} // namespace TLV_Common
