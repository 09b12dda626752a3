// Real time: disconnecting from a controller that stopped answering ends a
// write another thread is waiting on, and the controller object goes with it,
// instead of both waiting out the write's own limit of many minutes.
#include "api/NodeApiFixture.h"

#include "TLV_Kovlink/model/PendingResponseMap.h"

#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace ApiTesting;

namespace {

class DisconnectDuringWriteTest : public NodeApiTest
{
};

} // namespace

TEST_F(DisconnectDuringWriteTest, TheWaitingWriteEndsAndTheControllerIsFreedWithinFiveSeconds)
{
    const HNodeObject h = node("usr.vars.Int32");
    ASSERT_EQ(SetNodeValueInt32(ctrl, h, 9), 0);
    std::weak_ptr<TLV_Kovlink::CController> object = controllerObject();
    ASSERT_FALSE(object.expired());
    simulator.setAnswerFault("", QorSim::CAnswerFault::noAnswer());

    std::promise<int> written;
    std::future<int> result = written.get_future();
    std::thread writer([&]() { written.set_value(WriteNodeSync(ctrl, h)); });
    ASSERT_TRUE(simulator.frames().waitForCommand("ND_Set_Sync", TestSupport::WaitBound));

    const auto start = std::chrono::steady_clock::now();
    DisconnectController(ctrl);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    const bool ended = result.wait_until(start + 5s) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the write still waits for its answer";
    if (!ended) {
        // Ends the wait the disconnect left running, so that the test can finish.
        if (auto stillThere = object.lock())
            stillThere->pendingResponses().abortAll();
    }
    writer.join();
    // What a request gets when its connection goes while it waits.
    EXPECT_EQ(result.get(), -7);
    EXPECT_TRUE(object.expired());
    EXPECT_EQ(ControllerCount(), 0);
    // The frames of the disconnect were sent all the same.
    EXPECT_TRUE(simulator.frames().waitForCommand("AppLeave", TestSupport::WaitBound));
}
