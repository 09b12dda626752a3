#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

class QThread;
class QThreadPool;

namespace TLV_CAL {

// The threads that carry out controller operations: workers live on one
// dispatch thread, which only receives their invocations, and the Kovlink
// calls run on a bounded pool, so that a thread is taken only while an
// operation actually runs.
TLV_CAL_EXPORT QThread* operationDispatchThread();
TLV_CAL_EXPORT QThreadPool* operationPool();

// Keeps the writes of one node in the order their operations were started:
// each takes a ticket when it starts; a submitted write waits in its node's
// queue, holding no thread, until the writes before it have ended. Shared by
// a controller and its workers, so it outlives either.
class TLV_CAL_EXPORT COperationOrder : public std::enable_shared_from_this<COperationOrder>
{
public:
    // A write that runs longer than `overdue` no longer holds up the writes
    // after it (a hanging request must not stop its node for good).
    explicit COperationOrder(std::chrono::milliseconds overdue = std::chrono::milliseconds(30000));

    unsigned long long take(HNodeObject node);
    // Runs `task` on the operation pool once every earlier ticket of the node
    // has ended; the ticket ends when the task returns. Call it on a thread
    // with an event loop (the dispatch thread), which watches for overdue writes.
    void submit(HNodeObject node, unsigned long long ticket, std::function<void()> task);
    // The ticket ends without a task (its operation never ran).
    void done(HNodeObject node, unsigned long long ticket);

private:
    using Clock = std::chrono::steady_clock;
    struct CQueue
    {
        std::deque<unsigned long long> tickets; // not yet started, in the order taken
        std::map<unsigned long long, std::function<void()>> submitted;
        std::set<unsigned long long> skipped;
        bool busy = false;
        unsigned long long busyTicket = 0;
        Clock::time_point busySince;
        bool watched = false;
    };
    // Under the lock: the next task of the node when none of it is running.
    std::function<void()> takeNext(CQueue& queue, unsigned long long* ticket);
    void forgetIfIdle(HNodeObject node);
    void start(HNodeObject node, unsigned long long ticket, std::function<void()> task);
    // Runs the task, then the node's next ones as long as they are ready.
    void runChain(HNodeObject node, unsigned long long ticket, std::function<void()> task);
    // Under the lock: a single-shot check when the running write may become overdue.
    void watch(HNodeObject node, CQueue& queue);
    void checkOverdue(HNodeObject node);

    const std::chrono::milliseconds m_overdue;
    std::mutex m_mutex;
    unsigned long long m_nextTicket = 0;
    std::map<HNodeObject, CQueue> m_queues;
};

} // namespace TLV_CAL
