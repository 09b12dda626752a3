#pragma once

#include <cstdint>
#include <string>

namespace TLV_Kovlink {

// What discovery learned about a controller; owned by its connection record.
struct CPortInfo
{
    std::string host;            // as the caller gave it, at most 16 characters
    std::string address;         // the IPv4 address the host resolved to, dotted
    std::string hostName;        // from the reply, at most 127 characters
    std::string occupiedBy;      // occupant's address, at most 16 characters; empty when free
    int32_t controllerInfoPort = 0;
    int32_t remoteControlPort = 0;
};

} // namespace TLV_Kovlink
