#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace TLV_Kovlink {

class TOBJ_BIN;

// An opened picture as the controller reads it: decoded once, kept as 8-bit
// grey levels (one byte per pixel, rows of `width` bytes from the top).
struct CGreyImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> levels;
};

enum ERectangleResult : int32_t {
    RECTANGLE_OK = 0,
    RECTANGLE_OUTSIDE = 1,   // empty, or not wholly inside the picture
    RECTANGLE_TOO_LARGE = 2, // more bytes than one answer may carry
    RECTANGLE_NO_MEMORY = 3
};

// The most pixel bytes one rectangle may carry, pads included.
constexpr size_t MAXIMUM_RECTANGLE_BYTES = size_t(16) * 1024 * 1024;

// The rectangle's levels row by row as a BIN, packed high byte first; each row
// of an odd width ends with a zero pad byte so that every row fills whole words.
ERectangleResult copyRectangle(const CGreyImage& image, int32_t x, int32_t y, int32_t width, int32_t height,
                               std::unique_ptr<TOBJ_BIN>& bin);

} // namespace TLV_Kovlink
