#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QorSim {

// The controller's watchdog port: a TCP listener on the simulator's own
// loopback address that answers each connection, stays silent on it, or
// refuses connections altogether. It records the bytes every connection sent.
class CWatchdogListener
{
public:
    static constexpr uint16_t DEFAULT_PORT = 6666;

    enum class Mode {
        Answer, // reply once to the first bytes, then wait for the client to close
        Silent, // accept and read, never reply, keep the connection open
        Refuse  // no listening socket: connecting is refused
    };

    // One accepted connection.
    struct CProbe
    {
        std::vector<uint8_t> bytes;
        std::chrono::steady_clock::time_point acceptedAt;
        bool answered = false;
        bool closedByClient = false;
    };

    explicit CWatchdogListener(std::string address, uint16_t port = DEFAULT_PORT);
    ~CWatchdogListener();
    CWatchdogListener(const CWatchdogListener&) = delete;
    CWatchdogListener& operator=(const CWatchdogListener&) = delete;

    // Listens (unless the mode is Refuse) and starts serving; false with errorText().
    bool start(Mode mode = Mode::Answer);
    void stop();
    const std::string& errorText() const { return m_error; }
    const std::string& address() const { return m_address; }
    uint16_t port() const { return m_port; }

    // Takes effect before it returns: Refuse closes the listening socket, the
    // other modes open it again. False when the socket could not be opened.
    bool setMode(Mode mode);
    Mode mode() const;

    size_t connectionCount() const;
    // Every connection so far, in the order they were accepted.
    std::vector<CProbe> probes() const;
    // Waits until `count` connections were closed by the client.
    bool waitForClosedProbes(size_t count, std::chrono::milliseconds timeout) const;

private:
    struct CConnection
    {
        int descriptor = -1;
        size_t index = 0;
    };

    void serve();
    bool openListener(std::string& error);
    void acceptConnection();
    // False when the connection ended.
    bool readConnection(const CConnection& connection);

    const std::string m_address;
    const uint16_t m_port;
    std::string m_error;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    Mode m_mode = Mode::Answer;
    Mode m_requestedMode = Mode::Answer;
    bool m_modeApplied = true;
    bool m_modeFailed = false;
    std::vector<CProbe> m_probes;

    int m_listenDescriptor = -1; // only the serving thread touches it once started
    std::vector<CConnection> m_connections;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

} // namespace QorSim
