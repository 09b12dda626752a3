/*
 * Checks that a queue whose weigher returns the value itself keeps its order and an exact total
 * weight through batch and single calls.
 */
#include "TLV_Common/helpers/ThreadSafeQueue.h"

#include <gtest/gtest.h>

using TLV_Common::CThreadSafeQueue;

// A producer caps the queue by its weight, so batches must keep it exact.
TEST(ThreadSafeQueue, BatchesKeepTheOrderTheWeightAndOneWakePerBatch)
{
    CThreadSafeQueue<int> queue;
    queue.setWeigher([](const int& value) { return qint64(value); });
    int wakes = 0;
    queue.setEnqueuedListener([&] { ++wakes; });
    queue.enqueue(QList<int>{1, 2, 3, 4});
    queue.enqueue(QList<int>{});
    queue.enqueue(5);
    // The empty batch wakes nobody, so only {1, 2, 3, 4} and the single 5 count.
    EXPECT_EQ(wakes, 2);
    EXPECT_EQ(queue.weight(), 15);

    EXPECT_EQ(queue.take(2), (QList<int>{1, 2}));
    EXPECT_EQ(queue.weight(), 12);
    // Asking for more than is left gives what there is.
    EXPECT_EQ(queue.take(10), (QList<int>{3, 4, 5}));
    EXPECT_EQ(queue.weight(), 0);
    EXPECT_TRUE(queue.take(10).isEmpty());
    queue.enqueue(6);
    EXPECT_EQ(queue.dequeue(), 6);
    EXPECT_EQ(queue.weight(), 0);
}
