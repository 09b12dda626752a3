#pragma once

#include "TLV_Kovlink/model/NodeDeviceHooks.h"

namespace TLV_Kovlink {

// Keeps a controller's device list in step with its node cache: devices come
// with new "drv.<driver>.<device>" SET nodes and go with deleted ones, and SET
// nodes below "dev.<device>.deps" announce dependencies.
class CDeviceHooks : public INodeDeviceHooks {
public:
    void setNodeDeleting(CController& controller, const std::vector<std::string>& pathParts) override;
    void nodeCreated(CController& controller, const std::vector<std::string>& pathParts) override;
    void devicesCreated(CController& controller,
                        const std::vector<std::pair<std::string, std::string>>& devices) override;
};

} // namespace TLV_Kovlink
