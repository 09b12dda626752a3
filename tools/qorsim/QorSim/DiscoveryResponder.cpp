/*
 * Answers discovery datagrams from one thread that polls all bound sockets. start() binds the
 * sockets before the thread runs and stop() joins it before closing them, so the thread works on a
 * fixed set; each start() needs a stop() before the next. The setters and the thread share the
 * reply settings and the request list under m_mutex, so a changed setting counts from the next
 * reply on.
 */
#include "QorSim/DiscoveryResponder.h"

#include "QorSim/SimulatorSocket.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

#include <cstring>

namespace QorSim {

namespace {

const char REQUEST[] = "VELTRANO_DISCOVERY ";
const char REPLY_HEADER[] = "VELTRANO_PORTINFO  ";

// Attribute values go into the XML escaped.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

CDiscoveryResponder::~CDiscoveryResponder()
{
    stop();
}

bool CDiscoveryResponder::start(const std::string& address, uint16_t port, std::string& error)
{
    return start(address, std::vector<uint16_t>{port}, error);
}

bool CDiscoveryResponder::start(const std::string& address, const std::vector<uint16_t>& ports, std::string& error)
{
    for (const uint16_t port : ports) {
        // Port 0 is never taken for a duplicate: {0, 0} binds two different free ports. m_ports
        // holds the numbers really bound.
        if (port != 0 && std::find(m_ports.begin(), m_ports.end(), port) != m_ports.end())
            continue;
        int descriptor = bindUdpSocket(address, port, error);
        if (descriptor < 0) {
            // Releases the sockets bound so far, so that a failed start leaves the object as if
            // stopped and it can be tried again.
            for (int& bound : m_descriptors)
                closeDescriptor(bound);
            m_descriptors.clear();
            m_ports.clear();
            return false;
        }
        m_descriptors.push_back(descriptor);
        m_ports.push_back(boundPort(descriptor));
    }
    if (m_descriptors.empty())
        return false;
    m_stopping = false;
    m_thread = std::thread([this]() { serve(); });
    return true;
}

void CDiscoveryResponder::stop()
{
    {
        // The lock ends before the join, because serve() needs the mutex to see the flag and would
        // otherwise never finish. A second call finds no thread and no sockets and does nothing.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    if (m_thread.joinable())
        m_thread.join();
    for (int& descriptor : m_descriptors)
        closeDescriptor(descriptor);
    m_descriptors.clear();
    m_ports.clear();
}

void CDiscoveryResponder::setHostName(const std::string& hostName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hostName = hostName;
}

void CDiscoveryResponder::setRemoteControlPort(uint16_t port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_remoteControlPort = port;
}

void CDiscoveryResponder::setMode(DiscoveryMode mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mode = mode;
}

void CDiscoveryResponder::setOccupant(const std::string& address, int replies)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mode = DiscoveryMode::Occupied;
    m_occupant = address;
    m_occupiedRepliesLeft = replies;
}

void CDiscoveryResponder::setReplyXml(const std::string& xml)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replyXml = xml;
}

std::vector<std::string> CDiscoveryResponder::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

bool CDiscoveryResponder::waitForRequests(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Counts all datagrams since the object was made, as neither start() nor stop() clears the
    // list. Returns true at once when enough have arrived already.
    return m_received.wait_for(lock, timeout, [&]() { return m_requests.size() >= count; });
}

std::string CDiscoveryResponder::makeReply()
{
    // The S element is left open here; each case below closes it, with "/>" or, when occupied,
    // after the OccupiedBy element.
    const std::string service = "<S No=\"" + std::to_string(m_remoteControlPort)
                                + "\" Service=\"Remote Control\"";
    std::string xml;
    switch (m_mode) {
    case DiscoveryMode::Normal:
    case DiscoveryMode::WrongHeader:
        xml = m_replyXml.empty()
                  ? "<Ports HostName=\"" + escaped(m_hostName) + "\">" + service + "/></Ports>"
                  : m_replyXml;
        break;
    case DiscoveryMode::MissingHostName:
        xml = "<Ports>" + service + "/></Ports>";
        break;
    case DiscoveryMode::Occupied:
        // With 2 replies, two answers name the occupant and the third shows the controller free. A
        // negative count is never lowered, so it stays occupied.
        if (m_occupiedRepliesLeft != 0) {
            if (m_occupiedRepliesLeft > 0)
                --m_occupiedRepliesLeft;
            xml = "<Ports HostName=\"" + escaped(m_hostName) + "\">" + service
                  + "><OccupiedBy IP=\"" + escaped(m_occupant) + "\"/></S></Ports>";
        } else {
            xml = "<Ports HostName=\"" + escaped(m_hostName) + "\">" + service + "/></Ports>";
        }
        break;
    case DiscoveryMode::Silent:
        return std::string();
    }
    // Header (19 bytes), one byte the client does not read, the XML and its NUL.
    std::string reply = m_mode == DiscoveryMode::WrongHeader ? "VELTRANO_PORTLIST  " : REPLY_HEADER;
    reply += ' ';
    reply += xml;
    // Appended as a character, so that size() counts the NUL and it is sent along.
    reply += '\0';
    return reply;
}

void CDiscoveryResponder::serve()
{
    char buffer[2048];
    std::vector<pollfd> entries;
    for (const int descriptor : m_descriptors)
        entries.push_back(pollfd{descriptor, POLLIN, 0});
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping)
                return;
        }
        // The 20 ms limit is what lets the loop notice m_stopping without traffic, so stop() waits
        // about that long at most when idle. A failed poll is simply tried again.
        if (::poll(entries.data(), entries.size(), 20) <= 0)
            continue;
        for (pollfd& entry : entries)
            if (entry.revents & POLLIN)
                answer(entry.fd, buffer, sizeof buffer);
    }
}

void CDiscoveryResponder::answer(int descriptor, char* buffer, size_t size)
{
    sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    const ssize_t received =
        ::recvfrom(descriptor, buffer, size, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (received < 0)
        return;
    std::string reply;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.emplace_back(buffer, size_t(received));
        // The length must match as well as the bytes: a request with a NUL after its 19 bytes is
        // recorded but not answered.
        const bool isDiscovery =
            size_t(received) == std::strlen(REQUEST) && std::memcmp(buffer, REQUEST, size_t(received)) == 0;
        if (isDiscovery && m_mode != DiscoveryMode::Silent)
            reply = makeReply();
    }
    // Waiters wake before the reply is sent, so waitForRequests() tells that a request has
    // arrived, not that its answer is out. Sending happens outside the lock and does not hold up
    // the setters.
    m_received.notify_all();
    if (!reply.empty())
        ::sendto(descriptor, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&sender), senderLength);
}

} // namespace QorSim
