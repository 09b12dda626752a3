#pragma once

#include <cstdint>

namespace TLV_Kovlink {

// The library-wide object counter: object ids, node, device and controller
// handles and system-message ids all come from it. The first value of a run is
// 1; any thread may take values and none is returned twice.
int32_t takeObjectId();

} // namespace TLV_Kovlink
