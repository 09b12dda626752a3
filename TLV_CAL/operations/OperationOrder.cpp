/*
 * Starts tasks on a shared thread pool, in ticket order within a node and side by side across
 * nodes. A ticket comes from take and ends through submit, when its task returns, or through done.
 * Submit, done, a finished task and the overdue timer each ask takeNext for the node's next task
 * under the mutex guarding the queues. The tasks themselves run outside that lock, in runChain.
 */
#include "TLV_CAL/operations/OperationOrder.h"

#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

namespace TLV_CAL {

namespace {

const QString kWorkerThreadName = QStringLiteral("KovlinkFunctionWorkerThread");

} // namespace

QThread* operationDispatchThread()
{
    // Never stopped or deleted: workers may still be handed to it while the
    // process ends, and it only ever waits for events.
    static QThread* const thread = [] {
        auto* created = new QThread();
        created->setObjectName(kWorkerThreadName);
        created->start();
        return created;
    }();
    return thread;
}

QThreadPool* operationPool()
{
    // Not deleted at exit either: its destructor would wait for requests that
    // are still running.
    static QThreadPool* const pool = [] {
        auto* created = new QThreadPool();
        // Operations mostly wait for the controller; the bound only keeps a
        // burst from starting a thread per operation.
        created->setMaxThreadCount(std::max(8, 2 * QThread::idealThreadCount()));
        // A burst's threads go soon after it; a steady stream keeps them.
        created->setExpiryTimeout(5000);
        return created;
    }();
    return pool;
}

COperationOrder::COperationOrder(std::chrono::milliseconds overdue) : m_overdue(overdue) {}

// Numbers run across the nodes, so one node may hold 3, 7 and 8. Each ticket drawn must later
// reach submit or done: the overdue check frees only a running task, so an unanswered front ticket
// keeps its node waiting.
unsigned long long COperationOrder::take(HNodeObject node)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const unsigned long long ticket = m_nextTicket++;
    m_queues[node].tickets.push_back(ticket);
    return ticket;
}

// Needs m_mutex held. With 4, 5 and 6 queued, 4 skipped and only 6 submitted, 4 is dropped and
// nothing is returned, because 5 is still awaited; once submitted, 5 goes first and 6 follows when
// it ends.
std::function<void()> COperationOrder::takeNext(CQueue& queue, unsigned long long* ticket)
{
    if (queue.busy)
        return {};
    while (!queue.tickets.empty()) {
        const unsigned long long front = queue.tickets.front();
        if (queue.skipped.erase(front)) {
            queue.tickets.pop_front();
            continue;
        }
        const auto found = queue.submitted.find(front);
        if (found == queue.submitted.end())
            return {};
        std::function<void()> task = std::move(found->second);
        queue.submitted.erase(found);
        queue.tickets.pop_front();
        queue.busy = true;
        queue.busyTicket = front;
        queue.busySince = Clock::now();
        *ticket = front;
        return task;
    }
    return {};
}

// Must be the last use of the queue under the lock, since erasing it leaves references dangling. A
// watched queue stays until its timer has cleared the flag.
void COperationOrder::forgetIfIdle(HNodeObject node)
{
    const auto found = m_queues.find(node);
    if (found != m_queues.end() && !found->second.busy && found->second.tickets.empty() && !found->second.watched)
        m_queues.erase(found);
}

void COperationOrder::submit(HNodeObject node, unsigned long long ticket, std::function<void()> task)
{
    std::function<void()> next;
    unsigned long long nextTicket = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        CQueue& queue = m_queues[node];
        queue.submitted.emplace(ticket, std::move(task));
        next = takeNext(queue, &nextTicket);
        if (!next)
            watch(node, queue);
    }
    if (next)
        start(node, nextTicket, std::move(next));
}

void COperationOrder::done(HNodeObject node, unsigned long long ticket)
{
    std::function<void()> next;
    unsigned long long nextTicket = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_queues.find(node);
        if (found == m_queues.end())
            return;
        CQueue& queue = found->second;
        // A started ticket has already left the deque, so a late done for it changes nothing.
        if (std::find(queue.tickets.begin(), queue.tickets.end(), ticket) == queue.tickets.end())
            return;
        queue.skipped.insert(ticket);
        next = takeNext(queue, &nextTicket);
        forgetIfIdle(node);
    }
    if (next)
        start(node, nextTicket, std::move(next));
}

void COperationOrder::start(HNodeObject node, unsigned long long ticket, std::function<void()> task)
{
    // The captured pointer keeps the queues alive until the chain ends, even if the other owners
    // are gone.
    std::shared_ptr<COperationOrder> self = shared_from_this();
    operationPool()->start([self, node, ticket, task = std::move(task)]() mutable {
        self->runChain(node, ticket, std::move(task));
    });
}

void COperationOrder::runChain(HNodeObject node, unsigned long long ticket, std::function<void()> task)
{
    QThread* thread = QThread::currentThread();
    if (thread->objectName() != kWorkerThreadName)
        thread->setObjectName(kWorkerThreadName);
    while (task) {
        task();
        // Destroys the task's captures before the mutex is taken; a destructor calling back into
        // this object would otherwise deadlock.
        task = nullptr;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_queues.find(node);
        if (found == m_queues.end())
            return;
        // If 7 became overdue and 8 was started, busyTicket is 8 when 7 returns: busy stays set,
        // takeNext gives nothing and this chain ends without disturbing 8.
        CQueue& queue = found->second;
        // A write that was overdue has handed its node on already.
        if (queue.busy && queue.busyTicket == ticket)
            queue.busy = false;
        // The next one runs on this thread at once: no hand-over, no wake-up.
        task = takeNext(queue, &ticket);
        forgetIfIdle(node);
    }
}

void COperationOrder::watch(HNodeObject node, CQueue& queue)
{
    if (!queue.busy || queue.watched || queue.tickets.empty())
        return;
    queue.watched = true;
    // A task begun 12 s ago under a 30 s limit gives 18000 ms; a moment already past gives 1 ms.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(queue.busySince + m_overdue - Clock::now());
    std::weak_ptr<COperationOrder> order = weak_from_this();
    QTimer::singleShot(int(std::max<long long>(1, left.count())), [order, node] {
        if (std::shared_ptr<COperationOrder> self = order.lock())
            self->checkOverdue(node);
    });
}

void COperationOrder::checkOverdue(HNodeObject node)
{
    std::function<void()> next;
    unsigned long long nextTicket = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_queues.find(node);
        if (found == m_queues.end())
            return;
        CQueue& queue = found->second;
        queue.watched = false;
        // The timer may fire while a newer task runs than the one it was set for, so the elapsed
        // time decides; watch sets another timer if tickets still wait behind a running task.
        if (queue.busy && Clock::now() - queue.busySince >= m_overdue)
            queue.busy = false;
        next = takeNext(queue, &nextTicket);
        watch(node, queue);
        forgetIfIdle(node);
    }
    if (next)
        start(node, nextTicket, std::move(next));
}

} // namespace TLV_CAL
