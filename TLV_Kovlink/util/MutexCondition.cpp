#include "TLV_Kovlink/util/MutexCondition.h"

namespace TLV_Kovlink {

CMutexCondition::~CMutexCondition()
{
    Lock guard(m_mutex);
    m_active.store(false, std::memory_order_release);
    m_signalled = true;
    m_condition.notify_all();
}

void CMutexCondition::signal()
{
    {
        Lock guard(m_mutex);
        m_signalled = true;
    }
    // After unlocking, so that a woken waiter does not block on the mutex at
    // once; the caller keeps the object alive for the call.
    m_condition.notify_all();
}

bool CMutexCondition::timedWait(std::chrono::milliseconds maxWait)
{
    if (maxWait > MAX_WAIT)
        maxWait = MAX_WAIT;
    return waitUntil(Clock::now() + maxWait);
}

bool CMutexCondition::waitUntil(Clock::time_point deadline)
{
    const Clock::time_point cap = Clock::now() + MAX_WAIT;
    if (deadline > cap)
        deadline = cap;
    Lock guard(m_mutex);
    if (!isActive())
        return false;
    const bool woken = m_condition.wait_until(guard, deadline, [&]() { return m_signalled; });
    if (!woken || !isActive())
        return false;
    m_signalled = false;
    return true;
}

bool CMutexCondition::wait()
{
    Lock guard(m_mutex);
    if (!isActive())
        return false;
    m_condition.wait(guard, [&]() { return m_signalled; });
    if (!isActive())
        return false;
    m_signalled = false;
    return true;
}

} // namespace TLV_Kovlink
