// The job-line node's decoding of raw-lines packages into its geometry: one
// vertex per command, strips split by the restart index, pen and kind in the
// custom vertex, and packages cut off or malformed by a hostile controller.
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/GraphicNodesMaterial.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "support/JobLineWords.h"

#include <QReadLocker>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

namespace {

// The restart index. It stands in front of each strip, the first one included, so a list that
// holds any strip begins with it.
constexpr uint R = 0xFFFFFFFFu;
// The pen of a vertex when no pen select came before it in the same package. The value fits a
// float exactly, so it survives the way through the custom vertex.
constexpr int NoPen = 65535;

using Words = std::vector<quint16>;
using JobLineWords::command;
using JobLineWords::join;

// One package of a transfer; packages are numbered from 1 in each transfer.
struct Package
{
    // The commands as 16-bit words. A byteCount may cut them short, even in the middle of a word,
    // but must not exceed twice their number.
    Words words;
    // -1: the whole words; else this byte count over them.
    int byteCount = -1;
    bool last = false;
};

// What a test compares of a custom vertex. Kind 0 is hidden, 2 starts a strip, 3 continues one and
// 4 is a dot.
struct DecodedVertex
{
    int kind;
    int pen;
};

// Lets EXPECT_EQ compare whole vectors of vertices.
bool operator==(const DecodedVertex& a, const DecodedVertex& b)
{
    return a.kind == b.kind && a.pen == b.pen;
}

// Used by googletest when a comparison fails, so the message shows kind and pen instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const DecodedVertex& v)
{
    return os << "(kind " << v.kind << ", pen " << v.pen << ")";
}

// Copies under the read lock, so the result can be compared after the lock is released. The custom
// vertex holds the pen in x and the kind in y.
std::vector<DecodedVertex> decodedVertices(CGraphicSceneNode& node)
{
    CExtendedComponentSceneNode* geometry = node.geometryComponent();
    QReadLocker locker(geometry->geometryLock());
    std::vector<DecodedVertex> vertices;
    for (const QVector4D& custom : geometry->customVertices())
        vertices.push_back({int(custom.y()), int(custom.x())});
    return vertices;
}

// The list is copied while the lock is held. The vector type matches the expected lists in the
// tests.
std::vector<uint> indices(CGraphicSceneNode& node)
{
    QReadLocker locker(node.geometryComponent()->geometryLock());
    const QVector<uint> list = node.geometryComponent()->indices();
    return std::vector<uint>(list.begin(), list.end());
}

// Start and count are positions in the index list, not vertex numbers, and leave out the restart
// index: for R, 0, 1, 2 the segment is 1, 3.
std::vector<std::pair<uint, uint>> segments(CGraphicSceneNode& node)
{
    QReadLocker locker(node.geometryComponent()->geometryLock());
    std::vector<std::pair<uint, uint>> list;
    for (const CSegmentData& segment : node.geometryComponent()->segmentList())
        list.emplace_back(segment.start(), segment.count());
    return list;
}

// Each call begins with package 1 and so starts a new transfer, even when the previous call did
// not send a last package.
void deliver(CGraphicSceneNode& node, const std::vector<Package>& packages)
{
    int number = 0;
    for (const Package& package : packages) {
        ++number;
        // A heap copy of exactly the words, so that a read past them is seen.
        std::vector<quint16> copy(package.words);
        const int bytes = package.byteCount >= 0 ? package.byteCount : int(copy.size() * 2);
        // An empty package is handed over as a null pointer with 0 bytes, the form in which an
        // answer without data ends a transfer.
        node.addJobLinesPacket(0, number, package.last ? 1 : 0, copy.empty() ? nullptr : copy.data(), bytes);
        // Holds after every package, not just the last, so lines show while they are still
        // arriving. Without vertices both sides are -1.
        EXPECT_EQ(node.lastVisibleVertex(), node.vertexCount() - 1) << "after package " << number;
        // A last package ends the transfer; the next one starts another.
        if (package.last)
            number = 0;
    }
}

TEST(JobLinePacketDecoding, WorkedExampleGivesVerticesKindsPensIndicesAndStrips)
{
    CGraphicSceneNode node(nullptr, nullptr);
    // Seven commands, but six vertices: the pen select adds none and changes the pen of those that
    // follow it.
    const Words package = join({command(0x5416, 0, 0), command(0x5417, 1, 0), command(0x5417, 1, 1), {0x240A, 3},
                                command(0x5416, 2, 2), command(0x5417, 3, 2), command(0x541A, 4.5f, -1.25f)});
    deliver(node, {{package, -1, true}});

    const std::vector<DecodedVertex> expected{{2, NoPen}, {3, NoPen}, {3, NoPen}, {2, 3}, {3, 3}, {4, 3}};
    EXPECT_EQ(decodedVertices(node), expected);
    // Vertices 0 to 2 and 3 to 4 are strips. The dot's vertex 5 is listed twice, which makes it a
    // line of no length.
    EXPECT_EQ(indices(node), (std::vector<uint>{R, 0, 1, 2, R, 3, 4, R, 5, 5}));
    // The restart indices are at positions 0, 4 and 7, so the segments begin at 1, 5 and 8.
    EXPECT_EQ(segments(node), (std::vector<std::pair<uint, uint>>{{1, 3}, {5, 2}, {8, 2}}));
    EXPECT_EQ(node.lastVisibleVertex(), 5);
    EXPECT_EQ(node.geometryComponent()->vertexAt(5), QVector3D(4.5f, -1.25f, 0.0f));
    EXPECT_EQ(node.material()->lastVisibleVertex(), 5);
    EXPECT_TRUE(node.lineDataComplete());
    EXPECT_TRUE(node.hasPenSelections());
}

// One row of the table below: the packages to send and the geometry expected after the last of
// them. The name says which rule the row covers.
struct PackageCase
{
    const char* name;
    std::vector<Package> packages;
    std::vector<DecodedVertex> vertices;
    std::vector<uint> indices;
};

// Found by googletest, which would otherwise print the parameter as a dump of its bytes.
void PrintTo(const PackageCase& c, std::ostream* os)
{
    *os << c.name;
}

class JobLinePackages : public ::testing::TestWithParam<PackageCase>
{
};

TEST_P(JobLinePackages, DecodeIntoTheGeometry)
{
    const PackageCase& c = GetParam();
    CGraphicSceneNode node(nullptr, nullptr);
    deliver(node, c.packages);
    EXPECT_EQ(decodedVertices(node), c.vertices);
    EXPECT_EQ(indices(node), c.indices);
    // The data is complete exactly when the last package sent carries the last flag, whether or
    // not its content was cut off. The package list must therefore not be empty.
    EXPECT_EQ(node.lineDataComplete(), c.packages.back().last);
}

// Two different values, one of them negative. A second point swaps them, so it differs from the
// first.
const float X = 1.5f;
const float Y = -2.0f;

// The top hex digit of a command is its length in words, itself included: 0x3001 takes two more
// words, so a 0x5416 among them is no command. A top digit of 0 means that the next two words hold
// the length, high word first. An unknown command still gets a vertex, which is why the strip
// after it begins at index 1. A length that is too small or runs past the end stops the package,
// and the vertices read before it stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, JobLinePackages,
    ::testing::Values(
        PackageCase{"line-starting-a-package-continues-the-last-strip-without-its-pen",
                    {{join({{0x240A, 3}, command(0x5416, X, Y)})}, {command(0x5417, Y, X), -1, true}},
                    {{2, 3}, {3, NoPen}},
                    {R, 0, 1}},
        PackageCase{"line-after-a-dot-continues-the-dot-strip",
                    {{join({command(0x541A, X, Y), command(0x5417, Y, X)}), -1, true}},
                    {{4, NoPen}, {3, NoPen}},
                    {R, 0, 0, 1}},
        PackageCase{"short-unknown-command-is-a-hidden-vertex-skipped-by-its-length",
                    {{join({{0x3001, 0x5416, 0x5416}, command(0x5416, X, Y)}), -1, true}},
                    {{0, NoPen}, {2, NoPen}},
                    {R, 1}},
        PackageCase{"long-form-command-is-skipped-by-its-long-length",
                    {{join({{0x0000, 0x0000, 0x0005, 0x5416, 0x541A}, command(0x5416, X, Y)}), -1, true}},
                    {{0, NoPen}, {2, NoPen}},
                    {R, 1}},
        PackageCase{"long-form-pen-select-is-unknown-and-keeps-the-pen",
                    {{join({{0x240A, 7}, {0x040A, 0x0000, 0x0004, 0x0009}, command(0x5416, X, Y)}), -1, true}},
                    {{0, 7}, {2, 7}},
                    {R, 1}},
        PackageCase{"odd-byte-count-reads-whole-words-only",
                    {{{0x240A, 2, 0x2001, 0x0000, 0x1001}, 9, true}},
                    {{0, 2}},
                    {}},
        PackageCase{"null-last-package-after-lines-keeps-them",
                    {{command(0x5416, X, Y)}, {{}, 0, true}},
                    {{2, NoPen}},
                    {R, 0}},
        PackageCase{"operand-cut-off-ends-the-package", // the 0x5416 after the cut is never reached
                    {{join({command(0x5416, X, Y), {0x5417, 0x3F80, 0x0000, 0x5416}}), -1, true}},
                    {{2, NoPen}},
                    {R, 0}},
        PackageCase{"long-length-below-three-ends-the-package",
                    {{join({{0x0000, 0x0000, 0x0002}, command(0x5416, X, Y)}), -1, true}},
                    {},
                    {}},
        PackageCase{"long-length-past-the-end-ends-the-package",
                    {{{0x0000, 0x0000, 0x0010, 0x5416}, -1, true}},
                    {},
                    {}},
        PackageCase{"long-length-words-cut-off-end-the-package",
                    {{join({command(0x541A, X, Y), {0x0000, 0x0000}}), -1, true}},
                    {{4, NoPen}},
                    {R, 0, 0}},
        PackageCase{"pen-select-without-its-pen-ends-the-package",
                    {{join({command(0x541A, X, Y), {0x240A}}), -1, true}},
                    {{4, NoPen}},
                    {R, 0, 0}},
        PackageCase{"first-package-of-a-new-transfer-replaces-the-lines",
                    {{command(0x5416, X, Y), -1, true}, {command(0x541A, X, Y), -1, true}},
                    {{4, NoPen}},
                    {R, 0, 0}}));

// Pen selects count even when nothing is drawn: the node remembers them, and its material stops
// painting over the pens.
TEST(JobLinePacketDecoding, PensOnlyPackageSwitchesTheSuperiorColourOffWithoutAVertex)
{
    CGraphicSceneNode node(nullptr, nullptr);
    node.material()->setUseSuperiorPenColor(true);
    deliver(node, {{{0x240A, 5, 0x240A, 6}, -1, true}});
    EXPECT_EQ(node.vertexCount(), 0);
    EXPECT_EQ(node.lastVisibleVertex(), -1);
    EXPECT_TRUE(node.hasPenSelections());
    EXPECT_FALSE(node.material()->useSuperiorPenColor());
    EXPECT_TRUE(node.lineDataComplete());

    // A new transfer that finds lines clears them and the pen flag.
    deliver(node, {{command(0x5416, X, Y), -1, false}});
    // Two transfers are needed here: the first finds no vertices to replace, and the second finds
    // the one left by the first. The count of 1 shows that it was replaced, not added to.
    deliver(node, {{command(0x5416, X, Y), -1, false}});
    EXPECT_FALSE(node.hasPenSelections());
    EXPECT_FALSE(node.lineDataComplete());
    EXPECT_EQ(node.vertexCount(), 1);
}

TEST(JobLinePacketDecoding, LastPackageCommitsTheGeometryEvenWhenEmpty)
{
    CGraphicSceneNode node(nullptr, nullptr);
    deliver(node, {{command(0x5416, X, Y)}});
    // Puts the geometry into a state that the empty package has to change; otherwise the check at
    // the end could pass on the state left by package 1.
    node.geometryComponent()->clearGeometry();
    ASSERT_EQ(node.geometryComponent()->geometryState(), CGraphicComponentSceneNode::Cleared);
    // Package 2 continues the open transfer and has no data. The last flag alone has to bring
    // about the commit.
    node.addJobLinesPacket(0, 2, 1, nullptr, 0);
    EXPECT_EQ(node.geometryComponent()->geometryState(), CGraphicComponentSceneNode::Committed);
    EXPECT_TRUE(node.lineDataComplete());
}

// The lines alone, without a group or document around them, so a test can compare the whole text.
QString svgLines(CGraphicSceneNode& node)
{
    QString svg;
    node.writeLineSceneToSvg(svg, 0);
    return svg;
}

TEST(JobLineSvg, StripsBecomePolylinesAndDotPathsInTheirPensStroke)
{
    // Strips at index positions 1-3, 5-6 and a dot at 8-9.
    CGraphicSceneNode node(nullptr, nullptr);
    // The unknown command in the first strip is vertex 2 and is left out of the index list, so the
    // polyline runs from vertex 1 straight to vertex 3.
    deliver(node, {{join({command(0x5416, 0, 0), command(0x5417, 1, 0), {0x3001, 9, 9}, command(0x5417, 1, 1),
                          {0x240A, 2}, command(0x5416, 2, 2), command(0x5417, 3, 2), command(0x541A, 0.5f, 0.25f)}),
                    -1, true}});
    // Taken from the node's own table, so the test does not depend on the standard colour of pen
    // 2. The SVG writes colours in upper case.
    const QString pen2 = node.penColors().at(2).name().toUpper();
    // Without a pen node a line without pen is black, 0.1 mm wide.
    const QString expected = QStringLiteral("<polyline \n"
                                            "  stroke=\"#000000\" \n"
                                            "  stroke-width=\"10\" \n"
                                            "  stroke-linecap=\"round\" \n"
                                            "  stroke-linejoin=\"round\" \n"
                                            "  points=\"0,0 100,0 100,100 \"\n"
                                            "/> \n"
                                            "<polyline \n"
                                            "  stroke=\"%1\" \n"
                                            "  stroke-width=\"10\" \n"
                                            "  stroke-linecap=\"round\" \n"
                                            "  stroke-linejoin=\"round\" \n"
                                            "  points=\"200,200 300,200 \"\n"
                                            "/> \n"
                                            "<path \n"
                                            "  fill-rule=\"evenodd\" \n"
                                            "  clip-rule=\"evenodd\" \n"
                                            "  stroke=\"%1\" \n"
                                            "  stroke-width=\"10\" \n"
                                            "  stroke-linecap=\"round\" \n"
                                            "  d=\"M50,25 h0.0 M50,25 h0.0 z\"\n"
                                            "/> \n")
                                 .arg(pen2);
    // One call of arg fills both places of %1, the stroke of the second polyline and that of the
    // dot. The dot's point appears twice because its index does.
    EXPECT_EQ(svgLines(node), expected);
}

TEST(JobLineSvg, DotPathBreaksItsLineAfterEveryTenthIndexPosition)
{
    // The dot's strip lies at index positions 10 and 11.
    CGraphicSceneNode node(nullptr, nullptr);
    // The strips take positions 1 to 3 and 5 to 8, with restart indices at 0, 4 and 9.
    deliver(node, {{join({command(0x5416, 0, 0), command(0x5417, 1, 0), command(0x5417, 1, 1), command(0x5416, 2, 2),
                          command(0x5417, 3, 2), command(0x5417, 3, 3), command(0x5417, 4, 4),
                          command(0x541A, 0.5f, 0.25f)}),
                    -1, true}});
    // Guards the premise: if the dot's strip moved to other positions, the expected line break
    // would say nothing. The break comes after position 10, between the two halves of the dot.
    ASSERT_EQ(segments(node).back(), std::make_pair(10u, 2u));
    EXPECT_TRUE(svgLines(node).contains(QStringLiteral("  d=\"M50,25 h0.0 \n  M50,25 h0.0 z\"\n")))
        << svgLines(node).toStdString();
}

} // namespace
