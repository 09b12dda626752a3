// Picking on job-line geometries of 10^4, 10^5 and 10^6 vertices in strips of
// 20 (each strip starts at a random point of a 100 x 100 field and wanders in
// random steps of up to one unit, as drawn paths do), with 10% or 100% of the
// vertices selected. isOnSelection runs on every mouse move over a selection,
// isNearRay and getIndicesNearRay on every click; each iteration picks with
// the next of 64 random rays looking down on the field, with a tolerance of a
// few screen pixels. The first pick after a build pays for the boxes; it runs
// before the timing starts.
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/RayCollisionPickingManager.h"

#include "TLV_Common/graphics3d/Ray3D.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QReadLocker>
#include <QWriteLocker>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int StripLength = 20;
constexpr double Field = 100.0;
constexpr double Tolerance = 0.05;

QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_VertexPicking";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

std::unique_ptr<CExtendedComponentSceneNode> buildGeometry(int vertices, int selectedPercent)
{
    QRandomGenerator random(4711);
    auto node = std::make_unique<CExtendedComponentSceneNode>(nullptr, nullptr);
    node->clearGeometry();
    {
        QWriteLocker locker(node->geometryLock());
        node->beginAppend();
        QVector3D point;
        for (int i = 0; i < vertices; ++i) {
            const bool move = i % StripLength == 0;
            if (move) {
                node->newSegment();
                point = QVector3D(float(random.bounded(Field)), float(random.bounded(Field)), 0.0f);
            } else {
                point += QVector3D(float(random.bounded(2.0) - 1.0), float(random.bounded(2.0) - 1.0), 0.0f);
            }
            node->addIndex(uint(i));
            node->addVertex(point);
            const bool selected = int(random.bounded(100)) < selectedPercent;
            node->addCustomVertex(QVector4D(1.0f, move ? 2.0f : 3.0f, selected ? 1.0f : 0.0f, 0.0f));
        }
        node->endAppend();
    }
    return node;
}

std::vector<CRay3D> rays()
{
    QRandomGenerator random(815);
    std::vector<CRay3D> result;
    for (int i = 0; i < 64; ++i)
        result.emplace_back(QVector3D(float(random.bounded(Field)), float(random.bounded(Field)), 10.0f),
                            QVector3D(0.0f, 0.0f, -1.0f));
    return result;
}

template <typename Pick>
void run(benchmark::State& state, Pick pick, bool boxes = true)
{
    application();
    const auto node = buildGeometry(int(state.range(0)), int(state.range(1)));
    const std::vector<CRay3D> pickRays = rays();
    CRayCollisionPickingManager manager;
    manager.setBoundsTestEnabled(boxes);
    const QMatrix4x4 identity;
    pick(manager, pickRays.front(), identity, node.get());
    size_t next = 0;
    int found = 0;
    for (auto _ : state) {
        found += pick(manager, pickRays[next], identity, node.get()) ? 1 : 0;
        next = (next + 1) % pickRays.size();
    }
    state.counters["hit share"] = double(found) / double(state.iterations());
}

void IsOnSelection(benchmark::State& state)
{
    run(state, [](CRayCollisionPickingManager& manager, const CRay3D& ray, const QMatrix4x4& matrix,
                  CExtendedComponentSceneNode* node) { return manager.isOnSelection(ray, Tolerance, matrix, node); });
}

void IsNearRay(benchmark::State& state)
{
    run(state, [](CRayCollisionPickingManager& manager, const CRay3D& ray, const QMatrix4x4& matrix,
                  CExtendedComponentSceneNode* node) { return manager.isNearRay(ray, Tolerance, matrix, node); });
}

void GetIndicesNearRay(benchmark::State& state)
{
    run(state, [](CRayCollisionPickingManager& manager, const CRay3D& ray, const QMatrix4x4& matrix,
                  CExtendedComponentSceneNode* node) {
        bool selected = false;
        return !manager.getIndicesNearRay(ray, Tolerance, matrix, node, &selected).isEmpty();
    });
}

// The walk over every vertex, for comparison.
void GetIndicesNearRayFullWalk(benchmark::State& state)
{
    run(
        state,
        [](CRayCollisionPickingManager& manager, const CRay3D& ray, const QMatrix4x4& matrix,
           CExtendedComponentSceneNode* node) {
            bool selected = false;
            return !manager.getIndicesNearRay(ray, Tolerance, matrix, node, &selected).isEmpty();
        },
        false);
}

// What the first pick after a rebuild pays for the boxes.
void BuildPickingBounds(benchmark::State& state)
{
    application();
    const auto node = buildGeometry(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        // A clear makes the boxes stale; putting the same vectors back is cheap.
        const QVector<QVector3D> positions = node->vertices();
        const QVector<QVector4D> customs = node->customVertices();
        const QVector<uint> indices = node->indices();
        const QVector<CSegmentData> strips = node->segments();
        node->clearGeometry();
        {
            QWriteLocker locker(node->geometryLock());
            node->beginAppend();
            for (const CSegmentData& strip : strips) {
                node->newSegment();
                for (uint position = strip.start(); position < strip.start() + strip.count(); ++position)
                    node->addIndex(indices.at(int(position)));
            }
            for (int i = 0; i < positions.size(); ++i) {
                node->addVertex(positions.at(i));
                node->addCustomVertex(customs.at(i));
            }
            node->endAppend();
        }
        state.ResumeTiming();
        QReadLocker locker(node->geometryLock());
        benchmark::DoNotOptimize(node->pickingBounds());
    }
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    for (int vertices : {10000, 100000, 1000000})
        for (int selected : {10, 100})
            benchmark->Args({vertices, selected});
    benchmark->ArgNames({"vertices", "selected%"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(IsOnSelection)->Apply(sizes);
BENCHMARK(IsNearRay)->Apply(sizes);
BENCHMARK(GetIndicesNearRay)->Apply(sizes);
BENCHMARK(GetIndicesNearRayFullWalk)->Apply(sizes);
BENCHMARK(BuildPickingBounds)->Apply(sizes);

} // namespace
