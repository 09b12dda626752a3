/*
 * Emits the PLC state callback as a Qt signal, with its values unchanged.
 */
#include "TLV_CAL/callbacks/ControllerNotificationsHandler.h"

#include "TLV_CAL/messages/CALMessageHandler.h"

namespace TLV_CAL {

CControllerNotificationsHandler::CControllerNotificationsHandler(QObject* parent)
    : CGenericCallbackHandler(parent)
{
}

void CControllerNotificationsHandler::processPlcStateChanged(HController controllerHandle, unsigned int value,
                                                             unsigned int reserved)
{
    try {
        emit plcStateChanged(controllerHandle, value, reserved);
    } catch (...) {
        // A directly connected slot runs inside the emit, so its exception would otherwise travel
        // back to the caller; it is recorded as a message instead.
        CCALMessageHandler::instance()->appendException(
            this, QStringLiteral("TLV_CAL::CControllerNotificationsHandler::processPlcStateChanged()"));
    }
}

} // namespace TLV_CAL
