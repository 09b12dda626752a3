#include "QorSim/PlcStateCommands.h"

#include "QorSim/DefaultCommands.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/Simulator.h"

namespace QorSim {

using namespace TLV_Kovlink;

CPlcStateCommands::CPlcStateCommands(CSimulator& simulator, std::shared_ptr<CSessionState> session)
    : m_simulator(simulator), m_session(std::move(session))
{
}

uint32_t CPlcStateCommands::announce(uint32_t word)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return announceLocked(word);
}

// Stored and sent under the lock, so that the client hears the changes in the
// order they were made.
uint32_t CPlcStateCommands::announceLocked(uint32_t word)
{
    m_session->setPlcState(word, word);
    auto request = CSimulator::makeRequest("PLC_State");
    request->addChild<TOBJ_UINT32>(word);
    request->addChild<TOBJ_UINT32>(word);
    return m_simulator.sendRequest(*request);
}

uint32_t CPlcStateCommands::word() const
{
    return m_session->plcState().first;
}

void CPlcStateCommands::modify(const std::function<uint32_t(uint32_t)>& next)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const uint32_t current = m_session->plcState().first;
    const uint32_t changed = next(current);
    if (changed != current)
        announceLocked(changed);
}

void CPlcStateCommands::change(uint32_t clear, uint32_t set)
{
    modify([clear, set](uint32_t current) { return (current & ~clear) | set; });
}

void CPlcStateCommands::startJob()
{
    modify([](uint32_t current) { return current & kJobReady ? (current & ~kJobReady) | kJobActive : current; });
}

void CPlcStateCommands::endJob()
{
    change(kJobActive, kJobReady);
}

std::shared_ptr<CPlcStateCommands> installPlcStateCommands(CSimulator& simulator, const CDefaultCommands& commands)
{
    auto plc = std::make_shared<CPlcStateCommands>(simulator, commands.session);
    std::shared_ptr<CJobState> jobs = commands.jobs;
    simulator.setCommandHandler("MarkStart", [plc, jobs](const CCommandContext& context) {
        jobs->recordCommand(context.frame.command);
        plc->startJob();
        return CAnswer::none();
    });
    for (const char* command : {"MarkStop", "MarkAbort"})
        simulator.setCommandHandler(command, [plc, jobs](const CCommandContext& context) {
            jobs->recordCommand(context.frame.command);
            plc->endJob();
            return CAnswer::none();
        });
    simulator.setCommandHandler("PilotStart", [plc, jobs](const CCommandContext& context) {
        jobs->recordCommand(context.frame.command);
        plc->startJob();
        return CAnswer::ack(context.requestId());
    });
    return plc;
}

void addTeachInNode(CNodeTree& tree)
{
    if (!tree.exists("dev.sas"))
        tree.add("dev", "sas", "VAR:SET");
    if (!tree.exists("dev.sas.TeachIn"))
        tree.add("dev.sas", "TeachIn", "VAR:SET");
    if (!tree.exists("dev.sas.TeachIn.Active"))
        tree.add("dev.sas.TeachIn", "Active", "VAR:BOOLEAN", CSimValue::boolean(false));
}

void setTeachInActive(CNodeTreeCommands& nodes, bool active)
{
    const char* path = "dev.sas.TeachIn.Active";
    nodes.tree().setValue(path, CSimValue::boolean(active));
    nodes.notifyModifiedById(nodes.tree().idOf(path), std::make_unique<TOBJ_BOOLEAN>(active));
}

void setPilotPen(CNodeTreeCommands& nodes, bool present)
{
    const char* path = "usr.pens.pilot";
    if (present) {
        if (!nodes.tree().exists(path))
            nodes.tree().add("usr.pens", "pilot", "VAR:SET");
        nodes.notifyCreated({path});
    } else {
        nodes.notifyDeleted({path});
    }
}

} // namespace QorSim
