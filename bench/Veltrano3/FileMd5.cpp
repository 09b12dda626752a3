// Digest of a firmware-sized file: throughput and the memory it takes.
#include "Veltrano3/shell/UserInterfaceUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

const qint64 FileSize = 256LL << 20;

long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes the file once per run of the benchmark program.
const QString& firmwareFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString name = folder.filePath("firmware.img");
        QFile file(name);
        if (file.open(QIODevice::WriteOnly)) {
            QByteArray block(1 << 20, Qt::Uninitialized);
            for (int index = 0; index < block.size(); ++index)
                block[index] = char(index * 131 + 7);
            for (qint64 written = 0; written < FileSize; written += block.size())
                file.write(block);
        }
        return name;
    }();
    return path;
}

void FileMd5(benchmark::State& state)
{
    const QString& path = firmwareFile();
    // Warm the page cache in small pieces so that the digest, not the disk, is
    // measured, without raising the peak memory the counter compares with.
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            char buffer[1 << 16];
            while (file.read(buffer, sizeof buffer) > 0) {
            }
        }
    }
    const long peakBefore = peakResidentKilobytes();
    for (auto _ : state) {
        QFile file(path);
        const CUserInterfaceUtils::FileDigest digest = CUserInterfaceUtils::getFileMd5(file);
        if (!digest.second)
            state.SkipWithError("file could not be read");
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * FileSize);
    // Growth of the peak resident memory while digesting: flat means the file
    // was streamed, not read whole.
    state.counters["PeakGrowthMB"] = double(peakResidentKilobytes() - peakBefore) / 1024.0;
}

} // namespace

BENCHMARK(FileMd5)->Unit(benchmark::kMillisecond)->UseRealTime();
