// The controller simulator as a peer: its command table, its own requests and
// the faults it injects into answers, seen through Kovlink's transport.

#include "TransportFixture.h"

using namespace TLV_Kovlink;
using namespace TransportTesting;

namespace {

class SimulatorTest : public TransportTest
{
protected:
    void SetUp() override
    {
        TransportTest::SetUp();
        connection = connectToSimulator();
    }

    void send(uint32_t id, const std::string& command)
    {
        std::vector<uint16_t> words = requestWords(id, command, 5);
        ASSERT_EQ(sendWords(connection, words.data(), uint32_t(words.size())), 1);
    }

    // The responses the client received, parsed.
    std::vector<std::unique_ptr<TAGOBJECT>> responses() const
    {
        std::vector<std::unique_ptr<TAGOBJECT>> parsed;
        for (const auto& words : events.frames()) {
            std::unique_ptr<TAGOBJECT> tree;
            EXPECT_EQ(parseFrame(words.data(), words.size(), tree), CODEC_OK);
            parsed.push_back(std::move(tree));
        }
        return parsed;
    }

    int32_t connection = 0;
};

TEST_F(SimulatorTest, AnswersUnknownCommandWithNakAndRecordsIt)
{
    send(11, "NoSuchCommand");
    ASSERT_TRUE(events.waitForFrames(1));
    const auto answers = responses();
    const auto* response = tagCast<TOBJ_RESPONSE>(answers[0].get());
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->requestId, 11u);
    EXPECT_NE(tagCast<TOBJ_NAK>(response->firstChild()), nullptr);
    EXPECT_EQ(simulator.unknownCommands(), std::vector<std::string>{"NoSuchCommand"});
}

TEST_F(SimulatorTest, RunsRegisteredHandlerWithTheRequestsArguments)
{
    simulator.setCommandHandler("Double", [](const QorSim::CCommandContext& context) {
        QorSim::CAnswer answer;
        auto& piece = answer.addPiece(context.requestId());
        piece.addChild<TOBJ_ACK>();
        piece.addChild<TOBJ_INT32>(2 * tagCast<TOBJ_INT32>(context.argument(0))->value);
        return answer;
    });
    send(12, "Double");
    ASSERT_TRUE(events.waitForFrames(1));
    const auto answers = responses();
    const TAGOBJECT* root = answers[0].get();
    EXPECT_NE(tagCast<TOBJ_ACK>(root->child(0)), nullptr);
    ASSERT_NE(tagCast<TOBJ_INT32>(root->child(1)), nullptr);
    EXPECT_EQ(tagCast<TOBJ_INT32>(root->child(1))->value, 10);
    EXPECT_TRUE(simulator.unknownCommands().empty());
}

TEST_F(SimulatorTest, SendsItsOwnRequestsWithRisingIds)
{
    auto first = QorSim::CSimulator::makeRequest("NotificationCycle");
    auto second = QorSim::CSimulator::makeRequest("NotificationCycle");
    const uint32_t firstId = simulator.sendRequest(*first);
    const uint32_t secondId = simulator.sendRequest(*second);
    EXPECT_GT(firstId, 0u);
    EXPECT_EQ(secondId, firstId + 1);
    ASSERT_TRUE(events.waitForFrames(2));
    const auto received = responses();
    EXPECT_EQ(tagCast<TOBJ_REQUEST>(received[1].get())->requestId, secondId);
}

TEST_F(SimulatorTest, DelaysAnswerWhenTold)
{
    simulator.setAnswerFault("Slow", QorSim::CAnswerFault::delayed(300ms));
    const auto started = std::chrono::steady_clock::now();
    send(1, "Slow");
    ASSERT_TRUE(events.waitForFrames(1));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 290ms);
}

TEST_F(SimulatorTest, LeavesRequestUnansweredWhenTold)
{
    simulator.setAnswerFault("Mute", QorSim::CAnswerFault::noAnswer());
    send(1, "Mute");
    send(2, "Other");
    ASSERT_TRUE(events.waitForFrames(1));
    std::this_thread::sleep_for(100ms);
    const auto answers = responses();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(tagCast<TOBJ_RESPONSE>(answers[0].get())->requestId, 2u);
}

TEST_F(SimulatorTest, AnswersWithUnknownIdWhenTold)
{
    simulator.setAnswerFault("", QorSim::CAnswerFault::unknownId());
    send(3, "Any");
    ASSERT_TRUE(events.waitForFrames(1));
    EXPECT_NE(tagCast<TOBJ_RESPONSE>(responses()[0].get())->requestId, 3u);
}

TEST_F(SimulatorTest, SplitsAnswerIntoNumberedPiecesWhenTold)
{
    simulator.setAnswerFault("Lines", QorSim::CAnswerFault::multiPart(3));
    send(4, "Lines");
    ASSERT_TRUE(events.waitForFrames(3));
    const auto answers = responses();
    ASSERT_EQ(answers.size(), 3u);
    for (uint16_t part = 1; part <= 3; ++part) {
        const auto* piece = tagCast<TOBJ_RESPONSE>(answers[part - 1].get());
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->requestId, 4u);
        EXPECT_EQ(piece->partWord1, 3);
        EXPECT_EQ(piece->partWord2, part);
    }
}

TEST_F(SimulatorTest, ClosesConnectionInsteadOfAnsweringWhenTold)
{
    simulator.setAnswerFault("Bye", QorSim::CAnswerFault::closeConnection());
    send(5, "Bye");
    ASSERT_TRUE(events.waitForReport(TRANSPORT_CONNECTION_FAILED));
    EXPECT_TRUE(events.frames().empty());
}

TEST_F(SimulatorTest, RecordsEveryFrameInOrder)
{
    for (uint32_t id = 1; id <= 5; ++id)
        send(id, "Step" + std::to_string(id));
    ASSERT_TRUE(simulator.frames().waitForCount(5, 5s));
    const auto frames = simulator.frames().frames();
    for (uint32_t id = 1; id <= 5; ++id) {
        EXPECT_EQ(frames[id - 1].id, id);
        EXPECT_EQ(frames[id - 1].command, "Step" + std::to_string(id));
    }
}

} // namespace
