#include "TLV_CAL/controllers/PvxSystemController.h"

#include "TLV_CAL/controllers/SystemControllerFactory.h"
#include "TLV_CAL/messages/CALMessageHandler.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>

namespace TLV_CAL {

CPvxSystemController::CPvxSystemController(const QString& friendlyHardwareId)
{
    const QString type = CSystemControllerFactory::getControllerType(friendlyHardwareId);
    if (type.size() != 3) {
        CCALMessageHandler::instance()->appendMessage(CAL_InvalidControllerType, this,
                                                      QStringLiteral("CPvxSystemController::CPvxSystemController()"),
                                                      QStringLiteral("TYPE"), type);
        return;
    }
    if (type.toUpper() == QLatin1String("PVX")) {
        m_busDeviceFunction = CSystemControllerFactory::getControllerId(friendlyHardwareId).toInt(nullptr, 10);
        setFriendlyHardwareId(friendlyHardwareId);
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread()) {
        qDebug() << "CPvxSystemController" << friendlyHardwareId << "lives not in the main app thread !";
        moveToThread(application->thread());
    }
}

CPvxSystemController::~CPvxSystemController()
{
    retireWorkerLifeline();
    stopConnectThread();
}

QString CPvxSystemController::getName() const
{
    return QStringLiteral("$%1").arg(m_busDeviceFunction, 8, 16, QLatin1Char(' '));
}

HController CPvxSystemController::attachToPhysicalDevice()
{
    return TLV_INVALID_HANDLE_VALUE;
}

HController CPvxSystemController::detachFromPhysicalDevice()
{
    const HController handle = getControllerHandle();
    if (getConnectionState() == Disconnecting && handle != TLV_INVALID_HANDLE_VALUE) {
        DisconnectController(handle);
        return TLV_INVALID_HANDLE_VALUE;
    }
    return handle;
}

} // namespace TLV_CAL
