#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/model/CallbackBase.h"
#include "TLV_Kovlink/model/DeviceStates.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <string>

namespace TLV_Kovlink {

using DeviceFunction = void (*)(int32_t controller, int32_t device, void* userData);
using DeviceDependencyFunction = void (*)(int32_t controller, int32_t device, int32_t dependencyDevice,
                                          const char* group, void* userData);
using DeviceStateFunction = void (*)(int32_t controller, int32_t device, int32_t oldState, int32_t newState,
                                     void* userData);

// A registered device callback: the function, the controller handle taken at
// registration and the values of the last event delivered to it.
struct CDeviceCallback : CCallbackBase {
    DeviceFunction function = nullptr;
    int32_t controller = -1;
    int32_t device = -1;
};
struct CDeviceDependencyCallback : CCallbackBase {
    DeviceDependencyFunction function = nullptr;
    int32_t controller = -1;
    int32_t device = -1;
    int32_t dependencyDevice = -1;
    std::string group;
};
struct CDeviceStateCallback : CCallbackBase {
    DeviceStateFunction function = nullptr;
    int32_t controller = -1;
    int32_t device = -1;
    int32_t oldState = 0;
    int32_t newState = 0;
};

// The device callbacks of one controller, in ten lists in registration order.
// One recursive lock guards all lists and is held while the functions run, so
// a callback may register or unregister device callbacks on its own thread.
class CDeviceListListenerManager : public CTELVORObject {
public:
    enum class ESimpleEvent { Created, Deleted, Activated, Deactivated };
    enum class EDependencyEvent { Added, Removed };

    explicit CDeviceListListenerManager(int32_t controllerHandle) : m_controllerHandle(controllerHandle) {}
    ~CDeviceListListenerManager() override;

    void add(ESimpleEvent event, DeviceFunction function, void* userData);
    void add(EDependencyEvent event, DeviceDependencyFunction function, void* userData);
    void add(EDeviceMachine machine, DeviceStateFunction function, void* userData);
    // Remove the first entry with the function; -12 when there is none.
    int32_t remove(ESimpleEvent event, DeviceFunction function);
    int32_t remove(EDependencyEvent event, DeviceDependencyFunction function);
    int32_t remove(EDeviceMachine machine, DeviceStateFunction function);

    void fireCreated(int32_t device) { fire(ESimpleEvent::Created, device); }
    void fireDeleted(int32_t device) { fire(ESimpleEvent::Deleted, device); }
    void fireActivated(int32_t device) { fire(ESimpleEvent::Activated, device); }
    void fireDeactivated(int32_t device) { fire(ESimpleEvent::Deactivated, device); }
    void fire(ESimpleEvent event, int32_t device);
    void fire(EDependencyEvent event, int32_t device, int32_t dependencyDevice, const std::string& group);
    int32_t fireStateChanged(EDeviceMachine machine, int32_t device, int32_t oldState, int32_t newState);

private:
    std::list<CDeviceCallback>& list(ESimpleEvent event);
    std::list<CDeviceDependencyCallback>& list(EDependencyEvent event);
    std::list<CDeviceStateCallback>& list(EDeviceMachine machine);

    const int32_t m_controllerHandle;
    std::recursive_mutex m_mutex;
    std::list<CDeviceCallback> m_simple[4];
    std::list<CDeviceDependencyCallback> m_dependency[2];
    std::list<CDeviceStateCallback> m_state[4];
};

} // namespace TLV_Kovlink
