#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace QorSim {

class CNodeTreeCommands;
class CSimulator;

// Sends up to `count` node notifications to the current client as fast as the
// connection takes them, alternating "NodeCreated" of a new INT32 variable
// "<prefix><n>" below `parent` and "NodeDeleted" of that variable. Stops early
// when `stop` is set or a notification cannot be sent. Returns what was sent,
// in order: "+<path>" for a creation, "-<path>" for a deletion.
std::vector<std::string> floodCreateDelete(CNodeTreeCommands& nodes, const std::string& parent,
                                           const std::string& prefix, int count,
                                           const std::atomic<bool>* stop = nullptr);

// Sends "NodeModified" of `path` `count` times (value n each time).
int floodModified(CNodeTreeCommands& nodes, const std::string& path, int count,
                  const std::atomic<bool>* stop = nullptr);

// Sends the controller's system message "SysMsg" named `name` with no
// parameters; the request id sent, or 0.
uint32_t sendSystemMessage(CSimulator& simulator, const std::string& name);

} // namespace QorSim
