// Optimising N collections of random short paths (1 to 4 lines of up to 1 mm,
// spread over 100 x 100 mm) with every switch on and a tolerance of 0.01 mm.
// Counters: the jump distances before and after and their reduction.
#include "Vectane/document/RawLines.h"
#include "Vectane/optimization/OptimizationParameters.h"
#include "Vectane/optimization/OptimizationResults.h"
#include "Vectane/optimization/RawLinesOptimizer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

using namespace Vectane;

namespace {

// The seed is fixed, so a given count gives the same document in every run of a build, and the
// spatial search and the plain scans can be compared on equal input.
CRawLines randomShortPaths(int count)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0.0f, 100.0f);
    // Up to 0.7 mm along each axis gives a line of at most about 0.99 mm, since the square root of
    // 0.98 is 0.99.
    std::uniform_real_distribution<float> step(-0.7f, 0.7f);
    std::uniform_int_distribution<int> lines(1, 4);
    CRawLines document;
    for (int k = 0; k < count; ++k) {
        TPoint p(place(random), place(random), 0.0f);
        TPoint q = p + TPoint(step(random), step(random), 0.0f);
        document.newLine(p, q);
        // newLine has already made the first line, so the loop adds one fewer than the number
        // drawn: 3 gives two more, and 1 gives none.
        for (int l = lines(random); l > 1; --l) {
            q += TPoint(step(random), step(random), 0.0f);
            document.appendLine(q);
        }
    }
    return document;
}

// Shared by both benchmarks, which differ only in the spatial flag. Every iteration optimises a
// new copy of source, because the optimiser works on the document it is given and a second run
// would start from an already improved one.
void runOptimizer(benchmark::State& state, bool spatial)
{
    const CRawLines source = randomShortPaths(int(state.range(0)));
    const COptimizationParameters parameters(0.01f, true, true, true, true, true, true, true);
    const CRawLines::TProgressFunction ignore = [](int, float) {};
    COptimizationResults results;
    for (auto _ : state) {
        // Copying the document, and destroying it further down, are kept out of the timing;
        // constructing the optimiser is included.
        state.PauseTiming();
        auto document = std::make_unique<CRawLines>(source);
        state.ResumeTiming();
        CRawLinesOptimizer optimizer(*document, parameters, results, ignore);
        optimizer.setSpatialSearch(spatial);
        benchmark::DoNotOptimize(optimizer.run());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    const float before = results.totalJumpDistanceBeforeOptimization();
    const float after = results.totalJumpDistanceAfterOptimization();
    state.counters["jumpsBefore"] = before;
    state.counters["jumpsAfter"] = after;
    // A drop from 500 to 100 gives 80 percent. Without any jumps before, the result is 0 instead
    // of a division by zero.
    state.counters["reductionPercent"] = before > 0.0f ? (1.0f - after / before) * 100.0f : 0.0f;
    state.counters["joined"] = results.autojoinedPaths();
    state.counters["collectionsAfter"] = results.endCollectionSize();
}

void BM_Optimize(benchmark::State& state)
{
    runOptimizer(state, true);
}

// The plain all-pairs scans, for comparison.
void BM_OptimizePlainScans(benchmark::State& state)
{
    runOptimizer(state, false);
}

} // namespace

BENCHMARK(BM_Optimize)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
// Stops at 10,000 because an all-pairs scan grows with the square of the count; 100,000 paths
// would mean about a hundred times as many pairs.
BENCHMARK(BM_OptimizePlainScans)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
