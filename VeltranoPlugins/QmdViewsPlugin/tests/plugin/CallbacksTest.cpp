// The protocol library's callbacks, called from a thread of their own as the
// library calls them, reach the plug-in through its notifications handler.
#include "VeltranoPlugins/QmdViewsPlugin/plugin/NotificationsHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/plugin/QmdCallbacks.h"
#include "VeltranoPlugins/QmdViewsPlugin/plugin/QmdViewsPlugin.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// The tests call the library callbacks with plain numbers and the plug-in as an untyped user
// pointer, then count the handler's signals with spies. Device events are matched against the
// active controller, node and PLC events against the watched one. The first test sends matching
// handles and expects one signal of each kind; the second sends other handles or a null user
// pointer and expects none. This helper joins its thread before it returns, so the counts are read
// only after the callbacks have ended.
void onLibraryThread(const std::function<void()>& call)
{
    std::thread thread(call);
    thread.join();
}

} // namespace

TEST(QmdCallbacks, EventsOfTheReferenceControllerReachTheHandlersSignals)
{
    CQmdViewsPlugin plugin;
    // The two handles differ on purpose: a callback that compared with the wrong one would lose
    // its event here.
    plugin.setActiveController(5);
    plugin.setWatchedControllerHandle(8);
    CNotificationsHandler* handler = plugin.getNotificationsHandler();
    // A spy records only what is emitted after it was made, so all five exist before the thread
    // starts.
    QSignalSpy created(handler, &CNotificationsHandler::deviceCreated);
    QSignalSpy deleted(handler, &CNotificationsHandler::deviceDeleted);
    QSignalSpy stateChanged(handler, &CNotificationsHandler::deviceStateChanged);
    QSignalSpy modified(handler, &CNotificationsHandler::nodeModified);
    QSignalSpy plc(handler, &CNotificationsHandler::plcStateChanged);

    void* user = &plugin;
    onLibraryThread([user] {
        QmdDeviceCreatedCallback(5, 3, user);
        QmdDeviceStateChangedCallback(5, 3, 1, 2, user);
        QmdNodeModifiedCallback(8, 44, user, 0);
        QmdPlcStateChangedCallback(8, 0x20, 0x20, user);
        // Device deleted last: the handler asks the library about the device first.
        QmdDeviceDeletedCallback(5, 3, user);
    });
    // No event loop runs between the join and this check, so a signal that was merely queued for
    // the test's thread would not be counted.
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(created.at(0), (QVariantList{5, 3}));
    ASSERT_EQ(stateChanged.count(), 1);
    // The numbers 1 and 2 given to the callback come out as the typed states inactive and active,
    // at positions 2 and 3 of the signal.
    EXPECT_EQ(stateChanged.at(0).at(2).value<TLV_DEVICE_ACTIVATION_STATE>(), TLV_DEVICE_ACTIVATION_INACTIVE);
    EXPECT_EQ(stateChanged.at(0).at(3).value<TLV_DEVICE_ACTIVATION_STATE>(), TLV_DEVICE_ACTIVATION_ACTIVE);
    ASSERT_EQ(modified.count(), 1);
    // The callback takes the user pointer between 44 and 0; the signal leaves it out.
    EXPECT_EQ(modified.at(0), (QVariantList{8, 44, 0}));
    ASSERT_EQ(plc.count(), 1);
    // The first argument is already the state 0x20, not the controller handle 8.
    EXPECT_EQ(plc.at(0).at(0).toUInt(), 0x20u);
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.at(0), (QVariantList{5, 3}));
}

TEST(QmdCallbacks, EventsOfOtherControllersAndWithoutAPluginAreDropped)
{
    CQmdViewsPlugin plugin;
    plugin.setActiveController(5);
    plugin.setWatchedControllerHandle(8);
    // Following a node changes no controller.
    plugin.setActiveNode(6, 1);
    CNotificationsHandler* handler = plugin.getNotificationsHandler();
    QSignalSpy created(handler, &CNotificationsHandler::deviceCreated);
    QSignalSpy deleted(handler, &CNotificationsHandler::deviceDeleted);
    QSignalSpy stateChanged(handler, &CNotificationsHandler::deviceStateChanged);
    QSignalSpy modified(handler, &CNotificationsHandler::nodeModified);
    QSignalSpy plc(handler, &CNotificationsHandler::plcStateChanged);

    void* user = &plugin;
    onLibraryThread([user] {
        // Controller 6 belongs to the node set above and 8 is the watched one, but device events
        // need 5. Had setActiveNode moved the active controller to 6, the round with 6 would raise
        // signals.
        for (HController controller : {6, 8, TLV_INVALID_HANDLE_VALUE}) {
            QmdDeviceCreatedCallback(controller, 3, user);
            QmdDeviceDeletedCallback(controller, 3, user);
            QmdDeviceStateChangedCallback(controller, 3, 1, 2, user);
        }
        // The PLC and the scaling nodes follow the watched controller, not the one in context.
        for (HController controller : {5, 6, TLV_INVALID_HANDLE_VALUE})
            QmdNodeModifiedCallback(controller, 44, user, 0);
        QmdPlcStateChangedCallback(5, 1, 1, user);
        QmdPlcStateChangedCallback(TLV_INVALID_HANDLE_VALUE, 1, 1, user);
        // The device calls here carry the matching handle 5, so only the null user pointer can be
        // what stops them. The PLC call with 8 below works the same way.
        QmdDeviceCreatedCallback(5, 3, nullptr);
        QmdDeviceDeletedCallback(5, 3, nullptr);
        QmdDeviceStateChangedCallback(5, 3, 1, 2, nullptr);
        QmdNodeModifiedCallback(5, 44, nullptr, 0);
        QmdPlcStateChangedCallback(8, 1, 1, nullptr);
    });
    // Counts cannot be negative, so a sum of zero means that none of the five signals was emitted.
    EXPECT_EQ(created.count() + deleted.count() + stateChanged.count() + modified.count() + plc.count(), 0);
}
