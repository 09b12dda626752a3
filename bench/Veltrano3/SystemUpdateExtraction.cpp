// Unpacking a release package (three deflated update files) into the system
// update's temporary files: throughput and how far the peak memory grows.
// "unzip -p > /dev/null" on the same package is measured beside it.
#include "TLV_CAL/packages/ZipArchiveReader.h"
#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <map>

namespace {

// On Linux ru_maxrss is in kilobytes and is a high-water mark that never falls. A later run
// therefore shows growth only where it exceeds the peak of the runs before it.
long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QApplication& application()
{
    // A platform chosen from outside is kept. The variable must be set before the instance below
    // is built, since Qt reads it there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_SystemUpdateExtraction";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

// Shared by both benchmarks, so they work on the same packages; deleted with its contents at exit.
QTemporaryDir& folder()
{
    static QTemporaryDir instance;
    return instance;
}

// A package whose three entries hold 'megabytes' each, written once per size
// by Python's zipfile (deflated, firmware-like content that packs about 4:1).
QString package(int megabytes)
{
    // A failure is stored too, as an empty path, so the script is not run again for that size.
    static std::map<int, QString> made;
    auto found = made.find(megabytes);
    if (found != made.end())
        return found->second;
    const QString path = folder().filePath(QStringLiteral("release_%1.zip").arg(megabytes));
    // The size is shifted by 20 bits: 10 gives 10485760 bytes per entry. The fixed seed repeats
    // the same content in each run, and the last block is cut so that an entry ends exactly at its
    // size.
    const char* script = R"PY(
import random, sys, zipfile
path, size = sys.argv[1], int(sys.argv[2]) << 20
generator = random.Random(20261215)
words = [bytes(generator.getrandbits(8) for _ in range(generator.randint(2, 12))) for _ in range(4096)]
pool = b"".join(generator.choice(words) for _ in range(150000))
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as archive:
    for name in ("QOR4_rootfs_1.swu", "QOR_FPGA_1.swu", "fw_1.swu"):
        with archive.open(name, "w", force_zip64=True) as entry:
            written = 0
            while written < size:
                at = generator.randrange(len(pool))
                block = (pool[at:] + pool[:at])[:size - written]
                entry.write(block)
                written += len(block)
)PY";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path,
                                             QString::number(megabytes)});
    // No time limit, because a large package can take longer than QProcess waits by default.
    python.waitForFinished(-1);
    made[megabytes] = python.exitCode() == 0 ? path : QString();
    return made[megabytes];
}

void BM_ExtractUpdateFiles(benchmark::State& state)
{
    // Must exist before the widget below is constructed.
    application();
    const QString path = package(static_cast<int>(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("python3 could not write the package");
        return;
    }
    QTemporaryDir logs;
    CMaintenanceEnvironment environment;
    environment.logFolder = logs.path();
    environment.configurationFolder = logs.path();
    CControllerRootNodeWidget widget(nullptr, environment);
    TLV_CAL::CZipArchiveReader reader(path.toStdString());
    // Fills the list that the sum below reads, and keeps the listing out of the measured time.
    reader.listEntries();
    std::uint64_t bytes = 0;
    for (const auto& entry : reader.entries())
        bytes += entry.size;

    // Taken after the widget and the listing are in place, so the growth covers the extraction
    // alone. The memory of the Python child does not count, as RUSAGE_SELF covers this process
    // only.
    const long peakBefore = peakResidentKilobytes();
    for (auto _ : state) {
        if (!widget.extractUpdateFiles(reader)) {
            state.SkipWithError("extraction failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["peak_growth_MB"] = double(peakResidentKilobytes() - peakBefore) / 1024.0;
}

// Starts one unzip process per iteration, so the time includes launching it.
void BM_UnzipToNull(benchmark::State& state)
{
    const QString path = package(static_cast<int>(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("python3 could not write the package");
        return;
    }
    for (auto _ : state) {
        QProcess unzip;
        unzip.setStandardOutputFile(QProcess::nullDevice());
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path});
        unzip.waitForFinished(-1);
    }
    // Three entries of the given size: 10 gives 31457280 bytes per iteration, counted unpacked.
    state.SetBytesProcessed(static_cast<int64_t>(state.range(0)) * 3 * (1 << 20) * state.iterations());
}

} // namespace

// Real time is used because the work of the unzip child would not show in this process's CPU time.
BENCHMARK(BM_ExtractUpdateFiles)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_UnzipToNull)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
