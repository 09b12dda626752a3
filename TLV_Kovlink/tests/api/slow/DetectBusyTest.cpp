/*
 * Lets discovery name an occupant, runs detect against it and checks the number of requests, the
 * time taken and the error reported.
 */
#include "api/ApiFixture.h"

#include <chrono>

using namespace ApiTesting;

namespace {

CallLog<int> busyReports;

void onError(int code, const char*, HController)
{
    busyReports.add(code);
}

} // namespace

// Real time: a busy controller is asked again five times, one second apart.
TEST_F(ApiTest, DetectOfAControllerThatStaysBusyGivesUpAfterSixRequests)
{
    TLV_Kovlink::setTransportTimings(TLV_Kovlink::CTransportTimings());
    ASSERT_EQ(RegisterOnError(&onError), 0);
    simulator.discovery().setOccupant("10.4.4.4");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(detect(), -1);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(simulator.discovery().requests().size(), 6u);
    // The first request and five repeats leave five pauses of a second; the lower bound allows 200
    // ms of timer tolerance.
    EXPECT_GE(elapsed, 4800ms);
    EXPECT_LT(elapsed, 8000ms);
    ASSERT_TRUE(busyReports.waitFor(1));
    EXPECT_EQ(busyReports.calls().front(), 2);
    EXPECT_EQ(ControllerCount(), 0);
}
