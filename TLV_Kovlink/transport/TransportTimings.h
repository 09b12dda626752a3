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
    // A close wakes the receive thread at once (it shuts the socket down),
    // and a socket with an error wakes its poll: an idle connection's
    // receive thread has no reason to wake. Positive: it also looks at the
    // socket's error after this long without traffic.
    std::chrono::milliseconds receivePollInterval{0};
    std::chrono::milliseconds sendPollInterval{50};
    // For this long after each frame sent, the receive thread looks at the
    // socket without sleeping: an answer that comes back within it finds the
    // thread awake instead of waking a sleeping one. Zero: always sleep.
    std::chrono::microseconds answerSpin{100};
};

} // namespace TLV_Kovlink
