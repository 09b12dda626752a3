/*
 * Checks that CMutexCondition remembers a signal until a wait consumes it, and that its timed
 * waits are capped while wait() is not. Elapsed times are measured on the steady clock, with
 * generous margins for a busy machine.
 */
#include "TLV_Kovlink/util/MutexCondition.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace TLV_Kovlink;
using namespace std::chrono_literals;

TEST(MutexConditionTest, SignalBeforeWaitIsNotLost)
{
    CMutexCondition condition;
    condition.signal();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(condition.timedWait());
    // Well under the one-second cap, so the wait returned for the stored signal and not by running
    // out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    // The signal was consumed: the next wait times out.
    EXPECT_FALSE(condition.timedWait(20ms));
}

TEST(MutexConditionTest, WaitEndsAtOnceWhenSignalledFromAnotherThread)
{
    CMutexCondition condition;
    const auto start = std::chrono::steady_clock::now();
    std::thread signaller([&]() {
        // The delay makes it likely that the main thread is already waiting when the signal comes;
        // the result holds in either order.
        std::this_thread::sleep_for(20ms);
        condition.signal();
    });
    EXPECT_TRUE(condition.timedWait());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    signaller.join();
}

TEST(MutexConditionTest, WaitIsCappedAtOneSecond)
{
    CMutexCondition condition;
    const auto start = std::chrono::steady_clock::now();
    // The deadline is an hour away, yet the wait gives up after about one second and returns
    // false, as for any timeout.
    EXPECT_FALSE(condition.waitUntil(CMutexCondition::Clock::now() + 1h));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 900ms);
    EXPECT_LT(waited, 2s);
}

// The uncapped wait: a signal given before it or from another thread ends it,
// and a signal is consumed by one wait only.
TEST(MutexConditionTest, UncappedWaitEndsWithASignalGivenBeforeOrDuringIt)
{
    CMutexCondition condition;
    condition.signal();
    EXPECT_TRUE(condition.wait());
    EXPECT_FALSE(condition.timedWait(20ms)) << "the signal was consumed";

    std::thread signaller([&]() {
        std::this_thread::sleep_for(20ms);
        condition.signal();
    });
    EXPECT_TRUE(condition.wait());
    signaller.join();
}
