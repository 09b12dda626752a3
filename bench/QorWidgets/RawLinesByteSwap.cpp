// Swapping a large raw-lines node value into the controller's byte order.
// Target: one million words in well under 5 ms.
#include "QorWidgets/vectorfiles/RawLinesHelper.h"


#include <benchmark/benchmark.h>

static void BM_SwapMillionWords(benchmark::State& state)
{
    QByteArray data(2 * 1000 * 1000, '\x5a');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    for (auto _ : state) {
        CRawLinesHelper::convertToControllerEndianess(CRawLinesHelper::controllerByteOrder(), data);
        benchmark::DoNotOptimize(data.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}
BENCHMARK(BM_SwapMillionWords)->Unit(benchmark::kMillisecond);
