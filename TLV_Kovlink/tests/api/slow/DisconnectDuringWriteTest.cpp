// Real time: disconnecting from a controller that stopped answering ends a
// write another thread is waiting on, and the controller object goes with it,
// instead of both waiting out the write's own limit of many minutes. Another
// handle's connection to the same controller is not touched.
#include "api/NodeApiFixture.h"

#include "TLV_Kovlink/model/PendingResponseMap.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

using namespace ApiTesting;

namespace {

struct EndingCase
{
    const char* name;
    // Ends the handle's connection as the application does.
    std::function<void(HController)> end;
};

void PrintTo(const EndingCase& c, std::ostream* out)
{
    *out << c.name;
}

// The simulator has seen the client close its socket.
bool closedBySimulator(const QorSim::CClientSession& session)
{
    const auto deadline = std::chrono::steady_clock::now() + TestSupport::WaitBound;
    while (session.isOpen() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    return !session.isOpen();
}

class DisconnectDuringWriteTest : public NodeApiTest, public ::testing::WithParamInterface<EndingCase>
{
};

} // namespace

TEST_P(DisconnectDuringWriteTest, TheWaitingWriteEndsAndTheControllerIsFreedWithinFiveSeconds)
{
    const HNodeObject h = node("usr.vars.Int32");
    ASSERT_EQ(SetNodeValueInt32(ctrl, h, 9), 0);
    std::weak_ptr<TLV_Kovlink::CController> object = controllerObject();
    ASSERT_FALSE(object.expired());
    const auto session = simulator.currentClient();
    ASSERT_TRUE(session);
    simulator.setAnswerFault("", QorSim::CAnswerFault::noAnswer());

    std::promise<int> written;
    std::future<int> result = written.get_future();
    std::thread writer([&]() { written.set_value(WriteNodeSync(ctrl, h)); });
    ASSERT_TRUE(simulator.frames().waitForCommand("ND_Set_Sync", TestSupport::WaitBound));

    const auto start = std::chrono::steady_clock::now();
    GetParam().end(ctrl);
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
    // The frames of the disconnect were sent all the same, and the socket is shut.
    EXPECT_TRUE(simulator.frames().waitForCommand("AppLeave", TestSupport::WaitBound));
    EXPECT_TRUE(closedBySimulator(*session));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, DisconnectDuringWriteTest,
    ::testing::Values(EndingCase{"DisconnectController", [](HController ctrl) { DisconnectController(ctrl); }},
                      // The last DeinitKovlink ends every connection the same way.
                      EndingCase{"DeinitKovlink",
                                 [](HController) {
                                     InitKovlink();
                                     DeinitKovlink();
                                 }}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

namespace {

class TwoHandlesTest : public NodeApiTest
{
};

} // namespace

// Two handles on one controller, as the program's navigator and a widget hold
// them: the first one's disconnect, even with its write waiting, leaves the
// second one's connection answering reads and writes.
TEST_F(TwoHandlesTest, DisconnectingOneLeavesTheOtherWorking)
{
    const auto session = simulator.currentClient();
    ASSERT_TRUE(session);
    const HController other = detect();
    ASSERT_GT(other, 0);
    ASSERT_NE(other, ctrl);
    ASSERT_EQ(ControllerCount(), 2);
    const auto otherSession = simulator.currentClient();
    ASSERT_TRUE(otherSession);
    ASSERT_NE(otherSession, session);

    const HNodeObject h = node("usr.vars.Int32");
    ASSERT_EQ(SetNodeValueInt32(ctrl, h, 9), 0);
    std::weak_ptr<TLV_Kovlink::CController> object = controllerObject();
    simulator.setAnswerFault("ND_Set_Sync", QorSim::CAnswerFault::noAnswer());
    std::promise<int> written;
    std::future<int> result = written.get_future();
    std::thread writer([&]() { written.set_value(WriteNodeSync(ctrl, h)); });
    ASSERT_TRUE(simulator.frames().waitForCommand("ND_Set_Sync", TestSupport::WaitBound));
    DisconnectController(ctrl);
    const bool ended = result.wait_for(5s) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the write still waits for its answer";
    if (!ended) {
        if (auto stillThere = object.lock())
            stillThere->pendingResponses().abortAll();
    }
    writer.join();
    simulator.clearAnswerFaults();
    EXPECT_EQ(ControllerCount(), 1);
    EXPECT_TRUE(closedBySimulator(*session));
    EXPECT_TRUE(otherSession->isOpen());

    // The other handle (without the node cache) still asks the controller.
    const HNodeObject node = GetNode(other, "usr.vars.Int32");
    ASSERT_GT(node, 0);
    size_t mark = simulator.frames().size();
    EXPECT_EQ(ReadNode(other, node), 0);
    EXPECT_EQ(commandsSince(mark), std::vector<std::string>{"ND_Get"});
    EXPECT_EQ(SetNodeValueInt32(other, node, 11), 0);
    mark = simulator.frames().size();
    EXPECT_EQ(WriteNodeSync(other, node), 0);
    EXPECT_EQ(commandsSince(mark), std::vector<std::string>{"ND_Set_Sync"});
    EXPECT_TRUE(otherSession->isOpen());
    DisconnectController(other);
    EXPECT_EQ(ControllerCount(), 0);
}
