#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <netinet/in.h>
#include <sys/types.h>

namespace TLV_Kovlink {

// The transport's thin layer over POSIX sockets: an owned descriptor that is
// closed with the object, and the few calls discovery and the connection need.
class CSocket
{
public:
    enum class WaitResult { Ready, TimedOut, Failed };

    CSocket() = default;
    explicit CSocket(int descriptor) : m_descriptor(descriptor) {}
    ~CSocket() { close(); }
    CSocket(CSocket&& other) noexcept;
    CSocket& operator=(CSocket&& other) noexcept;
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    static CSocket createUdp();
    static CSocket createTcp();

    bool isValid() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    // Closes the descriptor; true when it was open and closed without error.
    bool close();
    // Ends both directions; a thread waiting on the socket wakes at once.
    void shutDownBoth();

    bool connectTo(const in_addr& address, uint16_t port);
    // SO_KEEPALIVE and TCP_NODELAY, as the controller connection wants them.
    bool enableKeepAliveAndNoDelay();

    // Waits at most timeoutMs (poll; interrupted waits count as time-outs).
    WaitResult waitReadable(int timeoutMs) const;
    WaitResult waitWritable(int timeoutMs) const;

    // Never raise SIGPIPE; dontWait sends or receives only what fits right now.
    ssize_t send(const void* data, size_t size, bool dontWait) const;
    ssize_t receive(void* data, size_t size, bool dontWait) const;
    // recvfrom that also tells the sender's address.
    ssize_t receiveFrom(void* data, size_t size, sockaddr_in& sender) const;

    // SO_ERROR: 0 when the socket has no pending error.
    int pendingError() const;

private:
    int m_descriptor = -1;
};

// A dotted IPv4 address ("127.0.0.2"); false for anything else, names included.
bool parseDottedIPv4(const std::string& text, in_addr& address);
// A dotted address as it stands, else the first IPv4 address of the name.
bool resolveIPv4(const std::string& host, in_addr& address);
std::string formatIPv4(const in_addr& address);

} // namespace TLV_Kovlink
