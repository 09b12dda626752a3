/*
 * Checks how outline fonts read through FreeType become SFH text. The fixture copies DejaVu fonts
 * under chosen file names, so the tests control which file comes first in the folder. fontNames()
 * and listFolder() are tested on their own, then convert() is checked line by line and its text is
 * handed to parseSfh() to show that both sides agree on the format. The outline test needs no font
 * file: it builds single curves and measures how far the written lines stray from them.
 */
#include "TLV_Kovlink/fonts/TTF2SFHConverter.h"

#include "TLV_Kovlink/fonts/FdtCompiler.h"

#include "TestSupport/TemporaryFolder.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace TLV_Kovlink;

namespace {

const std::string DEJAVU = "/usr/share/fonts/truetype/dejavu/";

// A private folder with copies of Debian's DejaVu fonts.
class TTF2SFHConverterTest : public ::testing::Test {
protected:
    // The kept font names outlive a converter object, so names from an earlier test could
    // otherwise answer for this one.
    void SetUp() override { CTTF2SFHConverter::forgetFontNames(); }

    void copyFont(const std::string& font, const std::string& as)
    {
        std::filesystem::copy_file(DEJAVU + font, folder.file(as));
    }

    TestSupport::TemporaryFolder folder;
};

// The advance of a character in font units scaled to 1000 units per em, read
// from the font without scaling.
long advanceAtThousandUnits(const std::string& file, unsigned long code)
{
    // Serves as an independent measure of the advance. The -1 stays if any FreeType step fails,
    // which the caller tells apart by asking for a value above 0. The face is released before the
    // library that owns it.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    long advance = -1;
    if (FT_Init_FreeType(&library) == 0) {
        if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
            // Without scaling the metrics are in font units, so 1024 units in a font of 2048 per
            // em give 500. The integer division drops the fraction.
            if (FT_Load_Char(face, code, FT_LOAD_NO_SCALE) == 0)
                advance = face->glyph->metrics.horiAdvance * 1000 / face->units_per_EM;
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
    }
    return advance;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    // getline removes the line break, and a break at the very end adds no empty line, so the
    // result can be indexed line by line.
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

struct Point {
    double x;
    double y;
};

// The points of SFH items " (x/y)-(x/y)..." of one contour.
std::vector<Point> itemPoints(const std::string& items)
{
    std::vector<Point> points;
    for (size_t at = items.find('('); at != std::string::npos; at = items.find('(', at + 1)) {
        long x = 0;
        long y = 0;
        // A width item such as "(500)" fills just one of the two numbers and is skipped, leaving
        // the points.
        if (std::sscanf(items.c_str() + at, "(%ld/%ld)", &x, &y) == 2)
            points.push_back({static_cast<double>(x), static_cast<double>(y)});
    }
    return points;
}

double distanceToPolyline(const Point& p, const std::vector<Point>& line)
{
    // Stays this large if the line has fewer than two points, so a missing polyline fails the
    // comparison instead of passing with distance 0.
    double best = 1e300;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Point& a = line[i];
        const Point& b = line[i + 1];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double squared = dx * dx + dy * dy;
        // t is the place on the segment nearest to p, held between its ends. For p = (5, 3) and
        // the segment (0, 0) to (10, 0) it is 50 / 100 = 0.5, and the distance is 3. Two equal
        // ends would divide by zero, so t is 0 there.
        const double t = squared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

} // namespace

TEST_F(TTF2SFHConverterTest, FontNamesListsEveryFaceOfTheFolderFilesOnly)
{
    // The files are copied in reverse order of their names, so the expected result shows that the
    // list follows the sorted file names.
    copyFont("DejaVuSerif.ttf", "b.ttf");
    copyFont("DejaVuSans.ttf", "a.ttf");
    ASSERT_TRUE(TestSupport::writeFile(folder.file("notes.txt"), "not a font"));
    // This name sorts before the font files, so a scan that went into subfolders would list the
    // Mono font first.
    std::filesystem::create_directory(folder.file("0-sub"));
    std::filesystem::copy_file(DEJAVU + "DejaVuSansMono.ttf", folder.file("0-sub/mono.ttf"));

    CTTF2SFHConverter converter;
    EXPECT_EQ(converter.fontNames({folder.path(), folder.file("missing")}),
              (std::vector<std::string>{"DejaVu Sans", "DejaVu Serif"}));
}

TEST_F(TTF2SFHConverterTest, FontNamesAreKeptPerFolderList)
{
    copyFont("DejaVuSans.ttf", "sans.ttf");
    TestSupport::TemporaryFolder other;
    std::filesystem::copy_file(DEJAVU + "DejaVuSansMono.ttf", other.file("mono.ttf"));

    const std::vector<std::string> first = {folder.path()};
    // A new converter is used for each call, so the names must be kept outside the object, under
    // the list of folders.
    EXPECT_EQ(CTTF2SFHConverter().fontNames(first), std::vector<std::string>{"DejaVu Sans"});
    EXPECT_EQ(CTTF2SFHConverter().fontNames({other.path()}), std::vector<std::string>{"DejaVu Sans Mono"});
    // A kept list is not scanned again.
    copyFont("DejaVuSerif.ttf", "serif.ttf");
    // The Serif font now lies in the folder but is still not listed. New files are seen after
    // forgetFontNames().
    EXPECT_EQ(CTTF2SFHConverter().fontNames(first), std::vector<std::string>{"DejaVu Sans"});
}

TEST_F(TTF2SFHConverterTest, ListFolderGivesRegularFilesInByteOrder)
{
    // In byte order capitals come before the underscore and that before small letters: 0x42, 0x5F,
    // 0x61, 0x62. The folder "A" would be first if it were listed.
    for (const char* name : {"b", "B", "a", "_"})
        ASSERT_TRUE(TestSupport::writeFile(folder.file(name), "x"));
    std::filesystem::create_directory(folder.file("A"));
    const std::string p = folder.path() + "/";
    EXPECT_EQ(CTTF2SFHConverter::listFolder(folder.path()),
              (std::vector<std::string>{p + "B", p + "_", p + "a", p + "b"}));
    EXPECT_TRUE(CTTF2SFHConverter::listFolder(folder.file("missing")).empty());
    EXPECT_TRUE(CTTF2SFHConverter::listFolder("").empty());
}

TEST_F(TTF2SFHConverterTest, ConvertWritesHeaderGlyphLinesAndKerning)
{
    // The Mono font comes first in the folder, and its name begins with the wanted one, so the
    // converter has to compare whole names.
    copyFont("DejaVuSansMono.ttf", "a.ttf");
    copyFont("DejaVuSans.ttf", "b.ttf");
    CTTF2SFHConverter converter;
    ASSERT_TRUE(converter.convert("DejaVu Sans", {folder.file("missing"), folder.path()}));
    const std::string& text = converter.sfhText();
    const auto all = lines(text);
    // Codes 32 to 255 without 127 make 256 - 32 - 1 = 223 glyph lines after 4 header lines. At
    // least one more line is required for the kerning.
    ASSERT_GT(all.size(), 4u + 223u);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 4),
              (std::vector<std::string>{":DejaVu Sans", "!X0=166", "!CW=0", "!FT=2"}));

    // One glyph line for each code from 32 to 255 but 127, in order.
    size_t index = 4;
    for (int code = 32; code < 256; ++code) {
        if (code == 127)
            continue;
        const std::string& line = all.at(index++);
        ASSERT_GE(line.size(), 5u) << code;
        EXPECT_EQ(line[0], '\'');
        // The code is written as a single byte, not as UTF-8. The cast is needed because a signed
        // char would turn codes above 127 negative.
        EXPECT_EQ(static_cast<unsigned char>(line[1]), code);
        EXPECT_EQ(line.substr(2, 2), "' ");
        EXPECT_EQ(line.back(), '.');
    }
    const long space = advanceAtThousandUnits(folder.file("b.ttf"), ' ');
    ASSERT_GT(space, 0);
    // The first glyph line is the space, at index 4. It has an advance but no points.
    EXPECT_EQ(all[4], "' ' (" + std::to_string(space) + ") .");
    // Codes without a glyph in the font (C1 controls) are defined without points.
    EXPECT_EQ(all[4 + 128 - 32 - 1], std::string("'\x80' ."));

    // DejaVu Sans carries a kerning table: the rest are kerning lines.
    ASSERT_LT(index, all.size());
    for (; index < all.size(); ++index) {
        const std::string& line = all[index];
        ASSERT_GE(line.size(), 6u);
        EXPECT_EQ(line[0], '"');
        EXPECT_EQ(line[3], '"');
        // In a line such as "AV" -70 the two characters are at 1 and 2 and the value starts at 5.
        // Pairs with value 0 must not be written.
        EXPECT_NE(std::stol(line.substr(5)), 0);
    }

    // The compiler reads the whole text without an error.
    CFdtFont font(1.0f, 1.0f, 0.0f);
    EXPECT_EQ(parseSfh(font, text.data(), text.size()), 0);
    EXPECT_EQ(font.highestByteGlyph, 255);
    EXPECT_FALSE(font.kerningPairs.empty());
    EXPECT_GT(font.byteGlyphs['O'].pointCount(), 20u);
}

TEST_F(TTF2SFHConverterTest, ConvertFailsForAFontThatIsNotThere)
{
    copyFont("DejaVuSans.ttf", "a.ttf");
    CTTF2SFHConverter converter;
    // The folder holds the regular font, so a shared beginning of the name must not count as a
    // match.
    EXPECT_FALSE(converter.convert("DejaVu Sans Bold", {folder.path()}));
    EXPECT_TRUE(converter.sfhText().empty());
    EXPECT_FALSE(converter.convert("DejaVu Sans", {}));
}

// Curved segments become lines that stay within one unit (64 in 26.6) of the
// curve, plus the rounding of the points. The S-shaped cubic has its middle on
// the chord, so a test of the middle point alone would draw it straight.
TEST(OutlineItemsTest, CurvesAreFlattenedWithinTheTolerance)
{
    struct Case {
        const char* name;
        std::vector<FT_Vector> points; // in units, scaled to 26.6 below
        std::vector<char> tags;
    };
    const Case cases[] = {
        {"conic", {{0, 0}, {150, 300}, {300, 0}}, {FT_CURVE_TAG_ON, FT_CURVE_TAG_CONIC, FT_CURVE_TAG_ON}},
        {"cubic S", {{0, 0}, {100, 300}, {200, -300}, {300, 0}},
         {FT_CURVE_TAG_ON, FT_CURVE_TAG_CUBIC, FT_CURVE_TAG_CUBIC, FT_CURVE_TAG_ON}},
        {"cubic loop", {{0, 0}, {400, 300}, {-100, 300}, {300, 0}},
         {FT_CURVE_TAG_ON, FT_CURVE_TAG_CUBIC, FT_CURVE_TAG_CUBIC, FT_CURVE_TAG_ON}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy is scaled, because the curve computed below needs the points in whole units.
        std::vector<FT_Vector> points = c.points;
        for (FT_Vector& p : points) {
            p.x *= 64;
            p.y *= 64;
        }
        std::vector<char> tags = c.tags;
        // FreeType describes a contour by the index of its last point, which is the count less
        // one.
        short contour = static_cast<short>(points.size() - 1);
        FT_Outline outline{};
        outline.n_contours = 1;
        outline.n_points = static_cast<short>(points.size());
        // The outline just points into these local vectors, so they have to live until
        // outlineItems() has returned.
        outline.points = points.data();
        outline.tags = tags.data();
        outline.contours = &contour;

        std::string items;
        ASSERT_TRUE(CTTF2SFHConverter::outlineItems(outline, items));
        ASSERT_EQ(items.substr(0, 6), " (0/0)");
        const auto written = itemPoints(items);
        // A curve drawn as its straight chord would give only the start, the end and the closing
        // point.
        ASSERT_GT(written.size(), 4u) << items;
        // The segment ends at its end point; FreeType then closes the contour.
        EXPECT_EQ(written[written.size() - 2].x, 300);
        EXPECT_EQ(written[written.size() - 2].y, 0);
        // The closing point is left out. Its line runs back along the chord and could hide an
        // error where the curve passes near it.
        const std::vector<Point> curve(written.begin(), written.end() - 1);

        const auto& q = c.points;
        for (int i = 0; i <= 2000; ++i) {
            const double t = i / 2000.0;
            const double u = 1 - t;
            Point p;
            // Three points are a conic and four a cubic, evaluated in Bernstein form. For the
            // conic at t = 0.5 this gives (150, 150).
            if (q.size() == 3) {
                p = {u * u * q[0].x + 2 * u * t * q[1].x + t * t * q[2].x,
                     u * u * q[0].y + 2 * u * t * q[1].y + t * t * q[2].y};
            } else {
                p = {u * u * u * q[0].x + 3 * u * u * t * q[1].x + 3 * u * t * t * q[2].x + t * t * t * q[3].x,
                     u * u * u * q[0].y + 3 * u * u * t * q[1].y + 3 * u * t * t * q[2].y + t * t * t * q[3].y};
            }
            // Rounding by up to half a unit in x and in y moves a point by at most 0.71. With the
            // tolerance of one unit that makes 1.71, just under this bound.
            ASSERT_LE(distanceToPolyline(p, curve), 1.75) << "t = " << t << " " << items;
        }
    }
}
