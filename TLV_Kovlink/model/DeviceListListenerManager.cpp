#include "TLV_Kovlink/model/DeviceListListenerManager.h"

#include <tuple>
#include <vector>

namespace TLV_Kovlink {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

template <class Entry, class Function>
int32_t removeFirst(std::list<Entry>& entries, Function function)
{
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->function == function) {
            entries.erase(it);
            return 0;
        }
    }
    return -12;
}

} // namespace

CDeviceListListenerManager::~CDeviceListListenerManager()
{
    Guard guard(m_mutex);
    for (auto& entries : m_state)
        entries.clear();
    for (auto& entries : m_dependency)
        entries.clear();
    for (auto& entries : m_simple)
        entries.clear();
}

std::list<CDeviceCallback>& CDeviceListListenerManager::list(ESimpleEvent event)
{
    return m_simple[static_cast<int>(event)];
}

std::list<CDeviceDependencyCallback>& CDeviceListListenerManager::list(EDependencyEvent event)
{
    return m_dependency[static_cast<int>(event)];
}

std::list<CDeviceStateCallback>& CDeviceListListenerManager::list(EDeviceMachine machine)
{
    return m_state[static_cast<int>(machine)];
}

void CDeviceListListenerManager::add(ESimpleEvent event, DeviceFunction function, void* userData)
{
    Guard guard(m_mutex);
    auto& entry = list(event).emplace_back();
    entry.function = function;
    entry.controller = m_controllerHandle;
    entry.setUserData(userData);
}

void CDeviceListListenerManager::add(EDependencyEvent event, DeviceDependencyFunction function, void* userData)
{
    Guard guard(m_mutex);
    auto& entry = list(event).emplace_back();
    entry.function = function;
    entry.controller = m_controllerHandle;
    entry.setUserData(userData);
}

void CDeviceListListenerManager::add(EDeviceMachine machine, DeviceStateFunction function, void* userData)
{
    Guard guard(m_mutex);
    auto& entry = list(machine).emplace_back();
    entry.function = function;
    entry.controller = m_controllerHandle;
    entry.oldState = undefinedDeviceState(machine);
    entry.newState = entry.oldState;
    entry.setUserData(userData);
}

int32_t CDeviceListListenerManager::remove(ESimpleEvent event, DeviceFunction function)
{
    Guard guard(m_mutex);
    return removeFirst(list(event), function);
}

int32_t CDeviceListListenerManager::remove(EDependencyEvent event, DeviceDependencyFunction function)
{
    Guard guard(m_mutex);
    return removeFirst(list(event), function);
}

int32_t CDeviceListListenerManager::remove(EDeviceMachine machine, DeviceStateFunction function)
{
    Guard guard(m_mutex);
    return removeFirst(list(machine), function);
}

// Each firing stores the event in every entry and then calls the functions
// from a copy, so a callback that registers or removes entries on this thread
// never disturbs the walk.
void CDeviceListListenerManager::fire(ESimpleEvent event, int32_t device)
{
    Guard guard(m_mutex);
    std::vector<std::tuple<DeviceFunction, int32_t, void*>> calls;
    for (auto& entry : list(event)) {
        entry.device = device;
        if (entry.function)
            calls.emplace_back(entry.function, entry.controller, entry.getUserData());
    }
    for (const auto& [function, controller, userData] : calls)
        function(controller, device, userData);
}

void CDeviceListListenerManager::fire(EDependencyEvent event, int32_t device, int32_t dependencyDevice,
                                      const std::string& group)
{
    Guard guard(m_mutex);
    std::vector<std::tuple<DeviceDependencyFunction, int32_t, void*>> calls;
    for (auto& entry : list(event)) {
        entry.device = device;
        entry.dependencyDevice = dependencyDevice;
        entry.group = group;
        if (entry.function)
            calls.emplace_back(entry.function, entry.controller, entry.getUserData());
    }
    for (const auto& [function, controller, userData] : calls)
        function(controller, device, dependencyDevice, group.c_str(), userData);
}

int32_t CDeviceListListenerManager::fireStateChanged(EDeviceMachine machine, int32_t device, int32_t oldState,
                                                     int32_t newState)
{
    Guard guard(m_mutex);
    std::vector<std::tuple<DeviceStateFunction, int32_t, void*>> calls;
    for (auto& entry : list(machine)) {
        entry.device = device;
        entry.oldState = oldState;
        entry.newState = newState;
        if (entry.function)
            calls.emplace_back(entry.function, entry.controller, entry.getUserData());
    }
    for (const auto& [function, controller, userData] : calls)
        function(controller, device, oldState, newState, userData);
    return 0;
}

} // namespace TLV_Kovlink
