// Devices: information, operations, creation and the device callbacks.

#include "TLV_Kovlink/api/ApiSupport.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/Device.h"
#include "TLV_Kovlink/model/DeviceList.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/JobRequests.h"
#include "TLV_Kovlink/requests/NodeRequests.h"

#include <cstdlib>
#include <new>
#include <memory>
#include <string>
#include <vector>

using TLV_Kovlink::CController;
using TLV_Kovlink::CDevice;
using TLV_Kovlink::CDeviceList;
using TLV_Kovlink::CDeviceListListenerManager;
using TLV_Kovlink::EDeviceMachine;
using TLV_Kovlink::Api::duplicateText;
using TLV_Kovlink::Api::findController;
using TLV_Kovlink::Api::guarded;
using TLV_Kovlink::Api::guardedVoid;

namespace {

using SimpleEvent = CDeviceListListenerManager::ESimpleEvent;
using DependencyEvent = CDeviceListListenerManager::EDependencyEvent;

// A controller's initialised device list, held for the call.
struct CDeviceAccess {
    std::shared_ptr<CController> controller;
    CDeviceList* list = nullptr;
};

CDeviceAccess accessDevices(HController ctrl)
{
    CDeviceAccess access;
    access.controller = findController(ctrl);
    if (access.controller) {
        access.list = &access.controller->deviceList();
        access.list->ensureInitialized();
    }
    return access;
}

// The device body with the controller's (-15) and the device's (-12) failure.
template <class Body>
int onDevice(HController ctrl, HDevice handle, Body&& body) noexcept
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const CDeviceAccess access = accessDevices(ctrl);
        if (!access.list)
            return -15;
        const auto device = access.list->findDevice(handle);
        return device ? body(*device) : -12;
    });
}

template <class Body>
int onDeviceByName(HController ctrl, const char* name, Body&& body) noexcept
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const CDeviceAccess access = accessDevices(ctrl);
        if (!access.list)
            return -15;
        const auto device = name ? access.list->findDeviceByName(name) : nullptr;
        return device ? body(*device) : -12;
    });
}

// A malloc'ed array of malloc'ed copies; none for an empty list.
char** duplicateTexts(const std::vector<std::string>& texts)
{
    if (texts.empty())
        return nullptr;
    auto** array = static_cast<char**>(std::calloc(texts.size(), sizeof(char*)));
    if (!array)
        throw std::bad_alloc();
    for (size_t i = 0; i < texts.size(); ++i)
        array[i] = duplicateText(texts[i]);
    return array;
}

void freeTexts(char** texts, int count)
{
    if (!texts)
        return;
    for (int i = 0; i < count; ++i)
        std::free(texts[i]);
    std::free(texts);
}

TLV_DEVICEINFO* makeDeviceInfo(CDeviceList& list, const CDevice& device)
{
    std::vector<std::string> dependents;
    for (const auto& dependent : list.getDependentDevices(device.deviceName()))
        dependents.push_back(dependent->deviceName());
    const std::vector<std::string> dependencies = device.getDependencies();
    auto* info = static_cast<TLV_DEVICEINFO*>(std::calloc(1, sizeof(TLV_DEVICEINFO)));
    if (!info)
        return nullptr;
    info->handle = device.handle();
    info->name = duplicateText(device.deviceName());
    info->driver = duplicateText(device.driverName());
    info->dependencyNode = duplicateText(CDevice::DEPENDENCY_GROUP);
    info->dependencyCount = int(dependencies.size());
    info->dependencies = duplicateTexts(dependencies);
    info->dependentCount = int(dependents.size());
    info->dependents = duplicateTexts(dependents);
    info->activationState = device.state(EDeviceMachine::Activation);
    info->errorState = device.state(EDeviceMachine::Error);
    info->paramState = device.state(EDeviceMachine::Parameter);
    info->powerState = device.state(EDeviceMachine::Power);
    return info;
}

void destroyDeviceInfo(TLV_DEVICEINFO* info)
{
    if (!info)
        return;
    std::free(info->name);
    std::free(info->driver);
    std::free(info->dependencyNode);
    freeTexts(info->dependencies, info->dependencyCount);
    freeTexts(info->dependents, info->dependentCount);
    std::free(info);
}

std::string driverText(CController& controller, const std::string& driver, const char* field)
{
    const auto node = controller.holdOrCreateNodeObject("drv." + driver + "." + field);
    return node ? node->getValueText() : std::string();
}

template <class Event, class Function>
int registerDevice(HController ctrl, Event event, Function fn, void* user)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const CDeviceAccess access = accessDevices(ctrl);
        if (!access.list)
            return -15;
        access.list->listenerManager().add(event, fn, user);
        return 0;
    });
}

template <class Event, class Function>
int unregisterDevice(HController ctrl, Event event, Function fn)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        return controller->deviceList().listenerManager().remove(event, fn);
    });
}

} // namespace

TLV_DRIVERLIST* GetDriverInfo(HController ctrl)
{
    return guarded(static_cast<TLV_DRIVERLIST*>(nullptr), [&]() -> TLV_DRIVERLIST* {
        const auto controller = findController(ctrl);
        if (!controller)
            return nullptr;
        CDeviceList& list = controller->deviceList();
        if (list.driverNames().empty())
            list.loadDriverList();
        const std::vector<std::string> drivers = list.driverNames();
        auto* result = static_cast<TLV_DRIVERLIST*>(std::calloc(1, sizeof(TLV_DRIVERLIST)));
        if (!result)
            return nullptr;
        if (!drivers.empty())
            result->drivers = static_cast<TLV_DRIVERINFO**>(std::calloc(drivers.size(), sizeof(TLV_DRIVERINFO*)));
        for (const std::string& driver : drivers) {
            if (!result->drivers)
                break;
            auto* info = static_cast<TLV_DRIVERINFO*>(std::calloc(1, sizeof(TLV_DRIVERINFO)));
            if (!info)
                break;
            info->name = duplicateText(driver);
            info->vendor = duplicateText(driverText(*controller, driver, "Vendor"));
            info->version = duplicateText(driverText(*controller, driver, "Version"));
            info->comment = duplicateText(driverText(*controller, driver, "Comment"));
            info->classification = duplicateText(driverText(*controller, driver, "Classification"));
            result->drivers[result->count++] = info;
        }
        return result;
    });
}

void DestroyDriverInfo(TLV_DRIVERLIST* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->count; ++i) {
        TLV_DRIVERINFO* info = list->drivers[i];
        std::free(info->name);
        std::free(info->version);
        std::free(info->vendor);
        std::free(info->comment);
        std::free(info->classification);
        std::free(info);
    }
    std::free(list->drivers);
    std::free(list);
}

TLV_DEVICELIST* GetAllDeviceInfo(HController ctrl)
{
    return guarded(static_cast<TLV_DEVICELIST*>(nullptr), [&]() -> TLV_DEVICELIST* {
        const CDeviceAccess access = accessDevices(ctrl);
        if (!access.list)
            return nullptr;
        const auto devices = access.list->devices();
        auto* result = static_cast<TLV_DEVICELIST*>(std::calloc(1, sizeof(TLV_DEVICELIST)));
        if (!result)
            return nullptr;
        if (!devices.empty())
            result->devices = static_cast<TLV_DEVICEINFO**>(std::calloc(devices.size(), sizeof(TLV_DEVICEINFO*)));
        for (const auto& device : devices) {
            if (!result->devices)
                break;
            TLV_DEVICEINFO* info = makeDeviceInfo(*access.list, *device);
            if (!info)
                break;
            result->devices[result->count++] = info;
        }
        return result;
    });
}

void DestroyDeviceInfo(TLV_DEVICELIST* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->count; ++i)
        destroyDeviceInfo(list->devices[i]);
    std::free(list->devices);
    std::free(list);
}

TLV_DEVICEINFO* GetDeviceInfo(HController ctrl, HDevice device)
{
    return guarded(static_cast<TLV_DEVICEINFO*>(nullptr), [&]() -> TLV_DEVICEINFO* {
        const CDeviceAccess access = accessDevices(ctrl);
        if (!access.list)
            return nullptr;
        const auto found = access.list->findDevice(device);
        return found ? makeDeviceInfo(*access.list, *found) : nullptr;
    });
}

void DestroySingleDeviceInfo(TLV_DEVICEINFO* info)
{
    destroyDeviceInfo(info);
}

HDevice GetDevice(HController ctrl, const char* name)
{
    const int result = onDeviceByName(ctrl, name, [](CDevice& device) { return device.handle(); });
    return result > 0 ? result : -1;
}

int ActivateDevice(HController ctrl, HDevice device)
{
    return onDevice(ctrl, device, [](CDevice& each) { return each.activate(); });
}

int ActivateDeviceByName(HController ctrl, const char* name)
{
    return onDeviceByName(ctrl, name, [](CDevice& each) { return each.activate(); });
}

int DeactivateDevice(HController ctrl, HDevice device)
{
    return onDevice(ctrl, device, [](CDevice& each) { return each.deactivate(); });
}

int DeactivateDeviceByName(HController ctrl, const char* name)
{
    return onDeviceByName(ctrl, name, [](CDevice& each) { return each.deactivate(); });
}

int ResetDevice(HController ctrl, HDevice device)
{
    return onDevice(ctrl, device, [](CDevice& each) { return each.reset(); });
}

int ResetDeviceByName(HController ctrl, const char* name)
{
    return onDeviceByName(ctrl, name, [](CDevice& each) { return each.reset(); });
}

int IsDeviceResettable(HController ctrl, HDevice device)
{
    return onDevice(ctrl, device, [](CDevice& each) { return each.isResettable() ? 0 : 1; });
}

int IsDeviceResettableByName(HController ctrl, const char* name)
{
    return onDeviceByName(ctrl, name, [](CDevice& each) { return each.isResettable() ? 0 : 1; });
}

int SetManaged(HController ctrl, HDevice device)
{
    return onDevice(ctrl, device, [](CDevice& each) { return each.setManaged(true), 0; });
}

int SetManagedByName(HController ctrl, const char* name)
{
    return onDeviceByName(ctrl, name, [](CDevice& each) { return each.setManaged(true), 0; });
}

int SetUnmanaged(HController ctrl, HDevice device)
{
    return onDevice(ctrl, device, [](CDevice& each) { return each.setManaged(false), 0; });
}

int SetUnmanagedByName(HController ctrl, const char* name)
{
    return onDeviceByName(ctrl, name, [](CDevice& each) { return each.setManaged(false), 0; });
}

int IsManaged(HController ctrl, HDevice device, char* managed)
{
    return onDevice(ctrl, device, [&](CDevice& each) {
        if (!managed)
            return -15;
        *managed = each.isManaged() ? 1 : 0;
        return 0;
    });
}

int IsManagedByName(HController ctrl, const char* name, char* managed)
{
    return onDeviceByName(ctrl, name, [&](CDevice& each) {
        if (!managed)
            return -15;
        *managed = each.isManaged() ? 1 : 0;
        return 0;
    });
}

int DeleteDevice(HController ctrl, HDevice device)
{
    return onDevice(ctrl, device, [](CDevice& each) { return each.deleteDevice(); });
}

int DeleteDeviceByName(HController ctrl, const char* name)
{
    return onDeviceByName(ctrl, name, [](CDevice& each) { return each.deleteDevice(); });
}

int CreateDevice(HController ctrl, const char* driver, const char* device)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller || !driver || !device)
            return -15;
        if (TLV_Kovlink::jobBeginModification(controller.get()) != 0)
            return -15;
        TLV_Kovlink::CLibraryRequestCreateNode create(std::string("drv.") + driver + "." + device, "VAR:SET", -1,
                                                      false);
        create.setController(controller.get());
        const int32_t result = create.execute();
        TLV_Kovlink::jobEndModification(controller.get());
        return result;
    });
}

int CreatePenVar(HController ctrl, const char* driver, const char* variable)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        if (!controller)
            return -15;
        TLV_Kovlink::CLibraryRequestDrvCreatePenVar request(driver ? driver : "", variable ? variable : "");
        request.setController(controller.get());
        request.execute();
        return 0;
    });
}

#define KOVLINK_DEVICE_CALLBACKS(Name, Event, Function)                                                      \
    int RegisterOn##Name(HController ctrl, Function fn, void* user)                                           \
    {                                                                                                         \
        return registerDevice(ctrl, Event, fn, user);                                                         \
    }                                                                                                         \
    int UnregisterOn##Name(HController ctrl, Function fn)                                                     \
    {                                                                                                         \
        return unregisterDevice(ctrl, Event, fn);                                                             \
    }

KOVLINK_DEVICE_CALLBACKS(DeviceCreated, SimpleEvent::Created, TLV_DeviceCallback)
KOVLINK_DEVICE_CALLBACKS(DeviceDeleted, SimpleEvent::Deleted, TLV_DeviceCallback)
KOVLINK_DEVICE_CALLBACKS(DeviceActivated, SimpleEvent::Activated, TLV_DeviceCallback)
KOVLINK_DEVICE_CALLBACKS(DeviceDeactivated, SimpleEvent::Deactivated, TLV_DeviceCallback)
KOVLINK_DEVICE_CALLBACKS(DeviceDependencyAdded, DependencyEvent::Added, TLV_DeviceDependencyCallback)
KOVLINK_DEVICE_CALLBACKS(DeviceDependencyRemoved, DependencyEvent::Removed, TLV_DeviceDependencyCallback)
KOVLINK_DEVICE_CALLBACKS(DeviceStateChanged, EDeviceMachine::Activation, TLV_DeviceStateCallback)
KOVLINK_DEVICE_CALLBACKS(DeviceErrorStateChanged, EDeviceMachine::Error, TLV_DeviceStateCallback)
KOVLINK_DEVICE_CALLBACKS(DeviceParamStateChanged, EDeviceMachine::Parameter, TLV_DeviceStateCallback)
KOVLINK_DEVICE_CALLBACKS(DevicePowerStateChanged, EDeviceMachine::Power, TLV_DeviceStateCallback)
