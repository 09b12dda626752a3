#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include "Veltrano3/shell/ProgramConstants.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QMutex>

namespace {

QAtomicPointer<CVeltranoMessageHandler> g_Instance;
QMutex g_InstanceLock;

} // namespace

CVeltranoMessageHandler* CVeltranoMessageHandler::instance()
{
    CVeltranoMessageHandler* handler = g_Instance.loadAcquire();
    if (handler)
        return handler;
    QMutexLocker locker(&g_InstanceLock);
    handler = g_Instance.loadAcquire();
    if (!handler) {
        handler = new CVeltranoMessageHandler();
        g_Instance.storeRelease(handler);
        qAddPostRoutine(&CVeltranoMessageHandler::releaseInstance);
    }
    return handler;
}

CVeltranoMessageHandler::CVeltranoMessageHandler(QObject* parent)
    : CGenericMessageHandler(parent)
{
}

CVeltranoMessageHandler::~CVeltranoMessageHandler() = default;

QString CVeltranoMessageHandler::moduleExceptionName()
{
    return VT_Exception;
}

void CVeltranoMessageHandler::releaseInstance()
{
    QMutexLocker locker(&g_InstanceLock);
    if (CVeltranoMessageHandler* handler = g_Instance.fetchAndStoreOrdered(nullptr))
        handler->deleteLater();
}
