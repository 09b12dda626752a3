#include "TLV_Kovlink/model/Watchdog.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/transport/Socket.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace TLV_Kovlink {

namespace {

std::mutex& timingsMutex()
{
    static std::mutex mutex;
    return mutex;
}

CWatchdogTimings& currentTimings()
{
    static CWatchdogTimings timings;
    return timings;
}

enum class WaitOutcome { Ready, TimedOut, Stopped };

// Waits in short slices so that a stop request ends the wait quickly.
template <class StopRequested>
WaitOutcome waitForSocket(const CSocket& socket, bool forReading, std::chrono::milliseconds timeout,
                          std::chrono::milliseconds slice, StopRequested stopRequested)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (stopRequested())
            return WaitOutcome::Stopped;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return WaitOutcome::TimedOut;
        const int waitMs = int(std::max<std::chrono::milliseconds::rep>(1, std::min(left, slice).count()));
        const CSocket::WaitResult result = forReading ? socket.waitReadable(waitMs) : socket.waitWritable(waitMs);
        if (result == CSocket::WaitResult::Ready)
            return WaitOutcome::Ready;
        if (result == CSocket::WaitResult::Failed)
            return WaitOutcome::TimedOut;
    }
}

} // namespace

void setWatchdogTimings(const CWatchdogTimings& timings)
{
    std::lock_guard<std::mutex> guard(timingsMutex());
    currentTimings() = timings;
}

CWatchdogTimings watchdogTimings()
{
    std::lock_guard<std::mutex> guard(timingsMutex());
    return currentTimings();
}

CWatchdog::CWatchdog(CController& controller, std::string hostAddress, CWatchdogTimings timings)
    : m_controller(controller), m_hostAddress(std::move(hostAddress)), m_timings(timings)
{
}

CWatchdog::~CWatchdog()
{
    stop();
}

void CWatchdog::start()
{
    std::lock_guard<std::mutex> guard(m_threadMutex);
    if (m_thread.joinable() || stopRequested())
        return;
    m_running.store(true, std::memory_order_release);
    m_thread = std::thread(&CWatchdog::run, this);
}

void CWatchdog::stop()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stop.store(true, std::memory_order_release);
    }
    m_wakeUp.notify_all();
    // Also a second caller waits until the thread has ended.
    std::lock_guard<std::mutex> guard(m_threadMutex);
    if (m_thread.joinable())
        m_thread.join();
}

void CWatchdog::run()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_wakeUp.wait_for(lock, m_timings.period, [this]() { return stopRequested(); }))
                break;
        }
        // A connection the transport already lost has been reported; nothing is left to watch.
        if (m_controller.isConnectionLost())
            break;
        if (probeWatchdog() != 0)
            break;
    }
    m_running.store(false, std::memory_order_release);
}

int32_t CWatchdog::probeWatchdog()
{
    if (probe() != ProbeResult::Failed)
        return 0;
    onProbeFailed();
    return -2;
}

CWatchdog::ProbeResult CWatchdog::probe()
{
    const auto stopped = [this]() { return stopRequested(); };
    in_addr address{};
    if (!resolveIPv4(m_hostAddress, address))
        return ProbeResult::Failed;
    CSocket socket = CSocket::createTcp();
    if (!socket.isValid())
        return ProbeResult::Failed;
    // Non-blocking, so that connect and receive have time-outs and a stop ends them.
    const int flags = ::fcntl(socket.descriptor(), F_GETFL, 0);
    if (flags < 0 || ::fcntl(socket.descriptor(), F_SETFL, flags | O_NONBLOCK) != 0)
        return ProbeResult::Failed;
    if (!socket.connectTo(address, m_timings.port)) {
        if (errno != EINPROGRESS && errno != EALREADY && errno != EINTR)
            return ProbeResult::Failed;
        const WaitOutcome connected =
            waitForSocket(socket, false, m_timings.connectTimeout, m_timings.stopPollInterval, stopped);
        if (connected == WaitOutcome::Stopped)
            return ProbeResult::Stopped;
        if (connected != WaitOutcome::Ready || socket.pendingError() != 0)
            return ProbeResult::Failed;
    }
    static const char probeBytes[2] = {'z', '\0'};
    // A send that fails still shows that the controller accepted the connection.
    if (socket.send(probeBytes, sizeof probeBytes, false) < 0)
        return ProbeResult::Answered;
    const WaitOutcome answered =
        waitForSocket(socket, true, m_timings.receiveTimeout, m_timings.stopPollInterval, stopped);
    if (answered == WaitOutcome::Stopped)
        return ProbeResult::Stopped;
    // A controller that neither answers nor closes within the time-out is not alive.
    if (answered == WaitOutcome::TimedOut)
        return ProbeResult::Failed;
    // The answer (or the close) is all that counts; its content is not looked at.
    char buffer[4096];
    (void)socket.receive(buffer, sizeof buffer, true);
    return ProbeResult::Answered;
}

void CWatchdog::onProbeFailed()
{
    m_failed.store(true, std::memory_order_release);
    m_stop.store(true, std::memory_order_release);
    // One report per lost connection, also when the transport lost it at the same time.
    const bool first = !m_controller.isConnectionLost();
    m_controller.markConnectionLost();
    if (first)
        CControllerCollection::instance().reportError(1, "", m_controller.handle());
}

} // namespace TLV_Kovlink
