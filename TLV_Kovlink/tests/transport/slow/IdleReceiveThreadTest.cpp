// An idle connection's receive thread sleeps until the controller sends or
// the connection ends: over seconds without traffic it does not wake.

#include "../TransportFixture.h"

#include <dirent.h>

#include <fstream>
#include <string>
#include <thread>

using namespace TLV_Kovlink;
using namespace TransportTesting;

namespace {

// The voluntary context switches of this process's thread of that name, or
// -1 when there is none.
long long wakeUpsOfThread(const std::string& name)
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return -1;
    long long wakeUps = -1;
    while (const dirent* entry = ::readdir(tasks)) {
        const std::string folder = std::string("/proc/self/task/") + entry->d_name;
        std::ifstream comm(folder + "/comm");
        std::string threadName;
        if (entry->d_name[0] == '.' || !std::getline(comm, threadName) || threadName != name)
            continue;
        std::ifstream status(folder + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                wakeUps = std::stoll(line.substr(line.find(':') + 1));
        break;
    }
    ::closedir(tasks);
    return wakeUps;
}

class IdleConnection : public TransportTest
{
protected:
    IdleConnection() { setTransportTimings(CTransportTimings()); }
};

TEST_F(IdleConnection, ReceiveThreadDoesNotWakeWithoutTrafficYetSeesThePeerClose)
{
    ASSERT_GT(connectToSimulator(), 0);

    // The thread names itself as it starts.
    long long before = -1;
    for (auto waited = 0ms; before < 0 && waited < TestSupport::WaitBound; waited += 10ms) {
        std::this_thread::sleep_for(10ms);
        before = wakeUpsOfThread("KovlinkReceive");
    }
    ASSERT_GE(before, 0) << "no receive thread";
    // Long enough for two looks a second to show.
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(wakeUpsOfThread("KovlinkReceive"), before);

    // Sleeping does not make it deaf: the peer's close ends the connection at once.
    simulator.closeClientConnection();
    EXPECT_TRUE(events.waitForReport(TRANSPORT_CONNECTION_FAILED));
}

} // namespace
