/*
 * Plays a marking job in real time on a worker thread. The "MarkStart" and "MarkAbort" handlers
 * only set flags in the shared block and wake the worker, which moves the PLC state bits, counts
 * the mark time and reports the end. Callbacks, tree changes and PLC changes made by the worker
 * run with the shared mutex released.
 */
#include "QorSim/JobRun.h"

#include <algorithm>

#include "QorSim/DefaultCommands.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/PlcStateCommands.h"
#include "QorSim/Simulator.h"

namespace QorSim {

using namespace TLV_Kovlink;

namespace {
const char* const g_MarkTime = "stat.job.MarkTime";
const char* const g_LastTimes[] = {"stat.job.LastMarkTime", "stat.job.LastMarkTime2", "stat.job.LastMarkTime3"};
} // namespace

// Held by shared pointer and captured by the handlers in place of the object, so a handler called
// after the object is gone still finds a valid mutex and flags. The mutex guards every other
// field.
struct CJobRun::Shared
{
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::chrono::milliseconds duration{300};
    std::chrono::milliseconds tick{50};
    bool started = false;
    bool running = false;
    bool aborted = false;
    bool stopping = false;
    std::function<bool()> readyCheck;
    CJobRun::CSteps steps;
};

CJobRun::CJobRun(CSimulator& simulator, const CDefaultCommands& commands, std::shared_ptr<CNodeTreeCommands> nodes,
                 std::shared_ptr<CPlcStateCommands> plc)
    : m_shared(std::make_shared<Shared>()), m_nodes(std::move(nodes)), m_plc(std::move(plc))
{
    std::shared_ptr<CJobState> jobs = commands.jobs;
    std::shared_ptr<Shared> shared = m_shared;
    std::shared_ptr<CPlcStateCommands> state = m_plc;
    simulator.setCommandHandler("MarkStart", [jobs, shared, state](const CCommandContext& context) {
        jobs->recordCommand(context.frame.command);
        std::lock_guard<std::mutex> guard(shared->mutex);
        // A controller starts only a job that is ready.
        if (!shared->running && !shared->started && (state->word() & CPlcStateCommands::kJobReady)) {
            // A start during a run, or while one is already pending, is recorded but otherwise
            // ignored. Clearing the abort flag here keeps an abort sent while idle from failing
            // this run.
            shared->started = true;
            shared->aborted = false;
            shared->wake.notify_all();
        }
        return CAnswer::none();
    });
    simulator.setCommandHandler("MarkAbort", [jobs, shared](const CCommandContext& context) {
        jobs->recordCommand(context.frame.command);
        std::lock_guard<std::mutex> guard(shared->mutex);
        shared->aborted = true;
        shared->wake.notify_all();
        return CAnswer::none();
    });
    // Started last, since the worker uses the shared block, nodes and PLC state at once.
    m_worker = std::thread([this] { run(); });
}

// The flag is set under the mutex so the worker cannot miss it between its check and its wait.
// Joining comes before the members go, and a run in progress is dropped without an end being
// announced.
CJobRun::~CJobRun()
{
    {
        std::lock_guard<std::mutex> guard(m_shared->mutex);
        m_shared->stopping = true;
    }
    m_shared->wake.notify_all();
    m_worker.join();
}

void CJobRun::addDurationNodes(CNodeTree& tree)
{
    // Variables that exist keep their values, so calling this again does not reset the times.
    if (!tree.exists("stat.job.MarkTime"))
        tree.add("stat.job", "MarkTime", "VAR:INT32", CSimValue::int32(0));
    for (const char* path : g_LastTimes) {
        const std::string name = std::string(path).substr(std::string("stat.job.").size());
        if (!tree.exists(path))
            tree.add("stat.job", name, "VAR:INT32", CSimValue::int32(0));
    }
}

void CJobRun::setDuration(std::chrono::milliseconds duration)
{
    // A running job reads it again at its next tick.
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    m_shared->duration = duration;
}

void CJobRun::setTick(std::chrono::milliseconds tick)
{
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    m_shared->tick = tick;
}

void CJobRun::setReadyCheck(std::function<bool()> ready)
{
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    m_shared->readyCheck = std::move(ready);
}

void CJobRun::setSteps(CSteps steps)
{
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    m_shared->steps = std::move(steps);
}

bool CJobRun::isRunning() const
{
    std::lock_guard<std::mutex> guard(m_shared->mutex);
    return m_shared->running;
}

// Sets the value before announcing it, so a client that reads on the announcement gets the new
// one.
void CJobRun::setTime(const char* path, int32_t milliseconds)
{
    m_nodes->tree().setValue(path, CSimValue::int32(milliseconds));
    m_nodes->notifyModified(path);
}

void CJobRun::run()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    for (;;) {
        m_shared->wake.wait(lock, [this] { return m_shared->stopping || m_shared->started; });
        if (m_shared->stopping)
            return;
        // The pending start becomes a running job under one hold of the mutex, so "MarkStart"
        // never sees both flags false in between.
        m_shared->started = false;
        m_shared->running = true;
        // Tick and steps are copied for the whole run, so setting them now affects the next run
        // only, while the duration is read anew at each tick.
        const auto tick = m_shared->tick;
        const CSteps steps = m_shared->steps;
        lock.unlock();
        // Without a count callback, or when it gives zero or less, the run has one step.
        const int count = steps.count ? std::max(1, steps.count()) : 1;
        constexpr uint32_t kEnded = kJobCompleted | kJobFailed | CPlcStateCommands::kJobReady;
        m_plc->modify([](uint32_t word) { return (word & ~kEnded) | CPlcStateCommands::kJobActive; });
        const auto begin = Clock::now();
        auto stepBegin = begin;
        int step = 1;
        lock.lock();
        bool failed = false;
        for (;;) {
            // With 300 ms and a 50 ms tick the worker wakes at about 50, 100 and so on, and the
            // step ends at 300. A duration cut below the time already spent puts the end in the
            // past, so the wait returns at once.
            const auto end = stepBegin + m_shared->duration;
            const auto next = std::min(end, Clock::now() + tick);
            m_shared->wake.wait_until(lock, next, [this] { return m_shared->stopping || m_shared->aborted; });
            if (m_shared->stopping)
                return;
            failed = m_shared->aborted;
            // One reading of the clock: a run that ends reports at least its duration.
            const auto now = Clock::now();
            const auto elapsed =
                static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - begin).count());
            if (failed || (now >= end && step >= count)) {
                // Idle before the end is announced: a start sent as soon as
                // the job is ready again must be taken.
                m_shared->running = false;
                m_shared->aborted = false;
                lock.unlock();
                finish(failed, elapsed);
                lock.lock();
                break;
            }
            lock.unlock();
            if (now >= end) {
                // Between two steps the job waits for the operator.
                if (steps.pause)
                    steps.pause(step);
                // The resume callback is asked without the mutex, once per tick, so it may call
                // back into this object. Without a callback the next step follows at once.
                lock.lock();
                while (!m_shared->stopping && !m_shared->aborted) {
                    lock.unlock();
                    const bool resume = !steps.resume || steps.resume();
                    lock.lock();
                    if (resume)
                        break;
                    m_shared->wake.wait_for(lock, tick, [this] { return m_shared->stopping || m_shared->aborted; });
                }
                if (m_shared->stopping)
                    return;
                // An abort during the pause also comes through here: the next wait returns
                // immediately because the flag is still set, and the run then ends as failed.
                ++step;
                // The next step gets its full duration, however long the pause was.
                stepBegin = Clock::now();
                continue;
            }
            setTime(g_MarkTime, elapsed);
            lock.lock();
        }
    }
}

// Must be called without the shared mutex, which it locks itself. The PLC state changes last, so
// the times are already in the tree when the job reads as ended.
void CJobRun::finish(bool failed, int32_t elapsed)
{
    setTime(g_MarkTime, elapsed);
    std::string typeText;
    CSimValue values[3];
    // All three values are read before any is written. Old times 300, 200, 100 and a new run of
    // 350 become 350, 300, 200.
    for (int i = 0; i < 3; ++i)
        m_nodes->tree().nodeInfo(g_LastTimes[i], typeText, values[i]);
    setTime(g_LastTimes[2], static_cast<int32_t>(values[1].integer));
    setTime(g_LastTimes[1], static_cast<int32_t>(values[0].integer));
    setTime(g_LastTimes[0], elapsed);
    std::function<bool()> readyCheck;
    {
        std::lock_guard<std::mutex> guard(m_shared->mutex);
        // Copied so that the check runs unlocked and may itself call methods such as isRunning.
        readyCheck = m_shared->readyCheck;
    }
    const bool ready = !readyCheck || readyCheck();
    const uint32_t set = (failed ? kJobFailed : kJobCompleted) | (ready ? CPlcStateCommands::kJobReady : 0u);
    // Ready is cleared first and comes back only through the new bits, so a refused check leaves
    // it off.
    m_plc->modify([set](uint32_t word) {
        return (word & ~(CPlcStateCommands::kJobActive | CPlcStateCommands::kJobReady)) | set;
    });
}

} // namespace QorSim
