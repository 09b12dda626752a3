/*
 * Installs the command groups on one simulator and returns the session, job and data states for
 * later configuration.
 */
#include "QorSim/DefaultCommands.h"

#include "QorSim/DataCommands.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/SignalStreamCommands.h"

namespace QorSim {

CDefaultCommands installDefaultCommands(CSimulator& simulator)
{
    CDefaultCommands commands;
    commands.session = installSessionCommands(simulator);
    commands.jobs = installJobCommands(simulator);
    commands.data = installDataCommands(simulator);
    // Must follow installDataCommands, since commands.data is null until then and is dereferenced
    // here.
    installSignalStreamCommands(simulator, *commands.data);
    installNodeSetCommands(simulator);
    return commands;
}

} // namespace QorSim
