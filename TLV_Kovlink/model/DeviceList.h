#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/model/DeviceListListenerManager.h"
#include "TLV_Kovlink/model/DeviceStates.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TLV_Kovlink {

class CController;
class CDevice;

// A controller's devices: one CDevice for every SET node below a driver node
// "drv.<driver>", filled from the node cache and then kept current by the
// cache's tree updates. The map has a lock of its own: the dispatcher thread
// changes it while application threads read it.
class CDeviceList : public CTELVORObject {
public:
    explicit CDeviceList(CController& controller);
    ~CDeviceList() override;
    CDeviceList(const CDeviceList&) = delete;
    CDeviceList& operator=(const CDeviceList&) = delete;

    // The state-machine checks, the driver list and a device for each SET
    // child of each driver; 0, or -15 when the cache is not on or a driver
    // node is missing (the list then stays not initialised).
    int32_t initialize();
    bool isInitialized() const;
    // initialize when the list is not initialised yet; its result is not used.
    void ensureInitialized();

    std::shared_ptr<CDevice> findDevice(int32_t handle) const;
    std::shared_ptr<CDevice> findDeviceByName(const std::string& deviceName) const;
    // Every device in handle order.
    std::vector<std::shared_ptr<CDevice>> devices() const;
    // Creates, enters and announces a device (device-created callbacks).
    std::shared_ptr<CDevice> addDevice(const std::string& driverName, const std::string& deviceName);
    // Announces (device-deleted callbacks) and removes the device of that name.
    void removeDeviceByName(const std::string& deviceName);
    // The devices whose dependency groups name the device, in handle order.
    std::vector<std::shared_ptr<CDevice>> getDependentDevices(const std::string& deviceName) const;
    // Compares the controller's state names of a machine with the library's
    // and reports each difference as "CL_DEVICE_STATEMACHINE_NOT_SYNC".
    void CheckStateMachine(EDeviceMachine machine);

    // The drivers below "drv" (read once, only with the cache on); 0 or -15.
    int32_t loadDriverList();
    std::vector<std::string> driverNames() const;

    CDeviceListListenerManager& listenerManager() { return m_listeners; }

private:
    bool isCacheOn() const;
    std::shared_ptr<CDevice> makeDevice(const std::string& driverName, const std::string& deviceName);

    CController& m_controller;
    CDeviceListListenerManager m_listeners;
    mutable std::mutex m_mapMutex; // the device map and the driver names
    std::map<int32_t, std::shared_ptr<CDevice>> m_devices;
    std::vector<std::string> m_drivers;
    std::recursive_mutex m_initializeMutex; // one initialisation at a time
    bool m_initializing = false;
    bool m_initialized = false;
};

} // namespace TLV_Kovlink
