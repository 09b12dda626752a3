#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace TLV_Kovlink {

// Kovlink's small lock class: a recursive mutex, a condition variable and a
// usable flag. A signal is remembered until a wait consumes it, so a signal
// that arrives between a check and the following wait is never lost; the one
// second cap of every timed wait is only an upper bound for pollers.
class CMutexCondition {
public:
    using Clock = std::chrono::steady_clock;
    using Lock = std::unique_lock<std::recursive_mutex>;
    static constexpr std::chrono::milliseconds MAX_WAIT{1000};

    CMutexCondition() = default;
    // Wakes every waiter and makes the object unusable.
    ~CMutexCondition();
    CMutexCondition(const CMutexCondition&) = delete;
    CMutexCondition& operator=(const CMutexCondition&) = delete;

    bool isActive() const { return m_active.load(std::memory_order_acquire); }

    // The mutex, for guarding data that goes with the condition.
    Lock lock() { return Lock(m_mutex); }
    std::recursive_mutex& mutex() { return m_mutex; }

    // Records a wake-up and wakes every waiter.
    void signal();
    // Waits until signalled (true, the signal is consumed), at most `maxWait`
    // and never more than one second (false on time-out or when unusable).
    bool timedWait(std::chrono::milliseconds maxWait = MAX_WAIT);
    // The same, with the deadline given as a point in time.
    bool waitUntil(Clock::time_point deadline);
    // Waits without a cap until signalled (true, the signal is consumed) or
    // the object becomes unusable (false): for a thread whose every reason to
    // wake is signalled, so that it does not wake once a second for nothing.
    bool wait();

    // For callers that hold `lock` (taken from lock()): waits until `ready`
    // holds, the object is destroyed or at most one second passed.
    template <class Predicate>
    bool waitWhileLocked(Lock& lock, Predicate ready, std::chrono::milliseconds maxWait = MAX_WAIT)
    {
        if (maxWait > MAX_WAIT)
            maxWait = MAX_WAIT;
        return m_condition.wait_for(lock, maxWait, [&]() { return !isActive() || ready(); }) && isActive();
    }
    // Wakes threads in waitWhileLocked (the caller changed the guarded data).
    void notifyAll() { m_condition.notify_all(); }

private:
    std::recursive_mutex m_mutex;
    std::condition_variable_any m_condition;
    std::atomic<bool> m_active{true};
    bool m_signalled = false;
};

} // namespace TLV_Kovlink
