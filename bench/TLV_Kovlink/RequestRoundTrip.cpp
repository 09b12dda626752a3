// Waited request round trips from Kovlink to the controller simulator over
// loopback: request id, pending slot, serialisation, send, the simulator's
// answer, the receive thread's delivery and the waiting thread's wake-up;
// beside it, for comparison, a raw ping-pong of 16 bytes between two threads
// over a loopback TCP connection (the floor any request stands on). The
// argument is the receive thread's look for an answer after a send, in
// microseconds (the default, and 0: it always sleeps).
//
// BM_RoundTripBesideSameWaitPingPong times the waited request in blocks that
// alternate with a plain C ping-pong whose threads wait the way Kovlink's do:
// the caller sends 16 bytes and looks for the answer for the waiter's spin
// bound (giving the processor away between looks), then sleeps on a condition
// variable; a receive thread reads the socket at once for the transport's
// answer spin after the send, else sleeps in poll(), and wakes the caller; the
// echo thread sleeps in recv(). Goal: the request within 1.3x of that floor.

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
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <thread>
#include <vector>

using namespace TLV_Kovlink;

namespace {

// Times waited requests to a simulator and compares them with raw 16-byte exchanges over loopback
// TCP. CPing is the request; its counterparts are a blocking ping-pong and CSameWaitPingPong,
// which looks for the answer for a while before it sleeps. Each round trip is timed by itself, and
// the sorted samples give the median and the 99th percentile. The connections and helper threads
// must be ready before the timed loops, and each helper thread is joined before its sockets are
// closed.
class CPing : public CLibraryRequestSimpleCommand {
public:
    int32_t execute() override { return sendCommandAndWait("Ping"); }
};

// Sorts the caller's samples in place, so their order in time is lost.
void reportPercentiles(benchmark::State& state, std::vector<double>& microseconds)
{
    // Empty when the first round trip already failed; the indexing below needs at least one
    // sample.
    if (microseconds.empty())
        return;
    std::sort(microseconds.begin(), microseconds.end());
    state.counters["median_us"] = microseconds[microseconds.size() / 2];
    // With 20,000 samples this is index 19,800, so about one sample in a hundred is slower.
    state.counters["p99_us"] = microseconds[std::min(microseconds.size() - 1, microseconds.size() * 99 / 100)];
}

// The receive thread's look for answers during one benchmark.
class CAnswerSpin {
public:
    // Changes the answer spin alone and leaves the other timings as they were. The settings belong
    // to the shared connection table, so they stay in force until the destructor puts the old ones
    // back.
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
    // Declared first and so destroyed last: the old timings return after the simulator is gone.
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
    // Acknowledges at once, so the handler adds next to nothing to the round trip.
    simulator.setCommandHandler("Ping", [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::ack(c.requestId()); });
    const int32_t connectionId = discoverController(simulator.address().c_str(), simulator.discoveryPort(), 1);
    auto controller = std::make_shared<CController>(connectionId, simulator.address());
    if (connectionId <= 0 || controller->openConnection() != 0 || !simulator.waitForClient(std::chrono::seconds(5))) {
        state.SkipWithError("no connection to the simulator");
        return;
    }
    CPing ping;
    // Hands over a plain pointer, so ping must not be executed after the controller is released.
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
        // Stored after the end time was read, so a growing vector does not lengthen the sample.
        microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    reportPercentiles(state, microseconds);
    // Constants printed beside the measured values for comparison; missing them does not fail the
    // benchmark.
    state.counters["goal_median_us"] = 30;
    state.counters["goal_p99_us"] = 300;
    controller.reset();
    CControllerCollection::destroyInstance();
}

// One full exchange of size bytes, false once the connection ends or fails. The two ends must pass
// opposite values of sendFirst, or both would wait in recv() for each other.
bool exchange(int descriptor, char* buffer, size_t size, bool sendFirst)
{
    // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE could end the
    // process.
    auto sendAll = [&] { return ::send(descriptor, buffer, size, MSG_NOSIGNAL) == ssize_t(size); };
    auto receiveAll = [&] {
        size_t received = 0;
        // TCP keeps no message borders, so 16 bytes may arrive as 10 and then 6; the loop goes on
        // until all are there.
        while (received < size) {
            const ssize_t got = ::recv(descriptor, buffer + received, size - received, 0);
            // 0 means that the peer closed its side, a negative value an error.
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
    // The port stays 0, so the system picks a free one; getsockname() then writes it into address
    // for the connect() below.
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
    // Does not block on the same thread that called connect(), as the finished connection already
    // waits in the listener's queue.
    const int server = ::accept(listener, nullptr, nullptr);
    // TCP_NODELAY on both ends sends the small messages at once, without holding them back to
    // gather more data.
    const int one = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The far end receives first and then sends the same bytes back, until exchange() reports the
    // end of the connection.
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
    // The shutdown above makes the echo thread's recv() return 0, which ends its loop. Without it
    // this join would wait forever.
    echo.join();
    ::close(client);
    ::close(server);
    ::close(listener);
    reportPercentiles(state, microseconds);
}

// A loopback TCP pair with an echo thread on the far side.
struct CLoopbackPair {
    // The value -1 marks a socket that is not open, so the destructor can tell how far open()
    // came.
    int listener = -1;
    int client = -1;
    int server = -1;
    std::thread echo;

    // On failure the descriptors opened so far stay in the members, and the destructor closes
    // them.
    bool open()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(listener, 1) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        client = ::socket(AF_INET, SOCK_STREAM, 0);
        if (client < 0 || ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return false;
        server = ::accept(listener, nullptr, nullptr);
        if (server < 0)
            return false;
        const int one = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Started last, when server is valid and its options are set. The thread reads server
        // through this, so the pair has to stay alive until the thread is joined.
        echo = std::thread([this] {
            char buffer[16];
            while (exchange(server, buffer, sizeof buffer, false)) {
            }
        });
        return true;
    }
    ~CLoopbackPair()
    {
        // Ends the echo thread's recv(), so the join below can return; the descriptors are closed
        // only after that.
        if (client >= 0)
            ::shutdown(client, SHUT_RDWR);
        // After a failed open() the thread was not started, and joining it would throw.
        if (echo.joinable())
            echo.join();
        for (int descriptor : {client, server, listener})
            if (descriptor >= 0)
                ::close(descriptor);
    }
};

// The floor's caller and receive thread, waiting as Kovlink's do.
class CSameWaitPingPong {
public:
    // Starts the receive thread at once. The descriptor is only borrowed: it must be connected
    // already and stay open until this object is destroyed.
    CSameWaitPingPong(int descriptor, std::chrono::microseconds callerSpin, std::chrono::microseconds answerSpin)
        : m_descriptor(descriptor), m_callerSpin(callerSpin), m_answerSpin(answerSpin),
          m_receiver([this] { receiveLoop(); })
    {
    }
    ~CSameWaitPingPong()
    {
        // The flag alone would not wake a receiver asleep in poll() without a time limit; the
        // shutdown of the reading side does.
        m_stop = true;
        ::shutdown(m_descriptor, SHUT_RD);
        m_receiver.join();
    }

    // One round trip; false when the connection broke.
    bool roundTrip()
    {
        // Read before the send, so that even the fastest answer shows as a change. This allows one
        // round trip at a time, as any new answer counts as the caller's own.
        const uint64_t before = m_answers.load(std::memory_order_acquire);
        char buffer[16] = {};
        // Stored before the send, so a receiver that is still looking sees the longer window. It
        // does not wake one already asleep in poll(); the arriving answer does that.
        m_sentAt.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_release);
        if (::send(m_descriptor, buffer, sizeof buffer, MSG_NOSIGNAL) != ssize_t(sizeof buffer))
            return false;
        const auto spinEnd = std::chrono::steady_clock::now() + m_callerSpin;
        // Looks for the answer without taking the mutex, and stops early when the count changes.
        while (std::chrono::steady_clock::now() < spinEnd && m_answers.load(std::memory_order_acquire) == before)
            std::this_thread::yield();
        std::unique_lock<std::mutex> lock(m_mutex);
        // If the answer came during the spin, the condition already holds and wait() returns
        // without sleeping. A broken connection ends the wait too, so the caller cannot hang.
        m_answered.wait(lock, [&] { return m_broken || m_answers.load(std::memory_order_acquire) != before; });
        return !m_broken;
    }

private:
    void receiveLoop()
    {
        char buffer[16];
        size_t received = 0;
        while (!m_stop) {
            // Before the first send the stored value is 0, the clock's epoch, so the window
            // normally lies long past and the thread begins in poll().
            const auto sentAt = std::chrono::steady_clock::time_point(
                std::chrono::steady_clock::duration(m_sentAt.load(std::memory_order_acquire)));
            // Worked out anew in each round, so the thread moves from looking to sleeping once the
            // window is over. With an answer spin of 0 it sleeps each time.
            const bool looking = std::chrono::steady_clock::now() < sentAt + m_answerSpin;
            if (!looking) {
                // Without a time limit: data, the end of the stream or an error wakes it.
                pollfd descriptor{m_descriptor, POLLIN, 0};
                if (::poll(&descriptor, 1, -1) < 0)
                    break;
            }
            // MSG_DONTWAIT keeps this call from blocking while the thread is still looking. It
            // asks just for the missing part of the current 16 bytes.
            const ssize_t got = ::recv(m_descriptor, buffer + received, sizeof buffer - received, MSG_DONTWAIT);
            // 0 is the end of the stream, also after the destructor's shutdown. EAGAIN and
            // EWOULDBLOCK mean that nothing has arrived yet and are no failure.
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                break;
            if (got < 0) {
                std::this_thread::yield();
                continue;
            }
            received += size_t(got);
            // A partial answer is not reported; the next read goes on behind the bytes already
            // received.
            if (received < sizeof buffer)
                continue;
            received = 0;
            {
                // The counter is atomic, yet it changes under the mutex: otherwise the caller
                // could test the old count and miss the notification just before falling asleep.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_answers.fetch_add(1, std::memory_order_acq_rel);
            }
            m_answered.notify_all();
        }
        {
            // Reached on each way out of the loop, an ordinary stop included, so a caller still
            // waiting wakes and returns false.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_broken = true;
        }
        m_answered.notify_all();
    }

    const int m_descriptor;
    const std::chrono::microseconds m_callerSpin;
    const std::chrono::microseconds m_answerSpin;
    // Steady clock ticks since its epoch, kept as a plain number so that the two threads can share
    // it without the mutex.
    std::atomic<int64_t> m_sentAt{0};
    std::atomic<uint64_t> m_answers{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_answered;
    // Not atomic, so it is read and written under m_mutex only.
    bool m_broken = false;
    // Must stay the last member: members are initialised in the order of declaration, and the
    // thread uses the ones above as soon as it starts.
    std::thread m_receiver;
};

void BM_RoundTripBesideSameWaitPingPong(benchmark::State& state)
{
    // One iteration takes 20 x 1000 samples of each kind. The short alternating blocks let slow
    // changes in the machine's load fall on both kinds alike.
    constexpr int kBlocks = 20;
    constexpr int kPerBlock = 1000;
    constexpr double kGoalRatio = 1.3;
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
    // Declared before the ping-pong that borrows its client socket, so it is destroyed after it:
    // the receive thread is joined before the socket is closed.
    CLoopbackPair pair;
    if (!pair.open()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    // The same bounds as the library's: the waiter's spin is the pending map's default.
    CSameWaitPingPong floor(pair.client, std::chrono::microseconds(50), CConnectionTable::instance().timings().answerSpin);

    std::vector<double> request;
    std::vector<double> plain;
    for (auto _ : state) {
        for (int block = 0; block < kBlocks; ++block) {
            for (int i = 0; i < kPerBlock; ++i) {
                const auto start = std::chrono::steady_clock::now();
                if (ping.execute() != 0) {
                    state.SkipWithError("request not acknowledged");
                    // Leaves the whole benchmark, so the medians below are worked out from full
                    // sets of samples only.
                    return;
                }
                request.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            }
            for (int i = 0; i < kPerBlock; ++i) {
                const auto start = std::chrono::steady_clock::now();
                if (!floor.roundTrip()) {
                    state.SkipWithError("ping-pong broke off");
                    return;
                }
                plain.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            }
        }
    }
    // Each kind is sorted by itself, so the ratio compares the two medians and not pairs of round
    // trips.
    std::sort(request.begin(), request.end());
    std::sort(plain.begin(), plain.end());
    const double requestMedian = request[request.size() / 2];
    const double plainMedian = plain[plain.size() / 2];
    state.counters["request_median_us"] = requestMedian;
    state.counters["request_p99_us"] = request[request.size() * 99 / 100];
    state.counters["floor_median_us"] = plainMedian;
    state.counters["floor_p99_us"] = plain[plain.size() * 99 / 100];
    // A request median of 13 against a floor of 10 gives 1.3, just the goal; the goal is printed
    // beside it and not enforced.
    state.counters["ratio"] = requestMedian / plainMedian;
    state.counters["goal_ratio"] = kGoalRatio;
    controller.reset();
    CControllerCollection::destroyInstance();
}

} // namespace

// A single iteration, since it already holds 40,000 round trips.
BENCHMARK(BM_RoundTripBesideSameWaitPingPong)->Iterations(1)->UseRealTime();
// Runs twice, with the answer spin of default-made timings and with 0, so the gain from looking
// can be read off directly.
BENCHMARK(BM_WaitedRequestRoundTrip)
    ->Arg(std::chrono::microseconds(CTransportTimings().answerSpin).count())
    ->Arg(0)
    ->Iterations(20000)
    ->UseRealTime();
// As many iterations as the waited request, so both percentiles rest on the same number of
// samples.
BENCHMARK(BM_RawLoopbackPingPong)->Iterations(20000)->UseRealTime();
