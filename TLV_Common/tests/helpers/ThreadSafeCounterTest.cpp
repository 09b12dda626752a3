/*
 * Tests a 32-bit counter in its two modes, and the scope guard that raises a counter while it
 * lives. A local counter owns its value, while global-mode instances all step one sequence shared
 * across the process, which is checked with several threads at once.
 */
#include "TLV_Common/helpers/SmartCounter.h"
#include "TLV_Common/helpers/ThreadSafeCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using TLV_Common::CSmartCounter;
using TLV_Common::CThreadSafeCounter;

TEST(ThreadSafeCounter, FreshCounterCountsFromOne)
{
    CThreadSafeCounter counter;
    // next() increments first and returns the new value, so a fresh counter at 0 hands out 1, and
    // value() afterwards repeats the last number.
    EXPECT_EQ(1u, counter.next());
    EXPECT_EQ(2u, counter.next());
    EXPECT_EQ(3u, counter.next());
    EXPECT_EQ(3u, counter.value());
}

TEST(ThreadSafeCounter, LocalCounterStartsAtGivenValue)
{
    CThreadSafeCounter counter(5, CThreadSafeCounter::LocalCounter);
    EXPECT_EQ(5u, counter.value());
    EXPECT_EQ(6u, counter.next());
}

TEST(ThreadSafeCounter, ArithmeticWrapsModulo32Bits)
{
    CThreadSafeCounter counter;
    counter.inc();
    counter.dec();
    EXPECT_EQ(0u, counter.value());
    // Going below 0 wraps to 2^32 - 1, and the following step wraps back to 0.
    counter.dec();
    EXPECT_EQ(4294967295u, counter.value());
    EXPECT_EQ(0u, counter.next());
}

TEST(ThreadSafeCounter, GlobalCountersShareOneSequenceAcrossInstancesAndThreads)
{
    CThreadSafeCounter first(100, CThreadSafeCounter::GlobalCounter);
    CThreadSafeCounter second(7, CThreadSafeCounter::GlobalCounter);
    // Expectations are relative to this first value, because the shared sequence may already have
    // been advanced elsewhere in the process.
    const quint32 a = first.next();
    EXPECT_EQ(a + 1, second.next());
    EXPECT_EQ(a + 1, first.value());

    // Eight threads on their own global-mode instances: no step may be lost
    // and no value handed out twice.
    constexpr int threads = 8;
    constexpr int perThread = 5000;
    // Sized before the threads start, and each thread appends only to its own inner vector, so the
    // collecting needs no lock.
    std::vector<std::vector<quint32>> seen(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&seen, t] {
            CThreadSafeCounter counter(0, CThreadSafeCounter::GlobalCounter);
            for (int i = 0; i < perThread; ++i)
                seen[t].push_back(counter.next());
        });
    }
    for (auto& worker : workers)
        worker.join();

    std::vector<quint32> all;
    for (const auto& values : seen)
        all.insert(all.end(), values.begin(), values.end());
    std::sort(all.begin(), all.end());
    // Sorting puts equal numbers side by side, so finding no equal neighbours proves that no value
    // was handed out twice.
    EXPECT_EQ(all.end(), std::adjacent_find(all.begin(), all.end()));
    // Checks for lost steps: 8 * 5000 = 40000 increments on top of a + 1, read through an instance
    // that took no part in them.
    EXPECT_EQ(a + 1 + threads * perThread, second.value());
}

TEST(ThreadSafeCounter, LocalCountersAreIndependent)
{
    CThreadSafeCounter first;
    CThreadSafeCounter second;
    first.next();
    first.next();
    EXPECT_EQ(1u, second.next());
}

TEST(SmartCounter, RaisesCounterForItsLifetimeAndIgnoresNull)
{
    CThreadSafeCounter counter;
    {
        // Each guard adds one on construction and takes it back on destruction, so nested guards
        // count to 2 and the counter returns to 0. A null counter is ignored.
        CSmartCounter guard(&counter);
        EXPECT_EQ(1u, counter.value());
        {
            CSmartCounter inner(&counter);
            EXPECT_EQ(2u, counter.value());
        }
    }
    EXPECT_EQ(0u, counter.value());
    CSmartCounter nothing(nullptr);
}
