#pragma once

#include "TLV_Kovlink/codec/TagObject.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace TLV_Kovlink {

class CPendingResponseMap;

// The waits of the answer watch; tests shorten them.
struct CAnswerWatchTimings
{
    // A request that has seen no frame at all from the controller for this
    // long marks the controller as not answering.
    std::chrono::milliseconds silence{2000};
    // With the probe on: after this long without a frame the controller is
    // asked for its boot status, so that a stalled controller is noticed
    // also while nobody asks it anything.
    std::chrono::milliseconds probeAfter{1500};
};

// The timings new controllers take (process-wide; tests set and restore them).
void setAnswerWatchTimings(const CAnswerWatchTimings& timings);
CAnswerWatchTimings answerWatchTimings();
// Process-wide, off by default: whether requests watch the controller's
// silence (and report not answering), and connected controllers are probed
// while they are silent.
void setAnswerWatchEnabled(bool enabled);
bool isAnswerWatchEnabled();

// A bound on the calling thread's request waits that applies while the
// controller is silent: once no frame has come for the watch's silence, a
// wait of such a thread ends, and while the controller does not answer
// such a thread's requests end at once. 0: none (the default).
void setThreadRequestSilenceBound(std::chrono::milliseconds bound);
std::chrono::milliseconds threadRequestSilenceBound();

// Notices when one controller stops answering and when it answers again: a
// request that waits through the silence without any frame from the
// controller, or an unanswered probe, turns it to not answering; the next
// complete frame turns it back. Each change is handed to `changed`.
class CAnswerWatch
{
public:
    using Changed = std::function<void(bool answering)>;
    // Sends a probe request and returns its id (<= 0: not sent).
    using SendProbe = std::function<int32_t()>;

    explicit CAnswerWatch(CAnswerWatchTimings timings = answerWatchTimings());
    ~CAnswerWatch();
    CAnswerWatch(const CAnswerWatch&) = delete;
    CAnswerWatch& operator=(const CAnswerWatch&) = delete;

    void setChanged(Changed changed) { m_changed = std::move(changed); }
    const CAnswerWatchTimings& timings() const { return m_timings; }

    // A complete frame arrived (receive thread).
    void noteFrame();
    bool isAnswering() const { return m_answering.load(std::memory_order_acquire); }
    // Some complete frame came at `since` or later.
    bool heardSince(std::chrono::steady_clock::time_point since) const { return lastFrame() >= since; }

    // Waits for the answer of `requestId`, sent at `sentAt`, at most `bound`;
    // marks the controller as not answering when the silence passes without
    // any frame, and ends early so for threads with a silence bound.
    std::unique_ptr<TAGOBJECT> waitForAnswer(CPendingResponseMap& pending, int32_t requestId,
                                             std::chrono::steady_clock::time_point sentAt,
                                             std::chrono::milliseconds bound);
    // A request of the calling thread would only wait in vain: its thread has
    // a silence bound and the controller does not answer.
    bool refusesWaitOfThisThread() const;

    // Starts the probe thread (nothing when it runs); stop joins it.
    void startProbe(SendProbe send);
    void stop();

private:
    using Clock = std::chrono::steady_clock;
    void setAnswering(bool answering);
    Clock::time_point lastFrame() const;
    void probeLoop();

    const CAnswerWatchTimings m_timings;
    Changed m_changed;
    std::atomic<Clock::rep> m_lastFrame;
    std::atomic<bool> m_answering{true};

    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    bool m_stop = false;
    SendProbe m_send;
    std::thread m_thread;
};

} // namespace TLV_Kovlink
