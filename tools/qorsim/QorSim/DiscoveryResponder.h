#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QorSim {

// How the simulator answers "VELTRANO_DISCOVERY ".
enum class DiscoveryMode
{
    Normal,          // header and the port list
    Silent,          // no reply at all
    WrongHeader,     // a reply whose first 19 bytes are not "VELTRANO_PORTINFO  "
    MissingHostName, // a Ports element without HostName
    Occupied,        // the Remote Control service names an occupant (OccupiedBy IP=...)
};

// The UDP side of the simulator: answers discovery datagrams on its ports
// (each reply goes out from the port asked) and records every datagram it
// receives.
class CDiscoveryResponder
{
public:
    CDiscoveryResponder() = default;
    ~CDiscoveryResponder();
    CDiscoveryResponder(const CDiscoveryResponder&) = delete;
    CDiscoveryResponder& operator=(const CDiscoveryResponder&) = delete;

    // Binds address:port (0: any free port) and starts answering.
    bool start(const std::string& address, uint16_t port, std::string& error);
    // Binds every port (a port given twice is bound once); nothing stays
    // bound when one of them fails.
    bool start(const std::string& address, const std::vector<uint16_t>& ports, std::string& error);
    void stop();
    // The first port bound, and all of them in their order.
    uint16_t port() const { return m_ports.empty() ? 0 : m_ports.front(); }
    std::vector<uint16_t> ports() const { return m_ports; }

    // What the port list announces.
    void setHostName(const std::string& hostName);
    void setRemoteControlPort(uint16_t port);
    void setMode(DiscoveryMode mode);
    // The occupant named in Occupied mode; `replies` occupied answers are given
    // before the controller counts as free again (-1: always occupied).
    void setOccupant(const std::string& address, int replies = -1);
    // Replaces the XML of Normal replies (for replies of unusual shape).
    void setReplyXml(const std::string& xml);

    // Every datagram received, in order, and a wait for the n-th one.
    std::vector<std::string> requests() const;
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;

private:
    void serve();
    // Reads one datagram from the descriptor and answers it from there.
    void answer(int descriptor, char* buffer, size_t size);
    std::string makeReply(); // under m_mutex; counts an occupied reply

    std::vector<int> m_descriptors;
    std::vector<uint16_t> m_ports;
    std::thread m_thread;
    bool m_stopping = false;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_received;
    std::vector<std::string> m_requests;
    std::string m_hostName = "sim";
    uint16_t m_remoteControlPort = 0;
    DiscoveryMode m_mode = DiscoveryMode::Normal;
    std::string m_occupant;
    int m_occupiedRepliesLeft = -1;
    std::string m_replyXml;
};

} // namespace QorSim
