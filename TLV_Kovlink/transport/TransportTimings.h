#pragma once

#include <chrono>

namespace TLV_Kovlink {

// The waits of discovery and of the connection threads. The defaults are the
// protocol's; tests shorten them through CConnectionTable::setTimings.
struct CTransportTimings
{
    std::chrono::milliseconds discoveryReplyTimeout{5000};
    std::chrono::milliseconds occupiedRetryInterval{1000};
    int occupiedRetries = 5;
    std::chrono::milliseconds receivePollInterval{100};
    std::chrono::milliseconds sendPollInterval{50};
};

} // namespace TLV_Kovlink
