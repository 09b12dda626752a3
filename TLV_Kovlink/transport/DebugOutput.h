#pragma once

#include <string>

namespace TLV_Kovlink {

// Diagnostic text for a developer watching the process (standard error), written
// only when the environment variable KOVLINK_DEBUG_OUTPUT is set, so that a noisy
// peer cannot flood the terminal of a normal run.
void writeDebugOutput(const std::string& text);

} // namespace TLV_Kovlink
