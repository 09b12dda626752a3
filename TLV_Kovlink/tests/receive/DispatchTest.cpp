#include "receive/ControllerFixture.h"

#include "TLV_Kovlink/receive/ReceiveHandler.h"
#include "TLV_Kovlink/requests/LibraryRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

using namespace TLV_Kovlink;
using namespace ControllerTesting;

namespace {

// A handler whose behaviour the test gives as a function.
class CTestHandler : public CRequestHandlerBase {
public:
    CTestHandler(CController* controller, std::function<void(CTestHandler&)> body)
        : CRequestHandlerBase(controller), m_body(std::move(body))
    {
    }
    void handle() override { m_body(*this); }
    int32_t currentId() const { return requestId(); }

private:
    std::function<void(CTestHandler&)> m_body;
};

bool isSingleNak(const QorSim::CRecordedFrame& frame)
{
    return frame.isResponse() && frame.tree && frame.tree->childCount() == 1 &&
           frame.tree->firstChild()->type() == TAG_NAK;
}

class DispatchTest : public ControllerTest {
protected:
    void addHandler(const std::string& name, std::function<void(CTestHandler&)> body)
    {
        controller->receiveHandler().handlerManager().registerHandler(
            name, std::make_unique<CTestHandler>(controller.get(), std::move(body)));
    }

    std::mutex mutex;
    std::vector<std::string> handled;
};

} // namespace

TEST_F(DispatchTest, GetVeltranoBasePathIsAnsweredWithItsIdAndOneNak)
{
    const uint32_t id = sendControllerRequest(QorSim::CSimulator::makeRequest("GetVeltranoBasePath"));
    ASSERT_NE(id, 0u);
    const auto answer = simulator.frames().waitForResponse(id, 5s);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(isSingleNak(*answer));
}

TEST_F(DispatchTest, MalformedOrUnknownRequestsAreAnsweredWithNak)
{
    auto unknown = QorSim::CSimulator::makeRequest("NoSuchRequest");
    auto stringFirst = std::make_unique<TOBJ_REQUEST>();
    stringFirst->addChild<TOBJ_STRING>("GetVeltranoBasePath");
    auto empty = std::make_unique<TOBJ_REQUEST>();
    auto caseDiffers = QorSim::CSimulator::makeRequest("setmodified");
    std::unique_ptr<TOBJ_REQUEST> requests[] = {std::move(unknown), std::move(stringFirst), std::move(empty),
                                                std::move(caseDiffers)};
    for (auto& request : requests) {
        const uint32_t id = sendControllerRequest(std::move(request));
        const auto answer = simulator.frames().waitForResponse(id, 5s);
        ASSERT_TRUE(answer) << id;
        EXPECT_TRUE(isSingleNak(*answer)) << id;
    }
}

TEST_F(DispatchTest, SetModifiedIsNotAnswered)
{
    const uint32_t quiet = sendControllerRequest(QorSim::CSimulator::makeRequest("SetModified"));
    // Requests are handled in order: once the next one is answered, SetModified is done.
    const uint32_t marker = sendControllerRequest(QorSim::CSimulator::makeRequest("GetVeltranoBasePath"));
    ASSERT_TRUE(simulator.frames().waitForResponse(marker, 5s));
    EXPECT_FALSE(simulator.frames().waitForResponse(quiet, 0ms));
}

TEST_F(DispatchTest, RequestsAreHandledInArrivalOrder)
{
    for (const char* name : {"A", "B"})
        addHandler(name, [this, name](CTestHandler& handler) {
            std::lock_guard<std::mutex> guard(mutex);
            handled.push_back(name);
            handler.getController()->sendAck(handler.currentId());
        });
    sendControllerRequest(QorSim::CSimulator::makeRequest("A"));
    const uint32_t last = sendControllerRequest(QorSim::CSimulator::makeRequest("B"));
    ASSERT_TRUE(simulator.frames().waitForResponse(last, 5s));
    std::lock_guard<std::mutex> guard(mutex);
    EXPECT_EQ(handled, (std::vector<std::string>{"A", "B"}));
}

TEST_F(DispatchTest, HandlerThatWaitsForItsOwnRequestGetsTheAnswer)
{
    simulator.setCommandHandler("Ping", [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::ack(c.requestId()); });
    int32_t nestedResult = 1;
    addHandler("NeedsPing", [&](CTestHandler& handler) {
        class CPing : public CLibraryRequestSimpleCommand {
        public:
            int32_t execute() override { return sendCommandAndWait("Ping"); }
        } ping;
        ping.setController(handler.getController());
        nestedResult = ping.execute();
        handler.getController()->sendAck(handler.currentId());
    });
    const uint32_t id = sendControllerRequest(QorSim::CSimulator::makeRequest("NeedsPing"));
    const auto answer = simulator.frames().waitForResponse(id, 5s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->tree->firstChild()->type(), TAG_ACK);
    EXPECT_EQ(nestedResult, 0);
}

TEST_F(DispatchTest, ThrowingHandlerLosesItsRequestButNotTheDispatcher)
{
    addHandler("Throws", [](CTestHandler&) { throw std::runtime_error("broken handler"); });
    sendControllerRequest(QorSim::CSimulator::makeRequest("Throws"));
    const uint32_t next = sendControllerRequest(QorSim::CSimulator::makeRequest("GetVeltranoBasePath"));
    EXPECT_TRUE(simulator.frames().waitForResponse(next, 5s));
}

TEST_F(DispatchTest, RequestsArrivingWhileDisconnectingAreDropped)
{
    // AppLeave is held back until a request of the controller has arrived.
    simulator.setCommandHandler("AppLeave", [&](const QorSim::CCommandContext& context) {
        auto late = QorSim::CSimulator::makeRequest("GetVeltranoBasePath");
        late->requestId = 4242;
        context.session.sendFrame(*late);
        return QorSim::CAnswer::ack(context.requestId());
    });
    EXPECT_EQ(controller->disconnect(), 0);
    EXPECT_FALSE(controller->isConnected());
    EXPECT_FALSE(simulator.frames().waitForResponse(4242, 200ms));
}

TEST(ReceiveHandlerTest, WaitLimitComesFromThePositiveDecimalValueOfTheEnvironment)
{
    const struct {
        const char* value;
        int32_t units;
    } cases[] = {{nullptr, 120}, {"1", 1}, {"3", 3}, {"0", 120}, {"-5", 120}, {"abc", 120}, {"", 120}, {"7x", 120}};
    for (const auto& entry : cases) {
        if (entry.value)
            setenv("LV_REQUESTTIMEOU", entry.value, 1);
        else
            unsetenv("LV_REQUESTTIMEOU");
        EXPECT_EQ(CReceiveHandler::waitLimitFromEnvironment(), entry.units) << (entry.value ? entry.value : "unset");
        CController controller(0, "127.0.0.1");
        EXPECT_EQ(controller.pendingResponses().timeoutUnits(), entry.units);
    }
    unsetenv("LV_REQUESTTIMEOU");
    CControllerCollection::destroyInstance();
}

TEST(ReceiveHandlerTest, QueuedRequestsAreFreedWhenTheHandlerIsDestroyed)
{
    auto controller = std::make_unique<CController>(0, "127.0.0.1");
    controller->markConnectionLost(); // the dispatcher ends and leaves the queue alone
    auto request = QorSim::CSimulator::makeRequest("SetModified");
    request->requestId = 3;
    const auto words = serializeFrame(*request);
    for (int i = 0; i < 3; ++i)
        controller->receiveHandler().onFrame(words.data(), uint32_t(words.size()));
    EXPECT_EQ(controller->receiveHandler().queuedRequestCount(), 3u);
    controller.reset(); // the sanitizer build reports the trees if they leak
    CControllerCollection::destroyInstance();
}

TEST_F(DispatchTest, DestroyingTheControllerEndsAHandlersWaitAtOnce)
{
    simulator.setAnswerFault("Silent", QorSim::CAnswerFault::noAnswer());
    std::atomic<int32_t> nestedResult{1};
    addHandler("WaitsForever", [&](CTestHandler& handler) {
        class CSilent : public CLibraryRequestSimpleCommand {
        public:
            int32_t execute() override { return sendCommandAndWait("Silent"); }
        } silent;
        silent.setController(handler.getController());
        nestedResult = silent.execute();
    });
    sendControllerRequest(QorSim::CSimulator::makeRequest("WaitsForever"));
    ASSERT_TRUE(simulator.frames().waitForCommand("Silent", 5s));
    const auto start = std::chrono::steady_clock::now();
    controller.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(nestedResult.load(), -7);
}
