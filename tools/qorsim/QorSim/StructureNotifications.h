#pragma once

#include <memory>
#include <string>

namespace QorSim {

class CNodeTreeCommands;
class CSimulator;
struct CAnswer;

// Makes the node commands announce what they change, as a controller does for
// its clients: "ND_New" sends "NodeCreated" of the new node (below "drv" a
// "VAR:SET" is a new device), "ND_Del" sends "NodeWillBeDeleted" and then
// "NodeDeleted", "ND_Rename" sends "NodeRenamed", "JobMoveSubtree" sends
// "NodeMoved". Each notification goes out
// before the answer. Installed after the node-tree and job commands, whose
// handlers it replaces.
void installStructureNotifications(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes);

// The name an "ND_New" answer gives the new node; empty for a refusal.
std::string createdName(const CAnswer& answer);

} // namespace QorSim
