#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace QorSim {

class CJobState;
class CNodeTreeCommands;
class CNodeTree;
class CSessionState;
class CSimulator;
struct CDefaultCommands;

// The controller's PLC state word as the marking commands move it.
class CPlcStateCommands
{
public:
    CPlcStateCommands(CSimulator& simulator, std::shared_ptr<CSessionState> session);

    // From now on "PLC_GetState" answers the word; a "PLC_State" carrying it
    // is sent to the client (any bits, those above 17 too). The request id.
    uint32_t announce(uint32_t word);
    uint32_t word() const;
    // Replaces the word by what `next` makes of the current one and announces
    // it when it changed, in one step that no other change interleaves.
    void modify(const std::function<uint32_t(uint32_t)>& next);
    // A job starts: JOB_READY becomes JOB_ACTIVE (nothing happens without JOB_READY).
    void startJob();
    // The job ends: JOB_ACTIVE is cleared and JOB_READY set.
    void endJob();

    static constexpr uint32_t kJobReady = 0x10;
    static constexpr uint32_t kJobActive = 0x20;

private:
    void change(uint32_t clear, uint32_t set);
    uint32_t announceLocked(uint32_t word);

    CSimulator& m_simulator;
    std::shared_ptr<CSessionState> m_session;
    std::mutex m_mutex;
};

// Makes "MarkStart" and "PilotStart" start a job and "MarkStop" and
// "MarkAbort" end it, each change announced with "PLC_State". The commands are
// still recorded in the job state; "PilotStart" is acknowledged, the marking
// commands are not answered.
std::shared_ptr<CPlcStateCommands> installPlcStateCommands(CSimulator& simulator, const CDefaultCommands& commands);

// "dev.sas.TeachIn.Active" (BOOLEAN false), with the sets above it.
void addTeachInNode(CNodeTree& tree);
// Sets the teach-in flag and sends its "NodeModified".
void setTeachInActive(CNodeTreeCommands& nodes, bool active);
// Adds the pen "usr.pens.pilot" with "NodeCreated" or takes it away with "NodeDeleted".
void setPilotPen(CNodeTreeCommands& nodes, bool present);

} // namespace QorSim
