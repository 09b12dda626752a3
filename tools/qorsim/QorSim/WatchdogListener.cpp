/*
 * Serves a TCP port from one background thread and records what each accepted connection sent.
 * serve() polls the listening socket and the open connections, and hands them to
 * acceptConnection() and readConnection(), which fill m_probes. Callers on other threads read that
 * record and request mode changes under m_mutex, and m_changed wakes those who wait. The sockets
 * are left to the serving thread, so start() opens the listener before that thread exists and
 * stop() joins it before closing anything.
 */
#include "QorSim/WatchdogListener.h"

#include "QorSim/SimulatorSocket.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <utility>

namespace QorSim {

namespace {

// What the watchdog port sends back; the client does not look at it.
const uint8_t answerBytes[] = {'z', 0};

} // namespace

CWatchdogListener::CWatchdogListener(std::string address, uint16_t port)
    : m_address(std::move(address)), m_port(port)
{
}

CWatchdogListener::~CWatchdogListener()
{
    // Destroying a std::thread that is still joinable ends the program, so the thread has to be
    // joined here at the latest.
    stop();
}

bool CWatchdogListener::openListener(std::string& error)
{
    m_listenDescriptor = listenTcpSocket(m_address, m_port, error);
    return m_listenDescriptor >= 0;
}

bool CWatchdogListener::start(Mode mode)
{
    if (m_thread.joinable())
        return true;
    if (mode != Mode::Refuse && !openListener(m_error))
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mode = m_requestedMode = mode;
        m_modeApplied = true;
    }
    // An earlier stop() leaves this true, and serve() would then return at once.
    m_stopping = false;
    m_thread = std::thread([this]() { serve(); });
    return true;
}

void CWatchdogListener::stop()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    closeDescriptor(m_listenDescriptor);
    // Closing from this side does not set closedByClient, and m_probes keeps its records for
    // reading after the stop.
    for (CConnection& connection : m_connections)
        closeDescriptor(connection.descriptor);
    m_connections.clear();
}

bool CWatchdogListener::setMode(Mode mode)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_thread.joinable()) {
        m_mode = m_requestedMode = mode;
        return true;
    }
    // The wait below releases the lock, which serve() needs to apply the request. If opening the
    // socket fails, m_mode keeps its former value.
    m_requestedMode = mode;
    m_modeApplied = false;
    m_modeFailed = false;
    // The serving thread applies it within a poll; only a hang takes this long.
    m_changed.wait_for(lock, std::chrono::seconds(60), [this]() { return m_modeApplied; });
    return m_modeApplied && !m_modeFailed;
}

CWatchdogListener::Mode CWatchdogListener::mode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mode;
}

size_t CWatchdogListener::connectionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_probes.size();
}

std::vector<CWatchdogListener::CProbe> CWatchdogListener::probes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_probes;
}

bool CWatchdogListener::waitForClosedProbes(size_t count, std::chrono::milliseconds timeout) const
{
    // The count covers the closed connections since construction, so a second wait has to include
    // the earlier ones; a count of 0 returns true at once.
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&]() {
        size_t closed = 0;
        for (const CProbe& probe : m_probes)
            closed += probe.closedByClient ? 1 : 0;
        return closed >= count;
    });
}

void CWatchdogListener::serve()
{
    std::vector<pollfd> entries;
    while (!m_stopping) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_modeApplied) {
                // Refuse closes just the listener: connections accepted before stay open and are
                // still read.
                if (m_requestedMode == Mode::Refuse) {
                    closeDescriptor(m_listenDescriptor);
                } else if (m_listenDescriptor < 0) {
                    // m_error is left alone here, because errorText() hands it out without the
                    // lock; the failure reaches setMode() through m_modeFailed.
                    std::string error;
                    m_modeFailed = !openListener(error);
                }
                if (!m_modeFailed)
                    m_mode = m_requestedMode;
                m_modeApplied = true;
                m_changed.notify_all();
            }
        }
        entries.clear();
        if (m_listenDescriptor >= 0)
            entries.push_back({m_listenDescriptor, POLLIN, 0});
        for (const CConnection& connection : m_connections)
            entries.push_back({connection.descriptor, POLLIN, 0});
        // The 20 ms bound how long a stop or mode change goes unnoticed while the sockets are
        // idle. Without any entries, as in Refuse mode with no connections, the poll is a plain
        // sleep.
        if (::poll(entries.data(), entries.size(), 20) <= 0)
            continue;
        // Skips the listener's entry: with a listener and three connections there are 4 entries,
        // next becomes 1, and entries[1] belongs to m_connections[0]. Without a listener next
        // stays 0.
        size_t next = 0;
        if (m_listenDescriptor >= 0 && (entries[next++].revents & POLLIN))
            acceptConnection();
        // The connections polled are the first ones of the list; new ones wait for the next round.
        for (size_t i = 0, polled = entries.size() - next; i < polled; ++i) {
            const size_t entry = next + i;
            if (!entries[entry].revents)
                continue;
            CConnection& connection = m_connections[i];
            if (!readConnection(connection))
                closeDescriptor(connection.descriptor);
        }
        // Erasing waits until the loop above is done, since it would shift m_connections against
        // entries.
        for (auto it = m_connections.begin(); it != m_connections.end();)
            it = it->descriptor < 0 ? m_connections.erase(it) : it + 1;
    }
}

void CWatchdogListener::acceptConnection()
{
    const int descriptor = ::accept4(m_listenDescriptor, nullptr, nullptr, SOCK_CLOEXEC);
    if (descriptor < 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    CProbe probe;
    probe.acceptedAt = std::chrono::steady_clock::now();
    m_probes.push_back(probe);
    // The index stays valid when m_probes grows and moves its elements, which a pointer would not.
    m_connections.push_back({descriptor, m_probes.size() - 1});
    m_changed.notify_all();
}

bool CWatchdogListener::readConnection(const CConnection& connection)
{
    uint8_t buffer[4096];
    const ssize_t received = ::recv(connection.descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    CProbe& probe = m_probes[connection.index];
    // 0 means the client closed its side; a reset or another receive error is recorded the same
    // way.
    if (received <= 0) {
        probe.closedByClient = true;
        m_changed.notify_all();
        return false;
    }
    probe.bytes.insert(probe.bytes.end(), buffer, buffer + received);
    // A connection that sent bytes in Silent mode still counts as unanswered, so its next bytes
    // after a change to Answer get the reply.
    if (m_mode == Mode::Answer && !probe.answered) {
        probe.answered = true;
        writeAll(connection.descriptor, answerBytes, sizeof answerBytes);
    }
    m_changed.notify_all();
    return true;
}

} // namespace QorSim
