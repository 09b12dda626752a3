#include "TLV_Kovlink/model/Controller.h"

#include "TLV_Kovlink/model/DeviceHooks.h"
#include "TLV_Kovlink/model/DeviceList.h"

namespace TLV_Kovlink {

CDeviceList& CController::deviceList()
{
    std::lock_guard<std::mutex> guard(m_deviceListMutex);
    if (!m_deviceList) {
        m_deviceList = std::make_shared<CDeviceList>(*this);
        setDeviceHooks(std::make_shared<CDeviceHooks>());
    }
    return *m_deviceList;
}

} // namespace TLV_Kovlink
