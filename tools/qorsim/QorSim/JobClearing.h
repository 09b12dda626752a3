#pragma once

#include <memory>

namespace QorSim {

class CSimulator;
class CJobState;
class CNodeTreeCommands;

// "JobBeginModification", "JobClearAll" and "JobEndModification" as the
// controller answers them: clearing removes every job below "usr.job" with a
// "NodeDeleted" of them, empties "stat.job.SelectedNode" (announced with
// "NodeModified") when it named one of them, and then ACKs. The commands are
// recorded in `state` when given. Replaces the plain handlers of
// installJobCommands.
void installJobClearing(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes,
                        std::shared_ptr<CJobState> state = nullptr);

} // namespace QorSim
