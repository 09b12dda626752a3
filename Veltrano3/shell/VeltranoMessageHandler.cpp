#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include "Veltrano3/shell/ProgramConstants.h"

#include <QCoreApplication>
#include <QMutex>

namespace {

QMutex g_InstanceLock;
CVeltranoMessageHandler* g_Instance = nullptr;

} // namespace

CVeltranoMessageHandler::CVeltranoMessageHandler(QObject* parent)
    : CGenericMessageHandler(parent)
{
}

CVeltranoMessageHandler::~CVeltranoMessageHandler() = default;

CVeltranoMessageHandler* CVeltranoMessageHandler::instance()
{
    QMutexLocker locker(&g_InstanceLock);
    if (!g_Instance) {
        g_Instance = new CVeltranoMessageHandler(nullptr);
        // The handler outlives any worker thread that happened to ask first.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            if (g_Instance->thread() != application->thread())
                g_Instance->moveToThread(application->thread());
        }
        qAddPostRoutine(&CVeltranoMessageHandler::releaseInstance);
    }
    return g_Instance;
}

void CVeltranoMessageHandler::releaseInstance()
{
    QMutexLocker locker(&g_InstanceLock);
    if (g_Instance) {
        g_Instance->deleteLater();
        g_Instance = nullptr;
    }
}

QString CVeltranoMessageHandler::moduleExceptionName()
{
    return VT_Exception;
}
