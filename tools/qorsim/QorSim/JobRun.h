#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace QorSim {

class CNodeTree;
class CNodeTreeCommands;
class CPlcStateCommands;
class CSimulator;
struct CDefaultCommands;

// A job that runs for a set time: "MarkStart" of a ready job (JOB_READY) turns
// JOB_READY into JOB_ACTIVE and, while the job runs, "stat.job.MarkTime"
// counts its milliseconds; at the end JOB_ACTIVE is cleared, JOB_COMPLETED set
// ("MarkAbort" ends it at once with JOB_FAILED) and JOB_READY set again when
// the ready check allows, and "LastMarkTime", "LastMarkTime2" and
// "LastMarkTime3" shift. Every change is announced with "NodeModified" and
// "PLC_State". Replaces the marking commands of installPlcStateCommands.
class CJobRun
{
public:
    static constexpr uint32_t kJobCompleted = 0x40;
    static constexpr uint32_t kJobFailed = 0x80;

    CJobRun(CSimulator& simulator, const CDefaultCommands& commands, std::shared_ptr<CNodeTreeCommands> nodes,
            std::shared_ptr<CPlcStateCommands> plc);
    ~CJobRun();
    CJobRun(const CJobRun&) = delete;
    CJobRun& operator=(const CJobRun&) = delete;

    // The "stat.job" duration variables (INT32, 0).
    static void addDurationNodes(CNodeTree& tree);

    // Also for the job that runs: a test holds a job running until it saw
    // what a running job shows, then lets it end.
    void setDuration(std::chrono::milliseconds duration);
    void setTick(std::chrono::milliseconds tick);
    // Whether the controller is ready for the next job when a run ends (by
    // default it is): e.g. no longer once the job was deselected meanwhile.
    void setReadyCheck(std::function<bool()> ready);
    bool isRunning() const;

    // A job of several steps (the planes of a volume test mark). `count`
    // gives the steps of a run when it starts; after each step but the last
    // the run calls `pause` with the step's number (1-based) and waits, its
    // time standing still, until `resume` reads true or the job is aborted.
    struct CSteps
    {
        std::function<int()> count;
        std::function<void(int step)> pause;
        std::function<bool()> resume;
    };
    void setSteps(CSteps steps);

private:
    struct Shared;
    void run();
    void finish(bool failed, int32_t elapsed);
    void setTime(const char* path, int32_t milliseconds);

    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<CNodeTreeCommands> m_nodes;
    std::shared_ptr<CPlcStateCommands> m_plc;
    std::thread m_worker;
};

} // namespace QorSim
