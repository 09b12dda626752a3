// A discovery reply is one datagram from anyone on the network: whatever it
// holds, the parser reads only its bytes and keeps its fields within bounds.
#include "FuzzCheck.h"

#include "TLV_Kovlink/transport/DiscoveryReply.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace TLV_Kovlink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the received length, so that AddressSanitizer sees any
    // read behind the datagram.
    const std::vector<char> datagram(data, data + size);
    CDiscoveryReply reply;
    const bool accepted = reply.parse(datagram.data(), datagram.size());
    if (!accepted)
        return 0;
    FUZZ_CHECK(reply.hostName().size() < 128);
    FUZZ_CHECK(reply.occupiedBy().size() < 17);
    FUZZ_CHECK(reply.remoteControlPort() >= 0 && reply.remoteControlPort() <= 65535);
    FUZZ_CHECK(reply.controllerInfoPort() >= 0 && reply.controllerInfoPort() <= 65535);

    // The same datagram parses the same way twice.
    CDiscoveryReply second;
    FUZZ_CHECK(second.parse(datagram.data(), datagram.size()));
    FUZZ_CHECK(second.hostName() == reply.hostName());
    FUZZ_CHECK(second.remoteControlPort() == reply.remoteControlPort());
    FUZZ_CHECK(second.controllerInfoPort() == reply.controllerInfoPort());
    FUZZ_CHECK(second.occupiedBy() == reply.occupiedBy());
    return 0;
}
