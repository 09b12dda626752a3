// Waited request round trips from Kovlink to the controller simulator over
// loopback: request id, pending slot, serialisation, send, the simulator's
// answer, the receive thread's delivery and the waiting thread's wake-up;
// beside it, for comparison, a raw ping-pong of 16 bytes between two threads
// over a loopback TCP connection (the floor any request stands on). The
// argument is the receive thread's look for an answer after a send, in
// microseconds (the default, and 0: it always sleeps).

#include "QorSim/LoopbackAddress.h"
#include "QorSim/Simulator.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/requests/LibraryRequest.h"
#include "TLV_Kovlink/transport/ConnectionTable.h"
#include "TLV_Kovlink/transport/Transport.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace TLV_Kovlink;

namespace {

class CPing : public CLibraryRequestSimpleCommand {
public:
    int32_t execute() override { return sendCommandAndWait("Ping"); }
};

void reportPercentiles(benchmark::State& state, std::vector<double>& microseconds)
{
    if (microseconds.empty())
        return;
    std::sort(microseconds.begin(), microseconds.end());
    state.counters["median_us"] = microseconds[microseconds.size() / 2];
    state.counters["p99_us"] = microseconds[std::min(microseconds.size() - 1, microseconds.size() * 99 / 100)];
}

// The receive thread's look for answers during one benchmark.
class CAnswerSpin {
public:
    explicit CAnswerSpin(int64_t microseconds)
        : m_defaults(CConnectionTable::instance().timings())
    {
        CTransportTimings timings = m_defaults;
        timings.answerSpin = std::chrono::microseconds(microseconds);
        CConnectionTable::instance().setTimings(timings);
    }
    ~CAnswerSpin() { CConnectionTable::instance().setTimings(m_defaults); }

private:
    const CTransportTimings m_defaults;
};

void BM_WaitedRequestRoundTrip(benchmark::State& state)
{
    const CAnswerSpin spin(state.range(0));
    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    QorSim::CSimulator simulator(options);
    if (!simulator.start()) {
        state.SkipWithError(simulator.errorText().c_str());
        return;
    }
    simulator.setCommandHandler("Ping", [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::ack(c.requestId()); });
    const int32_t connectionId = discoverController(simulator.address().c_str(), simulator.discoveryPort(), 1);
    auto controller = std::make_shared<CController>(connectionId, simulator.address());
    if (connectionId <= 0 || controller->openConnection() != 0 || !simulator.waitForClient(std::chrono::seconds(5))) {
        state.SkipWithError("no connection to the simulator");
        return;
    }
    CPing ping;
    ping.setController(controller.get());

    std::vector<double> microseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int32_t result = ping.execute();
        const auto end = std::chrono::steady_clock::now();
        if (result != 0) {
            state.SkipWithError("request not acknowledged");
            break;
        }
        microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    reportPercentiles(state, microseconds);
    state.counters["goal_median_us"] = 30;
    state.counters["goal_p99_us"] = 300;
    controller.reset();
    CControllerCollection::destroyInstance();
}

bool exchange(int descriptor, char* buffer, size_t size, bool sendFirst)
{
    auto sendAll = [&] { return ::send(descriptor, buffer, size, MSG_NOSIGNAL) == ssize_t(size); };
    auto receiveAll = [&] {
        size_t received = 0;
        while (received < size) {
            const ssize_t got = ::recv(descriptor, buffer + received, size - received, 0);
            if (got <= 0)
                return false;
            received += size_t(got);
        }
        return true;
    };
    return sendFirst ? sendAll() && receiveAll() : receiveAll() && sendAll();
}

void BM_RawLoopbackPingPong(benchmark::State& state)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        state.SkipWithError("no loopback listener");
        if (listener >= 0)
            ::close(listener);
        return;
    }
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    if (client < 0 || ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        state.SkipWithError("no loopback connection");
        ::close(listener);
        if (client >= 0)
            ::close(client);
        return;
    }
    const int server = ::accept(listener, nullptr, nullptr);
    const int one = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::thread echo([server] {
        char buffer[16];
        while (exchange(server, buffer, sizeof buffer, false)) {
        }
    });
    std::vector<double> microseconds;
    char buffer[16] = {};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!exchange(client, buffer, sizeof buffer, true)) {
            state.SkipWithError("ping-pong broke off");
            break;
        }
        microseconds.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    ::shutdown(client, SHUT_RDWR);
    echo.join();
    ::close(client);
    ::close(server);
    ::close(listener);
    reportPercentiles(state, microseconds);
}

} // namespace

BENCHMARK(BM_WaitedRequestRoundTrip)
    ->Arg(std::chrono::microseconds(CTransportTimings().answerSpin).count())
    ->Arg(0)
    ->Iterations(20000)
    ->UseRealTime();
BENCHMARK(BM_RawLoopbackPingPong)->Iterations(20000)->UseRealTime();
