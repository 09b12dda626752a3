#pragma once

#include <memory>

namespace QorSim {

class CNodeTreeCommands;
class CSimulator;

// Makes the node commands announce what they change, as a controller does for
// its clients: "ND_New" sends "NodeCreated" of the new node (below "drv" a
// "VAR:SET" is a new device), "ND_Del" sends "NodeWillBeDeleted" and then
// "NodeDeleted", "ND_Rename" sends "NodeRenamed", "JobMoveSubtree" sends
// "NodeMoved". Each notification goes out
// before the answer. Installed after the node-tree and job commands, whose
// handlers it replaces.
void installStructureNotifications(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes);

} // namespace QorSim
