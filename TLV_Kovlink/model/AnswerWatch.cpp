#include "TLV_Kovlink/model/AnswerWatch.h"

#include "TLV_Kovlink/model/PendingResponseMap.h"

#include <algorithm>

#include <pthread.h>

namespace TLV_Kovlink {

namespace {

std::mutex& timingsMutex()
{
    static std::mutex mutex;
    return mutex;
}

CAnswerWatchTimings& sharedTimings()
{
    static CAnswerWatchTimings timings;
    return timings;
}

std::atomic<bool>& probeEnabled()
{
    static std::atomic<bool> enabled{false};
    return enabled;
}

thread_local std::chrono::milliseconds t_silenceBound{0};

} // namespace

void setAnswerWatchTimings(const CAnswerWatchTimings& timings)
{
    std::lock_guard<std::mutex> guard(timingsMutex());
    sharedTimings() = timings;
}

CAnswerWatchTimings answerWatchTimings()
{
    std::lock_guard<std::mutex> guard(timingsMutex());
    return sharedTimings();
}

void setAnswerWatchEnabled(bool enabled)
{
    probeEnabled().store(enabled);
}

bool isAnswerWatchEnabled()
{
    return probeEnabled().load();
}

void setThreadRequestSilenceBound(std::chrono::milliseconds bound)
{
    t_silenceBound = std::max(bound, std::chrono::milliseconds(0));
}

std::chrono::milliseconds threadRequestSilenceBound()
{
    return t_silenceBound;
}

CAnswerWatch::CAnswerWatch(CAnswerWatchTimings timings)
    : m_timings(timings), m_lastFrame(Clock::now().time_since_epoch().count())
{
}

CAnswerWatch::~CAnswerWatch()
{
    stop();
}

CAnswerWatch::Clock::time_point CAnswerWatch::lastFrame() const
{
    return Clock::time_point(Clock::duration(m_lastFrame.load(std::memory_order_acquire)));
}

void CAnswerWatch::noteFrame()
{
    m_lastFrame.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
    if (!m_answering.load(std::memory_order_acquire))
        setAnswering(true);
}

void CAnswerWatch::setAnswering(bool answering)
{
    if (m_answering.exchange(answering, std::memory_order_acq_rel) == answering)
        return;
    if (m_changed)
        m_changed(answering);
}

bool CAnswerWatch::refusesWaitOfThisThread() const
{
    return t_silenceBound.count() > 0 && !isAnswering();
}

std::unique_ptr<TAGOBJECT> CAnswerWatch::waitForAnswer(CPendingResponseMap& pending, int32_t requestId,
                                                       Clock::time_point sentAt, std::chrono::milliseconds bound)
{
    const std::chrono::milliseconds silence = m_timings.silence;
    const std::chrono::milliseconds threadBound = t_silenceBound;
    // Without a silence to watch the map's own wait is all there is.
    if (silence.count() <= 0 || (threadBound.count() <= 0 && !isAnswerWatchEnabled()))
        return pending.waitForResponse(requestId, bound);
    const auto deadline =
        bound == std::chrono::milliseconds::max() ? Clock::time_point::max() : Clock::now() + bound;
    // The thread's own bound replaces the watch's silence for its waits.
    const std::chrono::milliseconds slice = threadBound.count() > 0 ? std::min(threadBound, silence) : silence;
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline)
            return nullptr;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        std::unique_ptr<TAGOBJECT> answer = pending.waitForResponse(requestId, std::min(left, slice));
        if (answer || pending.isAborted() || !pending.hasSlot(requestId))
            return answer;
        const auto heard = lastFrame();
        const auto quietSince = std::max(heard, sentAt);
        if (Clock::now() - quietSince < slice)
            continue; // the controller talks: it is busy, not gone
        if (heard < sentAt || Clock::now() - heard >= silence)
            setAnswering(false);
        if (threadBound.count() > 0)
            return nullptr;
    }
}

void CAnswerWatch::startProbe(SendProbe send)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_thread.joinable() || m_stop || !send)
        return;
    m_send = std::move(send);
    m_thread = std::thread([this]() { probeLoop(); });
}

void CAnswerWatch::stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stop = true;
        thread.swap(m_thread);
    }
    m_wakeUp.notify_all();
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
    else if (thread.joinable())
        thread.detach();
}

void CAnswerWatch::probeLoop()
{
    // Not the name of the thread that connected: top, perf and gdb tell it by this one.
    pthread_setname_np(pthread_self(), "KovlinkProbe");
    const auto after = std::max(m_timings.probeAfter, std::chrono::milliseconds(50));
    const auto silence = std::max(m_timings.silence, std::chrono::milliseconds(50));
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        const auto quiet = Clock::now() - lastFrame();
        if (quiet < after) {
            m_wakeUp.wait_for(lock, after - quiet, [this]() { return m_stop; });
            continue;
        }
        // Silent for a while: one probe, and the silence after it decides.
        lock.unlock();
        const auto sentAt = Clock::now();
        const int32_t sent = m_send();
        lock.lock();
        if (sent <= 0) {
            m_wakeUp.wait_for(lock, after, [this]() { return m_stop; });
            continue;
        }
        m_wakeUp.wait_for(lock, silence, [&]() { return m_stop || lastFrame() >= sentAt; });
        if (m_stop)
            break;
        if (lastFrame() < sentAt) {
            lock.unlock();
            setAnswering(false);
            lock.lock();
            // Asked again only after another silence: a stalled controller gets no flood.
            m_wakeUp.wait_for(lock, after, [this]() { return m_stop; });
        }
    }
}

} // namespace TLV_Kovlink
