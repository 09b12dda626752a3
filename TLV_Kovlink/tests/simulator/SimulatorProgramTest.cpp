// The simulator program "qorsim" as scripts and tests run it: it ends on the
// first stop signal, also while a client is connected.
#include "QorSim/LoopbackAddress.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "TLV_Kovlink/model/ControllerCollection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn so that the simulator runs with the environment of the test process.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// A running qorsim whose standard output is read through a pipe.
class CSimulatorProgram
{
public:
    // A failed pipe or spawn leaves pid() at -1, which the test must check before it sends
    // signals. The parent closes its write end after the spawn, so that reading reports the end of
    // output once the child is gone instead of blocking.
    explicit CSimulatorProgram(const std::vector<std::string>& arguments)
    {
        const char* binaries = std::getenv("VELTRANO_BINARY_DIR");
        const std::string program = std::string(binaries ? binaries : ".") + "/bin/qorsim";
        int descriptors[2];
        if (::pipe(descriptors) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, descriptors[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, descriptors[0]);
        // The pointers refer to the strings of program and arguments, which outlive the spawn
        // call. The list starts with the program's own path and must end with a null pointer.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(descriptors[1]);
        m_output = descriptors[0];
    }

    ~CSimulatorProgram()
    {
        // Only a child not yet collected is killed: after waitForExit() has reaped it, its pid may
        // belong to another process. The check for a positive pid matters too, as kill() with -1
        // addresses every process it may signal.
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
            ::close(m_output);
    }

    pid_t pid() const { return m_pid; }

    // The first line it prints, or empty when none comes in time.
    std::string firstLine(std::chrono::milliseconds timeout)
    {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // Output may arrive in pieces, so they are gathered until a newline appears. The deadline
        // covers all rounds together, and text read beyond the first line is dropped.
        while (line.find('\n') == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd readable{m_output, POLLIN, 0};
            // The remaining time is tested first because poll() takes a negative timeout as
            // waiting without limit.
            if (left.count() <= 0 || ::poll(&readable, 1, int(left.count())) <= 0)
                return std::string();
            char buffer[256];
            const ssize_t read = ::read(m_output, buffer, sizeof buffer);
            // Zero means the program closed its output, so no full line can follow.
            if (read <= 0)
                return std::string();
            line.append(buffer, size_t(read));
        }
        return line.substr(0, line.find('\n'));
    }

    // Waits for its end; its exit status, or -1 when it still runs.
    int waitForExit(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            int status = 0;
            // With WNOHANG the call returns 0 while the child runs. The status handed back is the
            // raw wait status, to be taken apart with WIFEXITED and WEXITSTATUS. The do loop looks
            // at least once, even with a zero timeout.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_ended = true;
                return status;
            }
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return -1;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    bool m_ended = false;
};

class SimulatorProgramTest : public ::testing::TestWithParam<int>
{
protected:
    // Runs after the test body, also when a failed assertion skipped the disconnect.
    ~SimulatorProgramTest() override { TLV_Kovlink::CControllerCollection::destroyInstance(); }
};

TEST_P(SimulatorProgramTest, EndsOnTheFirstStopSignalWhileAClientIsConnected)
{
    CSimulatorProgram program({"--address", QorSim::uniqueLoopbackAddress(), "--discovery-port", "0",
                               "--remote-control-port", "0", "--demo"});
    ASSERT_GT(program.pid(), 0);
    const std::string announcement = program.firstLine(20s);
    std::smatch served;
    // The ports were given as 0, so the one to connect to is taken from the announcement:
    // "discovery 40001/udp" yields 40001. The matches point into the announcement string, which
    // has to stay alive while they are used.
    ASSERT_TRUE(std::regex_search(announcement, served, std::regex(" on ([0-9.]+): discovery ([0-9]+)/udp")))
        << announcement;
    const HController ctrl = DetectRemoteController(served[1].str().c_str(), std::stoi(served[2].str()));
    ASSERT_GT(ctrl, 0);

    // Sent once, with the client still connected; the disconnect comes only after the exit has
    // been checked.
    ASSERT_EQ(::kill(program.pid(), GetParam()), 0);
    const int status = program.waitForExit(10s);
    ASSERT_NE(status, -1) << "still running after one signal";
    // False when the signal itself killed the process, so the program has to catch it and return
    // 0.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    DisconnectController(ctrl);
}

INSTANTIATE_TEST_SUITE_P(StopSignals, SimulatorProgramTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Each parameter needs a distinct name, and any value but SIGTERM
                             // becomes "Sigint"; a third signal needs its own branch.
                             return std::string(info.param == SIGTERM ? "Sigterm" : "Sigint");
                         });

} // namespace
