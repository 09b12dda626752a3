#include "TLV_CAL/controllers/SystemControllerFactory.h"

#include "TLV_CAL/controllers/PvxSystemController.h"
#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/messages/CALMessageHandler.h"

namespace TLV_CAL {

QString CSystemControllerFactory::getControllerType(const QString& identifier)
{
    return identifier.section(QLatin1Char('#'), 0, 0);
}

QString CSystemControllerFactory::getControllerId(const QString& identifier)
{
    return identifier.section(QLatin1Char('#'), 1, 1);
}

CAbstractSystemController* CSystemControllerFactory::createControllerByFriendlyHardwareId(const QString& identifier)
{
    static const QString place =
        QStringLiteral("CSystemControllerFactory::createControllerByFriendlyHardwareId()");
    QString type = getControllerType(identifier);
    if (type.size() != 3) {
        CCALMessageHandler::instance()->appendMessage(CAL_InvalidControllerType, nullptr, place,
                                                      QStringLiteral("TYPE"), type);
        return nullptr;
    }
    type = type.toUpper();
    if (type == QLatin1String("PVX"))
        return new CPvxSystemController(identifier);
    if (type == QLatin1String("QOR"))
        return new CQorSystemController(identifier);
    CCALMessageHandler::instance()->appendMessage(CAL_UnexpectedControllerType, nullptr, place,
                                                  QStringLiteral("EXPECTED_TYPE"), QStringLiteral("PVX or QOR"),
                                                  QStringLiteral("CURRENT_TYPE"), type);
    return nullptr;
}

CAbstractSystemController* CSystemControllerFactory::createControllerByUniqueHardwareId(unsigned int)
{
    // Never implemented; reported instead of thrown so that nothing leaves the library.
    CCALMessageHandler::instance()->appendMessage(
        CAL_OperationUnsupported, nullptr,
        QStringLiteral("CSystemControllerFactory::createControllerByUniqueHardwareId()"));
    return nullptr;
}

} // namespace TLV_CAL
