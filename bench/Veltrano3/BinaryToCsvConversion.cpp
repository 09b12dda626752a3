// A binary cartesian recording of 256 MiB (the writers' file size limit)
// converted into a CSV file beside it, as the recorder view's convert button
// does. Reports the input rate in MB/s and the process's peak memory
// (must stay at or below 512 MB; the whole conversion at or below 20 s).
#include "Veltrano3/signalstreams/BinaryToCsvConverter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstring>

namespace {

constexpr qint64 FileSize = 268435456;

void application()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    (void)instance;
}

// The header as the binary writers make it, then samples on a slow spiral.
bool writeRecording(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray type("mmCartesianSample");
    QByteArray header(4 + type.size() + 20, '\0');
    qToLittleEndian(qint32(type.size()), header.data());
    std::memcpy(header.data() + 4, type.constData(), size_t(type.size()));
    qToLittleEndian(quint64(0), header.data() + 4 + type.size());
    qToLittleEndian(quint64(0), header.data() + 12 + type.size());
    qToLittleEndian(qint32(50000), header.data() + 20 + type.size());
    file.write(header);
    const qint64 records = (FileSize - header.size()) / 12;
    QByteArray chunk;
    for (qint64 index = 0; index < records;) {
        chunk.clear();
        for (int n = 0; n < 65536 && index < records; ++n, ++index) {
            const float values[3] = {float(index % 100000) * 0.001f, -float(index % 7919) * 0.5f, 1.25f};
            char bytes[12];
            for (int field = 0; field < 3; ++field) {
                quint32 bits;
                std::memcpy(&bits, &values[field], 4);
                qToLittleEndian(bits, bytes + 4 * field);
            }
            chunk.append(bytes, 12);
        }
        if (file.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

void BM_CartesianRecordingToCsv(benchmark::State& state)
{
    application();
    QTemporaryDir folder;
    const QString input = folder.filePath("Pos_000000.bin");
    if (!writeRecording(input)) {
        state.SkipWithError("could not write the recording");
        return;
    }
    const qint64 inputSize = QFile(input).size();
    for (auto _ : state) {
        QFile in(input);
        QFile out(folder.filePath("Pos_000000.csv"));
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            state.SkipWithError("could not open the files");
            return;
        }
        const auto outcome = CBinaryToCsvConverter().convert(in, out);
        out.close();
        if (outcome != CBinaryToCsvConverter::Outcome::Converted) {
            state.SkipWithError("the conversion failed");
            return;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.SetBytesProcessed(state.iterations() * inputSize);
    state.counters["input_MB_per_s"] =
        benchmark::Counter(double(state.iterations()) * double(inputSize) / 1e6, benchmark::Counter::kIsRate);
    state.counters["peak_memory_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["csv_MB"] = double(QFile(folder.filePath("Pos_000000.csv")).size()) / 1e6;
}

} // namespace

BENCHMARK(BM_CartesianRecordingToCsv)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
