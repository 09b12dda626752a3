// The live-recording hot path of the ring-buffer geometry: single appends,
// block appends, bytes uploaded per 200 ms tick at 100,000 samples/s, and the
// resident memory of a 7,200,000-sample ring.
#include "TLV_Common/graphics3d/RingBufferGeometry.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_RingBufferAppends";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

// N single appends into a ring of N samples, each after a whole-array hand-over
// of the growth steps: the time per append must not depend on N.
void SingleVertexAppends(benchmark::State& state)
{
    application();
    const unsigned int count = unsigned(state.range(0));
    for (auto _ : state) {
        CRingBufferGeometry geometry;
        geometry.setUsedAttributeTypes(CRingBufferGeometry::Vertex);
        geometry.setMaxSampleCount(count);
        for (unsigned int i = 0; i < count; ++i)
            geometry.appendVertex(QVector3D(float(i), 0.0f, 0.0f));
        benchmark::DoNotOptimize(geometry.vertexCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SingleVertexAppends)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// Appends to a full ring (the steady state of a recording), one by one.
void SingleAppendsToAFullRing(benchmark::State& state)
{
    application();
    CRingBufferGeometry geometry;
    geometry.setUsedAttributeTypes(CRingBufferGeometry::Vertex);
    geometry.setMaxSampleCount(1000000);
    geometry.appendVertices(QVector<QVector3D>(1000000));
    geometry.applyGeometry();
    float x = 0;
    for (auto _ : state)
        geometry.appendVertex(QVector3D(x += 1.0f, 0.0f, 0.0f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SingleAppendsToAFullRing);

// Blocks of 10,000 samples into a full ring: one memory copy per run.
void BlockAppends(benchmark::State& state)
{
    application();
    CRingBufferGeometry geometry;
    geometry.setUsedAttributeTypes(CRingBufferGeometry::CustomVertex);
    geometry.setMaxSampleCount(1000000);
    const QVector<QVector4D> block(10000, QVector4D(1, 2, 3, 4));
    geometry.appendCustomVertices(QVector<QVector4D>(1000000));
    geometry.appendCustomVertices(block); // the one copy after the hand-over
    for (auto _ : state)
        geometry.appendCustomVertices(block);
    state.SetBytesProcessed(state.iterations() * block.size() * 16);
}
BENCHMARK(BlockAppends);

// 20,000 samples (100,000/s for 200 ms) per INTERVAL tick on a full ring.
void BytesPerTick(benchmark::State& state)
{
    application();
    CRingBufferGeometry geometry;
    geometry.setUsedAttributeTypes(CRingBufferGeometry::CustomVertex);
    geometry.setMaxSampleCount(7200000);
    geometry.setGeometryUploadInterval(3600000);
    geometry.setGeometryUploadMode(TLV_Common::INTERVAL);
    qint64 uploaded = 0;
    geometry.setUploadObserver([&](qint64, qint64 length, bool whole) {
        if (!whole)
            uploaded += length;
    });
    const QVector<QVector4D> tick(20000, QVector4D(1, 2, 3, 4));
    geometry.appendCustomVertices(QVector<QVector4D>(7200000));
    QMetaObject::invokeMethod(&geometry, "onTimer");
    uploaded = 0;
    qint64 ticks = 0;
    qint64 most = 0;
    for (auto _ : state) {
        const qint64 before = uploaded;
        geometry.appendCustomVertices(tick);
        QMetaObject::invokeMethod(&geometry, "onTimer");
        most = qMax(most, uploaded - before);
        ++ticks;
    }
    state.counters["bytes/tick"] = double(uploaded) / double(ticks);
    state.counters["most bytes/tick"] = double(most);
    state.counters["limit"] = 20000.0 * 16 + 16;
}
BENCHMARK(BytesPerTick);

void ResidentMemoryOfAFullRing(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        const double before = residentBytes();
        CRingBufferGeometry geometry;
        geometry.setUsedAttributeTypes(CRingBufferGeometry::CustomVertex);
        geometry.setMaxSampleCount(7200000);
        const QVector<QVector4D> block(100000, QVector4D(1, 2, 3, 4));
        for (int i = 0; i < 80; ++i)
            geometry.appendCustomVertices(block);
        geometry.applyGeometry();
        state.counters["resident MB"] = (residentBytes() - before) / 1e6;
        state.counters["ring MB"] = 7200000.0 * 16 / 1e6;
    }
}
BENCHMARK(ResidentMemoryOfAFullRing)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
