#pragma once

#include <string>
#include <utility>
#include <vector>

namespace TLV_Kovlink {

class CController;

// What the node cache tells the controller's device list: a SET node below
// "drv" or "dev" was deleted, a node below "dev" was created, and, after a
// tree update, the devices below "drv" that it brought. The device list
// installs its implementation on the controller; without one nothing happens.
class INodeDeviceHooks {
public:
    virtual ~INodeDeviceHooks() = default;
    // A SET node is about to be deleted; its path split at ".".
    virtual void setNodeDeleting(CController& controller, const std::vector<std::string>& pathParts) = 0;
    // A tree update created a node; its path split at ".".
    virtual void nodeCreated(CController& controller, const std::vector<std::string>& pathParts) = 0;
    // After a successful tree update: the (driver, device) pairs it created.
    virtual void devicesCreated(CController& controller,
                                const std::vector<std::pair<std::string, std::string>>& devices) = 0;
};

} // namespace TLV_Kovlink
