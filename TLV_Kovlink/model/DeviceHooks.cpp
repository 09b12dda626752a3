#include "TLV_Kovlink/model/DeviceHooks.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/Device.h"
#include "TLV_Kovlink/model/DeviceList.h"
#include "TLV_Kovlink/model/NodeObject.h"

namespace TLV_Kovlink {

namespace {

bool isDependencyPath(const std::vector<std::string>& parts)
{
    return parts.size() == 4 && parts[0] == "dev" && parts[2] == CDevice::DEPENDENCY_GROUP;
}

void fireDependency(CController& controller, const std::vector<std::string>& parts,
                    CDeviceListListenerManager::EDependencyEvent event)
{
    CDeviceList& list = controller.deviceList();
    const auto device = list.findDeviceByName(parts[1]);
    const auto dependency = list.findDeviceByName(parts[3]);
    if (device && dependency)
        list.listenerManager().fire(event, device->handle(), dependency->handle(), parts[2]);
}

} // namespace

void CDeviceHooks::setNodeDeleting(CController& controller, const std::vector<std::string>& pathParts)
{
    if (pathParts.size() == 3 && pathParts[0] == "drv")
        controller.deviceList().removeDeviceByName(pathParts[2]);
    else if (isDependencyPath(pathParts))
        fireDependency(controller, pathParts, CDeviceListListenerManager::EDependencyEvent::Removed);
}

void CDeviceHooks::nodeCreated(CController& controller, const std::vector<std::string>& pathParts)
{
    if (isDependencyPath(pathParts))
        fireDependency(controller, pathParts, CDeviceListListenerManager::EDependencyEvent::Added);
}

void CDeviceHooks::devicesCreated(CController& controller,
                                  const std::vector<std::pair<std::string, std::string>>& devices)
{
    CDeviceList& list = controller.deviceList();
    list.ensureInitialized();
    for (const auto& [driver, device] : devices) {
        // The initialisation may have found the device already.
        if (list.findDeviceByName(device))
            continue;
        const CNodeObject* node = controller.findNodeObjectByName("drv." + driver + "." + device);
        if (node && node->varType() != VAR_TYPE_SET)
            continue;
        list.addDevice(driver, device);
    }
}

} // namespace TLV_Kovlink
