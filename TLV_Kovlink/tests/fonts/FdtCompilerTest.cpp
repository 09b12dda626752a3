/*
 * Feeds small SFH sources to the font compiler and checks the FDT bytes and the parser's result
 * codes. Layout tests go through compile(), and readFdt() then turns the bytes into a view whose
 * offset table leads to the words of a glyph. Expected words are mostly built with pointX() and
 * pointY(), which hold the bit layout of a point. Tests of malformed input call parse() as well,
 * because compileFdt can answer 0 although the parser stopped early.
 */
#include "TLV_Kovlink/fonts/FdtCompiler.h"

#include "fonts/FdtReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace TLV_Kovlink;
using FdtReading::readFdt;

namespace {

// A failed expectation here does not end the test, so the caller still receives whatever bytes
// were written. The 0 checked is the compiler's own result and does not prove that the source was
// read to its end.
std::vector<uint8_t> compile(const std::string& source)
{
    std::vector<uint8_t> bytes;
    EXPECT_EQ(compileFdt(1.0f, 1.0f, 0.0f, source.data(), source.size(), bytes), 0);
    return bytes;
}

// Gives the parser's own result, which compile() does not show, and leaves the glyphs read so far
// in font for inspection.
int parse(const std::string& source, CFdtFont& font)
{
    return parseSfh(font, source.data(), source.size());
}

// The coordinate fills the upper 13 bits and the flags the lower three. The cast keeps the two's
// complement of negative values: x = -9 with flag 1 gives -71, stored as 0xFFB9.
uint16_t pointX(int x, int flags)
{
    return static_cast<uint16_t>(x * 8 + flags);
}

// Bit 0 of a Y word marks the last point of a glyph. FdtView::glyphWords() stops there, so without
// it a reader would run on into the next glyph.
uint16_t pointY(int y, bool last = false)
{
    return static_cast<uint16_t>(y * 8 + (last ? 1 : 0));
}

// Every position of tag in the bytes.
size_t countTag(const std::vector<uint8_t>& bytes, const std::string& tag)
{
    size_t count = 0;
    // Adding on the left side keeps the test valid when the bytes are shorter than the tag;
    // subtracting the unsigned sizes would wrap around.
    for (size_t i = 0; i + tag.size() <= bytes.size(); ++i)
        count += std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<long>(i)) ? 1 : 0;
    return count;
}

} // namespace

TEST(FdtCompilerTest, EmptySourceGivesTheOneGlyphFontByteForByte)
{
    // The offsets follow from the sizes before them: 11 header bytes, 1 pad, 8 for the box, 2 for
    // the width and 2 for the table make 24, and glyph 0 takes 2 bytes, so glyph 1 is at 26. The
    // box holds 10000 as both minima and -10000 as both maxima, so the placeholder point has not
    // been counted into it.
    const std::vector<uint8_t> expected = {
        'F', 'D', 'T', '*', 0x00,             // magic, empty name
        0x1A, 0x04, 0x00,                     // fixed bytes
        0x01, 0x00, 0x01,                     // type 1, fixed width with 1-byte offsets, N = 1
        0x00,                                 // pad: the name has an even length
        0x27, 0x10, 0xD8, 0xF0, 0xD8, 0xF0, 0x27, 0x10, // bounding box untouched
        0x00, 0x01,                           // character width
        24, 26,                               // offsets of glyphs 0 and 1
        0x00, 0x02,                           // glyph 0 undefined
        0x1F, 0x46, 0x00, 0x01};              // glyph 1, the placeholder point
    EXPECT_EQ(compile(""), expected);
}

TEST(FdtCompilerTest, PadByteBeforeTheBoundingBoxOnlyForEvenNameLengths)
{
    for (const std::string name : {"", "A", "AB", "ABC", "Name"}) {
        SCOPED_TRACE(name);
        const auto view = readFdt(compile(":" + name + "\n"));
        EXPECT_EQ(view.name, name);
        // The 11 bytes are the magic (4), the zero after the name (1), the fixed bytes (3) and
        // type, flags and highest code (3). The box has to start at an even offset: "A" ends the
        // header at 12 and needs no pad, "AB" ends it at 13 and moves the box to 14.
        const size_t unpadded = 11 + name.size();
        EXPECT_EQ(view.boxOffset, unpadded % 2 == 0 ? unpadded : unpadded + 1);
        if (name.size() % 2 == 0) {
            EXPECT_EQ(view.bytes[unpadded], 0);
        }
        EXPECT_EQ(view.xmin, 10000);
    }
}

TEST(FdtCompilerTest, OffsetsWidenWhenTheLastGlyphDataStartBeyondTheirRange)
{
    struct Case {
        int points;      // points of glyph 'A', which comes before 'B'
        int offsetWidth; // expected
    };
    // A point takes 4 bytes, so 'A' fills 40, 280 or 65600 bytes. In the second and third case
    // that alone pushes the start of 'B' past 255 and past 65535, the limits of 1-byte and 2-byte
    // offsets.
    for (const Case& c : {Case{10, 1}, Case{70, 2}, Case{16400, 4}}) {
        SCOPED_TRACE(c.points);
        std::string source = "'A' (0/0)";
        for (int i = 1; i < c.points; ++i)
            source += "-(" + std::to_string(i % 100) + "/" + std::to_string(i % 7) + ")";
        source += ".\n'B' (7/9)-(8/-9).\n";
        const auto view = readFdt(compile(source));
        EXPECT_EQ(view.offsetWidth, c.offsetWidth);
        EXPECT_EQ(view.flags & 3, c.offsetWidth == 1 ? 0 : c.offsetWidth == 2 ? 1 : 2);
        EXPECT_EQ(view.highest, 'B');
        EXPECT_EQ(view.glyphWords('B'),
                  (std::vector<uint16_t>{pointX(7, 0), pointY(9), pointX(8, 1), pointY(-9, true)}));
        EXPECT_EQ(view.glyphWords('A').size(), static_cast<size_t>(2 * c.points));
        EXPECT_EQ(view.offset('B') + 8, view.bytes.size());
        // The x values of 'A' run up to points - 1 and repeat after 99, giving 9, 69 and 99 here;
        // the 8 comes from 'B'.
        EXPECT_EQ(view.xmax, std::max(8, std::min(c.points - 1, 99)));
        EXPECT_EQ(view.ymin, -9);
    }
}

TEST(FdtCompilerTest, AllUndefinedCodesShareOneEntry)
{
    const auto view = readFdt(compile("'C' (1/1)-(2/2).\n"));
    ASSERT_EQ(view.highest, 'C');
    // This source yields no chunks, so the shared entry of the undefined codes directly follows
    // the offset table. Its single word takes 2 bytes, and the two points of 'C' take the last 8.
    const size_t undefined = view.offset(0);
    EXPECT_EQ(undefined, view.chunksOffset);
    EXPECT_EQ(view.word(undefined), 0x0002);
    for (int code = 1; code < 'C'; ++code)
        EXPECT_EQ(view.offset(code), undefined) << code;
    EXPECT_EQ(view.offset('C'), undefined + 2);
    EXPECT_EQ(view.bytes.size(), undefined + 2 + 8);
}

TEST(FdtCompilerTest, IdenticalPointsWithDifferentAdvancesKeepTheirOwnEntries)
{
    const auto view = readFdt(compile("!CW=0\n"
                                      "'A' (500) (0/0)-(10/10).\n"
                                      "'B' (600) (0/0)-(10/10).\n"
                                      "'C' (500) (0/0)-(10/10).\n"));
    ASSERT_TRUE(view.proportional());
    EXPECT_NE(view.offset('A'), view.offset('B'));
    EXPECT_EQ(view.offset('C'), view.offset('A'));
    const std::vector<uint16_t> points = {pointX(0, 0), pointY(0), pointX(10, 1), pointY(10, true)};
    auto expected = points;
    // Flag 4 marks an advance that is followed by points. Since the advance is part of the glyph's
    // data, 'A' and 'C' can share an entry, while sharing with 'B' would give it the wrong width.
    expected.insert(expected.begin(), 500 * 8 + 4);
    EXPECT_EQ(view.glyphWords('A'), expected);
    expected[0] = 600 * 8 + 4;
    EXPECT_EQ(view.glyphWords('B'), expected);
}

TEST(FdtCompilerTest, FixedWidthGlyphsWithEqualPointsShareOneEntry)
{
    // 'D' and 'E' are defined but have no points, which is word 3 and differs from word 2 for an
    // undefined code. The width 700 is stored once for the font, so equal points are enough for
    // sharing.
    const auto view = readFdt(compile("!CW=700\n'A' (0/0)-(10/10).\n'B' (0/0)-(10/10).\n'D' .\n'E' .\n"));
    ASSERT_FALSE(view.proportional());
    EXPECT_EQ(view.characterWidth, 700);
    EXPECT_EQ(view.offset('B'), view.offset('A'));
    EXPECT_EQ(view.offset('E'), view.offset('D'));
    EXPECT_EQ(view.glyphWords('D'), std::vector<uint16_t>{0x0003});
}

TEST(FdtCompilerTest, GlyphItemsBecomePointWordsAdvancesAndJoins)
{
    // A width item, a star join, a second stroke and a glyph whose lone point is its advance.
    const auto view = readFdt(compile("'A' (640) (0/0)-(5/5)*(6/-6) (1/2)-\n(3/4).\n"
                                      "' ' (250) .\n"
                                      "'B' (321/12).\n"));
    ASSERT_TRUE(view.proportional());
    // Flag 0 starts a stroke, 1 continues it after "-" and 5 after "*". The join before the line
    // break still applies to (3/4), so that point has flag 1.
    EXPECT_EQ(view.glyphWords('A'),
              (std::vector<uint16_t>{640 * 8 + 4, pointX(0, 0), pointY(0), pointX(5, 1), pointY(5), pointX(6, 5),
                                     pointY(-6), pointX(1, 0), pointY(2), pointX(3, 1), pointY(4, true)}));
    EXPECT_EQ(view.glyphWords(' '), std::vector<uint16_t>{250 * 8 + 7});
    // Flag 7 is an advance without points. The 12 of (321/12) is dropped, and 321 does not widen
    // the box, whose xmax stays 6.
    EXPECT_EQ(view.glyphWords('B'), std::vector<uint16_t>{321 * 8 + 7});
    EXPECT_EQ(view.xmin, 0);
    EXPECT_EQ(view.xmax, 6);
    EXPECT_EQ(view.ymax, 5);
    EXPECT_EQ(view.ymin, -6);
}

TEST(FdtCompilerTest, ScalesAndOffsetsApplyToPoints)
{
    struct Case {
        std::string settings;
        float xScale;
        float xOffset;
        uint16_t firstX; // X word of the point (10/20)
        uint16_t firstY;
    };
    // XS and YS count in thousandths: 10 × 2500 / 1000 = 25 and 20 × 500 / 1000 = 10. The scale
    // argument applies before the offset argument, as 10 × 0.5 + 2 = 7 shows.
    const Case cases[] = {
        {"!XO=5\n", 1.0f, 0.0f, pointX(15, 0), pointY(20)},    // the letter O sets the X offset
        {"!X0=5\n", 1.0f, 0.0f, pointX(10, 0), pointY(20)},    // the digit zero is no key
        {"!YO=-3\n", 1.0f, 0.0f, pointX(10, 0), pointY(17)},
        {"!XS=2500\n!YS=500\n", 1.0f, 0.0f, pointX(25, 0), pointY(10)},
        {"", 0.5f, 2.0f, pointX(7, 0), pointY(20)},             // arguments of compileFdt
        {"", 1.0f, -2.7f, pointX(7, 0), pointY(20)},            // truncation toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings + std::to_string(c.xScale) + "/" + std::to_string(c.xOffset));
        // The point is written twice because a lone point would be taken as the glyph's advance
        // and leave no point words to compare.
        const std::string source = c.settings + "'A' (10/20)-(10/20).\n";
        std::vector<uint8_t> bytes;
        ASSERT_EQ(compileFdt(c.xScale, 1.0f, c.xOffset, source.data(), source.size(), bytes), 0);
        const auto words = readFdt(bytes).glyphWords('A');
        ASSERT_EQ(words.size(), 4u);
        EXPECT_EQ(words[0], c.firstX);
        EXPECT_EQ(words[1], c.firstY);
    }
}

TEST(FdtCompilerTest, ParserAnswersEachMalformedLine)
{
    struct Case {
        const char* source;
        int result;
    };
    // Result 0 means the text was read to its end. The limits behind two of the cases are 4095 for
    // a coordinate of 13 signed bits and 32767 for a kerning value of 16.
    const Case cases[] = {
        {"'A' (0/0)-(500)\n", -15},          // width item while a line join is pending
        {"'A' (0/0)*(500)\n", -15},          // ... or a star join
        {"'A' (5 x)\n", -15},                // a first number followed by neither "/" nor ")"
        {"'A' (1/2)x\n", -4},                // a point followed by something unknown
        {"'A' (1/ 2)-(3/4).\n", -4},         // no blank between "/" and the second number
        {"'A' (1/2)-.\n", -4},               // end of glyph while a join is pending
        {"(1/2)\n", -4},                     // an item outside a glyph
        {".\n", -4},
        {"'A' .\n'A' .\n", -4},              // a glyph defined twice
        {"'A' (1/2)-(3/4)\n'B' .\n", -4},    // a glyph while another is open
        {"'A .\n", -4},                      // closing quote missing
        {"#comment\n", -4},                  // unknown kind of line
        {"U+123456789 .\n", -4},             // more than eight hex digits
        {"U+ .\n", -4},
        {"\"U+41 U+56\"\n", -4},              // code-point kerning without a value
        {"\"AV\" 40000\n", -4},              // kerning beyond 16 bits
        {"'A' (5000/0)-(0/0).\n", -4},       // coordinate beyond 13 bits
        {"\"AV\"\n", 0},                     // kerning without value: 0
        {"\"U+41 U+56\" -12\n", 0},
        {"U+20AC (600) (0/0)-(1/1).\n", 0},
        {"  \t'A' ( 1 /2 )-( 3/4 ) .\r\n\r\n", 0},
        {"!QQ=1\n", 0},                      // unknown keys are skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // A new font for each case is needed because defining a glyph twice is itself an error,
        // and many cases define 'A'.
        CFdtFont font(1.0f, 1.0f, 0.0f);
        EXPECT_EQ(parse(c.source, font), c.result);
    }
}

TEST(FdtCompilerTest, CompileKeepsTheGlyphsReadBeforeAParserError)
{
    // The width item after the join stops the parser in the second line, so 'C' is not reached and
    // 'B' stays the highest code. 'B' has no closing dot, yet its last point must still carry the
    // end bit.
    const std::string source = "'A' (0/0)-(5/5).\n'B' (0/0)-(500)\n'C' (1/1)-(2/2).\n";
    CFdtFont font(1.0f, 1.0f, 0.0f);
    ASSERT_EQ(parse(source, font), -15);

    const auto view = readFdt(compile(source));
    EXPECT_EQ(view.highest, 'B');
    EXPECT_EQ(view.glyphWords('A'), (std::vector<uint16_t>{pointX(0, 0), pointY(0), pointX(5, 1), pointY(5, true)}));
    // The point read before the error is kept.
    EXPECT_EQ(view.glyphWords('B'), (std::vector<uint16_t>{pointX(0, 0), pointY(0, true)}));
}

TEST(FdtCompilerTest, ChunksFollowTheOffsetTableInOrder)
{
    const auto view = readFdt(compile("\"AV\" -70\n"
                                      "$ab\n"
                                      "U+20AC (600) (1/2)-(3/4).\n"
                                      "\"U+41 U+20AC\" 9\n"
                                      "'A' (1/1)-(2/2).\n"));
    // A chunk's length includes its 8 bytes of tag and length: KERN has 8 + 2 characters + 2 value
    // bytes = 12. In UGLY the advance comes after the points, unlike in a byte glyph, and the end
    // bit sits in its second word. The value -70 is stored as 0xFFBA.
    const std::vector<uint8_t> expected = {
        'K', 'E', 'R', 'N', 0, 0, 0, 12, 'A', 'V', 0xFF, 0xBA,
        'A', 'T', 'T', 'R', 0, 0, 0, 12, 'a', 'b', 0, 0,
        'U', 'G', 'L', 'Y', 0, 0, 0, 24, 0, 0, 0x20, 0xAC, 0, 8, 0, 16, 0, 25, 0, 32,
        0x12, 0xC6, 0x00, 0x01, // advance 600 × 8 + 6, 0 × 8 + 1
        'U', 'K', 'R', 'N', 0, 0, 0, 18, 0, 0, 0, 0x41, 0, 0, 0x20, 0xAC, 0, 9};
    // Checked as a fatal assertion because the iterators below would otherwise run past the end of
    // the bytes.
    ASSERT_GE(view.bytes.size(), view.chunksOffset + expected.size());
    EXPECT_EQ(std::vector<uint8_t>(view.bytes.begin() + static_cast<long>(view.chunksOffset),
                                   view.bytes.begin() + static_cast<long>(view.chunksOffset + expected.size())),
              expected);
    // Glyph data start after the last chunk, so the offsets in the table have to count the chunks
    // in.
    EXPECT_EQ(view.offset(0), view.chunksOffset + expected.size());
}

TEST(FdtCompilerTest, AttributeTextsArePaddedWithOneToFourZeros)
{
    for (const std::string text : {"", "a", "abc", "abcd", "abcdefg"}) {
        SCOPED_TRACE(text);
        const auto view = readFdt(compile("$" + text + "\n"));
        const size_t at = view.chunksOffset;
        // Rounds up to a multiple of four with at least one zero: 3 characters become 4, but 4
        // become 8. The text therefore always ends in a zero, and the length field for "abcd" is
        // 16.
        const size_t padded = (text.size() + 4) / 4 * 4;
        EXPECT_EQ(view.number(at + 4, 4), 8 + padded);
        EXPECT_EQ(std::string(view.bytes.begin() + static_cast<long>(at + 8),
                              view.bytes.begin() + static_cast<long>(at + 8 + text.size())),
                  text);
        for (size_t i = text.size(); i < padded; ++i)
            EXPECT_EQ(view.bytes[at + 8 + i], 0);
        EXPECT_EQ(view.offset(0), at + 8 + padded);
    }
}

TEST(FdtCompilerTest, MoreThanAHundredAttributesKeepTheFirstHundredAndParsingGoesOn)
{
    std::string source;
    for (int i = 0; i < 150; ++i)
        source += "$attribute " + std::to_string(i) + "\n";
    // The glyph stands after the surplus attributes, so finding it defined proves that they were
    // skipped without ending the parse.
    source += "'A' (1/1)-(2/2).\n";

    CFdtFont font(1.0f, 1.0f, 0.0f);
    ASSERT_EQ(parse(source, font), 0);
    ASSERT_EQ(font.attributes.size(), 100u);
    EXPECT_EQ(font.attributes.back(), "attribute 99");
    EXPECT_TRUE(font.byteGlyphs['A'].defined);

    const auto bytes = compile(source);
    // The attribute texts are in lower case, so they add no false matches to the count of tags.
    EXPECT_EQ(countTag(bytes, "ATTR"), 100u);
    EXPECT_EQ(readFdt(bytes).highest, 'A');
}
