#include "model/WatchdogFixture.h"

#include <gtest/gtest.h>

using namespace TLV_Kovlink;
using namespace WatchdogTesting;
using Clock = std::chrono::steady_clock;

TEST_F(WatchdogTest, ProbesAfterTenSecondsAndReportsTheLossWithinElevenSecondsOfRefusing)
{
    const auto start = Clock::now();
    startWatchdog(CWatchdogTimings());
    ASSERT_TRUE(listener.waitForClosedProbes(1, 12s));
    const auto first = listener.probes().at(0);
    EXPECT_GE(first.acceptedAt - start, 9900ms);
    EXPECT_LT(first.acceptedAt - start, 10500ms);
    EXPECT_EQ(first.bytes, probeBytes());

    ASSERT_TRUE(listener.setMode(QorSim::CWatchdogListener::Mode::Refuse));
    const auto refused = Clock::now();
    ASSERT_TRUE(waitForErrors(1, 12s));
    EXPECT_LT(errors.lastAt - refused, 11s);
    EXPECT_EQ(errorCalls(), std::vector<std::string>{lostReport()});
    EXPECT_TRUE(controller->isConnectionLost());
}

TEST_F(WatchdogTest, SilentPeerIsLostWhenTheReceiveTimeOutPasses)
{
    ASSERT_TRUE(listener.setMode(QorSim::CWatchdogListener::Mode::Silent));
    const auto start = Clock::now();
    startWatchdog(CWatchdogTimings());
    ASSERT_TRUE(waitForErrors(1, 17s));
    // One period, then the receive time-out, which stays below the period.
    EXPECT_GE(errors.lastAt - start, 14900ms);
    EXPECT_LT(errors.lastAt - start, 16s);
    EXPECT_EQ(errorCalls(), std::vector<std::string>{lostReport()});
    EXPECT_TRUE(watchdog->hasFailed());
}
