#include "TLV_Kovlink/transport/Discovery.h"

#include "TLV_Kovlink/transport/ConnectionTable.h"
#include "TLV_Kovlink/transport/DiscoveryReply.h"
#include "TLV_Kovlink/transport/Socket.h"
#include "TLV_Kovlink/transport/TransportCodes.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

namespace TLV_Kovlink {

namespace {

constexpr size_t MAXIMUM_REPLY = 32768;
constexpr size_t MAXIMUM_HOST_TEXT = 16;

} // namespace

int32_t CDiscovery::askOnce(const in_addr& address, int32_t port, CDiscoveryReply& reply) const
{
    using Clock = std::chrono::steady_clock;

    CSocket socket = CSocket::createUdp();
    if (!socket.isValid())
        return DISCOVERY_NO_SOCKET;
    if (port <= 0 || port > 65535 || !socket.connectTo(address, uint16_t(port)))
        return DISCOVERY_CONNECT_FAILED;
    if (socket.send(DISCOVERY_REQUEST, DISCOVERY_REQUEST_SIZE, false) != ssize_t(DISCOVERY_REQUEST_SIZE))
        return DISCOVERY_SEND_FAILED;

    // Every wait counts against one deadline, so a peer that keeps sending
    // empty or foreign datagrams cannot stretch the time-out.
    const Clock::time_point deadline = Clock::now() + m_timings.discoveryReplyTimeout;
    std::vector<char> buffer(MAXIMUM_REPLY);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return DISCOVERY_NO_REPLY;
        const CSocket::WaitResult wait = socket.waitReadable(int(left));
        if (wait == CSocket::WaitResult::Failed)
            return DISCOVERY_SELECT_FAILED;
        if (wait == CSocket::WaitResult::TimedOut)
            continue;
        sockaddr_in sender{};
        const ssize_t received = socket.receiveFrom(buffer.data(), buffer.size(), sender);
        if (received < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return DISCOVERY_RECEIVE_FAILED;
        }
        // Only the asked address and port may answer.
        if (sender.sin_addr.s_addr != address.s_addr || ntohs(sender.sin_port) != port)
            continue;
        if (received == 0)
            continue;
        return reply.parse(buffer.data(), size_t(received)) ? 0 : DISCOVERY_NO_REPLY;
    }
}

int32_t CDiscovery::discover(const std::string& host, int32_t port, int32_t quick, CPortInfo& portInfo)
{
    portInfo = CPortInfo();
    portInfo.host = host.substr(0, MAXIMUM_HOST_TEXT);

    in_addr address{};
    if (!resolveIPv4(host, address))
        return DISCOVERY_FAILED;

    CDiscoveryReply reply;
    int32_t result = askOnce(address, port, reply);
    if (result != 0)
        return result;
    if (reply.isOccupied() && quick != 1) {
        for (int attempt = 0; attempt < m_timings.occupiedRetries && reply.isOccupied(); ++attempt) {
            std::this_thread::sleep_for(m_timings.occupiedRetryInterval);
            result = askOnce(address, port, reply);
            if (result != 0)
                return result;
        }
    }
    if (reply.isOccupied()) {
        CConnectionTable::instance().reportError(TRANSPORT_CONTROLLER_OCCUPIED, reply.occupiedBy());
        return DISCOVERY_FAILED;
    }

    portInfo.address = formatIPv4(address);
    portInfo.hostName = reply.hostName();
    portInfo.controllerInfoPort = reply.controllerInfoPort();
    portInfo.remoteControlPort = reply.remoteControlPort();
    return 0;
}

} // namespace TLV_Kovlink
