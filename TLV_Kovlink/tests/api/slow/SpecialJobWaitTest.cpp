/*
 * Starts a special job whose node is never announced and checks that the call gives up with -15
 * after its full wait.
 */
#include "api/NodeApiFixture.h"

#include "QorSim/DefaultCommands.h"
#include "QorSim/JobCommands.h"
#include "TLV_Kovlink/api/JobApi.h"

#include <chrono>

using namespace ApiTesting;

namespace {

class SpecialJobWaitTest : public NodeApiTest
{
};

// Real time: the job's node is looked for about five seconds before giving up.
TEST_F(SpecialJobWaitTest, SpecialJobWhoseNodeNeverArrivesGivesUpAfterAboutFiveSeconds)
{
    TLV_Kovlink::Api::resetSpecialJobWait();
    QorSim::CSpecialJobAnnouncer silent(simulator, commands.jobs, nodes, 0ms, false);
    // Starts at 0 so that the -1 checked below must have been written by the failing call.
    HNodeObject special = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(BeginSpecialJob(ctrl, "Never", 1, &special), -15);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(special, -1);
    EXPECT_GE(elapsed, 4800ms);
    EXPECT_LT(elapsed, 8000ms);
}

} // namespace
