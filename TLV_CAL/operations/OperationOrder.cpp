#include "TLV_CAL/operations/OperationOrder.h"

#include <chrono>

namespace TLV_CAL {

unsigned long long COperationOrder::take(HNodeObject node)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queues[node].next++;
}

void COperationOrder::waitTurn(HNodeObject node, unsigned long long ticket, int limitMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Bounded: a write never waits without end for one that hangs.
    m_changed.wait_for(lock, std::chrono::milliseconds(limitMs),
                       [&] { return m_queues[node].served >= ticket; });
}

void COperationOrder::done(HNodeObject node, unsigned long long ticket)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        CQueue& queue = m_queues[node];
        queue.finished.insert(ticket);
        while (queue.finished.count(queue.served)) {
            queue.finished.erase(queue.served);
            ++queue.served;
        }
        if (queue.served == queue.next)
            m_queues.erase(node);
    }
    m_changed.notify_all();
}

} // namespace TLV_CAL
