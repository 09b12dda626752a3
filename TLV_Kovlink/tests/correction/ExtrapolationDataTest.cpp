/*
 * Writes small XML measurement files to a temporary folder, reads them with CExtrapolationData and
 * checks the correction tables computed from them. The order matters: readFile() comes first, then
 * computeTables(), which also builds the extended grid that lookup() works on. Covered are a
 * measurement without deltas, a single measured delta, a scale of zero and files that must be
 * refused.
 */
#include "TLV_Kovlink/correction/ExtrapolationData.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace TLV_Kovlink;

namespace {

// The opening tag is passed in whole so that a case can omit or spoil an attribute. The closing
// tag is fixed, so root must open an EXTRAPOLATIONDATA element for the file to be well formed.
std::string fileOf(const std::string& root, const std::string& points)
{
    return "<?xml version=\"1.0\"?>\n" + root + "\n" + points + "</EXTRAPOLATIONDATA>\n";
}

// Zero deltas on every point of a 3 x 3 measurement.
std::string zeroDeltas()
{
    std::string points;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            points += "<POINT indexx=\"" + std::to_string(x) + "\" indexy=\"" + std::to_string(y)
                      + "\" valuex=\"0\" valuey=\"0\"/>\n";
    return fileOf("<EXTRAPOLATIONDATA dimension=\"3\" gridsize=\"10\">", points);
}

} // namespace

TEST(ExtrapolationData, ZeroDeltasGiveTheUncorrectedPositions)
{
    TestSupport::TemporaryFolder folder;
    ASSERT_TRUE(TestSupport::writeFile(folder.file("zed.xml"), zeroDeltas()));
    CExtrapolationData data(100.0f, 2.0f);
    ASSERT_TRUE(data.readFile(folder.file("zed.xml")));
    EXPECT_EQ(data.measured().size(), 9u);
    CDistortion tables;
    ASSERT_TRUE(data.computeTables(tables));
    // The half field of 50 divided into 32 steps and halved by the scale of 2 gives 0.78125. Index
    // 32 is the centre, so the positions run from -25 at index 0 to +25 at index 64.
    const double step = 0.03125 * 50.0 * 0.5;
    for (const CDelta& point : data.result()) {
        EXPECT_DOUBLE_EQ(point.dx, (point.indexX - 32) * step);
        EXPECT_DOUBLE_EQ(point.dy, (point.indexY - 32) * step);
    }
    // A step is 1/32 of the half field: 2^18 a step, the edge (the half field) held at 2^23 - 1.
    EXPECT_EQ(tables.at(0, 5).x, -32 * 262144);
    EXPECT_EQ(tables.at(33, 5).x, 262144);
    // 32 * 2^18 is 2^23, one more than a signed 24-bit value can hold, so the positive edge is
    // capped. The negative edge, -2^23, just fits and stays exact.
    EXPECT_EQ(tables.at(64, 5).x, 8388607);
    EXPECT_EQ(tables.at(5, 64).y, 8388607);
    EXPECT_EQ(tables.at(5, 0).y, -8388608);
    const std::vector<uint8_t> bytes = tables.tableBytes(true);
    // 65 x 65 points of three bytes each.
    ASSERT_EQ(bytes.size(), 12675u);
    // Row 0, column 33: +2^18 as three big-endian bytes.
    EXPECT_EQ(bytes[33 * 3], 0x04);
    EXPECT_EQ(bytes[33 * 3 + 1], 0x00);
    EXPECT_EQ(bytes[33 * 3 + 2], 0x00);
}

TEST(ExtrapolationData, MeasuredDeltaMovesItsPointAndFadesTowardsTheRing)
{
    TestSupport::TemporaryFolder folder;
    ASSERT_TRUE(TestSupport::writeFile(folder.file("zed.xml"),
                                       fileOf("<EXTRAPOLATIONDATA dimension=\"3\" gridsize=\"10\">",
                                              "<P indexx=\"1\" indexy=\"1\" valuex=\"0.5\" valuey=\"-0.25\"/>\n"
                                              "<P indexx=\"1\" indexy=\"1\" valuex=\"9\" valuey=\"9\"/>\n")));
    CExtrapolationData data(1.0f, 1.0f);
    ASSERT_TRUE(data.readFile(folder.file("zed.xml")));
    CDistortion tables;
    ASSERT_TRUE(data.computeTables(tables)); // builds the extended grid
    double x = 0.0;
    double y = 0.0;
    // Span (3 + 1) * 10 / (3 - 1) = 20: the centre lies on the measured point (the first one counts).
    data.lookup(0.0, 0.0, 20.0, x, y);
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, -0.25);
    // Halfway to the next (unmeasured) point: half the delta.
    data.lookup(2.5, 0.0, 20.0, x, y);
    // The points lie 5 apart, so 2.5 is halfway and receives half of 0.5: 2.5 + 0.25 = 2.75.
    EXPECT_DOUBLE_EQ(x, 2.75);
    // Outside the measured area: uncorrected.
    data.lookup(9.0, 9.0, 20.0, x, y);
    EXPECT_DOUBLE_EQ(x, 9.0);
    EXPECT_DOUBLE_EQ(y, 9.0);
}

// The file itself is usable and is read without complaint; the refusal comes only from
// computeTables().
TEST(ExtrapolationData, ScaleOfZeroBuildsNoTables)
{
    TestSupport::TemporaryFolder folder;
    ASSERT_TRUE(TestSupport::writeFile(folder.file("zed.xml"), zeroDeltas()));
    CExtrapolationData data(100.0f, 0.0f);
    ASSERT_TRUE(data.readFile(folder.file("zed.xml")));
    CDistortion tables;
    EXPECT_FALSE(data.computeTables(tables));
}

TEST(ExtrapolationData, UnusableFilesAreRefused)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    // A valid point for the cases that spoil only the root's attributes, so that the refusal
    // cannot be caused by the point.
    const std::string point = "<P indexx=\"0\" indexy=\"0\" valuex=\"0\" valuey=\"0\"/>\n";
    // With dimension 3 the indices run from 0 to 2, which makes 3 the first one out of range.
    // Dimension 1 would turn the divisor of the span, dimension - 1, into zero.
    const Case cases[] = {
        {"other root", "<?xml version=\"1.0\"?><OTHER dimension=\"3\" gridsize=\"10\"/>"},
        {"no gridsize", fileOf("<EXTRAPOLATIONDATA dimension=\"3\">", point)},
        {"no dimension", fileOf("<EXTRAPOLATIONDATA gridsize=\"10\">", point)},
        {"dimension 1", fileOf("<EXTRAPOLATIONDATA dimension=\"1\" gridsize=\"10\">", point)},
        {"gridsize 0", fileOf("<EXTRAPOLATIONDATA dimension=\"3\" gridsize=\"0\">", point)},
        {"negative gridsize", fileOf("<EXTRAPOLATIONDATA dimension=\"3\" gridsize=\"-2\">", point)},
        {"index beyond", fileOf("<EXTRAPOLATIONDATA dimension=\"3\" gridsize=\"10\">",
                                "<P indexx=\"3\" indexy=\"0\" valuex=\"0\" valuey=\"0\"/>\n")},
        {"negative index", fileOf("<EXTRAPOLATIONDATA dimension=\"3\" gridsize=\"10\">",
                                  "<P indexx=\"0\" indexy=\"-1\" valuex=\"0\" valuey=\"0\"/>\n")},
        {"no valuey", fileOf("<EXTRAPOLATIONDATA dimension=\"3\" gridsize=\"10\">",
                             "<P indexx=\"0\" indexy=\"0\" valuex=\"0\"/>\n")},
        {"not XML", "EXTRAPOLATIONDATA dimension=3"},
    };
    TestSupport::TemporaryFolder folder;
    for (const Case& c : cases) {
        ASSERT_TRUE(TestSupport::writeFile(folder.file("zed.xml"), c.text));
        // Each case overwrites the same file but gets a new object, so nothing read for an earlier
        // case can influence the result.
        CExtrapolationData data(1.0f, 1.0f);
        EXPECT_FALSE(data.readFile(folder.file("zed.xml"))) << c.name;
    }
    CExtrapolationData missing(1.0f, 1.0f);
    EXPECT_FALSE(missing.readFile(folder.file("absent.xml")));
}
