#include "model/WatchdogFixture.h"
#include "requests/RequestFixture.h"

#include "TLV_Kovlink/api/Kovlink.h"
#include "TLV_Kovlink/model/AnswerWatch.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TestSupport/WaitBounds.h"

#include <dirent.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <thread>
#include <tuple>

using namespace TLV_Kovlink;
using namespace std::chrono_literals;
using WatchdogTesting::ErrorLog;

namespace {

// How many threads of this process carry the name.
int threadsNamed(const std::string& name)
{
    int count = 0;
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return -1;
    while (const dirent* entry = ::readdir(tasks)) {
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string threadName;
        if (entry->d_name[0] != '.' && std::getline(comm, threadName) && threadName == name)
            ++count;
    }
    ::closedir(tasks);
    return count;
}

// A controller whose simulator stops answering on demand, with the answer
// watch on and short silences; the error callbacks recorded.
class AnswerWatch : public RequestTesting::RequestTest {
protected:
    AnswerWatch()
    {
        CAnswerWatchTimings timings;
        timings.silence = 300ms;
        timings.probeAfter = 200ms;
        setAnswerWatchTimings(timings);
        setAnswerWatchEnabled(true);
        WatchdogTesting::errorLog() = &errors;
    }
    ~AnswerWatch() override
    {
        simulator.clearAnswerFaults();
        controller.reset();
        setAnswerWatchEnabled(false);
        setAnswerWatchTimings(CAnswerWatchTimings());
        WatchdogTesting::errorLog() = nullptr;
    }

    void SetUp() override
    {
        RequestTesting::RequestTest::SetUp();
        CControllerCollection::instance().registerErrorCallback(&WatchdogTesting::recordError);
    }
    void TearDown() override { CControllerCollection::instance().unregisterErrorCallbacks(); }

    void silence()
    {
        QorSim::CAnswerFault never;
        never.kind = QorSim::CAnswerFault::Kind::NoAnswer;
        simulator.setAnswerFault(std::string(), never);
    }

    bool waitForError(const std::string& call)
    {
        std::unique_lock<std::mutex> lock(errors.mutex);
        return errors.changed.wait_for(lock, TestSupport::WaitBound, [&] {
            return std::find(errors.calls.begin(), errors.calls.end(), call) != errors.calls.end();
        });
    }

    std::string call(int code) const
    {
        return std::to_string(code) + "|" + simulator.address() + "|" + std::to_string(controller->handle());
    }

    size_t sentCount(const std::string& command)
    {
        size_t count = 0;
        for (const auto& frame : simulator.frames().frames())
            count += frame.command == command ? 1 : 0;
        return count;
    }

    ErrorLog errors;
};

TEST_F(AnswerWatch, ABoundThreadGivesUpOnASilentControllerAndThenAsksItNothing)
{
    silence();
    auto bounded = std::async(std::launch::async, [&] {
        setThreadRequestSilenceBound(300ms);
        ControllerTesting::CPlainCommand first("FirstUnanswered");
        const auto started = std::chrono::steady_clock::now();
        const int32_t firstResult = run(first);
        const auto firstWait = std::chrono::steady_clock::now() - started;
        ControllerTesting::CPlainCommand second("SecondUnanswered");
        const int32_t secondResult = run(second);
        return std::make_tuple(firstResult, firstWait, secondResult);
    });
    ASSERT_EQ(bounded.wait_for(TestSupport::WaitBound), std::future_status::ready);
    const auto [firstResult, firstWait, secondResult] = bounded.get();
    EXPECT_NE(firstResult, REQUEST_OK);
    // Far below the wait limit: the silence and a loaded machine's margin.
    EXPECT_LT(firstWait, 5s);
    EXPECT_NE(secondResult, REQUEST_OK);
    EXPECT_TRUE(waitForError(call(8)));
    EXPECT_FALSE(controller->answerWatch().isAnswering());
    // While the controller does not answer, the bound thread sends nothing.
    EXPECT_EQ(sentCount("FirstUnanswered"), 1u);
    EXPECT_EQ(sentCount("SecondUnanswered"), 0u);

    // A thread without bound still waits, and the answer brings the controller back.
    simulator.clearAnswerFaults();
    ControllerTesting::CPlainCommand answered("GetBootStatus");
    run(answered);
    EXPECT_TRUE(waitForError(call(9)));
    EXPECT_TRUE(controller->answerWatch().isAnswering());
}

TEST_F(AnswerWatch, ATalkingControllerIsBusyNotSilent)
{
    // The answer comes late, but the controller sends other frames meanwhile.
    QorSim::CAnswerFault late;
    late.kind = QorSim::CAnswerFault::Kind::Delay;
    late.delay = 900ms;
    simulator.setAnswerFault("SlowCommand", late);
    std::atomic<bool> talking{true};
    std::thread chatter([&] {
        while (talking) {
            auto notification = QorSim::CSimulator::makeRequest("NotificationCycle");
            notification->addChild<TOBJ_INT32>(100);
            simulator.sendRequest(*notification);
            std::this_thread::sleep_for(50ms);
        }
    });
    ControllerTesting::CPlainCommand slow("SlowCommand");
    const int32_t result = run(slow);
    talking = false;
    chatter.join();
    EXPECT_NE(result, REQUEST_NO_ANSWER);
    EXPECT_TRUE(controller->answerWatch().isAnswering());
}

// A peer that accepts the connection and stays silent ends the connect
// sequence at its first request, which is named with the TCP port that
// accepted the connection (discovery was asked on another).
TEST_F(AnswerWatch, ConnectToASilentPeerEndsWithTheRequestThatGotNoAnswer)
{
    silence();
    const int32_t id = discoverController(simulator.address().c_str(), simulator.discoveryPort(), 1);
    ASSERT_GT(id, 0);
    auto silent = std::make_shared<CController>(id, simulator.address());
    silent->setConnectStepWait(400ms);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(silent->connect(), -15);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_EQ(silent->silentConnectStep(), "GetBootStatus");
    ASSERT_NE(simulator.remoteControlPort(), simulator.discoveryPort());
    EXPECT_EQ(silent->silentConnectPort(), int32_t(simulator.remoteControlPort()));
    silent->disconnect();
}

TEST_F(AnswerWatch, AnAbortEndsADetectionThatWaitsForItsController)
{
    silence();
    auto detection = std::async(std::launch::async, [&] {
        const HController handle = DetectRemoteController(simulator.address().c_str(), simulator.discoveryPort());
        char step[32] = {};
        GetUnansweredConnectStep(step, int(sizeof step));
        return std::make_pair(handle, std::string(step));
    });
    // Once the connect sequence has asked its first question.
    ASSERT_TRUE(simulator.frames().waitForCommand("GetBootStatus", TestSupport::WaitBound));
    const auto aborted = std::chrono::steady_clock::now();
    AbortRemoteControllerDetection(simulator.address().c_str());
    ASSERT_EQ(detection.wait_for(TestSupport::WaitBound), std::future_status::ready);
    EXPECT_LT(std::chrono::steady_clock::now() - aborted, 2s);
    const auto [handle, step] = detection.get();
    EXPECT_EQ(handle, -1);
    // Given up on purpose, not for want of an answer.
    EXPECT_EQ(step, "");
}

// The probe thread outlives the connect that started it; it is told apart by a
// name of its own, not the starter's.
TEST(AnswerWatchThread, TheProbeThreadNamesItselfNotAfterTheThreadThatStartedIt)
{
    const int before = threadsNamed("KovlinkProbe");
    CAnswerWatch watch;
    std::thread starter([&watch] {
        pthread_setname_np(pthread_self(), "ConnectControll");
        watch.startProbe([] { return int32_t(0); });
    });
    starter.join();
    const auto deadline = std::chrono::steady_clock::now() + TestSupport::WaitBound;
    while (threadsNamed("KovlinkProbe") == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(threadsNamed("KovlinkProbe"), before + 1);
    EXPECT_EQ(threadsNamed("ConnectControll"), 0);
    watch.stop();
    EXPECT_EQ(threadsNamed("KovlinkProbe"), before);
}

} // namespace
