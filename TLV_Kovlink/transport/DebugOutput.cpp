#include "TLV_Kovlink/transport/DebugOutput.h"

#include <cstdio>
#include <cstdlib>

namespace TLV_Kovlink {

void writeDebugOutput(const std::string& text)
{
    static const bool enabled = std::getenv("KOVLINK_DEBUG_OUTPUT") != nullptr;
    if (enabled)
        std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace TLV_Kovlink
