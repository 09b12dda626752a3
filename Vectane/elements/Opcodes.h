#pragma once

#include <cstdint>

namespace Vectane {

// Command words of the raw-lines word stream that the library interprets. The
// top four bits of every command word give its length in words.
namespace Opcode {
constexpr uint16_t PEN_SELECT = 0x240A;
constexpr uint16_t MOVE_TO_2D = 0x5416;
constexpr uint16_t LINE_TO_2D = 0x5417;
constexpr uint16_t DOT_2D = 0x541A;
constexpr uint16_t MOVE_TO_3D = 0x7426;
constexpr uint16_t LINE_TO_3D = 0x7427;
constexpr uint16_t DOT_3D = 0x742A;
} // namespace Opcode

} // namespace Vectane
