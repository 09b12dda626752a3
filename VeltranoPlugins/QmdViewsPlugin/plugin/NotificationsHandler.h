/*
 * Pairs a process method, called on a library thread, with a signal that takes the same arguments
 * to the plug-in. The object keeps no state, so calls do not depend on each other.
 */
#pragma once

#include "VeltranoPlugins/QmdViewsPlugin/plugin/PluginMetaTypes.h"

#include <QObject>

// Carries the protocol library's callbacks from its threads into the GUI
// thread: the plug-in connects these signals queued to its slots.
class CNotificationsHandler : public QObject
{
    Q_OBJECT
public:
    // The plug-in passes itself as the parent, so the handler is deleted along with it.
    explicit CNotificationsHandler(QObject* parent = nullptr) : QObject(parent) {}

    void processDeviceCreated(HController controllerHandle, HDevice deviceHandle);
    void processDeviceDeleted(HController controllerHandle, HDevice deviceHandle);
    void processDeviceStateChanged(HController controllerHandle, HDevice deviceHandle,
                                   TLV_DEVICE_ACTIVATION_STATE oldState, TLV_DEVICE_ACTIVATION_STATE newState);
    void processNodeModified(HController controllerHandle, HNodeObject nodeHandle, int reserved);
    void processPlcStateChanged(unsigned int value);

signals:
    // Queued delivery copies the arguments by means of Qt's meta types. A new argument type
    // therefore also needs an entry in registerQmdViewsPluginMetaTypes().
    void plcStateChanged(unsigned int value);
    void deviceCreated(HController controllerHandle, HDevice deviceHandle);
    void deviceDeleted(HController controllerHandle, HDevice deviceHandle);
    void deviceStateChanged(HController controllerHandle, HDevice deviceHandle, TLV_DEVICE_ACTIVATION_STATE oldState,
                            TLV_DEVICE_ACTIVATION_STATE newState);
    void nodeModified(HController controllerHandle, HNodeObject nodeHandle, int reserved);
};
