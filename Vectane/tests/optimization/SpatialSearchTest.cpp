// The optimiser's spatial pre-selection must make exactly the choices of the
// plain all-pairs scans: same joins, same removals, same order, same totals.
#include "Vectane/document/RawLines.h"
#include "Vectane/optimization/NearestNeighbourOrder.h"
#include "Vectane/optimization/OptimizationParameters.h"
#include "Vectane/optimization/OptimizationResults.h"
#include "Vectane/optimization/RawLinesOptimizer.h"
#include "support/StreamBuilder.h"

#include <gtest/gtest.h>

#include <random>

using namespace Vectane;
using VectaneTest::CStreamBuilder;

namespace {

// Coordinates on a coarse grid, so that points coincide and distances tie,
// sometimes nudged by less than the tolerances below.
float coordinate(std::mt19937& random)
{
    // Seven values from 0 to 3 in steps of 0.5.
    const float grid = float(std::uniform_int_distribution<int>(0, 6)(random)) * 0.5f;
    const int nudge = std::uniform_int_distribution<int>(-2, 2)(random);
    // A nudge is at most 0.008, but two points nudged in opposite directions lie 0.016 apart.
    // Pairs thus fall on both sides of the smallest tolerance, 0.01.
    return grid + (std::bernoulli_distribution(0.3)(random) ? float(nudge) * 0.004f : 0.0f);
}

// About seven in ten collections are paths of one to three lines, two are dots and one is an
// unknown command. A seed gives the same document only with the same compiler and standard
// library, since the evaluation order of arguments and the distributions are left to them.
TWords randomDocument(std::mt19937& random)
{
    CStreamBuilder builder;
    const int collections = std::uniform_int_distribution<int>(1, 40)(random);
    for (int k = 0; k < collections; ++k) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        if (kind < 7) {
            builder.pen(uint16_t(std::uniform_int_distribution<int>(0, 1)(random)));
            builder.move(coordinate(random), coordinate(random));
            const int lines = std::uniform_int_distribution<int>(1, 3)(random);
            for (int l = 0; l < lines; ++l) {
                // A few raised points make sure that distances take z into account and that paths
                // mix 2D and 3D commands.
                if (std::bernoulli_distribution(0.15)(random))
                    builder.line(coordinate(random), coordinate(random), 0.5f);
                else
                    builder.line(coordinate(random), coordinate(random));
            }
        } else if (kind < 9) {
            builder.dot(coordinate(random), coordinate(random));
        } else {
            builder.raw({0x1001});
        }
    }
    return builder.words();
}

TWords wordsWritten(CRawLines& document)
{
    TWords words;
    document.serialize(words);
    return words;
}

} // namespace

TEST(SpatialSearch, NearestNeighbourOrderEqualsThePlainScan)
{
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::vector<CNearestNeighbourOrder::SCandidate> candidates;
        const int n = std::uniform_int_distribution<int>(1, 80)(random);
        // Even seeds use whole numbers from 0 to 5, which gives many equal distances and so tests
        // how ties are broken. Odd seeds spread the points widely.
        const bool integral = seed % 2 == 0;
        auto value = [&] {
            return integral ? float(std::uniform_int_distribution<int>(0, 5)(random))
                            : std::uniform_real_distribution<float>(-50.0f, 50.0f)(random);
        };
        for (int k = 0; k < n; ++k) {
            const TPoint first(value(), value(), seed % 3 == 0 ? value() : 0.0f);
            const bool dot = std::bernoulli_distribution(0.3)(random);
            // A dot begins and ends at the same point, and its last flag is false, unlike that of
            // a path.
            const TPoint last = dot ? first : TPoint(value(), value(), 0.0f);
            candidates.push_back({first, last, !std::bernoulli_distribution(0.1)(random), !dot});
        }
        CNearestNeighbourOrder plain(candidates);
        // The mode has to be chosen before run(). The other instance keeps its default, the
        // spatial search.
        plain.setSpatialSearch(false);
        CNearestNeighbourOrder spatial(candidates);
        const auto never = [] { return false; };
        const auto ignore = [](uint64_t) {};
        plain.run(never, ignore);
        spatial.run(never, ignore);
        // The sizes must agree before the loop indexes both orders. Inside it, the first
        // difference ends the test, because each later step starts from where the previous one
        // ended.
        ASSERT_EQ(spatial.order().size(), plain.order().size());
        for (std::size_t k = 0; k < plain.order().size(); ++k) {
            ASSERT_EQ(spatial.order()[k].candidate, plain.order()[k].candidate) << "step " << k;
            ASSERT_EQ(spatial.order()[k].reversed, plain.order()[k].reversed) << "step " << k;
        }
        // The totals are compared exactly, without a margin, so both searches must add the same
        // distances in the same order.
        EXPECT_EQ(spatial.total(), plain.total());
        EXPECT_EQ(spatial.runs(), plain.runs());
    }
}

TEST(SpatialSearch, OptimizerMakesThePlainScansChoices)
{
    // 0.5 equals the grid spacing, so many distances land exactly on the tolerance, where a search
    // that looks at too few neighbours would differ.
    const float tolerances[] = {0.01f, 0.3f, 0.5f, 1.0f};
    const CRawLines::TProgressFunction ignore = [](int, float) {};
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const TWords words = randomDocument(random);
        // Any non-empty combination of the seven switches, so the steps are also tested on each
        // other's output.
        const unsigned switches = std::uniform_int_distribution<unsigned>(1, 127)(random);
        const COptimizationParameters parameters(tolerances[seed % 4], switches & 1, switches & 2, switches & 4,
                                                 switches & 8, switches & 16, switches & 32, switches & 64);
        // Each optimiser changes its document, so both need their own copy of the same words.
        CRawLines plainDocument(words);
        CRawLines spatialDocument(words);
        COptimizationResults plainResults;
        COptimizationResults spatialResults;
        CRawLinesOptimizer plain(plainDocument, parameters, plainResults, ignore);
        plain.setSpatialSearch(false);
        CRawLinesOptimizer spatial(spatialDocument, parameters, spatialResults, ignore);
        // Both runs happen here, and everything below compares what they left behind. Their order
        // does not matter, as they share neither document nor results.
        EXPECT_EQ(spatial.run(), plain.run());
        EXPECT_EQ(wordsWritten(spatialDocument), wordsWritten(plainDocument));
        EXPECT_EQ(spatialResults.passes(), plainResults.passes());
        EXPECT_EQ(spatialResults.estimatedRuns(), plainResults.estimatedRuns());
        // The count of performed runs must match as well, so a pair that the spatial search skips
        // has to be counted as the plain scan would count it.
        EXPECT_EQ(spatialResults.performedRuns(), plainResults.performedRuns());
        EXPECT_EQ(spatialResults.endCollectionSize(), plainResults.endCollectionSize());
        EXPECT_EQ(spatialResults.duplicatedPaths(), plainResults.duplicatedPaths());
        EXPECT_EQ(spatialResults.autojoinedPaths(), plainResults.autojoinedPaths());
        EXPECT_EQ(spatialResults.degeneratedLines(), plainResults.degeneratedLines());
        EXPECT_EQ(spatialResults.closedSubpaths(), plainResults.closedSubpaths());
        EXPECT_EQ(spatialResults.totalJumpDistanceBeforeOptimization(),
                  plainResults.totalJumpDistanceBeforeOptimization());
        EXPECT_EQ(spatialResults.totalJumpDistanceAfterOptimization(),
                  plainResults.totalJumpDistanceAfterOptimization());
        // The checks above do not stop the test, so one bad seed shows all its differences.
        // Returning here keeps the remaining seeds from burying them.
        if (HasFailure())
            return;
    }
}
