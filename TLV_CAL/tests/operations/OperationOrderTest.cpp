// The node queues of value writes: start order per node, tickets whose
// operation never ran, and a hanging write that must not stop its node.

#include "support/BridgeFixture.h"

#include "TLV_CAL/operations/OperationOrder.h"
#include "TestSupport/WaitBounds.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// What the tasks of a test did, in the order they ran.
struct CRuns
{
    std::mutex mutex;
    std::vector<int> order;

    std::function<void()> task(int name)
    {
        return [this, name] {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(name);
        };
    }
    size_t count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return order.size();
    }
};

} // namespace

TEST(OperationOrder, TasksRunInTicketOrderPerNodeWhateverTheOrderOfSubmissionAndSkippedTickets)
{
    auto order = std::make_shared<COperationOrder>();
    CRuns runs;
    const HNodeObject node = 7;
    const HNodeObject other = 8;
    std::vector<unsigned long long> tickets;
    for (int i = 0; i < 6; ++i)
        tickets.push_back(order->take(node));
    const unsigned long long otherTicket = order->take(other);
    // The other node does not wait for this one's first ticket.
    order->submit(other, otherTicket, runs.task(100));
    ASSERT_TRUE(waitUntil([&] { return runs.count() == 1; }));
    order->submit(node, tickets[3], runs.task(3));
    order->submit(node, tickets[1], runs.task(1));
    order->done(node, tickets[2]); // its operation never ran
    order->submit(node, tickets[5], runs.task(5));
    EXPECT_EQ(runs.count(), 1u); // all behind the first
    order->submit(node, tickets[0], runs.task(0));
    order->done(node, tickets[4]);
    ASSERT_TRUE(waitUntil([&] { return runs.count() == 5; }));
    std::lock_guard<std::mutex> lock(runs.mutex);
    EXPECT_EQ(runs.order, (std::vector<int>{100, 0, 1, 3, 5}));
}

TEST(OperationOrder, AWriteThatHangsNoLongerHoldsUpItsNodeOnceOverdue)
{
    auto order = std::make_shared<COperationOrder>(std::chrono::milliseconds(200));
    CRuns runs;
    const HNodeObject node = 9;
    const unsigned long long first = order->take(node);
    const unsigned long long second = order->take(node);
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    bool hanging = false;
    order->submit(node, first, [&] {
        std::unique_lock<std::mutex> lock(mutex);
        hanging = true;
        released.wait(lock, [&] { return release; });
    });
    order->submit(node, second, runs.task(2));
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return hanging;
    }));
    // The timer of the overdue check runs on this thread's event loop.
    EXPECT_TRUE(waitUntil([&] { return runs.count() == 1; }, TestSupport::WaitBoundMs));
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    released.notify_all();
    // The node goes on as usual afterwards.
    const unsigned long long third = order->take(node);
    order->submit(node, third, runs.task(3));
    EXPECT_TRUE(waitUntil([&] { return runs.count() == 2; }));
}
