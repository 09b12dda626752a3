// Reading and writing a job of 10^6 points: sub-paths of ten points (a third
// of them in 3D), runs of dots and pen changes.
#include "Vectane/document/RawLines.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>

using namespace Vectane;

namespace {

// Times parsing a job of raw words into a CRawLines and serializing one back to words. addFloat
// and addPoint append to a single word list, which millionPointJob builds once and hands to both
// benchmarks by reference. It is built before either timed loop starts, and the generator's seed
// is fixed, so reading and writing work on the same job.
void addFloat(TWords& words, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // High half first: 1.0f has the bits 0x3F800000 and becomes 0x3F80, 0x0000.
    words.push_back(uint16_t(bits >> 16));
    words.push_back(uint16_t(bits));
}

void addPoint(TWords& words, uint16_t word2D, uint16_t word3D, std::mt19937& random, bool threeD)
{
    std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
    words.push_back(threeD ? word3D : word2D);
    addFloat(words, coordinate(random));
    addFloat(words, coordinate(random));
    if (threeD)
        addFloat(words, coordinate(random));
}

const TWords& millionPointJob()
{
    static const TWords words = [] {
        TWords result;
        std::mt19937 random(42);
        std::size_t points = 0;
        // Every pass adds ten points, so the loop ends at exactly 1000000.
        for (uint16_t pen = 0; points < 1000000; pen = uint16_t((pen + 1) % 8)) {
            result.push_back(0x240A);
            result.push_back(pen);
            // Fixed for the whole group before points moves on: groups start at 0, 10, 20, 30 with
            // remainders 0, 1, 2, 0. A 2D group takes 2 + 10 * 5 = 52 words, a 3D one 2 + 10 * 7 =
            // 72.
            const bool threeD = points % 3 == 0;
            if (points % 50 == 0) {
                for (int k = 0; k < 10; ++k, ++points)
                    addPoint(result, 0x541A, 0x742A, random, threeD);
                continue;
            }
            addPoint(result, 0x5416, 0x7426, random, threeD);
            for (int k = 0; k < 9; ++k)
                addPoint(result, 0x5417, 0x7427, random, threeD);
            points += 10;
        }
        return result;
    }();
    return words;
}

void BM_ReadMillionPoints(benchmark::State& state)
{
    const TWords& words = millionPointJob();
    for (auto _ : state) {
        auto document = std::make_unique<CRawLines>(words);
        benchmark::DoNotOptimize(document->getOpcodeCount());
        state.PauseTiming(); // destroying the model is not reading
        document.reset();
        state.ResumeTiming();
    }
    state.counters["words"] = double(words.size());
}

void BM_WriteMillionPoints(benchmark::State& state)
{
    CRawLines document(millionPointJob());
    const bool withMap = state.range(0) != 0;
    for (auto _ : state) {
        // Fresh on every pass, so growing and releasing them counts towards the time.
        TWords words;
        TIndexMap map;
        benchmark::DoNotOptimize(document.serialize(words, withMap ? &map : nullptr));
    }
}

} // namespace

BENCHMARK(BM_ReadMillionPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMillionPoints)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
