// Importing large DXF and HPGL files. Targets: a DXF of 100,000 entities
// (lines, arcs, bulged polylines, one spline in ten) and an HPGL file of
// 10 MB without line breaks, each in under 2 s. ezdxf's own reading of the
// same DXF is timed in the same run for comparison. The same mix at 10^6
// entities gives the importer's peak memory beside the size of what it
// returns, its floor: the goal is a small multiple of it.
#include "QorWidgets/vectorfiles/dxf/PylFromDxf.h"
#include "QorWidgets/vectorfiles/hpgl/PylFromPlt.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

const char* writer = R"(
import sys, ezdxf
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for i in range(int(sys.argv[2])):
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
        ok = QProcess::execute(QStringLiteral("/usr/bin/python3"), {"-c", writer, dxf, QStringLiteral("100000")}) == 0;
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

// A line of /proc/self/status in MB ("VmHWM", "VmRSS"), -1 without it.
double statusMegabytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return -1.0;
}

// Starts the process's peak resident size anew from what it holds now.
bool resetPeakResidentSize()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    return bool(clearRefs.flush());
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

// The peak resident size while a DXF of 10^6 entities is imported, beside
// the bytes the import returns (which the peak includes).
static void BM_DxfImportMillionEntitiesPeakMemory(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString dxf = folder.filePath(QStringLiteral("million.dxf"));
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {"-c", writer, dxf, QStringLiteral("1000000")}) != 0) {
        state.SkipWithError("python3-ezdxf is needed");
        return;
    }
    for (auto _ : state) {
        QByteArray data;
        const double before = statusMegabytes("VmRSS");
        if (!resetPeakResidentSize()) {
            state.SkipWithError("the peak resident size cannot be reset (/proc/self/clear_refs)");
            return;
        }
        {
            CPylFromDxf converter(1234, nullptr);
            benchmark::DoNotOptimize(converter.convertFile(dxf, data));
        }
        const double peak = statusMegabytes("VmHWM");
        const double output = double(data.size()) / (1024.0 * 1024.0);
        state.counters["input_file_mb"] = double(QFileInfo(dxf).size()) / (1024.0 * 1024.0);
        state.counters["output_mb"] = output;
        state.counters["rss_before_mb"] = before;
        state.counters["peak_rss_mb"] = peak;
        state.counters["peak_growth_mb"] = peak - before;
        state.counters["peak_growth_per_output"] = output > 0 ? (peak - before) / output : -1.0;
    }
}
BENCHMARK(BM_DxfImportMillionEntitiesPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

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
