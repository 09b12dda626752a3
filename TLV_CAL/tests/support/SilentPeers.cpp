/*
 * Sets up loopback TCP ports that fail a client in different ways: one leaves connects unanswered,
 * one never sends anything, one refuses. Each port number comes from listenOnFreePort(), which
 * binds port 0 and reads back the number the kernel picked. The two classes keep their descriptors
 * open until destruction, because closing the listener would change how the port behaves; a
 * listener of -1 means setup failed.
 */
#include "support/SilentPeers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TLV_CAL_Tests {

namespace {

sockaddr_in loopback(unsigned short port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int listenOnFreePort(int backlog, unsigned short& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, backlog) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

CBlackHole::CBlackHole()
{
    m_listener = listenOnFreePort(0, m_port);
    // Connect until one attempt stays unanswered: then the queue is full.
    for (int i = 0; i < 16 && m_listener >= 0; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        const sockaddr_in address = loopback(m_port);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        m_fillers.push_back(fd);
        // A loopback connect that is answered or refused ends the poll at once, so 200 ms of
        // silence means the SYN was dropped.
        pollfd entry{fd, POLLOUT, 0};
        if (::poll(&entry, 1, 200) == 0)
            break;
    }
}

CBlackHole::~CBlackHole()
{
    for (int fd : m_fillers)
        ::close(fd);
    if (m_listener >= 0)
        ::close(m_listener);
}

CSilentServer::CSilentServer()
{
    m_listener = listenOnFreePort(16, m_port);
}

CSilentServer::~CSilentServer()
{
    if (m_listener >= 0)
        ::close(m_listener);
}

unsigned short closedPort()
{
    unsigned short port = 0;
    const int fd = listenOnFreePort(1, port);
    ::close(fd);
    return port;
}

} // namespace TLV_CAL_Tests
