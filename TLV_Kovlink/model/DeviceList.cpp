#include "TLV_Kovlink/model/DeviceList.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/Device.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/NodeRequests.h"
#include "TLV_Kovlink/sysmsg/MessageManager.h"
#include "TLV_Kovlink/sysmsg/SystemMessage.h"
#include "TLV_Kovlink/util/LibraryUtilities.h"

#include <algorithm>

namespace TLV_Kovlink {

namespace {

// The names of `first` that `second` lacks, in the order of `first`.
std::vector<std::string> missingFrom(const std::vector<std::string>& first, const std::vector<std::string>& second)
{
    std::vector<std::string> missing;
    for (const std::string& name : first)
        if (std::find(second.begin(), second.end(), name) == second.end())
            missing.push_back(name);
    return missing;
}

std::string joinWithComma(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty())
            joined += ", ";
        joined += name;
    }
    return joined;
}

} // namespace

CDeviceList::CDeviceList(CController& controller) : m_controller(controller), m_listeners(controller.handle()) {}

CDeviceList::~CDeviceList()
{
    std::map<int32_t, std::shared_ptr<CDevice>> devices;
    {
        std::lock_guard<std::mutex> guard(m_mapMutex);
        devices.swap(m_devices);
    }
    for (auto& entry : devices)
        entry.second->detach();
}

bool CDeviceList::isCacheOn() const
{
    return m_controller.isVariableCacheEnabled() && m_controller.isVariableCacheLoaded();
}

bool CDeviceList::isInitialized() const
{
    std::lock_guard<std::mutex> guard(m_mapMutex);
    return m_initialized;
}

void CDeviceList::ensureInitialized()
{
    if (!isInitialized())
        initialize();
}

void CDeviceList::CheckStateMachine(EDeviceMachine machine)
{
    if (!isCacheOn())
        return;
    const std::string machineName = deviceMachineName(machine);
    const auto node = m_controller.holdNodeObjectByName("sys.devices.infoStates." + machineName);
    if (!node)
        return;
    const std::vector<std::string> controllerNames = splitAtSemicolons(node->getValueText());
    const std::vector<std::string> libraryNames = deviceStateNames(machine);
    const std::pair<const char*, std::vector<std::string>> differences[] = {
        {"firmware", missingFrom(libraryNames, controllerNames)},
        {"application", missingFrom(controllerNames, libraryNames)}};
    for (const auto& [module, names] : differences) {
        if (names.empty())
            continue;
        CSystemMessage message("CL_DEVICE_STATEMACHINE_NOT_SYNC", m_controller.handle());
        message.addParameter("STATEMACHINE", machineName);
        message.addParameter("MODULE", module);
        message.addParameter("STATES", joinWithComma(names));
        message.setCaller("CDeviceList::CheckStateMachine");
        message.setFacility("Kovlink");
        CMessageManager::instance().addMessage(message);
    }
}

int32_t CDeviceList::loadDriverList()
{
    if (!m_controller.isVariableCacheEnabled())
        return -15;
    CLibraryRequestNDGetSubnodes request("drv");
    request.setController(&m_controller);
    if (request.execute() != 0)
        return -15;
    std::lock_guard<std::mutex> guard(m_mapMutex);
    for (const std::string& name : request.names)
        m_drivers.push_back(name.size() > 4 ? name.substr(4) : std::string());
    return 0;
}

std::vector<std::string> CDeviceList::driverNames() const
{
    std::lock_guard<std::mutex> guard(m_mapMutex);
    return m_drivers;
}

std::shared_ptr<CDevice> CDeviceList::makeDevice(const std::string& driverName, const std::string& deviceName)
{
    auto device = std::make_shared<CDevice>(m_controller, m_listeners, driverName, deviceName);
    registerLiveDevice(device);
    {
        std::lock_guard<std::mutex> guard(m_mapMutex);
        m_devices[device->handle()] = device;
    }
    // Outside the map lock: the listeners it registers run at once and look
    // the device up.
    device->attach();
    return device;
}

int32_t CDeviceList::initialize()
{
    std::lock_guard<std::recursive_mutex> guard(m_initializeMutex);
    // A device callback that runs during the initialisation and calls a device
    // function must not start it a second time.
    if (m_initializing || isInitialized())
        return 0;
    m_initializing = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_initializing};

    for (EDeviceMachine machine :
         {EDeviceMachine::Activation, EDeviceMachine::Parameter, EDeviceMachine::Error, EDeviceMachine::Power})
        CheckStateMachine(machine);
    if (driverNames().empty())
        loadDriverList();
    for (const std::string& driver : driverNames()) {
        const auto driverNode = isCacheOn() ? m_controller.holdNodeObjectByName("drv." + driver) : nullptr;
        if (!driverNode)
            return -15;
        for (const auto& child : driverNode->children()) {
            if (child->varType() != VAR_TYPE_SET)
                continue;
            const std::string deviceName = child->getLastName();
            if (!findDeviceByName(deviceName))
                makeDevice(driver, deviceName);
        }
    }
    std::lock_guard<std::mutex> mapGuard(m_mapMutex);
    m_initialized = true;
    return 0;
}

std::shared_ptr<CDevice> CDeviceList::findDevice(int32_t handle) const
{
    std::lock_guard<std::mutex> guard(m_mapMutex);
    const auto found = m_devices.find(handle);
    return found == m_devices.end() ? nullptr : found->second;
}

std::shared_ptr<CDevice> CDeviceList::findDeviceByName(const std::string& deviceName) const
{
    std::lock_guard<std::mutex> guard(m_mapMutex);
    for (const auto& entry : m_devices)
        if (entry.second->deviceName() == deviceName)
            return entry.second;
    return nullptr;
}

std::vector<std::shared_ptr<CDevice>> CDeviceList::devices() const
{
    std::lock_guard<std::mutex> guard(m_mapMutex);
    std::vector<std::shared_ptr<CDevice>> all;
    for (const auto& entry : m_devices)
        all.push_back(entry.second);
    return all;
}

std::shared_ptr<CDevice> CDeviceList::addDevice(const std::string& driverName, const std::string& deviceName)
{
    auto device = makeDevice(driverName, deviceName);
    m_listeners.fireCreated(device->handle());
    return device;
}

void CDeviceList::removeDeviceByName(const std::string& deviceName)
{
    const auto device = findDeviceByName(deviceName);
    if (!device)
        return;
    m_listeners.fireDeleted(device->handle());
    device->detach();
    unregisterLiveDevice(device->handle());
    std::lock_guard<std::mutex> guard(m_mapMutex);
    m_devices.erase(device->handle());
}

std::vector<std::shared_ptr<CDevice>> CDeviceList::getDependentDevices(const std::string& deviceName) const
{
    std::vector<std::shared_ptr<CDevice>> dependents;
    for (const auto& device : devices()) {
        const auto names = device->getDependencies();
        if (std::find(names.begin(), names.end(), deviceName) != names.end())
            dependents.push_back(device);
    }
    return dependents;
}

} // namespace TLV_Kovlink
