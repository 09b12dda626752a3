// Loading a controller's correction grid into the viewer's planes: a 65 x 65 x
// 17 grid of 4 values per sample decoded from its record, then the vertex and
// index lists of every Z plane, column (X plane) and row (Y plane) built into
// fresh geometry nodes as a load does it. Target: below 150 ms.
#include "Veltrano3/scene/GraphicComponentSceneNode.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionGridState.h"
#include "Veltrano3/wizard/viewer/ScanfieldCorrectionPlaneGeometry.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int Columns = 65;
constexpr int Rows = 65;
constexpr int Planes = 17;
constexpr int ValuesPerSample = 4;

QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_CorrectionGridPlanes";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

void LoadAndBuildAllPlanes(benchmark::State& state)
{
    application();
    // A gently bent field, so the values are not all alike.
    std::vector<quint16> words(size_t(Columns) * Rows * Planes * ValuesPerSample * 2);
    for (size_t value = 0; value < words.size() / 2; ++value) {
        const quint32 raw = quint32(qint32((value * 2654435761u) % 0x7FFFFFFFu) - 0x3FFFFFFF);
        words[value * 2] = quint16(raw >> 16);
        words[value * 2 + 1] = quint16(raw & 0xFFFFu);
    }
    TLV_CORRECTIONGRID record;
    std::memset(&record, 0, sizeof record);
    record.samplesX = Columns;
    record.samplesY = Rows;
    record.samplesZ = Planes;
    record.valuesPerSample = ValuesPerSample;
    record.maxX = record.maxY = record.maxZ = 1.0;
    record.data = words.data();
    record.dataSize = int32_t(words.size() * sizeof(quint16));

    qint64 vertices = 0;
    for (auto _ : state) {
        CScanfieldCorrectionGridState grid;
        if (grid.load(record) != 0) {
            state.SkipWithError("the grid did not load");
            return;
        }
        CGraphicComponentSceneNode root(nullptr, nullptr);
        std::vector<std::unique_ptr<CGraphicComponentSceneNode>> nodes;
        nodes.reserve(Planes + Columns + Rows);
        for (int z = 0; z < grid.zCount(); ++z) {
            nodes.push_back(std::make_unique<CGraphicComponentSceneNode>(&root, nullptr));
            nodes.back()->clearGeometry();
            ScanfieldCorrectionPlaneGeometry::fillHorizontalPlane(nodes.back().get(), grid, z);
        }
        for (int x = 0; x < grid.xCount(); ++x) {
            nodes.push_back(std::make_unique<CGraphicComponentSceneNode>(&root, nullptr));
            nodes.back()->clearGeometry();
            ScanfieldCorrectionPlaneGeometry::fillVerticalPlane(nodes.back().get(), grid.columnPolylines(x));
        }
        for (int y = 0; y < grid.yCount(); ++y) {
            nodes.push_back(std::make_unique<CGraphicComponentSceneNode>(&root, nullptr));
            nodes.back()->clearGeometry();
            ScanfieldCorrectionPlaneGeometry::fillVerticalPlane(nodes.back().get(), grid.rowPolylines(y));
        }
        vertices = 0;
        for (const auto& node : nodes)
            vertices += node->vertices().size();
        benchmark::DoNotOptimize(vertices);
        // Children go before their parent.
        nodes.clear();
    }
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(LoadAndBuildAllPlanes)->Unit(benchmark::kMillisecond);

} // namespace
