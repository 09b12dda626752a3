#include "TLV_Kovlink/transport/Socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace TLV_Kovlink {

CSocket::CSocket(CSocket&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

CSocket& CSocket::operator=(CSocket&& other) noexcept
{
    if (this != &other) {
        close();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

CSocket CSocket::createUdp()
{
    return CSocket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
}

CSocket CSocket::createTcp()
{
    return CSocket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

bool CSocket::close()
{
    if (m_descriptor < 0)
        return false;
    const int result = ::close(std::exchange(m_descriptor, -1));
    return result == 0;
}

void CSocket::shutDownBoth()
{
    if (m_descriptor >= 0)
        ::shutdown(m_descriptor, SHUT_RDWR);
}

bool CSocket::connectTo(const in_addr& address, uint16_t port)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr = address;
    target.sin_port = htons(port);
    int result;
    do {
        result = ::connect(m_descriptor, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool CSocket::enableKeepAliveAndNoDelay()
{
    const int on = 1;
    const bool keepAlive = ::setsockopt(m_descriptor, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0;
    const bool noDelay = ::setsockopt(m_descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0;
    return keepAlive && noDelay;
}

static CSocket::WaitResult waitFor(int descriptor, short events, int timeoutMs)
{
    pollfd entry{descriptor, events, 0};
    const int result = ::poll(&entry, 1, timeoutMs);
    if (result > 0)
        return CSocket::WaitResult::Ready;
    if (result == 0 || errno == EINTR)
        return CSocket::WaitResult::TimedOut;
    return CSocket::WaitResult::Failed;
}

CSocket::WaitResult CSocket::waitReadable(int timeoutMs) const
{
    return waitFor(m_descriptor, POLLIN, timeoutMs);
}

CSocket::WaitResult CSocket::waitWritable(int timeoutMs) const
{
    return waitFor(m_descriptor, POLLOUT, timeoutMs);
}

ssize_t CSocket::send(const void* data, size_t size, bool dontWait) const
{
    return ::send(m_descriptor, data, size, MSG_NOSIGNAL | (dontWait ? MSG_DONTWAIT : 0));
}

ssize_t CSocket::receive(void* data, size_t size, bool dontWait) const
{
    return ::recv(m_descriptor, data, size, dontWait ? MSG_DONTWAIT : 0);
}

ssize_t CSocket::receiveFrom(void* data, size_t size, sockaddr_in& sender) const
{
    socklen_t length = sizeof sender;
    std::memset(&sender, 0, sizeof sender);
    return ::recvfrom(m_descriptor, data, size, MSG_DONTWAIT,
                      reinterpret_cast<sockaddr*>(&sender), &length);
}

int CSocket::pendingError() const
{
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

bool parseDottedIPv4(const std::string& text, in_addr& address)
{
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool resolveIPv4(const std::string& host, in_addr& address)
{
    if (parseDottedIPv4(host, address))
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

std::string formatIPv4(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

} // namespace TLV_Kovlink
