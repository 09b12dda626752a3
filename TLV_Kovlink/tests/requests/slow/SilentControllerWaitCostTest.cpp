// A request waiting on a controller that does not answer sleeps: its thread
// (and the connection's receive thread) use next to no processor time over
// seconds of waiting, read from the scheduler's own count in /proc.

#include "receive/ControllerFixture.h"

#include "TLV_Kovlink/requests/LibraryRequest.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

using namespace TLV_Kovlink;
using namespace ControllerTesting;

namespace {

// Nanoseconds a thread has run (the first field of its schedstat), -1 when unknown.
long long runNanoseconds(const std::string& taskFolder)
{
    std::ifstream schedstat(taskFolder + "/schedstat");
    long long ran = -1;
    return schedstat >> ran ? ran : -1;
}

// The /proc folder of this process's thread of that name, empty when there is none.
std::string threadFolder(const std::string& name)
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return std::string();
    std::string found;
    while (const dirent* entry = ::readdir(tasks)) {
        const std::string folder = std::string("/proc/self/task/") + entry->d_name;
        std::ifstream comm(folder + "/comm");
        std::string threadName;
        if (entry->d_name[0] != '.' && std::getline(comm, threadName) && threadName == name) {
            found = folder;
            break;
        }
    }
    ::closedir(tasks);
    return found;
}

class CSilentCommand : public CLibraryRequestSimpleCommand {
public:
    int32_t execute() override { return sendCommandAndWait("Silent"); }
};

} // namespace

TEST_F(ControllerTest, AThreadWaitingOnASilentControllerUsesUnderFivePercentOfACore)
{
    simulator.setAnswerFault("Silent", QorSim::CAnswerFault::noAnswer());
    // Three seconds of waiting, long enough for a spinning wait to show.
    controller->pendingResponses().setTimeUnit(1000ms);
    controller->pendingResponses().setTimeoutUnits(3);
    // The thread names itself as it starts.
    std::string receiveThread;
    for (auto waited = 0ms; receiveThread.empty() && waited < 5s; waited += 10ms) {
        std::this_thread::sleep_for(10ms);
        receiveThread = threadFolder("KovlinkReceive");
    }
    ASSERT_FALSE(receiveThread.empty()) << "no receive thread";

    int32_t result = 0;
    double waitedSeconds = 0;
    long long waiterRan = -1;
    long long receiverRan = -1;
    std::thread waiter([&] {
        const std::string self = "/proc/thread-self";
        const long long waiterBefore = runNanoseconds(self);
        const long long receiverBefore = runNanoseconds(receiveThread);
        const auto start = std::chrono::steady_clock::now();
        CSilentCommand request;
        request.setController(controller.get());
        result = request.execute();
        waitedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        waiterRan = runNanoseconds(self) - waiterBefore;
        receiverRan = runNanoseconds(receiveThread) - receiverBefore;
    });
    waiter.join();

    EXPECT_EQ(result, -7);
    ASSERT_GE(waitedSeconds, 2.9);
    ASSERT_GE(waiterRan, 0);
    ASSERT_GE(receiverRan, 0);
    EXPECT_LT(double(waiterRan) / 1e9 / waitedSeconds, 0.05) << waiterRan << " ns in " << waitedSeconds << " s";
    EXPECT_LT(double(receiverRan) / 1e9 / waitedSeconds, 0.05) << receiverRan << " ns in " << waitedSeconds << " s";
}
