// Chart layer ring: streaming appends with interval uploads, and the full
// extent rescan.
#include "QorWidgets/charts/ChartPlotGeometry.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

// The first component counts on from start while the others repeat with short periods. With start
// 0, sample 100 is (100, 3, 9, -2).
QVector<QVector4D> block(int count, int start)
{
    QVector<QVector4D> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = QVector4D(float(start + i), float(i % 97), float(i % 13), -float(i % 7));
    return samples;
}

// One 200 ms tick at 10^6 samples/s: 200 batches of 1000 samples, then the
// upload. A tick well below 200 ms of real time leaves no backlog.
void BM_StreamingTick(benchmark::State& state)
{
    application();
    CChartPlotGeometry geometry;
    geometry.setUsedAttributeTypes(CRingBufferGeometry::CustomVertex);
    geometry.setMaxSampleCount(10000000u);
    geometry.setGeometryUploadMode(TLV_Common::INTERVAL);
    qint64 rangeBytes = 0, wholeBytes = 0, uploads = 0;
    // Sorts the uploaded bytes by kind, so that the counters tell partial uploads from whole-array
    // ones.
    geometry.setUploadObserver([&](qint64, qint64 length, bool whole) {
        (whole ? wholeBytes : rangeBytes) += length;
    });
    const QVector<QVector4D> batch = block(1000, 0);
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i)
            geometry.appendCustomVertices(batch);
        // The tick is called directly, because no event loop runs here to fire a timer. One tick
        // appends 200,000 samples of 16 bytes, so 3.2 million bytes is the yardstick for
        // rangeBytesPerTick.
        QMetaObject::invokeMethod(&geometry, "onTimer", Qt::DirectConnection);
        ++uploads;
    }
    state.counters["rangeBytesPerTick"] = double(rangeBytes) / double(uploads);
    state.counters["wholeArrayBytesTotal"] = double(wholeBytes);
    state.counters["samples/s"] = benchmark::Counter(200000.0 * double(uploads), benchmark::Counter::kIsRate);
}
// Sixty ticks append 12 million samples to a ring of 10 million, so the run also covers the
// wrap-around, after tick 50.
BENCHMARK(BM_StreamingTick)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BoundingBoxRescan(benchmark::State& state)
{
    application();
    CChartPlotGeometry geometry;
    geometry.setUsedAttributeTypes(CRingBufferGeometry::CustomVertex);
    geometry.setMaxSampleCount(10000000u);
    // Ten blocks of a million fill the ring exactly to its limit. The largest first component,
    // 9,999,999, is still exact in a float.
    for (int i = 0; i < 10; ++i)
        geometry.appendCustomVertices(block(1000000, i * 1000000));
    for (auto _ : state) {
        // Without this, later passes could be answered from the extent already worked out instead
        // of a rescan.
        geometry.invalidateBoundingBox();
        benchmark::DoNotOptimize(geometry.boundingBox(7));
    }
    state.counters["samples"] = double(geometry.customVertexCount());
}
BENCHMARK(BM_BoundingBoxRescan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
