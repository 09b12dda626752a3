/*
 * Re-emits each library event as a signal with the same arguments. The methods run on the calling
 * thread, and the queued connections made by the plug-in do the change of thread.
 */
#include "VeltranoPlugins/QmdViewsPlugin/plugin/NotificationsHandler.h"

#include <QDebug>

void CNotificationsHandler::processDeviceCreated(HController controllerHandle, HDevice deviceHandle)
{
    emit deviceCreated(controllerHandle, deviceHandle);
}

void CNotificationsHandler::processDeviceDeleted(HController controllerHandle, HDevice deviceHandle)
{
    if (controllerHandle != TLV_INVALID_HANDLE_VALUE && deviceHandle != TLV_INVALID_HANDLE_VALUE) {
        // The device is looked up only to write its driver and name to the debug output. The
        // returned structure has to be released again here.
        if (TLV_DEVICEINFO* info = GetDeviceInfo(controllerHandle, deviceHandle)) {
            qDebug() << "CNotificationsHandler::processDeviceDeleted" << info->driver << info->name;
            DestroySingleDeviceInfo(info);
        }
    }
    // Sent even if a handle is invalid or no information was found, as the receiver needs the
    // handles alone.
    emit deviceDeleted(controllerHandle, deviceHandle);
}

void CNotificationsHandler::processDeviceStateChanged(HController controllerHandle, HDevice deviceHandle,
                                                      TLV_DEVICE_ACTIVATION_STATE oldState,
                                                      TLV_DEVICE_ACTIVATION_STATE newState)
{
    emit deviceStateChanged(controllerHandle, deviceHandle, oldState, newState);
}

void CNotificationsHandler::processNodeModified(HController controllerHandle, HNodeObject nodeHandle, int reserved)
{
    emit nodeModified(controllerHandle, nodeHandle, reserved);
}

void CNotificationsHandler::processPlcStateChanged(unsigned int value)
{
    emit plcStateChanged(value);
}
