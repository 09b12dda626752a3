#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TLV_Kovlink {

// One glyph of a font being compiled. Each point is a pair of 16-bit words:
// X × 8 + X flags (0 starts a stroke, 1 reached by a line, 5 by a star join)
// and Y × 8 (the end flag of the last point is added when the glyph is written).
struct CFdtGlyph {
    bool defined = false;
    std::vector<uint16_t> points; // X word, Y word, X word, Y word, ...
    uint32_t codePoint = 0;
    int16_t advanceX = 1;
    int16_t advanceY = 0;
    int duplicateOf = -1;

    size_t pointCount() const { return points.size() / 2; }
};

struct CFdtKerningPair {
    uint8_t first;
    uint8_t second;
    int16_t value;
};

struct CFdtCodePointKerningPair {
    uint32_t first;
    uint32_t second;
    int16_t value;
};

// A vector font as read from SFH text, before it is written as FDT bytes.
struct CFdtFont {
    static constexpr size_t MAX_ATTRIBUTES = 100;

    CFdtFont(float xScale, float yScale, float xOffset);

    std::string name;
    float xScale;
    float yScale;
    float xOffset;
    float yOffset = 0.0f;
    int fontType = 1;
    bool proportional = false;
    int characterWidth = 1;
    int highestByteGlyph = -1;
    int16_t xmin = 10000;
    int16_t xmax = -10000;
    int16_t ymax = -10000;
    int16_t ymin = 10000;
    std::vector<CFdtGlyph> byteGlyphs;      // always 256, index = character code
    std::vector<CFdtGlyph> codePointGlyphs; // in order of appearance
    std::vector<CFdtKerningPair> kerningPairs;
    std::vector<CFdtCodePointKerningPair> codePointKerningPairs;
    std::vector<std::string> attributes; // at most MAX_ATTRIBUTES
};

// Result codes of the compiler, the library's usual ones.
enum : int {
    FDT_OK = 0,
    FDT_MALFORMED_LINE = -4,
    FDT_OUT_OF_MEMORY = -6,
    FDT_WIDTH_WHILE_JOINING = -15
};

// Reads SFH text into the font: 0 at the end of the text, -4 for a malformed
// line, -6 when a table cannot grow, -15 for a width item while a join is
// pending. Parsing stops at the first error; what was read stays in the font.
int parseSfh(CFdtFont& font, const char* text, size_t length);

// Compiles SFH text into FDT bytes. Returns 0 with the bytes in output, even
// when the text has an error (the font is then what was read before it), or -6
// with an empty output when the working memory cannot be had.
int compileFdt(float xScale, float yScale, float xOffset, const char* text, size_t length,
               std::vector<uint8_t>& output);

} // namespace TLV_Kovlink
