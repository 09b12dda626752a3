/*
 * Sends requests over a live connection to the simulator and checks how answers find their way
 * back. A waiting request takes a slot in pendingResponses(), and the answer with its id ends the
 * wait; a passed limit or a lost connection ends it with -7. Sends without waiting return the id,
 * or -1 once the connection is lost. Tests that hand their own locals to callbacks of the shared
 * controller collection drop the controller and then the collection before those locals go out of
 * scope.
 */
#include "receive/ControllerFixture.h"

#include "TLV_Kovlink/receive/ReceiveHandler.h"
#include "TLV_Kovlink/requests/LibraryRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

using namespace TLV_Kovlink;
using namespace ControllerTesting;

namespace {

// "Echo" with one INT32; the answer's INT32 is what the request reads back.
class CEchoRequest : public CLibraryRequestBase {
public:
    // A missing answer and an answer without an INT32 are kept apart: the first returns
    // REQUEST_NO_ANSWER and leaves echoed as it was, the second returns REQUEST_OK with echoed set
    // to -1.
    int32_t execute() override
    {
        auto tree = makeRequest("Echo");
        tree->addChild<TOBJ_INT32>(0);
        auto answer = sendAndWait(std::move(tree));
        const auto* value = tagCast<TOBJ_INT32>(answer ? answer->firstChild() : nullptr);
        if (!answer)
            return REQUEST_NO_ANSWER;
        echoed = value ? value->value : -1;
        return REQUEST_OK;
    }
    int32_t echoed = -1;
};

// A simple command whose execute is not used: the tests call its senders.
class CCommand : public CLibraryRequestSimpleCommand {
public:
    int32_t execute() override { return 0; }
};

// The id is also the payload, so echoed tells a test which answer the request received.
QorSim::CAnswer echoAnswer(uint32_t id)
{
    QorSim::CAnswer answer;
    answer.addPiece(id).addChild<TOBJ_INT32>(int32_t(id));
    return answer;
}

// The mutex allows a line to be added on one thread while the test copies the list on another.
// collect() stores a string of its own, so line need not outlive the call.
struct RequestLogLines {
    std::mutex mutex;
    std::vector<std::string> entries;
    static void collect(int32_t, const char* line, void* userData)
    {
        auto* self = static_cast<RequestLogLines*>(userData);
        std::lock_guard<std::mutex> guard(self->mutex);
        self->entries.emplace_back(line);
    }
    std::vector<std::string> copy()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return entries;
    }
};

} // namespace

TEST_F(ControllerTest, TwoThreadsGetTheirOwnAnswersWhenAnsweredInReverseOrder)
{
    std::mutex mutex;
    std::vector<uint32_t> held;
    std::atomic<bool> answered{false};
    simulator.setCommandHandler("Echo", [&](const QorSim::CCommandContext& context) {
        std::vector<uint32_t> ids;
        {
            std::lock_guard<std::mutex> guard(mutex);
            // The first request is held back without an answer. The second, whichever thread sent
            // it, finds two ids and answers both from this one call.
            held.push_back(context.requestId());
            if (held.size() < 2)
                return QorSim::CAnswer::none();
            // Copied under the lock, so that the sends below run without holding it.
            ids = held;
        }
        // Second request first, then the first, then an answer nobody waits for.
        for (auto id = ids.rbegin(); id != ids.rend(); ++id)
            for (auto& piece : echoAnswer(*id).pieces)
                context.session.sendFrame(*piece);
        for (auto& piece : echoAnswer(999999).pieces)
            context.session.sendFrame(*piece);
        answered = true;
        return QorSim::CAnswer::none();
    });

    CEchoRequest first, second;
    first.setController(controller.get());
    second.setController(controller.get());
    // Neither result starts at 0, so a thread that left its result unset would fail the checks
    // below.
    int32_t firstResult = 1, secondResult = 1;
    std::thread one([&]() { firstResult = first.execute(); });
    std::thread two([&]() { secondResult = second.execute(); });
    one.join();
    two.join();
    // The handler still sends the stray answer after the two it holds back:
    // it must be done before the test's locals go away.
    for (int i = 0; i < 500 && !answered; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(answered);

    ASSERT_EQ(firstResult, 0);
    ASSERT_EQ(secondResult, 0);
    ASSERT_EQ(held.size(), 2u);
    // Each thread read the answer to its own id; the ids were consecutive.
    EXPECT_NE(first.echoed, second.echoed);
    EXPECT_EQ(std::abs(first.echoed - second.echoed), 1);
    EXPECT_EQ(std::min(first.echoed, second.echoed), int32_t(std::min(held[0], held[1])));
    // Both waits gave back their slots, and the answer to 999999 left none behind.
    EXPECT_EQ(controller->pendingResponses().slotCount(), 0u);
}

TEST_F(ControllerTest, ConsecutiveRequestsCarryConsecutiveIdsAndNoWaitKeepsAGivenId)
{
    CCommand request;
    request.setController(controller.get());
    auto withId = CLibraryRequestBase::makeRequest("Keep");
    withId->requestId = 500;
    // sendNoWait keeps an id that is already set and returns it, 500 here, while the two Pings get
    // ids drawn for them.
    const int32_t kept = request.sendNoWait(std::move(withId), false);
    const int32_t a = request.sendNoWait(CLibraryRequestBase::makeRequest("Ping"), false);
    const int32_t b = request.sendNoWait(CLibraryRequestBase::makeRequest("Ping"), false);
    EXPECT_EQ(kept, 500);
    EXPECT_EQ(b, a + 1);
    // These sends don't wait, so the frames may still be on their way when the last one returns.
    ASSERT_TRUE(simulator.frames().waitForCount(3, 5s));
    EXPECT_EQ(simulator.frames().frames()[0].id, 500u);
}

TEST_F(ControllerTest, WaitedCommandResultsFollowTheAnswersFirstChild)
{
    simulator.setCommandHandler("Yes", [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::ack(c.requestId()); });
    simulator.setCommandHandler("No", [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::nak(c.requestId()); });
    // A piece without children: an answer does arrive, but it holds nothing that could be read as
    // success.
    simulator.setCommandHandler("Empty", [](const QorSim::CCommandContext& c) {
        QorSim::CAnswer answer;
        answer.addPiece(c.requestId());
        return answer;
    });
    const struct {
        const char* command;
        int32_t result;
    } cases[] = {{"Yes", 0}, {"No", -15}, {"Empty", -15}};
    CCommand request;
    request.setController(controller.get());
    for (const auto& entry : cases)
        EXPECT_EQ(request.sendCommandAndWait(entry.command), entry.result) << entry.command;
}

TEST_F(ControllerTest, NoAnswerWithinTheWaitLimitGivesMinusSeven)
{
    simulator.setAnswerFault("Silent", QorSim::CAnswerFault::noAnswer());
    controller->pendingResponses().setTimeUnit(10ms);
    // Two units of 10 ms make a limit of 20 ms, the lower bound checked below. The upper bound
    // would catch a wait that sleeps in steps of a second.
    controller->pendingResponses().setTimeoutUnits(2);
    CCommand request;
    request.setController(controller.get());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(request.sendCommandAndWait("Silent"), -7);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 20ms);
    EXPECT_LT(waited, 900ms);
    EXPECT_EQ(controller->pendingResponses().slotCount(), 0u);
}

TEST_F(ControllerTest, ConnectionLossEndsAWaitAtOnceAndLaterSendsWriteNothing)
{
    simulator.setAnswerFault("Silent", QorSim::CAnswerFault::noAnswer());
    std::atomic<int32_t> reports{0};
    // The lambda below captures nothing. A static can be used in it without a capture, and through
    // this one it reaches the local counter.
    static std::atomic<int32_t>* reportCount = nullptr;
    reportCount = &reports;
    CControllerCollection::instance().registerErrorCallback([](int32_t code, const char*, int32_t) {
        if (code == 1)
            ++*reportCount;
    });
    RequestLogLines log;
    CControllerCollection::instance().setRequestLogCallback(&RequestLogLines::collect, &log);

    CCommand request;
    request.setController(controller.get());
    std::chrono::steady_clock::time_point closed;
    std::thread dropper([&]() {
        simulator.frames().waitForCommand("Silent", 5s);
        // Taken before the close, because the main thread reads it as soon as its wait ends, which
        // may be before the join.
        closed = std::chrono::steady_clock::now();
        simulator.closeClientConnection();
    });
    EXPECT_EQ(request.sendCommandAndWait("Silent"), -7);
    const auto afterClose = std::chrono::steady_clock::now() - closed;
    dropper.join();
    EXPECT_LT(afterClose, 800ms); // not the default limit of 20 minutes, nor a 1 s poll
    EXPECT_TRUE(controller->isConnectionLost());

    const size_t entries = log.copy().size();
    EXPECT_EQ(request.sendNoWait(CLibraryRequestBase::makeRequest("Late"), true), -1);
    EXPECT_EQ(request.sendCommandAndWait("Late"), -7);
    EXPECT_EQ(log.copy().size(), entries); // nothing was logged, so nothing was sent

    // The report may arrive a little later from another thread, so it gets up to 100 x 10 ms.
    // Expecting exactly 1 also shows that the late sends have not reported the loss again.
    for (int i = 0; i < 100 && reports.load() == 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(reports.load(), 1);
    controller.reset(); // before the log and the counter go
    // The collection is shared by the whole process and would otherwise carry callbacks that point
    // at this test's locals into the next test.
    CControllerCollection::destroyInstance();
}

TEST_F(ControllerTest, LostFlagStopsSendingOnAStillOpenConnection)
{
    // Sets the flag and leaves the socket open, so it is the flag alone that stops the sends.
    controller->markConnectionLost();
    CCommand request;
    request.setController(controller.get());
    EXPECT_EQ(request.sendNoWait(CLibraryRequestBase::makeRequest("Late"), false), -1);
    EXPECT_EQ(request.sendCommandAndWait("Late"), -7);
    EXPECT_FALSE(simulator.frames().waitForCount(1, 100ms));
}

TEST_F(ControllerTest, RequestLogShowsOutgoingFrameWithItsChildren)
{
    simulator.setCommandHandler("Echo", [](const QorSim::CCommandContext& c) { return echoAnswer(c.requestId()); });
    RequestLogLines log;
    ASSERT_EQ(CControllerCollection::instance().setRequestLogCallback(&RequestLogLines::collect, &log), 0);
    CEchoRequest request;
    request.setController(controller.get());
    ASSERT_EQ(request.execute(), 0);

    const auto entries = log.copy();
    ASSERT_EQ(entries.size(), 2u);
    const std::string& out = entries[0];
    EXPECT_NE(out.find("Info: APP->" + simulator.address() + "\n"), std::string::npos) << out;
    // The sent tree was moved away by the request, so an equal one is built to learn the size that
    // the log line must show.
    auto same = CLibraryRequestBase::makeRequest("Echo");
    same->addChild<TOBJ_INT32>(0);
    const std::string head = "Request (id: " + std::to_string(request.echoed) + "; flags: 0; size " +
                             std::to_string(same->totalSize()) + "; 1/1):\n";
    EXPECT_NE(out.find(head + "NAME Echo\nINT32 0\n"), std::string::npos) << out;
    const std::string& in = entries[1];
    EXPECT_NE(in.find("Info: " + simulator.address() + "->APP\n"), std::string::npos) << in;
    EXPECT_NE(in.find("Response (id: " + std::to_string(request.echoed) + "; flags: 0; stat: 0; size "),
              std::string::npos) << in;
    controller.reset(); // its disconnect still logs
    CControllerCollection::destroyInstance();
}
