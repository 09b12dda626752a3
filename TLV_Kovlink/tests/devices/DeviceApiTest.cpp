/*
 * Exercises the device functions of the library's API against a simulated controller: activation,
 * state reports, device and driver information, notifications and the comparison of state names.
 * API calls reach the simulator as node commands, its scripts and notifications change the device
 * nodes, and registered callbacks record what the library reports. The records are shared by the
 * tests, so a test notes the current count before it acts and then waits for and examines only
 * later entries.
 */
#include "api/NodeApiFixture.h"

#include "QorSim/DeviceCommands.h"
#include "TLV_Kovlink/codec/TagTypes.h"

#include <string>
#include <tuple>
#include <vector>

using namespace ApiTesting;

namespace {

using StateCall = std::tuple<HDevice, int, int>; // device, old, new
// The callbacks are plain functions and are registered with a null user pointer, so they have no
// object to write to and use these logs instead.
CallLog<StateCall> activationCalls;
CallLog<HDevice> activatedCalls;
CallLog<HDevice> createdCalls;
CallLog<HDevice> deletedCalls;
CallLog<std::tuple<HDevice, HDevice, std::string>> dependencyCalls;
CallLog<std::string> deviceMessages;

void onActivation(HController, HDevice device, int oldState, int newState, void*)
{
    activationCalls.add({device, oldState, newState});
}
void onActivated(HController, HDevice device, void*) { activatedCalls.add(device); }
void onCreated(HController, HDevice device, void*) { createdCalls.add(device); }
void onDeleted(HController, HDevice device, void*) { deletedCalls.add(device); }
// The text is stored as a std::string, so the log does not depend on how long the pointer stays
// valid.
void onDependencyAdded(HController, HDevice device, HDevice dependency, const char* text, void*)
{
    dependencyCalls.add({device, dependency, text});
}
// The callback receives only an id, and the text is fetched with it. Messages without a text are
// left out, so the counts in the tests do not include them.
void onDeviceMessage(int id, void*)
{
    const std::string text = systemMessageRawText(id);
    if (!text.empty())
        deviceMessages.add(text);
}

// The calls of one device logged after `from`.
std::vector<std::pair<int, int>> activationChanges(HDevice device, size_t from)
{
    std::vector<std::pair<int, int>> changes;
    const auto calls = activationCalls.calls();
    // from is a position in the whole log, not among the entries of one device; entries of other
    // devices are skipped after that.
    for (size_t i = from; i < calls.size(); ++i)
        if (std::get<0>(calls[i]) == device)
            changes.emplace_back(std::get<1>(calls[i]), std::get<2>(calls[i]));
    return changes;
}

// The node fixture with the driver "Laser1" and its devices L1 and L2, whose
// activation script runs on every write of their "active" node.
class DeviceApiTest : public NodeApiTest
{
protected:
    // The base fixture has already created the simulator and its nodes. The device nodes are
    // loaded before the device commands are installed on the same tree.
    DeviceApiTest()
    {
        nodes->tree().loadDeviceFixture();
        devices = QorSim::installDeviceCommands(simulator, nodes, writes);
    }
    // Takes back the message callback here and not in the test body, so it is also removed when a
    // failed ASSERT ends the test early.
    ~DeviceApiTest() override { UnregisterOnSystemMessage(); }

    // Polls every 2 ms for up to 5 seconds and counts once more after the loop, so a change
    // arriving right at the deadline still counts. More changes than asked for also give true;
    // comparing the exact sequence is left to the caller.
    bool waitForChanges(HDevice device, size_t from, size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (activationChanges(device, from).size() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
        return activationChanges(device, from).size() >= count;
    }

    // Lets a test set a device's state on the controller side, without an API call.
    std::shared_ptr<QorSim::CDeviceCommands> devices;
};

} // namespace

TEST_F(DeviceApiTest, ActivationWritesActiveAndReportsTheScriptedStates)
{
    const HDevice laser = GetDevice(ctrl, "L1");
    ASSERT_GT(laser, 0);
    ASSERT_EQ(RegisterOnDeviceStateChanged(ctrl, &onActivation, nullptr), 0);
    ASSERT_EQ(RegisterOnDeviceActivated(ctrl, &onActivated, nullptr), 0);
    const size_t from = activationCalls.calls().size();
    const size_t activatedFrom = activatedCalls.calls().size();
    // Emptied before the call, so the ND_Set found below must belong to this activation.
    simulator.frames().clear();

    ASSERT_EQ(ActivateDevice(ctrl, laser), 0);
    const auto write = simulator.frames().waitForCommand("ND_Set", 1s);
    ASSERT_TRUE(write);
    bool sawActiveTrue = false;
    const int64_t activeId = nodes->tree().idOf("drv.Laser1.L1.active");
    // From the second child on, ids and values are siblings in one list. tagCast() returns null
    // for a tag of another type, so each tag is tried as both. An id must be that of the active
    // node, and at least one Boolean has to be true.
    for (const auto* tag = write->child(1); tag; tag = tag->nextSibling()) {
        const auto* id = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_INT64>(tag);
        const auto* value = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_BOOLEAN>(tag);
        if (value && value->value)
            sawActiveTrue = true;
        if (id) {
            EXPECT_EQ(id->value, activeId);
        }
    }
    EXPECT_TRUE(sawActiveTrue);

    ASSERT_TRUE(waitForChanges(laser, from, 2));
    // Each old state equals the new state of the pair before it, so a lost report would show as a
    // gap: 1 to 3, then 3 to 2, where 2 is active.
    EXPECT_EQ(activationChanges(laser, from), (std::vector<std::pair<int, int>>{{1, 3}, {3, 2}}));
    ASSERT_TRUE(activatedCalls.waitFor(activatedFrom + 1));
    EXPECT_EQ(activatedCalls.calls().back(), laser);

    // Active already: refused, and nothing goes to the controller.
    simulator.frames().clear();
    EXPECT_EQ(ActivateDevice(ctrl, laser), -4);
    EXPECT_EQ(ActivateDeviceByName(ctrl, "L1"), -4);
    // A command that should not come cannot be waited for, so a short pause gives an unwanted
    // write time to arrive before the count.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(countCommand("ND_Set"), 0u);

    // A deactivation that ends active again reports the deactivation error on its way.
    const size_t again = activationCalls.calls().size();
    devices->setState("drv.Laser1.L1.states.activation.currentState", "deactivating");
    devices->setState("drv.Laser1.L1.states.activation.currentState", "active");
    // Two states are set but three changes are expected: "deactivating" gives 2 to 4, and "active"
    // alone gives both 4 to 6 and 6 to 2. The fixture never sets state 6; the library adds it.
    ASSERT_TRUE(waitForChanges(laser, again, 3));
    EXPECT_EQ(activationChanges(laser, again), (std::vector<std::pair<int, int>>{{2, 4}, {4, 6}, {6, 2}}));
    EXPECT_EQ(UnregisterOnDeviceStateChanged(ctrl, &onActivation), 0);
    EXPECT_EQ(UnregisterOnDeviceActivated(ctrl, &onActivated), 0);
}

TEST_F(DeviceApiTest, ActiveDeviceFollowsErrorStateAndInactiveResetsItToUndefined)
{
    const HDevice laser = GetDevice(ctrl, "L1");
    ASSERT_GT(laser, 0);
    TLV_DEVICEINFO* info = GetDeviceInfo(ctrl, laser);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->activationState, TLV_DEVICE_ACTIVATION_INACTIVE);
    EXPECT_EQ(info->errorState, TLV_DEVICE_ERROR_UNDEFINED);
    DestroySingleDeviceInfo(info);

    ASSERT_EQ(ActivateDevice(ctrl, laser), 0);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    int errorState = 0;
    // The states follow some time after ActivateDevice() has returned, so the loop fetches fresh
    // information until both are right or the time is up. Values are copied out before the
    // structure is destroyed, and errorState lives outside the loop so that the last one seen can
    // be checked afterwards.
    while (std::chrono::steady_clock::now() < deadline) {
        info = GetDeviceInfo(ctrl, laser);
        ASSERT_TRUE(info);
        errorState = info->errorState;
        const int power = info->powerState;
        DestroySingleDeviceInfo(info);
        if (errorState == TLV_DEVICE_ERROR_OK && power == TLV_DEVICE_POWER_READY)
            break;
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(errorState, TLV_DEVICE_ERROR_OK);
}

TEST_F(DeviceApiTest, DeviceInfoListsDependenciesBothWaysAndDriverTexts)
{
    const HDevice first = GetDevice(ctrl, "L1");
    const HDevice second = GetDevice(ctrl, "L2");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(GetDevice(ctrl, "nope"), -1);
    EXPECT_EQ(GetDevice(ctrl + 100, "L1"), -1);

    TLV_DEVICEINFO* info = GetDeviceInfo(ctrl, first);
    ASSERT_TRUE(info);
    EXPECT_STREQ(info->name, "L1");
    EXPECT_STREQ(info->driver, "Laser1");
    EXPECT_STREQ(info->dependencyNode, "deps");
    // One dependency seen from both ends: L2 depends on L1, so L1 lists L2 as a dependent and L2
    // lists L1 as a dependency.
    EXPECT_EQ(info->dependencyCount, 0);
    ASSERT_EQ(info->dependentCount, 1);
    EXPECT_STREQ(info->dependents[0], "L2");
    DestroySingleDeviceInfo(info);
    info = GetDeviceInfo(ctrl, second);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->dependencyCount, 1);
    EXPECT_STREQ(info->dependencies[0], "L1");
    EXPECT_EQ(info->dependentCount, 0);
    DestroySingleDeviceInfo(info);
    EXPECT_EQ(GetDeviceInfo(ctrl, -5), nullptr);

    TLV_DEVICELIST* all = GetAllDeviceInfo(ctrl);
    ASSERT_TRUE(all);
    // The fixture's Scanner and Laser drivers bring three devices each.
    EXPECT_EQ(all->count, 8);
    // Strictly rising handles prove the order and also that no device is listed twice.
    for (int i = 1; i < all->count; ++i)
        EXPECT_LT(all->devices[i - 1]->handle, all->devices[i]->handle);
    DestroyDeviceInfo(all);

    TLV_DRIVERLIST* drivers = GetDriverInfo(ctrl);
    ASSERT_TRUE(drivers);
    bool found = false;
    // Searches by name, so the test does not depend on the order of the drivers.
    for (int i = 0; i < drivers->count; ++i) {
        if (std::string(drivers->drivers[i]->name) != "Laser1")
            continue;
        found = true;
        EXPECT_STREQ(drivers->drivers[i]->vendor, "QorSim Lasers");
        EXPECT_STREQ(drivers->drivers[i]->version, "2.1");
        EXPECT_STREQ(drivers->drivers[i]->classification, "laser");
    }
    EXPECT_TRUE(found);
    DestroyDriverInfo(drivers);

    // The start value 7 is not a possible answer, so the 0 checked below must have been written by
    // the call. IsManaged() returns a result code and answers through the pointer, while
    // IsDeviceResettable() returns the answer itself.
    char managed = 7;
    EXPECT_EQ(IsManaged(ctrl, first, &managed), 0);
    EXPECT_EQ(managed, 0);
    EXPECT_EQ(IsDeviceResettable(ctrl, first), 0);
    EXPECT_EQ(IsDeviceResettableByName(ctrl, "Scanner0"), 1);
    // Being resettable does not mean that a reset goes through: the same device answers it with
    // -18.
    EXPECT_EQ(ResetDeviceByName(ctrl, "Scanner0"), -18);
}

TEST_F(DeviceApiTest, DevicesAndDependenciesFollowTheControllersNotifications)
{
    ASSERT_GT(GetDevice(ctrl, "L1"), 0);
    ASSERT_EQ(RegisterOnDeviceCreated(ctrl, &onCreated, nullptr), 0);
    ASSERT_EQ(RegisterOnDeviceDeleted(ctrl, &onDeleted, nullptr), 0);
    ASSERT_EQ(RegisterOnDeviceDependencyAdded(ctrl, &onDependencyAdded, nullptr), 0);
    const size_t created = createdCalls.calls().size();
    const size_t deleted = deletedCalls.calls().size();
    const size_t dependencies = dependencyCalls.calls().size();

    // The node enters the tree before it is announced, so a library that looks it up on the
    // notification will find it. The dependency below is added in the same order.
    nodes->tree().add("drv.Laser1", "L3", "VAR:SET");
    nodes->notifyCreated({"drv.Laser1.L3"});
    ASSERT_TRUE(createdCalls.waitFor(created + 1));
    const HDevice third = GetDevice(ctrl, "L3");
    EXPECT_EQ(createdCalls.calls().back(), third);

    nodes->tree().add("dev.L1.deps", "L2", "VAR:SET");
    nodes->notifyCreated({"dev.L1.deps.L2"});
    ASSERT_TRUE(dependencyCalls.waitFor(dependencies + 1));
    EXPECT_EQ(dependencyCalls.calls().back(), std::make_tuple(GetDevice(ctrl, "L1"), GetDevice(ctrl, "L2"),
                                                               std::string("deps")));

    // Without the "delete" permission nothing is sent.
    auto controller = controllerObject();
    controller->setOperationPermissions(TLV_Kovlink::COpPerms());
    simulator.frames().clear();
    EXPECT_EQ(DeleteDevice(ctrl, third), -18);
    EXPECT_EQ(countCommand("ND_Del"), 0u);

    // This deletion is announced by the controller, so the permission missing above does not stop
    // it.
    nodes->notifyDeleted({"drv.Laser1.L3"});
    ASSERT_TRUE(deletedCalls.waitFor(deleted + 1));
    EXPECT_EQ(deletedCalls.calls().back(), third);
    // The callbacks run before the device leaves the list.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (GetDevice(ctrl, "L3") != -1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    EXPECT_EQ(GetDevice(ctrl, "L3"), -1);
    // The old handle is refused once its device has gone.
    EXPECT_EQ(ActivateDevice(ctrl, third), -12);

    EXPECT_EQ(UnregisterOnDeviceCreated(ctrl, &onCreated), 0);
    // Removing a callback that is not registered gives -12, be it a second removal or one for an
    // event it was never registered for. An unknown controller handle gives -15 instead.
    EXPECT_EQ(UnregisterOnDeviceCreated(ctrl, &onCreated), -12);
    EXPECT_EQ(UnregisterOnDeviceDeleted(ctrl, &onDeleted), 0);
    EXPECT_EQ(UnregisterOnDeviceDependencyAdded(ctrl, &onDependencyAdded), 0);
    EXPECT_EQ(UnregisterOnDevicePowerStateChanged(ctrl, &onActivation), -12);
    EXPECT_EQ(RegisterOnDeviceCreated(ctrl + 100, &onCreated, nullptr), -15);
}

namespace {

// The controller's error machine lists a name the library does not know and
// lacks five the library knows.
class DeviceStateNamesTest : public DeviceApiTest
{
protected:
    // The names must be replaced before the test enables the variable cache, because that is when
    // they are compared.
    DeviceStateNamesTest()
    {
        nodes->tree().setValue("sys.devices.infoStates.error", QorSim::CSimValue::string("ok;recover;bogus"));
    }
};

} // namespace

TEST_F(DeviceStateNamesTest, StateNameMismatchRaisesOneMessagePerSide)
{
    ASSERT_EQ(RegisterOnSystemMessage(&onDeviceMessage, nullptr), 0);
    const size_t from = deviceMessages.calls().size();
    // Enabling the cache builds the device list and checks the state names.
    const HController second = detect();
    ASSERT_GT(second, 0);
    ASSERT_EQ(EnableVariableCache(second), 0);
    ASSERT_TRUE(deviceMessages.waitFor(from + 2));
    const auto messages = deviceMessages.calls();
    // waitFor() is satisfied by two or more messages; the equality rules out a third.
    ASSERT_EQ(messages.size(), from + 2);
    // MODULE names the side that lacks the listed states. The firmware misses five names the
    // library knows, and the application misses "bogus"; "ok" and "recover" exist on both sides
    // and appear in neither message.
    EXPECT_EQ(messages[from], "MESSAGEBEGIN\nNAME=CL_DEVICE_STATEMACHINE_NOT_SYNC\nLEVEL=0\nARGC=3\n"
                              "STATEMACHINE=error\nMODULE=firmware\n"
                              "STATES=failure, notReady, recoverError, reset, resetError\nMESSAGEEND\n");
    EXPECT_EQ(messages[from + 1], "MESSAGEBEGIN\nNAME=CL_DEVICE_STATEMACHINE_NOT_SYNC\nLEVEL=0\nARGC=3\n"
                                  "STATEMACHINE=error\nMODULE=application\nSTATES=bogus\nMESSAGEEND\n");
}
