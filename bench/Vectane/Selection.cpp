// Edits of a selection of 10^5 points spread over 10^4 sub-paths.
#include "Vectane/document/RawLines.h"

#include <benchmark/benchmark.h>

using namespace Vectane;

namespace {

// Each path is a vertical line of ten points: two from newLine and eight appended, so 10,000 paths
// give 100,000 points.
CRawLines tenThousandPaths()
{
    CRawLines document;
    for (int k = 0; k < 10000; ++k) {
        document.newLine(TPoint(float(k), 0, 0), TPoint(float(k), 1, 0));
        for (int l = 2; l < 10; ++l)
            document.appendLine(TPoint(float(k), float(l), 0));
    }
    TWords words;
    // The words are discarded; the call is made for its effect on the document, so it must come
    // after the last point is added.
    document.serialize(words); // gives every point its index
    return document;
}

void BM_ChangePenOfSelection(benchmark::State& state)
{
    CRawLines document = tenThousandPaths();
    std::vector<uint32_t> selection;
    for (uint32_t i = 0; i < document.getOpcodeCount(); ++i)
        selection.push_back(i);
    // Leave out one point per sub-path so that every collection gets a partial set.
    std::vector<uint32_t> partial;
    for (uint32_t i : selection) {
        // Drops indices 5, 15, 25 and so on, which leaves nine of every ten.
        if (i % 10 != 5)
            partial.push_back(i);
    }
    // Argument 0 uses the partial selection and 1 the whole one; the points counter reports the
    // size of the one in use.
    const bool whole = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(document.changePen(whole ? selection : partial, 3));
    state.counters["points"] = double((whole ? selection : partial).size());
}

void BM_TransformSelection(benchmark::State& state)
{
    CRawLines document = tenThousandPaths();
    std::vector<uint32_t> selection;
    for (uint32_t i = 0; i < document.getOpcodeCount(); ++i)
        selection.push_back(i);
    TTransform shift = TTransform::Identity();
    // Row 0, column 3 is the x translation of the matrix. The same document is moved in every
    // pass, so the shifts add up: 1000 passes move it by about 1.
    shift(0, 3) = 0.001f;
    for (auto _ : state)
        benchmark::DoNotOptimize(document.transformPoints(selection, shift));
}

} // namespace

BENCHMARK(BM_ChangePenOfSelection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformSelection)->Unit(benchmark::kMillisecond);
