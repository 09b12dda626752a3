/*
 * Delays the simulator's answer to one job selection and checks that the call returns in time
 * while the choice still takes effect later.
 */
#include "support/JobSelectorTest.h"

#include <QElapsedTimer>

using namespace FrameProxyTesting;

namespace {

class JobSelectorWaitTest : public CJobSelectorTest
{
};

// Selecting blocks the GUI thread, but never beyond the wait limit.
TEST_F(JobSelectorWaitTest, ASlowControllerHoldsTheGuiNoLongerThanTheWaitLimit)
{
    auto* box = boundSelector();
    ASSERT_EQ(box->count(), 3);
    simulator.setAnswerFault("JobSelect", QorSim::CAnswerFault::delayed(std::chrono::seconds(2)));
    QElapsedTimer held;
    held.start();
    choose(box, "B");
    EXPECT_LT(held.elapsed(), std::chrono::milliseconds(waitLimit).count());
    // The choice may complete after choose() has returned, so the event loop runs until the box
    // shows it.
    EXPECT_TRUE(waitFor([&]() { return box->currentText() == "B"; }));
    EXPECT_EQ(jobSelects().size(), 1u);
}

} // namespace
