#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/model/DeviceStates.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TLV_Kovlink {

class CController;
class CDeviceListListenerManager;
class CNodeObject;

// One device of a controller: the SET node "drv.<driver>.<device>" with its
// control nodes there and its state nodes below "dev.<device>". The device
// follows the firmware's four state machines through value listeners on the
// "currentState" nodes and reports every change to the device callbacks. Its
// object id is the device handle.
class CDevice : public CTELVORObject {
public:
    static constexpr const char* DEPENDENCY_GROUP = "deps";

    CDevice(CController& controller, CDeviceListListenerManager& listeners, std::string driverName,
            std::string deviceName);
    ~CDevice() override;
    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;

    int32_t handle() const { return objectId(); }
    const std::string& driverName() const { return m_driverName; }
    const std::string& deviceName() const { return m_deviceName; }
    std::string devicePath() const { return "drv." + m_driverName + "." + m_deviceName; }

    // Registers the value listeners and reads the activation state. Runs once
    // the device can be found by its handle, since the listeners look it up.
    void attach();
    // Removes the value listeners this device added (while the cache is on).
    void detach();

    int32_t activate();
    int32_t deactivate();
    int32_t reset();
    int32_t deleteDevice();
    void setManaged(bool managed);
    bool isManaged() const;
    bool isActive() const;
    bool isResettable() const;
    std::vector<std::string> getDependencies() const;

    std::string getActivationStateText() const;
    std::string getErrorStateText() const;
    std::string getParamStateText() const;
    std::string getPowerStateText() const;

    int32_t state(EDeviceMachine machine) const { return m_states[static_cast<int>(machine)].load(); }

    // Value listeners; the user data is the device handle, so a listener
    // running late for a device that is gone finds nothing and does nothing.
    static void onActiveChanged(int32_t controller, int32_t node, void* userData);
    static void updateActivationState(int32_t controller, int32_t node, void* userData);
    static void updateErrorState(int32_t controller, int32_t node, void* userData);
    static void updateParamState(int32_t controller, int32_t node, void* userData);
    static void updatePowerState(int32_t controller, int32_t node, void* userData);

private:
    // The cached node of that path while the cache is on and loaded, else none.
    std::shared_ptr<CNodeObject> cachedNode(const std::string& path) const;
    bool isCacheOn() const;
    std::string stateText(const std::string& path) const;
    int32_t writeBool(const std::string& path, bool value, int32_t missing);
    void runActivationUpdate();
    void runStateUpdate(EDeviceMachine machine);
    void setState(EDeviceMachine machine, int32_t value) { m_states[static_cast<int>(machine)].store(value); }
    const std::string& statePath(EDeviceMachine machine) const;
    void* userData() const;

    CController& m_controller;
    CDeviceListListenerManager& m_listeners;
    const std::string m_driverName;
    const std::string m_deviceName;
    const std::string m_dependencyPath;
    const std::string m_activePath;
    const std::string m_resetPath;
    const std::string m_managedPath;
    const std::string m_statePaths[4];
    std::atomic<int32_t> m_states[4];
    std::atomic<bool> m_active{false};
    bool m_detailListeners = false; // the error, parameter and power listeners are registered
    // Serialises the state updates of this device (the dispatcher thread and
    // the thread that attaches it).
    std::recursive_mutex m_updateMutex;
};

// The device of a handle while it exists, for the value listeners.
std::shared_ptr<CDevice> findLiveDevice(int32_t handle);
void registerLiveDevice(const std::shared_ptr<CDevice>& device);
void unregisterLiveDevice(int32_t handle);

} // namespace TLV_Kovlink
