#include "QorWidgets/messages/WidgetsMessageHandler.h"

#include <QCoreApplication>
#include <QMutex>

CWidgetsMessageHandler* CWidgetsMessageHandler::g_Instance = nullptr;

namespace {
QMutex g_InstanceLock;
}

CWidgetsMessageHandler::CWidgetsMessageHandler(QObject* parent)
    : CGenericMessageHandler(parent)
{
}

CWidgetsMessageHandler::~CWidgetsMessageHandler() = default;

CWidgetsMessageHandler* CWidgetsMessageHandler::instance()
{
    // Reports come from Kovlink's callback threads too: the first call may
    // race, so creation is locked as well as the exit hook.
    QMutexLocker locker(&g_InstanceLock);
    if (!g_Instance) {
        g_Instance = new CWidgetsMessageHandler(nullptr);
        if (QCoreApplication* application = QCoreApplication::instance()) {
            if (g_Instance->thread() != application->thread())
                g_Instance->moveToThread(application->thread());
        }
        qAddPostRoutine(&CWidgetsMessageHandler::releaseInstance);
    }
    return g_Instance;
}

void CWidgetsMessageHandler::releaseInstance()
{
    QMutexLocker locker(&g_InstanceLock);
    if (g_Instance) {
        g_Instance->deleteLater();
        g_Instance = nullptr;
    }
}

QString CWidgetsMessageHandler::moduleExceptionName()
{
    return QWL_Exception;
}
