// A geometry node holding 10^5 line strips of 10 vertices (10^6 vertices with
// positions and custom vertices, as the job lines carry them): the build under
// the geometry lock, into a fresh node and again into the same node, and the
// commit that copies it into the Qt3D buffers. Reports the bytes per vertex the
// node holds on the CPU side after the build.
#include "Veltrano3/scene/GraphicComponentSceneNode.h"

#include <Qt3DRender/QBuffer>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

namespace {

constexpr int Strips = 100000;
constexpr int VerticesPerStrip = 10;
constexpr int Vertices = Strips * VerticesPerStrip;

QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_GeometryStrips";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

void buildStrips(CGraphicComponentSceneNode& node)
{
    node.clearGeometry();
    QWriteLocker locker(node.geometryLock());
    node.beginAppend();
    for (int strip = 0; strip < Strips; ++strip) {
        node.newSegment();
        for (int i = 0; i < VerticesPerStrip; ++i) {
            node.addIndexedVertex(QVector3D(float(strip), float(i), 0.0f));
            node.addCustomVertex(QVector4D(1.0f, i == 0 ? 2.0f : 3.0f, 0.0f, 0.0f));
        }
    }
    node.endAppend();
    node.setPrimitiveType(Qt3DRender::QGeometryRenderer::LineStrip);
    node.checkGeometry();
}

void BuildIntoFreshNode(benchmark::State& state)
{
    application();
    size_t heldBytes = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        auto node = std::make_unique<CGraphicComponentSceneNode>(nullptr, nullptr);
        buildStrips(*node);
        state.PauseTiming();
        heldBytes = mallinfo2().uordblks - before;
        node.reset();
        state.ResumeTiming();
    }
    state.counters["CPU bytes/vertex"] = double(heldBytes) / double(Vertices);
    state.counters["vertices"] = Vertices;
}
BENCHMARK(BuildIntoFreshNode)->Unit(benchmark::kMillisecond);

void RebuildSameNode(benchmark::State& state)
{
    application();
    CGraphicComponentSceneNode node(nullptr, nullptr);
    buildStrips(node);
    for (auto _ : state)
        buildStrips(node);
}
BENCHMARK(RebuildSameNode)->Unit(benchmark::kMillisecond);

void Commit(benchmark::State& state)
{
    application();
    CGraphicComponentSceneNode node(nullptr, nullptr);
    buildStrips(node);
    qint64 bytes = 0;
    for (auto _ : state) {
        node.commitGeometry();
        bytes += node.vertexBuffer()->data().size() + node.indexBuffer()->data().size();
    }
    state.counters["buffer bytes/commit"] = double(bytes) / double(state.iterations());
    state.SetBytesProcessed(bytes);
}
BENCHMARK(Commit)->Unit(benchmark::kMillisecond);

} // namespace
