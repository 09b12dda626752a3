// Importing large DXF and HPGL files. Targets: a DXF of 100,000 entities
// (lines, arcs, bulged polylines, one spline in ten) and an HPGL file of
// 10 MB without line breaks, each in under 2 s. ezdxf's own reading of the
// same DXF is timed in the same run for comparison.
#include "QorWidgets/vectorfiles/dxf/PylFromDxf.h"
#include "QorWidgets/vectorfiles/hpgl/PylFromPlt.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const char* writer = R"(
import sys, ezdxf
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for i in range(100000):
    x = (i % 300) * 3.0
    y = (i // 300) * 3.0
    k = i % 10
    if k == 0:
        s = msp.add_spline(degree=3)
        s.control_points = [(x, y, 0), (x + 1, y + 2, 0), (x + 2, y - 1, 0), (x + 3, y + 1, 0)]
        s.knots = [0, 0, 0, 0, 1, 1, 1, 1]
    elif k < 5:
        msp.add_line((x, y), (x + 2, y + 1))
    elif k < 8:
        msp.add_arc((x, y), 1.0, 10, 200)
    else:
        msp.add_lwpolyline([(x, y, 0, 0, 0.5), (x + 2, y, 0, 0, -1), (x + 2, y + 2, 0, 0, 0)], format="xyseb")
doc.saveas(sys.argv[1])
)";

struct Files
{
    QTemporaryDir folder;
    QString dxf = folder.filePath(QStringLiteral("large.dxf"));
    QString plt = folder.filePath(QStringLiteral("large.plt"));
    bool ok = false;

    Files()
    {
        ok = QProcess::execute(QStringLiteral("/usr/bin/python3"), {"-c", writer, dxf}) == 0;
        QByteArray text = "IN;SP1;";
        int i = 0;
        while (text.size() < 10 * 1024 * 1024) {
            text += "PU" + QByteArray::number(i % 4000) + "," + QByteArray::number(i % 3000) + ";PD"
                    + QByteArray::number((i * 7) % 4000) + "," + QByteArray::number((i * 3) % 3000) + ";LT;";
            ++i;
        }
        QFile file(plt);
        ok = ok && file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
};

Files& files()
{
    static Files f;
    return f;
}

} // namespace

static void BM_DxfImport100kEntities(benchmark::State& state)
{
    if (!files().ok) {
        state.SkipWithError("python3-ezdxf is needed");
        return;
    }
    for (auto _ : state) {
        CPylFromDxf converter(1234, nullptr);
        QByteArray data;
        benchmark::DoNotOptimize(converter.convertFile(files().dxf, data));
        state.counters["bytes"] = double(data.size());
    }
    // ezdxf reading the same file, in the same run.
    QElapsedTimer timer;
    timer.start();
    const int rc = QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                     {"-c",
                                      "import sys, time, ezdxf\n"
                                      "t = time.perf_counter(); ezdxf.readfile(sys.argv[1])\n"
                                      "print('ezdxf.readfile: %.0f ms' % ((time.perf_counter() - t) * 1000))",
                                      files().dxf});
    state.counters["ezdxf_process_ms"] = rc == 0 ? double(timer.elapsed()) : -1.0;
}
BENCHMARK(BM_DxfImport100kEntities)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_HpglImport10MB(benchmark::State& state)
{
    if (!files().ok) {
        state.SkipWithError("fixture could not be written");
        return;
    }
    for (auto _ : state) {
        CPylFromPlt converter(1234, nullptr);
        QByteArray data;
        benchmark::DoNotOptimize(converter.convertFile(files().plt, data));
    }
}
BENCHMARK(BM_HpglImport10MB)->Unit(benchmark::kMillisecond)->Iterations(3);
