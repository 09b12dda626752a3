#include "TLV_Kovlink/model/Device.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/DeviceListListenerManager.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/NodeRequests.h"

#include <map>

namespace TLV_Kovlink {

namespace {

constexpr uint32_t WRITEABLE_FLAG = 0x2;
constexpr const char* UNKNOWN_STATE = "Unknown";

std::mutex liveDevicesMutex;
std::map<int32_t, std::weak_ptr<CDevice>>& liveDevices()
{
    static std::map<int32_t, std::weak_ptr<CDevice>> devices;
    return devices;
}

int32_t handleFromUserData(void* userData)
{
    return int32_t(reinterpret_cast<intptr_t>(userData));
}

NodeUserFunction stateListener(EDeviceMachine machine)
{
    switch (machine) {
    case EDeviceMachine::Activation: return &CDevice::updateActivationState;
    case EDeviceMachine::Error: return &CDevice::updateErrorState;
    case EDeviceMachine::Parameter: return &CDevice::updateParamState;
    case EDeviceMachine::Power: break;
    }
    return &CDevice::updatePowerState;
}

constexpr EDeviceMachine DETAIL_MACHINES[] = {EDeviceMachine::Error, EDeviceMachine::Parameter,
                                              EDeviceMachine::Power};

} // namespace

std::shared_ptr<CDevice> findLiveDevice(int32_t handle)
{
    std::lock_guard<std::mutex> guard(liveDevicesMutex);
    const auto found = liveDevices().find(handle);
    return found == liveDevices().end() ? nullptr : found->second.lock();
}

void registerLiveDevice(const std::shared_ptr<CDevice>& device)
{
    std::lock_guard<std::mutex> guard(liveDevicesMutex);
    liveDevices()[device->handle()] = device;
}

void unregisterLiveDevice(int32_t handle)
{
    std::lock_guard<std::mutex> guard(liveDevicesMutex);
    liveDevices().erase(handle);
}

CDevice::CDevice(CController& controller, CDeviceListListenerManager& listeners, std::string driverName,
                 std::string deviceName)
    : m_controller(controller),
      m_listeners(listeners),
      m_driverName(std::move(driverName)),
      m_deviceName(std::move(deviceName)),
      m_dependencyPath("dev." + m_deviceName + "." + DEPENDENCY_GROUP),
      m_activePath("drv." + m_driverName + "." + m_deviceName + ".active"),
      m_resetPath("dev." + m_deviceName + ".reset"),
      m_managedPath("drv." + m_driverName + "." + m_deviceName + ".managed"),
      m_statePaths{"drv." + m_driverName + "." + m_deviceName + ".states.activation.currentState",
                   "dev." + m_deviceName + ".states.error.currentState",
                   "dev." + m_deviceName + ".states.parameter.currentState",
                   "dev." + m_deviceName + ".states.power.currentState"},
      m_states{0, 0, 0, 0}
{
}

CDevice::~CDevice()
{
    unregisterLiveDevice(handle());
}

void* CDevice::userData() const
{
    return reinterpret_cast<void*>(intptr_t(handle()));
}

bool CDevice::isCacheOn() const
{
    return m_controller.isVariableCacheEnabled() && m_controller.isVariableCacheLoaded();
}

std::shared_ptr<CNodeObject> CDevice::cachedNode(const std::string& path) const
{
    if (!isCacheOn())
        return nullptr;
    return m_controller.holdNodeObjectByName(path);
}

const std::string& CDevice::statePath(EDeviceMachine machine) const
{
    return m_statePaths[static_cast<int>(machine)];
}

void CDevice::attach()
{
    std::lock_guard<std::recursive_mutex> guard(m_updateMutex);
    if (const auto active = cachedNode(m_activePath)) {
        m_active.store(isActive());
        active->listenerManager().addValueListenerExt(&CDevice::onActiveChanged, userData());
    }
    if (const auto activation = cachedNode(statePath(EDeviceMachine::Activation)))
        activation->listenerManager().addValueListenerExt(&CDevice::updateActivationState, userData());
    runActivationUpdate();
}

void CDevice::detach()
{
    std::lock_guard<std::recursive_mutex> guard(m_updateMutex);
    if (const auto active = cachedNode(m_activePath))
        active->listenerManager().removeValueListenerExt(&CDevice::onActiveChanged);
    if (const auto activation = cachedNode(statePath(EDeviceMachine::Activation)))
        activation->listenerManager().removeValueListenerExt(&CDevice::updateActivationState);
    if (m_detailListeners) {
        for (EDeviceMachine machine : DETAIL_MACHINES)
            if (const auto node = cachedNode(statePath(machine)))
                node->listenerManager().removeValueListenerExt(stateListener(machine));
        m_detailListeners = false;
    }
}

std::string CDevice::stateText(const std::string& path) const
{
    const auto node = cachedNode(path);
    return node ? node->getValueText() : std::string(UNKNOWN_STATE);
}

std::string CDevice::getActivationStateText() const { return stateText(statePath(EDeviceMachine::Activation)); }
std::string CDevice::getErrorStateText() const { return stateText(statePath(EDeviceMachine::Error)); }
std::string CDevice::getParamStateText() const { return stateText(statePath(EDeviceMachine::Parameter)); }
std::string CDevice::getPowerStateText() const { return stateText(statePath(EDeviceMachine::Power)); }

bool CDevice::isActive() const
{
    const auto node = cachedNode(m_activePath);
    return node && node->varType() == VAR_TYPE_BOOLEAN && node->getValueText() == "TRUE" &&
           (node->flags() & WRITEABLE_FLAG);
}

bool CDevice::isManaged() const
{
    const auto node = cachedNode(m_managedPath);
    return node && node->varType() == VAR_TYPE_BOOLEAN && node->getValueText() == "TRUE";
}

bool CDevice::isResettable() const
{
    return cachedNode(m_resetPath) != nullptr;
}

int32_t CDevice::writeBool(const std::string& path, bool value, int32_t missing)
{
    const auto node = cachedNode(path);
    if (!node)
        return missing;
    const int32_t set = node->setValueBool(value, true);
    if (set != 0)
        return set;
    return node->write(false, false);
}

int32_t CDevice::activate()
{
    if (isActive())
        return -4;
    return writeBool(m_activePath, true, -12);
}

int32_t CDevice::deactivate()
{
    if (!isActive())
        return -4;
    return writeBool(m_activePath, false, -12);
}

int32_t CDevice::reset()
{
    return writeBool(m_resetPath, true, -18);
}

void CDevice::setManaged(bool managed)
{
    writeBool(m_managedPath, managed, -12);
}

int32_t CDevice::deleteDevice()
{
    const std::string path = devicePath();
    const auto node = cachedNode(path);
    if (!node)
        return -12;
    CController* owner = node->controller();
    if (!owner || !owner->isOperationAllowed("delete", node->flags()))
        return -18;
    CLibraryRequestNDDel request(path, false);
    request.setController(owner);
    return request.execute();
}

std::vector<std::string> CDevice::getDependencies() const
{
    std::vector<std::string> names;
    const auto group = cachedNode(m_dependencyPath);
    if (!group)
        return names;
    for (const auto& child : group->children())
        if (child->varType() == VAR_TYPE_SET)
            names.push_back(child->getLastName());
    return names;
}

void CDevice::onActiveChanged(int32_t, int32_t, void* userData)
{
    const auto device = findLiveDevice(handleFromUserData(userData));
    if (!device || !device->cachedNode(device->m_activePath))
        return;
    std::lock_guard<std::recursive_mutex> guard(device->m_updateMutex);
    const bool active = device->isActive();
    if (active == device->m_active.load())
        return;
    device->m_active.store(active);
    if (active)
        device->m_listeners.fireActivated(device->handle());
    else
        device->m_listeners.fireDeactivated(device->handle());
}

void CDevice::updateActivationState(int32_t, int32_t, void* userData)
{
    if (const auto device = findLiveDevice(handleFromUserData(userData)))
        device->runActivationUpdate();
}

void CDevice::updateErrorState(int32_t, int32_t, void* userData)
{
    if (const auto device = findLiveDevice(handleFromUserData(userData)))
        device->runStateUpdate(EDeviceMachine::Error);
}

void CDevice::updateParamState(int32_t, int32_t, void* userData)
{
    if (const auto device = findLiveDevice(handleFromUserData(userData)))
        device->runStateUpdate(EDeviceMachine::Parameter);
}

void CDevice::updatePowerState(int32_t, int32_t, void* userData)
{
    if (const auto device = findLiveDevice(handleFromUserData(userData)))
        device->runStateUpdate(EDeviceMachine::Power);
}

void CDevice::runActivationUpdate()
{
    std::lock_guard<std::recursive_mutex> guard(m_updateMutex);
    constexpr EDeviceMachine activation = EDeviceMachine::Activation;
    int32_t previous = state(activation);
    const int32_t current = deviceStateNumber(activation, getActivationStateText());
    setState(activation, current);
    if (current == DEVICE_ACTIVATION_ACTIVE && previous == DEVICE_ACTIVATION_DEACTIVATING) {
        // A deactivation that ends active again failed: reported on its way back.
        setState(activation, DEVICE_ACTIVATION_DEACTIVATION_ERROR);
        m_listeners.fireStateChanged(activation, handle(), previous, DEVICE_ACTIVATION_DEACTIVATION_ERROR);
        setState(activation, current);
        previous = DEVICE_ACTIVATION_DEACTIVATION_ERROR;
    }
    if (current != previous)
        m_listeners.fireStateChanged(activation, handle(), previous, current);

    if (current == DEVICE_ACTIVATION_INACTIVE) {
        if (m_detailListeners) {
            for (EDeviceMachine machine : DETAIL_MACHINES)
                if (const auto node = cachedNode(statePath(machine)))
                    node->listenerManager().removeValueListenerExt(stateListener(machine));
            m_detailListeners = false;
        }
        for (EDeviceMachine machine : DETAIL_MACHINES) {
            const int32_t old = state(machine);
            const int32_t undefined = undefinedDeviceState(machine);
            setState(machine, undefined);
            m_listeners.fireStateChanged(machine, handle(), old, undefined);
        }
    } else if (current == DEVICE_ACTIVATION_ACTIVE && !m_detailListeners) {
        // Registered once per activation: an update that finds the device
        // active again leaves the existing listeners alone.
        m_detailListeners = true;
        for (EDeviceMachine machine : DETAIL_MACHINES)
            if (const auto node = cachedNode(statePath(machine)))
                node->listenerManager().addValueListenerExt(stateListener(machine), userData());
    }
}

void CDevice::runStateUpdate(EDeviceMachine machine)
{
    std::lock_guard<std::recursive_mutex> guard(m_updateMutex);
    const int32_t previous = state(machine);
    const int32_t current = deviceStateNumber(machine, stateText(statePath(machine)));
    setState(machine, current);
    if (current != previous)
        m_listeners.fireStateChanged(machine, handle(), previous, current);
}

} // namespace TLV_Kovlink
