// A job of 10^6 line commands (one move per 1000 lines) handed to a job-line
// node in 10, 100 or 1000 packages, as the controller streams them: decoding
// and committing every package. The time should not grow with the number of
// packages. Reports the bytes per vertex the node holds after the transfer,
// the copies committed to the Qt3D buffers included.
#include "Veltrano3/scene/GraphicSceneNode.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int Commands = 1000000;

// Heap bytes in use, large mapped blocks included.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
constexpr int LinesPerMove = 1000;

QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_JobLinePackets";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

void appendCommand(std::vector<quint16>& words, quint16 command, float x, float y)
{
    quint32 bx;
    quint32 by;
    std::memcpy(&bx, &x, 4);
    std::memcpy(&by, &y, 4);
    words.insert(words.end(), {command, quint16(bx >> 16), quint16(bx & 0xFFFF), quint16(by >> 16),
                               quint16(by & 0xFFFF)});
}

const std::vector<quint16>& jobWords()
{
    static const std::vector<quint16> words = [] {
        std::vector<quint16> all;
        all.reserve(size_t(Commands) * 5 + 2);
        all.insert(all.end(), {0x240A, 1});
        for (int i = 0; i < Commands; ++i)
            appendCommand(all, i % LinesPerMove == 0 ? 0x5416 : 0x5417, float(i % 997), float(i / 997));
        return all;
    }();
    return words;
}

void DecodeJobInPackages(benchmark::State& state)
{
    application();
    const std::vector<quint16>& words = jobWords();
    const int packages = int(state.range(0));
    // Packages end on command borders, as the controller cuts them.
    const size_t commandsPerPackage = size_t(Commands / packages);
    size_t heldBytes = 0;
    int vertices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto node = std::make_unique<CGraphicSceneNode>(nullptr, nullptr);
        const size_t empty = heapInUse();
        state.ResumeTiming();
        size_t begin = 0;
        for (int package = 1; package <= packages; ++package) {
            const size_t end = package == packages ? words.size() : 2 + size_t(package) * commandsPerPackage * 5;
            node->addJobLinesPacket(0, package, package == packages ? 1 : 0, words.data() + begin,
                                    int((end - begin) * 2));
            begin = end;
        }
        state.PauseTiming();
        vertices = node->vertexCount();
        heldBytes = heapInUse() - empty;
        node.reset();
        state.ResumeTiming();
    }
    state.counters["vertices"] = double(vertices);
    state.counters["bytes_per_vertex"] = vertices > 0 ? double(heldBytes) / double(vertices) : 0.0;
}
BENCHMARK(DecodeJobInPackages)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
