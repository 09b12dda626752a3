/*
 * Copies a rectangle of grey levels into words for an answer, two levels to a word. Bounds and
 * size are checked before any memory is taken, and `bin` is filled only by the last step, so every
 * result but RECTANGLE_OK leaves it empty.
 */
#include "TLV_Kovlink/bitmaps/GreyImage.h"

#include "TLV_Kovlink/codec/TagTypes.h"

#include <new>

namespace TLV_Kovlink {

ERectangleResult copyRectangle(const CGreyImage& image, int32_t x, int32_t y, int32_t width, int32_t height,
                               std::unique_ptr<TOBJ_BIN>& bin)
{
    bin.reset();
    // The sums are made in 64 bits, since x + width could overflow int32_t.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || int64_t(x) + width > image.width ||
        int64_t(y) + height > image.height)
        return RECTANGLE_OUTSIDE;
    // Rounded up for the pad: width 5 and height 2 give 3 words a row, 6 words, 12 bytes against
    // the limit.
    const size_t rowWords = (size_t(width) + 1) / 2;
    const size_t wordCount = rowWords * size_t(height);
    if (wordCount * 2 > MAXIMUM_RECTANGLE_BYTES)
        return RECTANGLE_TOO_LARGE;
    std::unique_ptr<uint16_t[]> words(new (std::nothrow) uint16_t[wordCount]);
    if (!words)
        return RECTANGLE_NO_MEMORY;
    const size_t pairs = size_t(width) / 2;
    const bool odd = (width & 1) != 0;
    uint16_t* target = words.get();
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* source = image.levels.data() + (size_t(y) + size_t(row)) * size_t(image.width) + size_t(x);
        // Levels 0x12 and 0x34 become the word 0x1234.
        for (size_t pair = 0; pair < pairs; ++pair)
            *target++ = uint16_t(source[2 * pair] << 8 | source[2 * pair + 1]);
        if (odd)
            *target++ = uint16_t(source[2 * pairs] << 8); // the pad byte 0
    }
    try {
        bin = std::make_unique<TOBJ_BIN>(std::move(words), uint32_t(wordCount), false);
    } catch (const std::bad_alloc&) {
        return RECTANGLE_NO_MEMORY;
    }
    return RECTANGLE_OK;
}

} // namespace TLV_Kovlink
