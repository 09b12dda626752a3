#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace TLV_Kovlink {

// The datagram that asks a controller for its ports, and the header of its reply.
inline constexpr char DISCOVERY_REQUEST[] = "VELTRANO_DISCOVERY ";
inline constexpr size_t DISCOVERY_REQUEST_SIZE = 19;
inline constexpr char DISCOVERY_REPLY_HEADER[] = "VELTRANO_PORTINFO  ";
inline constexpr size_t DISCOVERY_REPLY_HEADER_SIZE = 19;
// The XML port list starts behind the header and one byte that is not looked at.
inline constexpr size_t DISCOVERY_REPLY_XML_OFFSET = 20;

// A controller's discovery reply: header, then an XML port list such as
//   <Ports HostName="sim"><S No="40001" Service="Remote Control"/></Ports>
// where a service may hold <OccupiedBy IP="..."/> when another client has it.
class CDiscoveryReply
{
public:
    // Reads exactly `size` bytes; false when the header differs or the XML has
    // no Ports element with a HostName.
    bool parse(const char* bytes, size_t size);

    const std::string& hostName() const { return m_hostName; }
    const std::string& occupiedBy() const { return m_occupiedBy; }
    bool isOccupied() const { return !m_occupiedBy.empty(); }
    int32_t controllerInfoPort() const { return m_controllerInfoPort; }
    int32_t remoteControlPort() const { return m_remoteControlPort; }

private:
    std::string m_hostName;
    std::string m_occupiedBy;
    int32_t m_controllerInfoPort = 0;
    int32_t m_remoteControlPort = 0;
};

} // namespace TLV_Kovlink
