#include "TLV_CAL/controllers/PvxSystemControllerManager.h"

#include "TLV_CAL/controllers/SystemControllerFactory.h"
#include "TLV_CAL/messages/CALMessageHandler.h"

namespace TLV_CAL {

int CPvxSystemControllerManager::getPvxController_BusDeviceFunction(int)
{
    return -1;
}

QString CPvxSystemControllerManager::getPvxController_FriendlyHardwareId(int index)
{
    return QStringLiteral("PVX#%1").arg(getPvxController_BusDeviceFunction(index));
}

int CPvxSystemControllerManager::getPvxController_BusDeviceFunction(const QString& friendlyHardwareId)
{
    const QString type = CSystemControllerFactory::getControllerType(friendlyHardwareId);
    if (type.toUpper() == QLatin1String("PVX"))
        return CSystemControllerFactory::getControllerId(friendlyHardwareId).toInt(nullptr, 10);
    CCALMessageHandler::instance()->appendMessage(
        CAL_UnexpectedControllerType, nullptr,
        QStringLiteral("CPvxSystemControllerManager::getPvxController_BusDeviceFunction()"),
        QStringLiteral("EXPECTED_TYPE"), QStringLiteral("PVX"), QStringLiteral("CURRENT_TYPE"), type);
    return -1;
}

} // namespace TLV_CAL
