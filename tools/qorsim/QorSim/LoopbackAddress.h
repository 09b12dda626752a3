#pragma once

#include <string>

namespace QorSim {

// A loopback address of its own for each simulator a process starts
// (127.<pid high>.<pid low>.<2..251>), never 127.0.0.1, so that tests running
// in parallel never share a port.
std::string uniqueLoopbackAddress();

} // namespace QorSim
