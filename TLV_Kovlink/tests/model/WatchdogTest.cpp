#include "model/WatchdogFixture.h"

#include "TLV_Kovlink/requests/LibraryRequest.h"

#include <gtest/gtest.h>

#include <thread>

using namespace TLV_Kovlink;
using namespace WatchdogTesting;
using Clock = std::chrono::steady_clock;
using ControllerTesting::CPlainCommand;

TEST_F(WatchdogTest, ProbesEveryPeriodWithExactlyZAndAZeroByteAndReportsNothing)
{
    startWatchdog(fastTimings());
    ASSERT_TRUE(listener.waitForClosedProbes(3, TestSupport::WaitBound));
    watchdog->stop();
    const auto probes = listener.probes();
    ASSERT_GE(probes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(probes[i].bytes, probeBytes()) << "probe " << i;
        EXPECT_TRUE(probes[i].answered);
        if (i > 0) {
            EXPECT_GE(probes[i].acceptedAt - probes[i - 1].acceptedAt, 90ms);
        }
    }
    EXPECT_FALSE(watchdog->hasFailed());
    EXPECT_FALSE(controller->isConnectionLost());
    EXPECT_TRUE(errorCalls().empty());
}

class WatchdogFailureTest : public WatchdogTest,
                            public ::testing::WithParamInterface<QorSim::CWatchdogListener::Mode> {};

TEST_P(WatchdogFailureTest, FailedProbeLosesTheConnectionReportsOnceAndEndsTheWatchdog)
{
    startWatchdog(fastTimings());
    ASSERT_TRUE(listener.waitForClosedProbes(1, TestSupport::WaitBound));
    ASSERT_TRUE(listener.setMode(GetParam()));
    ASSERT_TRUE(waitForErrors(1, TestSupport::WaitBound));
    const auto deadline = Clock::now() + TestSupport::WaitBound;
    while (watchdog->isRunning() && Clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(watchdog->isRunning());
    EXPECT_TRUE(watchdog->hasFailed());
    EXPECT_TRUE(controller->isConnectionLost());
    EXPECT_TRUE(controller->pendingResponses().isAborted());

    // Later requests fail at once instead of waiting for an answer.
    CPlainCommand request("Ping");
    request.setController(controller.get());
    const auto start = Clock::now();
    EXPECT_EQ(request.execute(), REQUEST_NO_ANSWER);
    // Far below the shortest wait for an answer, a whole time unit.
    EXPECT_LT(Clock::now() - start, CPendingResponseMap::DEFAULT_TIME_UNIT / 2);

    // Several periods later there is still one report and no further probe.
    const size_t connections = listener.connectionCount();
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(errorCalls(), std::vector<std::string>{lostReport()});
    EXPECT_EQ(listener.connectionCount(), connections);
    if (GetParam() == QorSim::CWatchdogListener::Mode::Silent) {
        // The silent peer got the last probe but never answered it; the ones
        // before it (one, or more when a period passed before the peer fell
        // silent) were answered.
        const auto probes = listener.probes();
        ASSERT_GE(probes.size(), 2u);
        EXPECT_EQ(probes.back().bytes, probeBytes());
        EXPECT_FALSE(probes.back().answered);
        for (size_t i = 0; i + 1 < probes.size(); ++i)
            EXPECT_TRUE(probes[i].answered) << "probe " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(RefusedOrSilentPeer, WatchdogFailureTest,
                         ::testing::Values(QorSim::CWatchdogListener::Mode::Refuse,
                                           QorSim::CWatchdogListener::Mode::Silent),
                         [](const ::testing::TestParamInfo<QorSim::CWatchdogListener::Mode>& info) {
                             return info.param == QorSim::CWatchdogListener::Mode::Refuse ? std::string("Refused")
                                                                                          : std::string("Silent");
                         });

TEST_F(WatchdogTest, StopDuringTheFirstPeriodReturnsAtOnceWithoutContactingThePort)
{
    // The real period and time-outs: nothing here waits for them.
    const CWatchdogTimings timings;
    startWatchdog(timings);
    std::this_thread::sleep_for(50ms);
    const auto start = Clock::now();
    watchdog->stop();
    EXPECT_LT(Clock::now() - start, timings.period / 4);
    EXPECT_FALSE(watchdog->isRunning());
    EXPECT_EQ(listener.connectionCount(), 0u);
}

TEST_F(WatchdogTest, StopWhileAProbeWaitsForASilentPeerReturnsQuicklyAndReportsNothing)
{
    ASSERT_TRUE(listener.setMode(QorSim::CWatchdogListener::Mode::Silent));
    CWatchdogTimings timings; // the real five-second receive time-out
    timings.period = 50ms;
    startWatchdog(timings);
    const auto deadline = Clock::now() + TestSupport::WaitBound;
    while (listener.probes().empty() || listener.probes()[0].bytes.size() < 2) {
        ASSERT_LT(Clock::now(), deadline);
        std::this_thread::sleep_for(5ms);
    }
    const auto start = Clock::now();
    watchdog->stop();
    // Far below the receive time-out it would otherwise wait out.
    EXPECT_LT(Clock::now() - start, timings.receiveTimeout / 4);
    EXPECT_FALSE(watchdog->hasFailed());
    EXPECT_FALSE(controller->isConnectionLost());
    EXPECT_TRUE(listener.waitForClosedProbes(1, TestSupport::WaitBound));
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(errorCalls().empty());
}

TEST_F(WatchdogTest, ConnectionAlreadyLostIsNeitherProbedNorReportedAgain)
{
    controller->markConnectionLost();
    startWatchdog(fastTimings());
    const auto deadline = Clock::now() + TestSupport::WaitBound;
    while (watchdog->isRunning() && Clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(watchdog->isRunning());
    EXPECT_EQ(listener.connectionCount(), 0u);
    EXPECT_FALSE(watchdog->hasFailed());
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(errorCalls().empty());
}
