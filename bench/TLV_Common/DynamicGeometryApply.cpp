// One applyGeometry() of a 10,000-element geometry after one element changed:
// time and bytes handed to the buffer per apply (the whole array, copied once).
#include "TLV_Common/graphics3d/DynamicGeometry.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_DynamicGeometryApply";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

void ApplyTenThousandElements(benchmark::State& state)
{
    application();
    CDynamicGeometry geometry;
    for (int i = 0; i < 10000; ++i) {
        geometry.appendVertex(QVector3D(i, i, 0));
        geometry.appendColor(QVector4D(1, 0, 0, 1));
    }
    geometry.applyGeometry();
    Qt3DRender::QBuffer* buffer = geometry.attributes().first()->buffer();
    qint64 bytes = 0;
    unsigned int position = 0;
    for (auto _ : state) {
        geometry.setVertex(position, QVector3D(1, 2, 3), TLV_Common::INTERVAL);
        geometry.applyGeometry();
        bytes += buffer->data().size();
        position = (position + 1) % 10000;
    }
    state.counters["bytes/apply"] = double(bytes) / double(state.iterations());
    state.SetBytesProcessed(bytes);
}
BENCHMARK(ApplyTenThousandElements);

} // namespace
