/*
 * Counts the running calls of one callback entry so that its removal can wait for them. Each
 * successful enter needs one leave, and a thread-local stack tells the calls of the current thread
 * from those of others.
 */
#include "TLV_Kovlink/model/ListenerList.h"

namespace TLV_Kovlink {

namespace {

// The entries whose calls run on this thread, innermost last.
thread_local std::vector<const CListenerEntryState*> t_callsOnThisThread;

int callsOnThisThread(const CListenerEntryState* entry)
{
    return int(std::count(t_callsOnThisThread.begin(), t_callsOnThisThread.end(), entry));
}

} // namespace

bool CListenerEntryState::enter()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_removed)
            return false;
        ++m_inFlight;
    }
    t_callsOnThisThread.push_back(this);
    return true;
}

void CListenerEntryState::leave()
{
    const auto found = std::find(t_callsOnThisThread.rbegin(), t_callsOnThisThread.rend(), this);
    if (found != t_callsOnThisThread.rend())
        t_callsOnThisThread.erase(std::next(found).base());
    std::lock_guard<std::mutex> guard(m_mutex);
    --m_inFlight;
    m_idle.notify_all();
}

void CListenerEntryState::retire()
{
    const int own = callsOnThisThread(this);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_removed = true;
    // A callback that removes its own entry has own at 1 and waits for the count to fall to 1;
    // waiting for 0 would never end.
    m_idle.wait(lock, [&]() { return m_inFlight <= own; });
}

} // namespace TLV_Kovlink
