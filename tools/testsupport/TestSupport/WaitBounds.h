#pragma once

#include <chrono>

namespace TestSupport {

// How long the shared helpers wait for the event a test is about before they
// call it a hang. A test returns as soon as the event arrives, so the bound
// costs nothing when all is well; it is generous because a loaded two-core
// machine (ctest -j beside other builds) must never reach it.
constexpr int WaitBoundMs = 60000;
constexpr std::chrono::milliseconds WaitBound{WaitBoundMs};

// A child process that runs a whole program (a start-up scenario, a process
// entry, the real program against the simulator) waits this long.
constexpr int ProcessWaitBoundMs = 2 * WaitBoundMs;
constexpr std::chrono::milliseconds ProcessWaitBound{ProcessWaitBoundMs};

} // namespace TestSupport
