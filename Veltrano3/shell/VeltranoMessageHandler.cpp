#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include "Veltrano3/shell/ProgramConstants.h"

#include <QCoreApplication>
#include <QMutex>

namespace {

QMutex g_InstanceLock;
CVeltranoMessageHandler* g_MessageHandler = nullptr;

} // namespace

CVeltranoMessageHandler::CVeltranoMessageHandler(QObject* parent)
    : CGenericMessageHandler(parent)
{
    // The program's views, dialogs and the lifetime manager name no name of their own.
    setOwnSenderName(VeltranoSenderName);
}

CVeltranoMessageHandler::~CVeltranoMessageHandler() = default;

CVeltranoMessageHandler* CVeltranoMessageHandler::instance()
{
    QMutexLocker locker(&g_InstanceLock);
    if (!g_MessageHandler) {
        g_MessageHandler = new CVeltranoMessageHandler(nullptr);
        // The handler outlives any worker thread that happened to ask first.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            if (g_MessageHandler->thread() != application->thread())
                g_MessageHandler->moveToThread(application->thread());
        }
        qAddPostRoutine(&CVeltranoMessageHandler::releaseInstance);
    }
    return g_MessageHandler;
}

void CVeltranoMessageHandler::releaseInstance()
{
    QMutexLocker locker(&g_InstanceLock);
    if (g_MessageHandler) {
        g_MessageHandler->deleteLater();
        g_MessageHandler = nullptr;
    }
}

QString CVeltranoMessageHandler::moduleExceptionName()
{
    return VT_Exception;
}
