#pragma once

#include <memory>

namespace QorSim {

class CSimulator;
class CDataState;
class CJobState;
class CSessionState;

// The simulator states behind the default command set.
struct CDefaultCommands
{
    std::shared_ptr<CSessionState> session;
    std::shared_ptr<CJobState> jobs;
    std::shared_ptr<CDataState> data;
};

// Registers every command the simulated controller answers by default.
CDefaultCommands installDefaultCommands(CSimulator& simulator);

} // namespace QorSim
