#pragma once

#include "QorSim/Simulator.h"

#include <memory>
#include <string>

namespace QorSim {

class CNodeSetCommands;
class CNodeTreeCommands;

// The simulated controller's devices: a write of "drv.<driver>.<device>.active"
// runs the activation script, which moves the device's activation
// "currentState" through "activating" to "active" (or through "deactivating"
// to "inactive") and notifies each step, then notifies the new "active" value.
class CDeviceCommands
{
public:
    CDeviceCommands(std::shared_ptr<CNodeTreeCommands> nodes, std::shared_ptr<CNodeSetCommands> writes)
        : m_nodes(std::move(nodes)), m_writes(std::move(writes)) {}

    CAnswer answer(const CCommandContext& context);
    // Sets a node's text value and sends "NodeModified" for it.
    void setState(const std::string& path, const std::string& state);

private:
    void runActivationScript(const std::string& devicePath, bool activate);

    std::shared_ptr<CNodeTreeCommands> m_nodes;
    std::shared_ptr<CNodeSetCommands> m_writes;
};

// Takes over "ND_Set" and "ND_Set_Sync" from the node-set commands (which still
// answer) to run the device scripts.
std::shared_ptr<CDeviceCommands> installDeviceCommands(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes,
                                                       std::shared_ptr<CNodeSetCommands> writes);

} // namespace QorSim
