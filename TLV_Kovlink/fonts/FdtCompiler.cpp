/*
 * Turns SFH text, a line-based description of stroke glyphs, into the bytes of an FDT font.
 * CSfhParser reads the text into a CFdtFont and keeps the open glyph and the pending join between
 * lines, so a glyph can go on over several of them. compileFdt then puts in a placeholder if no
 * byte glyph was read, marks glyphs with equal data and has writeFdt write the bytes. The marking
 * must come before the writing, because the offset table sends a duplicate to the glyph it
 * repeats. writeFdt runs with offsets of 1, 2 and 4 bytes until the largest one fits.
 */
#include "TLV_Kovlink/fonts/FdtCompiler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>

namespace TLV_Kovlink {

namespace {

// Lines longer than this are split; the byte at the split is dropped.
constexpr size_t LINE_LIMIT = 262143;
// Coordinates and advances are stored as value × 8 + flags in 16 bits.
constexpr int COORDINATE_MIN = -4096;
// Eight times -4096 is -32768 and eight times 4095 is 32760, so a stored value fits a signed
// 16-bit word and its three low bits stay free for flags.
constexpr int COORDINATE_MAX = 4095;
// Numbers are clamped while read so that no digit string can overflow.
constexpr long long NUMBER_LIMIT = 1000000000;

// How a point is reached from the one before it; None starts a new stroke. addPoint turns the
// value into the X flags 0, 1 or 5.
enum class Join { None, Line, Star };

bool isBlank(unsigned char byte)
{
    return byte == ' ' || byte == '\t';
}

void skipBlanks(const std::string& line, size_t& pos)
{
    while (pos < line.size() && isBlank(static_cast<unsigned char>(line[pos])))
        ++pos;
}

bool isDigit(unsigned char byte)
{
    return byte >= '0' && byte <= '9';
}

int hexValue(unsigned char byte)
{
    if (isDigit(byte))
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return -1;
}

// Optional sign and decimal digits; no digits gives 0. Tells whether digits were there.
bool readInteger(const std::string& line, size_t& pos, long long& value)
{
    bool negative = false;
    if (pos < line.size() && (line[pos] == '-' || line[pos] == '+')) {
        negative = line[pos] == '-';
        ++pos;
    }
    long long magnitude = 0;
    bool digits = false;
    while (pos < line.size() && isDigit(static_cast<unsigned char>(line[pos]))) {
        // Clamping at each digit keeps the sum at most ten times NUMBER_LIMIT plus 9, far inside a
        // long long. The remaining digits are still consumed, so pos ends behind the number.
        magnitude = std::min(NUMBER_LIMIT, magnitude * 10 + (line[pos] - '0'));
        digits = true;
        ++pos;
    }
    value = negative ? -magnitude : magnitude;
    return digits;
}

// Hexadecimal digits into a 32-bit code; the count of digits read, or -1 for more than eight.
int readHex(const std::string& line, size_t& pos, uint32_t& value)
{
    value = 0;
    int count = 0;
    while (pos < line.size() && hexValue(static_cast<unsigned char>(line[pos])) >= 0) {
        // Leading zeros count as digits too, so nine digits are refused even when the value would
        // fit 32 bits.
        if (++count > 8)
            return -1;
        value = (value << 4) | static_cast<uint32_t>(hexValue(static_cast<unsigned char>(line[pos])));
        ++pos;
    }
    return count;
}

// A real number in the C locale after optional blanks; anything unreadable gives 0.
double readReal(const std::string& line, size_t pos)
{
    skipBlanks(line, pos);
    // std::from_chars accepts a minus sign but no plus sign, so a plus is stepped over first.
    if (pos < line.size() && line[pos] == '+')
        ++pos;
    double value = 0.0;
    const auto result = std::from_chars(line.data() + pos, line.data() + line.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

long long readIntegerValue(const std::string& line, size_t pos)
{
    skipBlanks(line, pos);
    long long value = 0;
    readInteger(line, pos, value);
    return value;
}

// trunc(trunc(value × scale) + offset) when it fits a stored coordinate.
bool scaleCoordinate(long long value, float scale, float offset, int& result)
{
    // Both steps cut toward zero. With scale 0.5 and offset 0.75 the value 333 gives 166.5, cut to
    // 166, then 166.75, cut to 166; without the inner cut it would be 167.
    const float scaled = std::trunc(std::trunc(static_cast<float>(value) * scale) + offset);
    // The test is written negated so that a NaN, which fails both comparisons, is refused before
    // the cast to int.
    if (!(scaled >= COORDINATE_MIN && scaled <= COORDINATE_MAX))
        return false;
    result = static_cast<int>(scaled);
    return true;
}

// The state that outlives a line: settings live in the font and act on what is read after them,
// and m_glyph is null outside a glyph.
class CSfhParser {
public:
    explicit CSfhParser(CFdtFont& font) : m_font(font) {}

    int parse(const char* text, size_t length)
    {
        std::string line;
        line.reserve(256);
        for (size_t i = 0; i < length; ++i) {
            const char byte = text[i];
            // Carriage returns are dropped wherever they stand, so CR LF and LF line ends read
            // alike.
            if (byte == '\r')
                continue;
            if (byte == '\n') {
                if (const int result = parseLine(line))
                    return result;
                line.clear();
            } else if (line.size() < LINE_LIMIT) {
                line.push_back(byte);
            } else {
                if (const int result = parseLine(line))
                    return result;
                line.clear();
            }
        }
        // The last line needs no newline; when nothing is left, the empty line counts as success.
        return parseLine(line);
    }

private:
    int parseLine(const std::string& line)
    {
        size_t pos = 0;
        // Blanks and control bytes before the first sign are ignored, so lines may be indented and
        // a blank line means nothing.
        while (pos < line.size() && static_cast<unsigned char>(line[pos]) < '!')
            ++pos;
        if (pos == line.size())
            return FDT_OK;
        switch (line[pos]) {
        case ':':
            // The name is written zero-terminated, so it ends at an embedded zero.
            m_font.name = std::string(line.c_str() + pos + 1);
            return FDT_OK;
        case '!':
            return parseSetting(line, pos + 1);
        case '$':
            // The attribute table holds MAX_ATTRIBUTES texts; later ones are dropped.
            if (m_font.attributes.size() < CFdtFont::MAX_ATTRIBUTES)
                m_font.attributes.push_back(line.substr(pos + 1));
            return FDT_OK;
        case '"':
            return parseKerning(line, pos);
        case '\'':
            return startByteGlyph(line, pos);
        case 'U':
            return startCodePointGlyph(line, pos);
        // A line that begins with an item continues the glyph opened on an earlier line;
        // parseItems refuses it when no glyph is open.
        case '(':
        case '*':
        case '.':
            return parseItems(line, pos);
        default:
            return FDT_MALFORMED_LINE;
        }
    }

    int parseSetting(const std::string& line, size_t pos)
    {
        const std::string key = line.substr(pos, 3);
        const size_t value = pos + 3;
        if (key == "CW=") {
            const long long width = readIntegerValue(line, value);
            // A wider advance would not fit 16 bits once multiplied by 8. Zero and negative widths
            // select a proportional font instead.
            if (width > COORDINATE_MAX)
                return FDT_MALFORMED_LINE;
            if (width > 0) {
                m_font.characterWidth = static_cast<int>(width);
                m_font.proportional = false;
            } else {
                m_font.characterWidth = 0;
                m_font.proportional = true;
            }
        } else if (key == "XS=") {
            // Scales are given in thousandths: "XS=500" makes 0.5. A new scale or offset acts on
            // the items that follow; points already stored keep their values.
            m_font.xScale = static_cast<float>(readReal(line, value) * 0.001);
        } else if (key == "YS=") {
            m_font.yScale = static_cast<float>(readReal(line, value) * 0.001);
        } else if (key == "XO=") {
            m_font.xOffset = static_cast<float>(readReal(line, value));
        } else if (key == "YO=") {
            m_font.yOffset = static_cast<float>(readReal(line, value));
        } else if (key == "FT=") {
            m_font.fontType = static_cast<int>(readIntegerValue(line, value));
        }
        // An unknown key is no error, so the rest of the text is still read.
        return FDT_OK;
    }

    int parseKerning(const std::string& line, size_t pos)
    {
        // A hexadecimal digit after "U+ tells a code point pair from the byte pair of U and +,
        // which has its closing quote in that place.
        if (line.compare(pos, 3, "\"U+") == 0 && pos + 3 < line.size()
            && hexValue(static_cast<unsigned char>(line[pos + 3])) >= 0)
            return parseCodePointKerning(line, pos + 3);
        if (pos + 3 >= line.size() || line[pos + 3] != '"')
            return FDT_MALFORMED_LINE;
        size_t valuePos = pos + 4;
        skipBlanks(line, valuePos);
        long long value = 0;
        // A missing value counts as 0 here, while the code point form insists on digits.
        readInteger(line, valuePos, value);
        if (value < INT16_MIN || value > INT16_MAX)
            return FDT_MALFORMED_LINE;
        m_font.kerningPairs.push_back({static_cast<uint8_t>(line[pos + 1]), static_cast<uint8_t>(line[pos + 2]),
                                       static_cast<int16_t>(value)});
        return FDT_OK;
    }

    // "U+hex U+hex" value, the first "U+" already read.
    int parseCodePointKerning(const std::string& line, size_t pos)
    {
        uint32_t first = 0;
        uint32_t second = 0;
        long long value = 0;
        if (readHex(line, pos, first) <= 0)
            return FDT_MALFORMED_LINE;
        skipBlanks(line, pos);
        if (line.compare(pos, 2, "U+") != 0)
            return FDT_MALFORMED_LINE;
        pos += 2;
        if (readHex(line, pos, second) <= 0)
            return FDT_MALFORMED_LINE;
        if (pos >= line.size() || line[pos] != '"')
            return FDT_MALFORMED_LINE;
        ++pos;
        skipBlanks(line, pos);
        if (!readInteger(line, pos, value) || value < INT16_MIN || value > INT16_MAX)
            return FDT_MALFORMED_LINE;
        m_font.codePointKerningPairs.push_back({first, second, static_cast<int16_t>(value)});
        std::printf("UC Kerning Pair \"U+%04X U+%04X\" %d\n", static_cast<unsigned>(first),
                    static_cast<unsigned>(second), static_cast<int>(value));
        return FDT_OK;
    }

    int startByteGlyph(const std::string& line, size_t pos)
    {
        // The glyph before must have been closed with a dot. The closing quote is looked for at a
        // fixed place, so the quote itself can be the character: three quotes in a row start the
        // glyph with code 39.
        if (m_glyph || pos + 2 >= line.size() || line[pos + 2] != '\'')
            return FDT_MALFORMED_LINE;
        const int code = static_cast<unsigned char>(line[pos + 1]);
        CFdtGlyph& glyph = m_font.byteGlyphs[code];
        // A second definition is refused, as its points would be appended to those of the first.
        if (glyph.defined)
            return FDT_MALFORMED_LINE;
        glyph.defined = true;
        // The advance starts as the width now in force; a width item or a lone point in the glyph
        // replaces it.
        glyph.advanceX = static_cast<int16_t>(m_font.characterWidth);
        m_font.highestByteGlyph = std::max(m_font.highestByteGlyph, code);
        // byteGlyphs keeps its 256 entries during parsing, so this pointer stays valid across
        // lines.
        m_glyph = &glyph;
        m_join = Join::None;
        return parseItems(line, pos + 3);
    }

    int startCodePointGlyph(const std::string& line, size_t pos)
    {
        if (line.compare(pos, 2, "U+") != 0)
            return FDT_MALFORMED_LINE;
        pos += 2;
        uint32_t codePoint = 0;
        if (readHex(line, pos, codePoint) <= 0)
            return FDT_MALFORMED_LINE;
        CFdtGlyph glyph;
        glyph.defined = true;
        glyph.codePoint = codePoint;
        glyph.advanceX = static_cast<int16_t>(m_font.characterWidth);
        m_font.codePointGlyphs.push_back(std::move(glyph));
        // The pointer is taken after push_back, because a growing vector moves its glyphs. A code
        // point that appears twice gets two entries.
        m_glyph = &m_font.codePointGlyphs.back();
        m_join = Join::None;
        return parseItems(line, pos);
    }

    int parseItems(const std::string& line, size_t pos)
    {
        for (;;) {
            while (pos < line.size() && static_cast<unsigned char>(line[pos]) <= ' ')
                ++pos;
            if (pos == line.size())
                return FDT_OK;
            const char byte = line[pos];
            // Items need an open glyph, so behind the closing dot the line may hold nothing but
            // blanks.
            if (!m_glyph)
                return FDT_MALFORMED_LINE;
            if (byte == '(') {
                if (const int result = parseParenthesis(line, pos))
                    return result;
            } else if (byte == '*') {
                // A star standing alone applies to the next point, even if that is the first one
                // of its stroke.
                m_join = Join::Star;
                ++pos;
            } else if (byte == '.') {
                // A pending join still waits for its target point, so the glyph cannot end here.
                if (m_join != Join::None)
                    return FDT_MALFORMED_LINE;
                m_glyph = nullptr;
                ++pos;
            } else {
                return FDT_MALFORMED_LINE;
            }
        }
    }

    // A width item "(w)" or a point item "(x/y)" followed by how it goes on.
    int parseParenthesis(const std::string& line, size_t& pos)
    {
        ++pos;
        skipBlanks(line, pos);
        long long first = 0;
        // A missing number reads as 0: "()" is a width item of 0 and "(/5)" has an X of 0, both
        // before scale and offset.
        readInteger(line, pos, first);
        skipBlanks(line, pos);
        if (pos < line.size() && line[pos] == ')') {
            ++pos;
            if (m_join != Join::None)
                return FDT_WIDTH_WHILE_JOINING;
            int width = 0;
            if (!scaleCoordinate(first, m_font.xScale, m_font.xOffset, width))
                return FDT_MALFORMED_LINE;
            m_glyph->advanceX = static_cast<int16_t>(width);
            m_glyph->advanceY = 0;
            // One width item makes the whole font proportional, even after CW has set a fixed
            // width. Glyphs opened later start with an advance of 1000 until an item of their own
            // replaces it.
            m_font.proportional = true;
            m_font.characterWidth = 1000;
            return FDT_OK;
        }
        if (pos >= line.size() || line[pos] != '/')
            return FDT_WIDTH_WHILE_JOINING;
        ++pos;
        long long second = 0;
        // No blanks are skipped before the second number: "(3/4 )" is read, but "(3/ 4)" is
        // malformed.
        readInteger(line, pos, second);
        skipBlanks(line, pos);
        if (pos >= line.size() || line[pos] != ')')
            return FDT_MALFORMED_LINE;
        ++pos;
        int x = 0;
        int y = 0;
        if (!scaleCoordinate(first, m_font.xScale, m_font.xOffset, x)
            || !scaleCoordinate(second, m_font.yScale, m_font.yOffset, y))
            return FDT_MALFORMED_LINE;
        skipBlanks(line, pos);
        // The end of the line counts as a newline, so a stroke goes on to the next line only if
        // its join sign stands at the end of this one.
        const char next = pos < line.size() ? line[pos] : '\n';
        if (next == '-' || next == '*') {
            // The point is stored with the join that led to it, and only then is the join to the
            // next point set. "(0/0)-(10/0)*(20/0)" therefore stores the X flags 0, 1 and 5.
            addPoint(x, y);
            m_join = next == '-' ? Join::Line : Join::Star;
            ++pos;
        } else if (next == '\n' || next == '(' || next == '.') {
            if (m_join != Join::None) {
                addPoint(x, y);
                m_join = Join::None;
            } else {
                // With no join on either side the pair is no stroke point but the advance of the
                // glyph in both directions: "(500/0)" alone sets 500 and 0.
                m_glyph->advanceX = static_cast<int16_t>(x);
                m_glyph->advanceY = static_cast<int16_t>(y);
                m_font.proportional = true;
            }
        } else {
            return FDT_MALFORMED_LINE;
        }
        return FDT_OK;
    }

    void addPoint(int x, int y)
    {
        const int flags = m_join == Join::Line ? 1 : m_join == Join::Star ? 5 : 0;
        // Negative values wrap to two's complement: an X of -10 reached by a line is -80 + 1 =
        // -79, stored as 0xFFB1.
        m_glyph->points.push_back(static_cast<uint16_t>(x * 8 + flags));
        m_glyph->points.push_back(static_cast<uint16_t>(y * 8));
        // The bounding box takes in stroke points and leaves advances out. Without points it keeps
        // its starting values of 10000 and -10000.
        m_font.xmin = static_cast<int16_t>(std::min<int>(m_font.xmin, x));
        m_font.xmax = static_cast<int16_t>(std::max<int>(m_font.xmax, x));
        m_font.ymax = static_cast<int16_t>(std::max<int>(m_font.ymax, y));
        m_font.ymin = static_cast<int16_t>(std::min<int>(m_font.ymin, y));
    }

    CFdtFont& m_font;
    CFdtGlyph* m_glyph = nullptr; // the glyph whose items are being read
    Join m_join = Join::None;     // how the next point is reached
};

// Appends numbers with the high byte first to a vector owned by the caller.
class CFdtWriter {
public:
    explicit CFdtWriter(std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    void put8(unsigned value) { m_bytes.push_back(static_cast<uint8_t>(value)); }
    void put16(unsigned value)
    {
        put8(value >> 8);
        put8(value);
    }
    void put32(uint32_t value)
    {
        put16(value >> 16);
        put16(value & 0xFFFFu);
    }
    void putText(const std::string& text) { m_bytes.insert(m_bytes.end(), text.begin(), text.end()); }
    // Overwrites bytes that were appended before, again with the high byte first: 0x0123 at width
    // 2 becomes 01 23. The range must already exist, as nothing is added here.
    void putAt(size_t offset, uint32_t value, int width)
    {
        for (int i = 0; i < width; ++i)
            m_bytes[offset + i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
    }
    size_t size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t>& m_bytes;
};

// Whether the two byte glyphs would be written as the same words.
bool sameGlyphData(const CFdtGlyph& a, const CFdtGlyph& b, bool proportional)
{
    if (a.defined != b.defined || a.points != b.points)
        return false;
    // A proportional font keeps the advance in the glyph data: glyphs with the
    // same points but different advances must keep their own entries.
    return !a.defined || !proportional || a.advanceX == b.advanceX;
}

// Links a glyph to the first earlier one with equal data. Only glyphs that are no duplicates
// themselves serve as targets, so one step leads to written data. Undefined glyphs equal each
// other and share one entry. The target has the lower code, so it lies inside the table whenever
// the duplicate does. The font must be fully parsed, because its proportional flag takes part in
// the comparison.
void markDuplicates(CFdtFont& font)
{
    for (size_t j = 1; j < font.byteGlyphs.size(); ++j) {
        for (size_t k = 0; k < j; ++k) {
            const CFdtGlyph& candidate = font.byteGlyphs[k];
            if (candidate.duplicateOf == -1 && sameGlyphData(candidate, font.byteGlyphs[j], font.proportional)) {
                font.byteGlyphs[j].duplicateOf = static_cast<int>(k);
                break;
            }
        }
    }
}

void writePoints(CFdtWriter& out, const std::vector<uint16_t>& points, bool endFlag)
{
    for (size_t i = 0; i < points.size(); ++i) {
        const bool last = i + 1 == points.size();
        // The last word is a Y word, whose three low bits are zero, so setting bit 0 marks the end
        // without changing the coordinate.
        out.put16(last && endFlag ? (points[i] | 1u) : points[i]);
    }
}

// The low bits of the first word tell the cases apart. In a proportional font an advance of 500
// becomes 4000 + 7 = 0x0FA7 for a glyph without points, or 4000 + 4 = 0x0FA4 followed by its
// points. A fixed-width font stores no advance here, so an empty glyph is the single word 3.
void writeGlyphData(CFdtWriter& out, const CFdtGlyph& glyph, bool proportional)
{
    const unsigned advance = static_cast<unsigned>(glyph.advanceX * 8);
    if (!glyph.defined)
        out.put16(0x0002);
    else if (!proportional && glyph.points.empty())
        out.put16(0x0003);
    else if (!proportional)
        writePoints(out, glyph.points, true);
    else if (glyph.points.empty())
        out.put16(advance + 7);
    else {
        out.put16(advance + 4);
        writePoints(out, glyph.points, true);
    }
}

// Writes the whole file with offsets of the given width; returns the offset of
// the last glyph data written.
size_t writeFdt(const CFdtFont& font, int width, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    CFdtWriter out(bytes);
    // The header stores the offset width as a code: 0, 1 and 2 stand for 1, 2 and 4 bytes. Bit 2
    // of the same byte marks a proportional font.
    const int widthCode = width == 1 ? 0 : width == 2 ? 1 : 2;
    const int highest = font.highestByteGlyph;

    out.putText("FDT*");
    out.putText(font.name);
    out.put8(0);
    out.put8(0x1A);
    out.put8(0x04);
    out.put8(0x00);
    out.put8(static_cast<unsigned>(font.fontType) & 0xFFu);
    out.put8(static_cast<unsigned>(widthCode | (font.proportional ? 4 : 0)));
    out.put8(static_cast<unsigned>(highest) & 0xFFu);
    // The name has any length, so a zero byte may be needed to put the 16-bit values below on an
    // even offset.
    if (out.size() % 2 != 0)
        out.put8(0);
    out.put16(static_cast<uint16_t>(font.xmin));
    out.put16(static_cast<uint16_t>(font.xmax));
    out.put16(static_cast<uint16_t>(font.ymax));
    out.put16(static_cast<uint16_t>(font.ymin));
    if (!font.proportional)
        out.put16(static_cast<uint16_t>(font.characterWidth));

    const size_t table = out.size();
    // The table is reserved as zeros and filled in at the end, when the offsets of the glyph data
    // are known.
    for (int i = 0; i < (highest + 1) * width; ++i)
        out.put8(0);

    if (!font.kerningPairs.empty()) {
        out.putText("KERN");
        // The length of a block includes its tag and the length field itself, 8 bytes together, so
        // three pairs give 20.
        out.put32(static_cast<uint32_t>(8 + 4 * font.kerningPairs.size()));
        for (const CFdtKerningPair& pair : font.kerningPairs) {
            out.put8(pair.first);
            out.put8(pair.second);
            out.put16(static_cast<uint16_t>(pair.value));
        }
    }
    for (const std::string& attribute : font.attributes) {
        // Rounds up to a multiple of 4 with at least one closing zero: 3 characters take 4 bytes,
        // 4 characters take 8.
        const size_t padded = (attribute.size() + 4) / 4 * 4;
        out.putText("ATTR");
        out.put32(static_cast<uint32_t>(8 + padded));
        out.putText(attribute);
        for (size_t i = attribute.size(); i < padded; ++i)
            out.put8(0);
    }
    for (const CFdtGlyph& glyph : font.codePointGlyphs) {
        out.putText("UGLY");
        // 16 bytes are the tag, the length, the code point and the two closing advance words; each
        // point word adds 2.
        out.put32(static_cast<uint32_t>(16 + 2 * glyph.points.size()));
        out.put32(glyph.codePoint);
        // No end flag is set on the points, because the advance pair follows and its second word
        // carries bit 0.
        writePoints(out, glyph.points, false);
        out.put16(static_cast<unsigned>(glyph.advanceX * 8 + 6));
        out.put16(static_cast<unsigned>(glyph.advanceY * 8 + 1));
    }
    if (!font.codePointKerningPairs.empty()) {
        out.putText("UKRN");
        out.put32(static_cast<uint32_t>(8 + 10 * font.codePointKerningPairs.size()));
        for (const CFdtCodePointKerningPair& pair : font.codePointKerningPairs) {
            out.put32(pair.first);
            out.put32(pair.second);
            out.put16(static_cast<uint16_t>(pair.value));
        }
    }

    std::vector<size_t> offsets(static_cast<size_t>(highest + 1), 0);
    size_t last = 0;
    for (int code = 0; code <= highest; ++code) {
        const CFdtGlyph& glyph = font.byteGlyphs[static_cast<size_t>(code)];
        if (glyph.duplicateOf >= 0)
            continue;
        // Data are appended in code order, so the offset noted last is also the largest;
        // compileFdt judges the offset width by it.
        offsets[static_cast<size_t>(code)] = last = out.size();
        writeGlyphData(out, glyph, font.proportional);
    }
    for (int code = 0; code <= highest; ++code) {
        const int source = font.byteGlyphs[static_cast<size_t>(code)].duplicateOf;
        // A duplicate has no offset of its own and takes the one of the glyph it repeats.
        const size_t offset = offsets[static_cast<size_t>(source >= 0 ? source : code)];
        out.putAt(table + static_cast<size_t>(code * width), static_cast<uint32_t>(offset), width);
    }
    return last;
}

} // namespace

// All 256 byte glyphs exist from the start, undefined, so any byte can index them without a check.
CFdtFont::CFdtFont(float xScale, float yScale, float xOffset)
    : xScale(xScale), yScale(yScale), xOffset(xOffset), byteGlyphs(256)
{
}

// Turns an allocation failure into a result code; glyphs and settings read up to then remain in
// the font.
int parseSfh(CFdtFont& font, const char* text, size_t length)
{
    try {
        CSfhParser parser(font);
        return parser.parse(text, length);
    } catch (const std::bad_alloc&) {
        return FDT_OUT_OF_MEMORY;
    }
}

int compileFdt(float xScale, float yScale, float xOffset, const char* text, size_t length,
               std::vector<uint8_t>& output)
{
    output.clear();
    try {
        CFdtFont font(xScale, yScale, xOffset);
        // A malformed line ends the parsing; the font is what was read before it.
        parseSfh(font, text, length);
        // The table needs at least one byte glyph, so a text without any, even one with code point
        // glyphs, gets a placeholder at code 1.
        if (font.highestByteGlyph < 0) {
            CFdtGlyph& dummy = font.byteGlyphs[1];
            dummy.defined = true;
            dummy.advanceX = 1000;
            // The words have the form of the advance pair that closes a code point glyph: 1000 × 8
            // + 6 = 0x1F46 and 0 × 8 + 1.
            dummy.points = {0x1F46, 0x0001};
            font.highestByteGlyph = 1;
        }
        markDuplicates(font);
        // The width changes the size of the table and thereby moves the data behind it, so the
        // whole font is written again for each try. With 255 as highest code, the table alone
        // takes 256 bytes at width 1, and width 2 is the least that can do.
        for (int width : {1, 2, 4}) {
            const size_t last = writeFdt(font, width, output);
            if ((width == 1 && last < 256) || (width == 2 && last < 65536))
                break;
        }
        return FDT_OK;
    } catch (const std::bad_alloc&) {
        output.clear();
        // clear keeps the capacity, so the memory is given back explicitly.
        output.shrink_to_fit();
        return FDT_OUT_OF_MEMORY;
    }
}

} // namespace TLV_Kovlink
