// The simulator serves client after client for as long as it runs (a demo
// session, a fuzz run): a client that went leaves neither a thread, nor its
// stack, nor a socket behind.
#include "QorSim/LoopbackAddress.h"
#include "QorSim/Simulator.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

size_t entriesOf(const char* folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

// The process's address space in kB: every thread's stack is in it until the
// thread is joined or detached.
long addressSpaceKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return std::atol(line.c_str() + 7);
    return -1;
}

int connectTo(const QorSim::CSimulator& simulator)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(simulator.remoteControlPort());
    ::inet_pton(AF_INET, simulator.address().c_str(), &address.sin_addr);
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    const timeval limit{5, 0};
    ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return descriptor;
}

template <typename Condition>
bool waitUntil(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

} // namespace

TEST(SimulatorSessionsTest, ClientsThatWentLeaveNoThreadStackOrSocketBehind)
{
    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    QorSim::CSimulator simulator(options);
    ASSERT_TRUE(simulator.start()) << simulator.errorText();

    // One client first, so that what the first session sets up once is counted.
    const int first = connectTo(simulator);
    ASSERT_GE(first, 0);
    ::close(first);
    ASSERT_TRUE(waitUntil([&] { return simulator.clientCount() == 1; }));
    std::this_thread::sleep_for(100ms);
    const size_t threads = entriesOf("/proc/self/task");
    const size_t descriptors = entriesOf("/proc/self/fd");
    const long addressSpace = addressSpaceKb();

    constexpr int clients = 40;
    for (int i = 0; i < clients; ++i) {
        const int client = connectTo(simulator);
        ASSERT_GE(client, 0);
        ASSERT_TRUE(waitUntil([&] { return simulator.clientCount() == size_t(2 + i); }));
        // The client ends its half; the simulator ends its own in answer
        // instead of leaving the connection half closed.
        ::shutdown(client, SHUT_WR);
        char byte;
        EXPECT_EQ(::recv(client, &byte, 1, 0), 0) << "client " << i;
        ::close(client);
    }

    EXPECT_TRUE(waitUntil([&] { return entriesOf("/proc/self/fd") <= descriptors; }))
        << entriesOf("/proc/self/fd") << " descriptors, " << descriptors << " before";
    EXPECT_TRUE(waitUntil([&] { return entriesOf("/proc/self/task") <= threads; }))
        << entriesOf("/proc/self/task") << " threads, " << threads << " before";
    // Each kept stack would be 8 MB: forty of them 320 MB.
    EXPECT_TRUE(waitUntil([&] { return addressSpaceKb() - addressSpace < 64 * 1024; }))
        << addressSpaceKb() - addressSpace << " kB more address space";
    EXPECT_EQ(simulator.clientCount(), size_t(1 + clients));
    simulator.stop();
}
