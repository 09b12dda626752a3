#pragma once

#include "TLV_Kovlink/transport/PortInfo.h"
#include "TLV_Kovlink/transport/TransportTimings.h"

#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace TLV_Kovlink {

class CDiscoveryReply;

// The UDP exchange that asks a controller for its service ports: sends
// "VELTRANO_DISCOVERY " to host:port and reads the "VELTRANO_PORTINFO  " reply.
class CDiscovery
{
public:
    explicit CDiscovery(const CTransportTimings& timings) : m_timings(timings) {}

    // 0 with the port information filled, or a discovery code (-1 to -7). An
    // occupied controller is asked again unless quick is 1; when it stays
    // occupied, -122 with the occupant's address goes to the process-wide error
    // callback and the result is -1.
    int32_t discover(const std::string& host, int32_t port, int32_t quick, CPortInfo& portInfo);

private:
    int32_t askOnce(const in_addr& address, int32_t port, CDiscoveryReply& reply) const;

    CTransportTimings m_timings;
};

} // namespace TLV_Kovlink
