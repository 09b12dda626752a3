/*
 * Runs posted tasks on Qt's global thread pool, in order and one at a time for each controller
 * handle, while different handles may run in parallel. post starts a drain only if none is running
 * for the handle, and that drain takes tasks until the queue is empty. g_Lock guards the map and
 * the queues in it and is released while a task runs, so a task may post more.
 */
#include "QorWidgets/helpers/ControllerTaskQueue.h"

#include <QThreadPool>

#include <algorithm>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct Queue
{
    std::deque<std::function<void()>> tasks;
    bool running = false;
    std::condition_variable idle;
};

std::mutex g_Lock;
std::map<HController, std::shared_ptr<Queue>>& queues()
{
    static std::map<HController, std::shared_ptr<Queue>> map;
    return map;
}

void drain(const std::shared_ptr<Queue>& queue)
{
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> guard(g_Lock);
            if (queue->tasks.empty()) {
                // Cleared under the same lock that found the queue empty, so a concurrent post is
                // either picked up by this drain or starts a new one.
                queue->running = false;
                queue->idle.notify_all();
                return;
            }
            task = std::move(queue->tasks.front());
            queue->tasks.pop_front();
        }
        try {
            task();
        } catch (...) {
            // A task reports its own failures; the queue goes on.
        }
    }
}

} // namespace

void CControllerTaskQueue::post(HController hc, std::function<void()> task)
{
    std::shared_ptr<Queue> queue;
    {
        std::lock_guard<std::mutex> guard(g_Lock);
        auto& slot = queues()[hc];
        if (!slot)
            slot = std::make_shared<Queue>();
        slot->tasks.push_back(std::move(task));
        if (slot->running)
            return;
        slot->running = true;
        queue = slot;
    }
    QThreadPool::globalInstance()->start([queue]() { drain(queue); });
}

// Returns false when the time runs out. A task must not wait for its own handle: running stays
// true until that task has returned, so the wait could only time out.
bool CControllerTaskQueue::waitForIdle(HController hc, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(g_Lock);
    const auto found = queues().find(hc);
    if (found == queues().end())
        return true;
    std::shared_ptr<Queue> queue = found->second;
    return queue->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&]() { return !queue->running && queue->tasks.empty(); });
}
