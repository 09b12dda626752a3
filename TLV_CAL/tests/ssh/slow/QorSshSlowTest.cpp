/*
 * Checks that connecting to a peer that never answers is given up and reported as a failure.
 */
#include "TLV_CAL/ssh/QorSsh.h"

#include "support/SilentPeers.h"

#include <gmock/gmock.h>

#include <chrono>

using TLV_CAL::CQorSsh;

TEST(QorSshConnectSlow, ConnectWithoutAnswerGivesUpAfterTenSeconds)
{
    TLV_CAL_Tests::CBlackHole blackHole;
    CQorSsh client("user", "secret", "127.0.0.1", blackHole.port());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.connectAsync());
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Both sides count: 9500 to 10500 ms passes, so an early refusal fails too.
    EXPECT_NEAR(10000, elapsed, 500);
}
