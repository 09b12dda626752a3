/*
 * Builds the address text from the process id and a counter.
 */
#include "QorSim/LoopbackAddress.h"

#include <unistd.h>

#include <atomic>

namespace QorSim {

std::string uniqueLoopbackAddress()
{
    static std::atomic<unsigned> counter{0};
    const unsigned process = unsigned(::getpid()) & 0xFFFF;
    // Runs from 2 to 251; the 251st call gives 2 again.
    const unsigned last = 2 + counter++ % 250;
    return "127." + std::to_string(process >> 8) + "." + std::to_string(process & 0xFF) + "."
           + std::to_string(last);
}

} // namespace QorSim
