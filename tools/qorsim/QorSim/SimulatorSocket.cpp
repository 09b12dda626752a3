#include "QorSim/SimulatorSocket.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace QorSim {

namespace {

int bindSocket(int type, const std::string& address, uint16_t port, std::string& error)
{
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) {
        error = "not an IPv4 address: " + address;
        return -1;
    }
    int descriptor = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return -1;
    }
    const int on = 1;
    ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        error = "cannot bind " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

int bindUdpSocket(const std::string& address, uint16_t port, std::string& error)
{
    return bindSocket(SOCK_DGRAM, address, port, error);
}

int listenTcpSocket(const std::string& address, uint16_t port, std::string& error)
{
    int descriptor = bindSocket(SOCK_STREAM, address, port, error);
    if (descriptor >= 0 && ::listen(descriptor, 16) != 0) {
        error = std::strerror(errno);
        closeDescriptor(descriptor);
    }
    return descriptor;
}

uint16_t boundPort(int descriptor)
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

bool waitReadable(int descriptor, int timeoutMs)
{
    pollfd entry{descriptor, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) > 0;
}

bool writeAll(int descriptor, const uint8_t* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::send(descriptor, bytes, size, MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

void closeDescriptor(int& descriptor)
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
}

} // namespace QorSim
