/*
 * Counts under a mutex, either per instance or on the shared static count. The operations lock
 * what lockInUse() returns before they touch the number.
 */
#include "TLV_Common/helpers/ThreadSafeCounter.h"

namespace TLV_Common {

quint32 CThreadSafeCounter::m_globalCount = 0;

namespace {
QMutex& globalCountMutex()
{
    // Created on first use, so a counter built during static initialisation finds it ready.
    static QMutex mutex;
    return mutex;
}
} // namespace

CThreadSafeCounter::CThreadSafeCounter() = default;

CThreadSafeCounter::CThreadSafeCounter(quint32 start, bool global)
    : m_global(global)
    , m_count(start)
{
}

CThreadSafeCounter::~CThreadSafeCounter() = default;

QMutex* CThreadSafeCounter::lockInUse() const
{
    return m_global ? &globalCountMutex() : &m_mutex;
}

// Call this only with lockInUse() held; both choose by m_global and must stay in step.
quint32& CThreadSafeCounter::countInUse()
{
    return m_global ? m_globalCount : m_count;
}

void CThreadSafeCounter::inc()
{
    QMutexLocker locker(lockInUse());
    ++countInUse();
}

void CThreadSafeCounter::dec()
{
    QMutexLocker locker(lockInUse());
    // Unsigned arithmetic wraps: lowering 0 gives 4294967295.
    --countInUse();
}

quint32 CThreadSafeCounter::next()
{
    QMutexLocker locker(lockInUse());
    // Raising and reading under one lock gives concurrent callers different numbers; a counter
    // started at 5 first returns 6.
    return ++countInUse();
}

quint32 CThreadSafeCounter::value() const
{
    QMutexLocker locker(lockInUse());
    return m_global ? m_globalCount : m_count;
}

} // namespace TLV_Common
