// Picking primitives on one core: frustum line tests and ray/box slab tests,
// reported in lines per second.
#include "TLV_Common/graphics3d/Box3D.h"
#include "TLV_Common/graphics3d/Frustum.h"
#include "TLV_Common/graphics3d/Ray3D.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<QVector3D> randomPoints(size_t count)
{
    // The fixed seed gives the same points in every run, which keeps results comparable.
    std::mt19937 random(7);
    // x and y lie between -30 and 30; z is shifted by -10 to between -40 and 20, centred on the
    // middle of the box tested below.
    std::uniform_real_distribution<float> coordinate(-30.0f, 30.0f);
    std::vector<QVector3D> points(count);
    for (auto& point : points)
        point = QVector3D(coordinate(random), coordinate(random), coordinate(random) - 10.0f);
    return points;
}

void FrustumContainsLine(benchmark::State& state)
{
    CFrustum frustum;
    // Near corners at z = -1, then far corners at z = -10 in the same order, ten times as large,
    // so the side planes meet at the origin.
    frustum.update(QVector3D(-2, 1, -1), QVector3D(2, 1, -1), QVector3D(2, -1, -1), QVector3D(-2, -1, -1),
                   QVector3D(-20, 10, -10), QVector3D(20, 10, -10), QVector3D(20, -10, -10),
                   QVector3D(-20, -10, -10));
    const std::vector<QVector3D> points = randomPoints(4096);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(frustum.containsLine(points[i], points[i + 1]));
        // Steps through the points in pairs. The mask needs a power of two as the count: after
        // 4094, 4096 & 4095 is 0, so i + 1 never passes 4095.
        i = (i + 2) & 4095;
    }
    state.counters["lines/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(FrustumContainsLine);

void RayBoxIntersection(benchmark::State& state)
{
    const CBox3D box(QVector3D(-5, -5, -15), QVector3D(5, 5, -5));
    const std::vector<QVector3D> points = randomPoints(4096);
    size_t i = 0;
    float tmin = 0;
    float tmax = 0;
    for (auto _ : state) {
        // Building the ray is part of the measured time.
        const CRay3D ray = CRay3D::rayThroughPoints(points[i], points[i + 1]);
        benchmark::DoNotOptimize(box.intersection(ray, &tmin, &tmax));
        i = (i + 2) & 4095;
    }
    state.counters["lines/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RayBoxIntersection);

} // namespace
