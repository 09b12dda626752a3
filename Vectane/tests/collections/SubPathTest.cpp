/*
 * Checks the geometry, indices and pens of a sub-path after cuts, joins, deletions and other
 * edits. A path is a list of lines in which an inner point is stored twice, as the end of one line
 * and the start of the next, so an edit has to keep both copies equal. pointIndices compares the
 * copies while it collects the indices. Points that survive an edit keep their old index, so gaps
 * such as 20, 21, 23 are expected.
 */
#include "Vectane/collections/SubPath.h"
#include "Vectane/serialization/SerializationState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Vectane;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// A sub-path through the given points; point k carries index first + k, pen 1.
CSubPath makeSubPath(const std::vector<TPoint>& points, uint32_t first)
{
    CSubPath path;
    // Adding 1 to k avoids the wrap of size() - 1 on an empty list; n points give n - 1 lines, and
    // fewer than two give an empty path.
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
        path.addLine(CLine(points[k], points[k + 1], 1, 1, first + uint32_t(k), first + uint32_t(k) + 1));
    return path;
}

// Points 10..14 at x = 10..14.
CSubPath tenToFourteen()
{
    std::vector<TPoint> points;
    for (int k = 10; k <= 14; ++k)
        points.emplace_back(float(k), 0.0f, 0.0f);
    return makeSubPath(points, 10);
}

// The indices of the points, read as the writer does (line starts, then the
// last end); fails the test when the two copies of an inner point disagree.
std::vector<uint32_t> pointIndices(const CSubPath& path)
{
    std::vector<uint32_t> indices;
    const auto& lines = path.getLines();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        indices.push_back(lines[k].getOpcodeIndex());
        if (k > 0) {
            EXPECT_EQ(lines[k - 1].getEndOpcodeIndex(), lines[k].getOpcodeIndex()) << "line " << k;
            EXPECT_EQ(lines[k - 1].getEndPosition(), lines[k].getPosition()) << "line " << k;
        }
    }
    if (!lines.empty())
        indices.push_back(lines.back().getEndOpcodeIndex());
    return indices;
}

struct SCutCase
{
    bool split;
    uint32_t index;
    std::vector<uint32_t> before; // empty: no new sub-path
    std::vector<uint32_t> remaining;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// SCutCase; a failing case then prints as, say, "split at 12".
void PrintTo(const SCutCase& c, std::ostream* out)
{
    *out << (c.split ? "split at " : "open at ") << c.index;
}

class SubPathCut : public ::testing::TestWithParam<SCutCase>
{
};

} // namespace

// The returned path holds the points before the cut and path itself keeps the rest. Opening at 12
// drops the line from 12 to 13, so 13 starts the rest; splitting at 12 drops no line, so the rest
// starts with an extra point that has no index.
TEST_P(SubPathCut, CutsAtInnerPointsOnly)
{
    const SCutCase& c = GetParam();
    CSubPath path = tenToFourteen();
    std::unique_ptr<CSubPath> before = c.split ? path.split(c.index) : path.open(c.index);
    if (c.before.empty()) {
        EXPECT_EQ(before, nullptr);
        EXPECT_THAT(pointIndices(path), ElementsAre(10, 11, 12, 13, 14));
        return;
    }
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(pointIndices(*before), c.before);
    EXPECT_EQ(pointIndices(path), c.remaining);
    // After a split the first remaining index is UNASSIGNED_OPCODE_INDEX, so the smallest one is
    // searched for instead of read from the front.
    EXPECT_EQ(path.getMinOpcodeIndex(), *std::min_element(c.remaining.begin(), c.remaining.end()));
    EXPECT_EQ(path.getMaxOpcodeIndex(), c.remaining.back());
    EXPECT_EQ(before->getMaxOpcodeIndex(), c.before.back());
}

// Opening at 13 is refused because 14 alone would remain, which makes no line, whereas splitting
// at 13 leaves the line from the unassigned point to 14. At 10 nothing lies before the cut and at
// 14 nothing after it.
INSTANTIATE_TEST_SUITE_P(
    SubPath, SubPathCut,
    ::testing::Values(SCutCase{false, 12, {10, 11, 12}, {13, 14}}, SCutCase{false, 11, {10, 11}, {12, 13, 14}},
                      SCutCase{false, 10, {}, {}}, SCutCase{false, 13, {}, {}}, SCutCase{false, 14, {}, {}},
                      SCutCase{true, 12, {10, 11, 12}, {UNASSIGNED_OPCODE_INDEX, 13, 14}},
                      SCutCase{true, 13, {10, 11, 12, 13}, {UNASSIGNED_OPCODE_INDEX, 14}},
                      SCutCase{true, 10, {}, {}}, SCutCase{true, 14, {}, {}}));

TEST(SubPath, DeletingPointsKeepsEveryRemainingPointAddressable)
{
    // With end indices renumbered from the start, points would share indices
    // and the last point would become unreachable.
    std::vector<TPoint> points;
    for (int k = 0; k < 5; ++k)
        points.emplace_back(float(k), 0.0f, 0.0f);
    CSubPath path = makeSubPath(points, 20);
    ASSERT_TRUE(path.deletePoint(22));
    EXPECT_THAT(pointIndices(path), ElementsAre(20, 21, 23, 24));
    EXPECT_EQ(path.getMinOpcodeIndex(), 20u);
    EXPECT_EQ(path.getMaxOpcodeIndex(), 24u);
    TPoint p;
    ASSERT_TRUE(path.getPosition(24, p));
    EXPECT_EQ(p, TPoint(4, 0, 0));
    ASSERT_TRUE(path.getPosition(23, p));
    EXPECT_EQ(p, TPoint(3, 0, 0));
    EXPECT_EQ(path.getOpcodeType(24), OPCODE_SUBPATH_END);

    // A set holding the last point and others removes all of them.
    EXPECT_TRUE(path.deletePoints({21, 24}));
    EXPECT_THAT(pointIndices(path), ElementsAre(20, 23));
}

TEST(SubPath, DeletingTheMiddlePointKeepsTheFirstLinesEndPen)
{
    CSubPath path;
    path.addLine(CLine(TPoint(0, 0, 0), TPoint(1, 0, 0), 1, 2, 0, 1));
    path.addLine(CLine(TPoint(1, 0, 0), TPoint(2, 0, 0), 2, 3, 1, 2));
    // The merged line takes end position and end index from the second line but end pen 2 from the
    // first, not 3.
    ASSERT_TRUE(path.deletePoint(1));
    ASSERT_EQ(path.getLines().size(), 1u);
    EXPECT_EQ(path.getLines()[0].getEndPosition(), TPoint(2, 0, 0));
    EXPECT_EQ(path.getLines()[0].getEndPenNumber(), 2);
    EXPECT_EQ(path.getEndIndex(), 2u);
}

TEST(SubPath, CloseAppendsALineEvenWhenTwoLinesEndAtTheStart)
{
    CSubPath path = makeSubPath({TPoint(0, 0, 0), TPoint(1, 0, 0), TPoint(0, 0, 0)}, 0);
    // Start and end coincide, but a path of two lines doesn't count as closed.
    EXPECT_FALSE(path.isClosed());
    EXPECT_TRUE(path.close());
    ASSERT_EQ(path.getLines().size(), 3u);
    // close adds a line of zero length here: it starts at point 2, already at the origin, and ends
    // there in a point without an index.
    EXPECT_EQ(path.getLines()[2].getPosition(), TPoint(0, 0, 0));
    EXPECT_EQ(path.getLines()[2].getOpcodeIndex(), 2u);
    EXPECT_EQ(path.getEndIndex(), UNASSIGNED_OPCODE_INDEX);
    EXPECT_TRUE(path.isClosed());
    EXPECT_TRUE(path.close());
    EXPECT_EQ(path.getLines().size(), 3u);
}

TEST(SubPath, ClosedMeansCloserThanSinglePrecisionEpsilon)
{
    const std::vector<TPoint> base{TPoint(0, 0, 0), TPoint(1, 0, 0), TPoint(1, 1, 0)};
    // FLT_EPSILON is about 1.19e-7, which lies between the two distances.
    for (auto [end, closed] : {std::pair{1e-8f, true}, std::pair{1e-6f, false}}) {
        auto points = base;
        points.emplace_back(end, 0.0f, 0.0f);
        EXPECT_EQ(makeSubPath(points, 0).isClosed(), closed) << end;
    }
}

TEST(SubPath, JoinMovesBothEndsToTheMidpointWithoutIndex)
{
    CSubPath a = makeSubPath({TPoint(0, 0, 0), TPoint(1, 0, 0)}, 0);
    CSubPath b = makeSubPath({TPoint(3, 0, 0), TPoint(4, 0, 0)}, 2);
    // 1 and 3 meet at (1 + 3) / 2 = 2; the indices 1 and 2 of the two replaced ends are gone
    // afterwards.
    a.joinSubpath(b);
    ASSERT_EQ(a.getLines().size(), 2u);
    EXPECT_EQ(a.getLines()[0].getEndPosition(), TPoint(2, 0, 0));
    EXPECT_EQ(a.getLines()[1].getPosition(), TPoint(2, 0, 0));
    EXPECT_THAT(pointIndices(a), ElementsAre(0, UNASSIGNED_OPCODE_INDEX, 3));
}

TEST(SubPath, ConnectAddsALinkOnlyWhereTheEndsDiffer)
{
    // 1e-7 is below the epsilon that counts as closed, yet it gets a link line of its own, so the
    // ends are compared more strictly here: 2 lines without the link, 3 with it.
    for (auto [z, lines] : {std::pair{0.0f, 2u}, std::pair{1e-7f, 3u}}) {
        CSubPath a = makeSubPath({TPoint(0, 0, 0), TPoint(1, 0, 0)}, 0);
        CSubPath b = makeSubPath({TPoint(1, 0, z), TPoint(2, 0, 0)}, 5);
        a.connectSubpath(b);
        EXPECT_EQ(a.getLines().size(), lines);
        // The meeting point carries one index in both of its copies.
        const auto indices = pointIndices(a);
        EXPECT_EQ(indices.back(), 6u);
    }
}

TEST(SubPath, InsertLinePointSplitsTheLineWithItsEndPen)
{
    CSubPath path;
    path.addLine(CLine(TPoint(0, 0, 0), TPoint(2, 0, 0), 1, 2, 4, 5));
    ASSERT_TRUE(path.insertLinePoint(4, TPoint(1, 0, 0)));
    const auto& lines = path.getLines();
    ASSERT_EQ(lines.size(), 2u);
    // Both halves take the end pen 2; the start pen 1 of the old line is not kept.
    EXPECT_EQ(lines[0].getPenNumber(), 2);
    EXPECT_EQ(lines[0].getEndPenNumber(), 2);
    EXPECT_EQ(lines[1].getPenNumber(), 2);
    EXPECT_THAT(pointIndices(path), ElementsAre(4, UNASSIGNED_OPCODE_INDEX, 5));
    EXPECT_FALSE(path.insertLinePoint(42, TPoint(0, 0, 0)));
}

TEST(SubPath, CopyJoinsTheSelectedPointsWithStraightSegments)
{
    CSubPath path = makeSubPath({TPoint(5, 0, 0), TPoint(6, 0, 0), TPoint(7, 0, 0)}, 5);
    TWords words;
    CSerializationState state(words);
    // A single point makes no segment, so the copy succeeds without writing a word.
    EXPECT_TRUE(path.copy({7}, state));
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(path.copy({5, 7}, state));
    // Two words select the pen, then each command has its opcode and two floats of two words: 2 +
    // 5 + 5 = 12, which puts the second command at word 7. Point 6 isn't selected and is skipped.
    ASSERT_EQ(words.size(), 12u);
    EXPECT_THAT(std::vector<uint16_t>(words.begin(), words.begin() + 3), ElementsAre(0x240A, 1, 0x5416));
    EXPECT_EQ(words[7], 0x5417);
    EXPECT_EQ(words[8], 0x40E0); // 7.0f
}

TEST(SubPath, ReverseCarriesIndicesWithTheirPositions)
{
    CSubPath path = makeSubPath({TPoint(0, 0, 0), TPoint(1, 0, 0), TPoint(2, 0, 0)}, 5);
    path.reverse();
    EXPECT_EQ(path.getFirstPosition(), TPoint(2, 0, 0));
    EXPECT_THAT(pointIndices(path), ElementsAre(7, 6, 5));
    EXPECT_EQ(path.getOpcodeType(7), OPCODE_SUBPATH_START);
}

TEST(SubPath, MovingTheStartOfAClosedPathLeavesTheClosingPoint)
{
    CSubPath path = makeSubPath({TPoint(0, 0, 0), TPoint(1, 0, 0), TPoint(1, 1, 0), TPoint(0, 0, 0)}, 0);
    ASSERT_TRUE(path.isClosed());
    // Points 0 and 3 share a position but have separate indices, so moving 0 leaves 3 at the
    // origin and opens the path.
    ASSERT_TRUE(path.setPosition(0, TPoint(0, 0, 1)));
    EXPECT_EQ(path.getLastPosition(), TPoint(0, 0, 0));
    EXPECT_FALSE(path.isClosed());
}

TEST(SubPath, ChangeStartGivesEveryPointItsOwnIndex)
{
    CSubPath path = makeSubPath({TPoint(0, 0, 0), TPoint(1, 0, 0), TPoint(1, 1, 0), TPoint(0, 0, 0)}, 0);
    ASSERT_TRUE(path.changeStart(2));
    EXPECT_EQ(path.getFirstPosition(), TPoint(1, 1, 0));
    EXPECT_EQ(path.getLastPosition(), TPoint(1, 1, 0));
    // The old closing point 3 merges into point 0; the new closing point is new.
    EXPECT_THAT(pointIndices(path), ElementsAre(2, 0, 1, UNASSIGNED_OPCODE_INDEX));
    EXPECT_TRUE(path.isClosed());
}

TEST(SubPath, SimplifyKeepsThePolylineConnected)
{
    // Six points on the x axis, then a step up: the run P2..P4 goes, and the
    // line after the removed run must start where the line before it ends,
    // so that the written polyline (line starts) is the one shown (line ends).
    std::vector<TPoint> points;
    for (int k = 0; k < 6; ++k)
        points.emplace_back(float(k), 0.0f, 0.0f);
    points.emplace_back(6.0f, 1.0f, 0.0f);
    points.emplace_back(7.0f, 1.0f, 0.0f);
    CSubPath path = makeSubPath(points, 0);
    path.simplify(0.1f);
    EXPECT_THAT(pointIndices(path), ElementsAre(0, 1, 5, 6, 7)); // also checks both copies
    EXPECT_EQ(path.getLines()[1].getPosition(), TPoint(1, 0, 0));
    EXPECT_EQ(path.getMaxOpcodeIndex(), 7u);
}

TEST(SubPath, AutoJoinCasesAreStrictAndTakenInOrder)
{
    struct SCase
    {
        TPoint aStart, aEnd, bStart, bEnd;
        float tolerance;
        // 0 means no join; otherwise the number tells which ends lie close: 1 is a's end and b's
        // start, 2 both ends, 3 a's start and b's end, 4 both starts.
        int expected;
    };
    const SCase cases[] = {
        {TPoint(0, 0, 0), TPoint(1, 0, 0), TPoint(1.05f, 0, 0), TPoint(2, 0, 0), 0.1f, 1},
        {TPoint(0, 0, 0), TPoint(1, 0, 0), TPoint(2, 0, 0), TPoint(1.05f, 0, 0), 0.1f, 2},
        {TPoint(0, 0, 0), TPoint(1, 0, 0), TPoint(-2, 0, 0), TPoint(0, 0.05f, 0), 0.1f, 3},
        {TPoint(0, 0, 0), TPoint(1, 0, 0), TPoint(0, 0.05f, 0), TPoint(-2, 0, 0), 0.1f, 4},
        {TPoint(-1, 0, 0), TPoint(0, 0, 0), TPoint(0.5f, 0, 0), TPoint(2, 0, 0), 0.5f, 0},
    };
    for (const SCase& c : cases) {
        const CSubPath a = makeSubPath({c.aStart, c.aEnd}, 0);
        const CSubPath b = makeSubPath({c.bStart, c.bEnd}, 2);
        // In the last case the gap is 0.5 and the tolerance 0.5 as well, so only a strict
        // comparison yields 0.
        EXPECT_EQ(a.mayAutoJoin(b, c.tolerance), c.expected);
    }
}
