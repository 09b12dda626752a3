/*
 * Brings events of the protocol library to the plug-in's process methods on the application's
 * thread. Each callback first asks receiver() for the plug-in, which is null for events of other
 * controllers. It then calls the plug-in directly if it already runs on the application's thread,
 * and otherwise goes through the notifications handler with its queued signals. Device events are
 * compared with the context controller, node and PLC state events with the watched one.
 */
#include "VeltranoPlugins/QmdViewsPlugin/plugin/QmdCallbacks.h"

#include "VeltranoPlugins/QmdViewsPlugin/plugin/NotificationsHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/plugin/QmdViewsPlugin.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// The two controllers can differ, so each callback states which of them its event has to match.
enum class Reference { ContextController, WatchedController };

// The plug-in when the event concerns its reference controller, else null.
CQmdViewsPlugin* receiver(HController controllerHandle, void* user, Reference reference)
{
    // Tested before the comparison, because without a controller the expected handle can be
    // invalid too and would then match an invalid one.
    if (controllerHandle == TLV_INVALID_HANDLE_VALUE || !user)
        return nullptr;
    // The cast only undoes the conversion to void*, so the registration has to pass a
    // CQmdViewsPlugin pointer and not one to a base class.
    auto* plugin = static_cast<CQmdViewsPlugin*>(user);
    const HController expected = reference == Reference::ContextController ? plugin->getContextControllerHandle()
                                                                           : plugin->getWatchedControllerHandle();
    return controllerHandle == expected ? plugin : nullptr;
}

// Off the application's thread the handler carries the event over.
bool onOtherThread()
{
    // Without an application object there is no thread to change to, and the event is handled
    // directly.
    QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() != application->thread();
}

} // namespace

void QmdDeviceCreatedCallback(HController controllerHandle, HDevice deviceHandle, void* user)
{
    CQmdViewsPlugin* plugin = receiver(controllerHandle, user, Reference::ContextController);
    if (!plugin)
        return;
    // The direct call has done its work when the callback returns; by way of the handler the event
    // is only posted and is processed later.
    if (!onOtherThread())
        plugin->process_deviceCreated(controllerHandle, deviceHandle);
    else if (CNotificationsHandler* handler = plugin->getNotificationsHandler())
        handler->processDeviceCreated(controllerHandle, deviceHandle);
}

void QmdDeviceDeletedCallback(HController controllerHandle, HDevice deviceHandle, void* user)
{
    CQmdViewsPlugin* plugin = receiver(controllerHandle, user, Reference::ContextController);
    if (!plugin)
        return;
    if (!onOtherThread())
        plugin->process_deviceDeleted(controllerHandle, deviceHandle);
    else if (CNotificationsHandler* handler = plugin->getNotificationsHandler())
        handler->processDeviceDeleted(controllerHandle, deviceHandle);
}

void QmdDeviceStateChangedCallback(HController controllerHandle, HDevice deviceHandle, int oldState, int newState,
                                   void* user)
{
    CQmdViewsPlugin* plugin = receiver(controllerHandle, user, Reference::ContextController);
    if (!plugin)
        return;
    // The library delivers the states as plain integers; the signal and the slot carry them as the
    // enumeration.
    const auto oldValue = TLV_DEVICE_ACTIVATION_STATE(oldState);
    const auto newValue = TLV_DEVICE_ACTIVATION_STATE(newState);
    if (!onOtherThread())
        plugin->process_deviceStateChanged(controllerHandle, deviceHandle, oldValue, newValue);
    else if (CNotificationsHandler* handler = plugin->getNotificationsHandler())
        handler->processDeviceStateChanged(controllerHandle, deviceHandle, oldValue, newValue);
}

void QmdNodeModifiedCallback(HController controllerHandle, HNodeObject nodeHandle, void* user, int reserved)
{
    // The scaling nodes are registered on the watched controller, which may
    // no longer be the one in context.
    CQmdViewsPlugin* plugin = receiver(controllerHandle, user, Reference::WatchedController);
    if (!plugin)
        return;
    if (!onOtherThread())
        plugin->process_nodeModified(controllerHandle, nodeHandle, reserved);
    else if (CNotificationsHandler* handler = plugin->getNotificationsHandler())
        handler->processNodeModified(controllerHandle, nodeHandle, reserved);
}

void QmdPlcStateChangedCallback(HController controllerHandle, int value, int, void* user)
{
    CQmdViewsPlugin* plugin = receiver(controllerHandle, user, Reference::WatchedController);
    if (!plugin)
        return;
    // The conversion keeps the bits, so a negative value would arrive as a large positive one. The
    // unnamed argument of the callback is not used.
    if (!onOtherThread())
        plugin->process_plcStateChanged(unsigned(value));
    else if (CNotificationsHandler* handler = plugin->getNotificationsHandler())
        handler->processPlcStateChanged(unsigned(value));
}
