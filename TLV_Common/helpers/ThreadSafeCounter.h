#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QMutex>

namespace TLV_Common {

// An unsigned 32-bit counter that any thread may change. Counters constructed
// with GlobalCounter all count on one process-wide count.
class TLV_COMMON_EXPORT CThreadSafeCounter
{
public:
    static constexpr bool GlobalCounter = true;
    static constexpr bool LocalCounter = false;

    CThreadSafeCounter();
    CThreadSafeCounter(quint32 start, bool global);
    ~CThreadSafeCounter();

    CThreadSafeCounter(const CThreadSafeCounter&) = delete;
    CThreadSafeCounter& operator=(const CThreadSafeCounter&) = delete;

    void inc();
    void dec();
    quint32 next();
    quint32 value() const;

private:
    // The process-wide count is shared by instances, so it needs its own lock.
    QMutex* lockInUse() const;
    quint32& countInUse();

    mutable QMutex m_mutex;
    bool m_global = false;
    quint32 m_count = 0;

    static quint32 m_globalCount;
};

} // namespace TLV_Common
