/*
 * Runs the document's optimisation on small drawings and checks the counters, the return value and
 * the resulting order of records. A table covers the switches one at a time, with values just
 * inside or at the tolerance; separate tests cover pens, jump totals, aborting, dots and
 * shuffling. Each run takes parameters, a results object to fill and a progress callback, through
 * which a run can also be stopped. Where the order may change freely, records are sorted before
 * they are compared.
 */
#include "Vectane/collections/DotCollection.h"
#include "Vectane/document/RawLines.h"
#include "Vectane/optimization/OptimizationParameters.h"
#include "Vectane/optimization/OptimizationResults.h"
#include "support/StreamBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Vectane;
using VectaneTest::CStreamBuilder;
using VectaneTest::iterateRecords;
using ::testing::ElementsAre;
using ::testing::FloatNear;

namespace {

// One bit per switch, so that a test case can hold any combination in a single number.
enum ESwitch : unsigned {
    DUPLICATES = 1,
    REVERSED_DUPLICATES = 2,
    JOIN = 4,
    REVERSED_JOIN = 8,
    DEGENERATE = 16,
    CLOSE = 32,
    JUMPS = 64,
};

// The order of the arguments is what links each bit to its switch. They all have the same type, so
// swapping two would still compile and would test the wrong step.
COptimizationParameters parameters(float tolerance, unsigned switches)
{
    return COptimizationParameters(tolerance, switches & DUPLICATES, switches & REVERSED_DUPLICATES, switches & JOIN,
                                   switches & REVERSED_JOIN, switches & DEGENERATE, switches & CLOSE, switches & JUMPS);
}

const CRawLines::TProgressFunction ignoreProgress = [](int, float) {};

// The four counters and the records describe the document after the run, and the result is the
// return value of the optimisation: true if it changed something. Cases that expect false still
// list their records, to show that the drawing was left alone.
struct SCase
{
    const char* name;
    TWords words;
    float tolerance;
    unsigned switches;
    int duplicated, joined, degenerated, closed;
    bool result;
    std::vector<std::string> records;
};

void PrintTo(const SCase& c, std::ostream* out)
{
    *out << c.name;
}

class Optimization : public ::testing::TestWithParam<SCase>
{
};

std::vector<SCase> cases()
{
    const auto triangle = CStreamBuilder().move(0, 0).line(1, 0).line(1, 1);
    const auto reversedTriangle = CStreamBuilder().move(1, 1).line(1, 0).line(0, 0);
    TWords duplicate = triangle.words();
    // The two iterators must belong to the same vector, so this relies on words() giving access to
    // the builder's own words and not a fresh copy.
    duplicate.insert(duplicate.end(), triangle.words().begin(), triangle.words().end());
    // The second path draws the same two lines from the other end, so only a comparison in reverse
    // finds it to be a duplicate.
    TWords mirrored = triangle.words();
    mirrored.insert(mirrored.end(), reversedTriangle.words().begin(), reversedTriangle.words().end());
    const std::vector<std::string> triangleRecords{"L 0 0 0 > 1 0 0 first", "L 1 0 0 > 1 1 0 last"};
    const std::vector<std::string> mirroredRecords{"L 0 0 0 > 1 0 0 first", "L 1 0 0 > 1 1 0 last",
                                                   "L 1 1 0 > 1 0 0 first", "L 1 0 0 > 0 0 0 last"};
    // The gap between the paths is 0.001, below the tolerance of 0.01. The joined path runs
    // through the middle of the gap, (10, 0.0005).
    const TWords meeting = CStreamBuilder().move(0, 0).line(10, 0).move(10, 0.001f).line(20, 0).words();
    // The second path runs from 5 to 2, so it is closer to the first one when drawn backwards. Its
    // record in the last case therefore starts at (2, 0).
    const TWords jumps = CStreamBuilder().move(0, 0).line(1, 0).move(5, 0).line(2, 0).move(1, 1).line(9, 9).words();
    // When a path is put in front, the joint is the kept path's start, (0, 0), not a midpoint.
    // Closing moves the end at 0.005 onto the start, but needs more than two lines and does not
    // count a path that is already closed. Removing the line of length 0.005 pulls the end of the
    // line before it to (0.005, 0), so the path stays connected. A line of exactly 0.01 stays,
    // because only shorter ones are removed.
    return {
        {"DuplicatesRemoved", duplicate, 0.01f, DUPLICATES, 1, 0, 0, 0, true, triangleRecords},
        {"MirrorImageKeptWithoutItsSwitch", mirrored, 0.01f, DUPLICATES, 0, 0, 0, 0, false, mirroredRecords},
        {"MirrorImageRemoved", mirrored, 0.01f, REVERSED_DUPLICATES, 1, 0, 0, 0, true, triangleRecords},
        {"JoinedThroughTheMidpoint", meeting, 0.01f, JOIN, 0, 1, 0, 0, true,
         {"L 0 0 0 > 10 0.0005 0 first", "L 10 0.0005 0 > 20 0 0 last"}},
        {"ForwardMeetingNeedsForwardJoin", meeting, 0.01f, REVERSED_JOIN, 0, 0, 0, 0, false,
         {"L 0 0 0 > 10 0 0 first last", "L 10 0.001 0 > 20 0 0 first last"}},
        {"PrependedWhenTheOtherEndsAtTheStart",
         CStreamBuilder().pen(1).move(0, 0).line(1, 0).pen(2).move(-2, 0).line(-1, 0).line(0, 0.001f).words(), 0.01f,
         JOIN, 0, 1, 0, 0, true, {"L -2 0 0 > -1 0 0 first", "L -1 0 0 > 0 0 0", "L 0 0 0 > 1 0 0 last"}},
        {"NearlyClosedPathClosed", CStreamBuilder().move(0, 0).line(1, 0).line(1, 1).line(0.005f, 0).words(), 0.01f,
         CLOSE, 0, 0, 0, 1, true, {"L 0 0 0 > 1 0 0 first", "L 1 0 0 > 1 1 0", "L 1 1 0 > 0 0 0 last"}},
        {"TwoLinePathNotClosed", CStreamBuilder().move(0, 0).line(1, 0).line(0.005f, 0).words(), 0.01f, CLOSE, 0, 0,
         0, 0, false, {"L 0 0 0 > 1 0 0 first", "L 1 0 0 > 0.005 0 0 last"}},
        {"ClosedPathNotCounted", CStreamBuilder().move(0, 0).line(1, 0).line(1, 1).line(0, 0).words(), 0.01f, CLOSE, 0,
         0, 0, 0, false, {"L 0 0 0 > 1 0 0 first", "L 1 0 0 > 1 1 0", "L 1 1 0 > 0 0 0 last"}},
        {"ShortLineRemoved", CStreamBuilder().move(1, 0).line(0, 0).line(0.005f, 0).line(0, 1).words(), 0.01f,
         DEGENERATE, 0, 0, 1, 0, true, {"L 1 0 0 > 0.005 0 0 first", "L 0.005 0 0 > 0 1 0 last"}},
        {"LineOfToleranceLengthKept", CStreamBuilder().move(1, 0).line(0, 0).line(0.01f, 0).line(0, 1).words(), 0.01f,
         DEGENERATE, 0, 0, 0, 0, false, {"L 1 0 0 > 0 0 0 first", "L 0 0 0 > 0.01 0 0", "L 0.01 0 0 > 0 1 0 last"}},
        {"JumpOrderAdopted", jumps, 0.01f, JUMPS, 0, 0, 0, 0, true,
         {"L 0 0 0 > 1 0 0 first last", "L 2 0 0 > 5 0 0 first last", "L 1 1 0 > 9 9 0 first last"}},
    };
}

} // namespace

TEST_P(Optimization, MakesTheExpectedChanges)
{
    const SCase& c = GetParam();
    CRawLines document(c.words);
    COptimizationResults results;
    EXPECT_EQ(document.optimize(parameters(c.tolerance, c.switches), results, ignoreProgress), c.result);
    EXPECT_EQ(results.duplicatedPaths(), c.duplicated);
    EXPECT_EQ(results.autojoinedPaths(), c.joined);
    EXPECT_EQ(results.degeneratedLines(), c.degenerated);
    EXPECT_EQ(results.closedSubpaths(), c.closed);
    // Comparing the whole list also checks the order of the paths, their direction and where each
    // one begins and ends.
    EXPECT_EQ(iterateRecords(document), c.records);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs each to be
// unique, which the case names have to respect.
INSTANTIATE_TEST_SUITE_P(Vectane, Optimization, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

TEST(Optimizer, PrependedPointsTakeThePenOfTheFirstPoint)
{
    CRawLines document(CStreamBuilder().pen(1).move(0, 0).line(1, 0).pen(2).move(-2, 0).line(-1, 0).line(0, 0.001f).words());
    COptimizationResults results;
    ASSERT_TRUE(document.optimize(parameters(0.01f, JOIN), results, ignoreProgress));
    TWords words;
    document.serialize(words);
    // The input selects pens 1 and 2. A single select in the output means that the joined path is
    // drawn with one pen throughout.
    EXPECT_EQ(std::count(words.begin(), words.end(), 0x240A), 1);
}

TEST(Optimizer, ReportsJumpTotalsOfTheAdoptedOrder)
{
    CRawLines document(CStreamBuilder().move(0, 0).line(1, 0).move(5, 0).line(2, 0).move(1, 1).line(9, 9).words());
    COptimizationResults results;
    ASSERT_TRUE(document.optimize(parameters(0.01f, JUMPS), results, ignoreProgress));
    // Before: (1, 0) to (5, 0) is 4 and (2, 0) to (1, 1) is 1.4142, in total 5.4142. With the
    // second path reversed the jumps are 1 and 4.1231, in total 5.1231. The way to the first path
    // is not included.
    EXPECT_THAT(results.totalJumpDistanceBeforeOptimization(), FloatNear(5.4142f, 1e-4f));
    EXPECT_THAT(results.totalJumpDistanceAfterOptimization(), FloatNear(5.1231f, 1e-4f));
    EXPECT_EQ(results.passes(), 1);
    // Three collections form 3 * 2 / 2 = 3 pairs.
    EXPECT_EQ(results.estimatedRuns(), 3u);
}

TEST(Optimizer, AbortFromTheProgressCallbackFailsAndTheNextRunStartsCleared)
{
    const TWords words = CStreamBuilder().move(0, 0).line(1, 0).move(5, 0).line(2, 0).move(1, 1).line(9, 9).words();
    CRawLines document(words);
    COptimizationResults results;
    int reports = 0;
    // With only the jump switch on, the first report is phase 4 at 0 percent. The callback asks
    // for the stop from inside the run, and the single report counted below shows that the run
    // heeds it before reporting again.
    const CRawLines::TProgressFunction abort = [&](int phase, float percent) {
        ++reports;
        EXPECT_EQ(phase, 4);
        EXPECT_EQ(percent, 0.0f);
        document.setOptimizationAborted();
    };
    EXPECT_FALSE(document.optimize(parameters(0.01f, JUMPS), results, abort));
    EXPECT_EQ(reports, 1);
    // The flag outlasts the aborted run, so a caller can tell an abort from a run that found
    // nothing to do. Starting the next run clears it.
    EXPECT_TRUE(document.isOptimizationAborted());
    EXPECT_EQ(iterateRecords(document), iterateRecords(CRawLines(words)));

    EXPECT_TRUE(document.optimize(parameters(0.01f, JUMPS), results, ignoreProgress));
    EXPECT_FALSE(document.isOptimizationAborted());
}

TEST(Optimizer, WithEverySwitchOffNothingHappens)
{
    // The second path is an exact duplicate, so there would be work to do if any switch were on.
    const TWords words = CStreamBuilder().move(0, 0).line(1, 0).move(0, 0).line(1, 0).dot(3, 3).words();
    CRawLines document(words);
    COptimizationResults results;
    EXPECT_FALSE(document.optimize(parameters(0.01f, 0), results, ignoreProgress));
    EXPECT_EQ(results.passes(), 0);
    EXPECT_EQ(results.estimatedRuns(), 0u);
    EXPECT_EQ(results.startCollectionSize(), 3);
    EXPECT_EQ(results.endCollectionSize(), 3);
    TWords after;
    document.serialize(after);
    EXPECT_EQ(after, words);
}

TEST(Optimizer, KeepsEveryDotWhenTheJumpOrderIsNotAdopted)
{
    struct SDots
    {
        TWords words;
        bool adopted;
        std::size_t collections;
    };
    // In the last case the jumps add up to 10 + 9 + 10 + 9 = 38, against 11 for the order 0, 1, 2,
    // 10, 11. Adopting an order gives each dot a collection of its own, hence 5; otherwise the
    // single run of dots has to survive.
    const SDots cases[] = {
        {CStreamBuilder().dot(0, 0).dot(1, 0).dot(2, 0).words(), false, 1},               // already shortest
        {CStreamBuilder().dot(0, 0).dot(1, 0).words(), false, 1},                         // too few to order
        {CStreamBuilder().dot(0, 0).dot(10, 0).dot(1, 0).dot(11, 0).dot(2, 0).words(), true, 5},
    };
    for (const SDots& c : cases) {
        CRawLines document(c.words);
        // Sorting removes the order from the comparison but keeps duplicates, so a lost or doubled
        // dot still shows.
        auto sorted = iterateRecords(document);
        std::sort(sorted.begin(), sorted.end());
        COptimizationResults results;
        EXPECT_EQ(document.optimize(parameters(0.01f, JUMPS), results, ignoreProgress), c.adopted);
        EXPECT_EQ(document.getCollections().size(), c.collections);
        auto after = iterateRecords(document);
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, sorted);
        if (!c.adopted) {
            TPoint p;
            EXPECT_TRUE(document.getPosition(1, p)); // indices still valid: nothing was replaced
        }
    }
}

TEST(Optimizer, ShuffleGivesEveryDotItsOwnCollection)
{
    CRawLines document(CStreamBuilder().move(0, 0).line(1, 0).line(1, 1).dot(5, 5).dot(6, 6).dot(7, 7).words());
    auto before = iterateRecords(document);
    EXPECT_TRUE(document.shuffle());
    // The path stays whole and the run of three dots is split: 1 + 3 collections.
    EXPECT_EQ(document.getCollections().size(), 4u);
    auto after = iterateRecords(document);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

TEST(Optimizer, EstimatesRunsOfLargeImportsIn64Bits)
{
    // 50,000 collections: (N - 1) * N overflows 32-bit arithmetic.
    CStreamBuilder builder;
    // The unknown command after each dot ends the run of dots, so every round adds two
    // collections.
    for (int k = 0; k < 25000; ++k)
        builder.dot(float(k), 0).raw({0x1001});
    CRawLines document(builder.words());
    ASSERT_EQ(document.getCollections().size(), 50000u);
    COptimizationResults results;
    document.optimize(parameters(0.01f, DUPLICATES), results, ignoreProgress);
    // This is 49,999 * 50,000 / 2. The result would fit into 32 bits, but the product
    // 2,499,950,000 is above the signed limit of 2,147,483,647.
    EXPECT_EQ(results.estimatedRuns(), 1249975000ull);
}
