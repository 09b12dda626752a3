#pragma once

#include <cstdint>

namespace TLV_Kovlink {

// Called on the receive thread for every complete frame, in host word order.
// The words point into the reassembly buffer and are valid only during the call.
using TransportFrameCallback = void (*)(int32_t connectionId, void* userData,
                                        uint16_t* words, uint32_t wordCount);

// Called when a connection fails (connectionId -1 for the process-wide callback).
using TransportErrorCallback = void (*)(int32_t connectionId, void* userData,
                                        int32_t code, const char* text);

} // namespace TLV_Kovlink
