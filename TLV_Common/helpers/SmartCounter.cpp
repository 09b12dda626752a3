/*
 * Pairs one inc() with one dec() through a borrowed pointer, so the counter must outlive the
 * guard; null is accepted.
 */
#include "TLV_Common/helpers/SmartCounter.h"

#include "TLV_Common/helpers/ThreadSafeCounter.h"

namespace TLV_Common {

CSmartCounter::CSmartCounter(CThreadSafeCounter* counter)
    : m_counter(counter)
{
    if (m_counter)
        m_counter->inc();
}

CSmartCounter::~CSmartCounter()
{
    if (m_counter)
        m_counter->dec();
}

} // namespace TLV_Common
