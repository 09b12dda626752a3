/*
 * Runs one request against a simulator that never answers, with the controller's wait limit taken
 * from the environment, and measures on the real clock how long the request takes to give up with
 * -7.
 */
#include "receive/ControllerFixture.h"

#include "TLV_Kovlink/requests/LibraryRequest.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace TLV_Kovlink;
using namespace ControllerTesting;

namespace {

class RealWaitLimitTest : public ControllerTest {
protected:
    void SetUp() override
    {
        // Read when the controller's receive handler is made.
        setenv("LV_REQUESTTIMEOU", "1", 1);
        ControllerTest::SetUp();
        // Cleared once the controller has read it, so that controllers made later in this process
        // keep their usual limit.
        unsetenv("LV_REQUESTTIMEOU");
    }
};

} // namespace

TEST_F(RealWaitLimitTest, OneUnitFromTheEnvironmentGivesUpAfterAboutTenSeconds)
{
    simulator.setAnswerFault("Silent", QorSim::CAnswerFault::noAnswer());
    class CSilent : public CLibraryRequestSimpleCommand {
    public:
        int32_t execute() override { return sendCommandAndWait("Silent"); }
    } request;
    request.setController(controller.get());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(request.execute(), -7);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 10s);
    EXPECT_LT(waited, 12s);
}
