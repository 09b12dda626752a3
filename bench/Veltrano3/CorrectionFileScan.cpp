// Finding the subframes of a lookup-table correction file without subframe
// lines, which the import page does on every change of its state.
#include "Veltrano3/wizard/ImportPage.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const qint64 FileSize = 10LL << 20;

// A table of numbers as a ".corx" holds them, without any subframe line.
const QString& tableFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString name = folder.filePath(QStringLiteral("table.corx"));
        QFile file(name);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("<?xml version=\"1.0\"?>\n<CORRECTION>\n");
            QByteArray line;
            for (int row = 0; file.size() < FileSize; ++row) {
                line = "  <point x=\"" + QByteArray::number(row % 1024) + "\" y=\"" + QByteArray::number(row / 1024)
                       + "\" dx=\"0.0125\" dy=\"-0.0071\"/>\n";
                file.write(line);
            }
            file.write("</CORRECTION>\n");
        }
        return name;
    }();
    return path;
}

void CorrectionFileScan(benchmark::State& state)
{
    const QString& path = tableFile();
    for (auto _ : state) {
        const unsigned subframes = CImportPage::scanSubframes(path);
        benchmark::DoNotOptimize(subframes);
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(CorrectionFileScan)->Unit(benchmark::kMillisecond);

// Again for a file scanned before: what each later state change costs.
void CorrectionFileScanKept(benchmark::State& state)
{
    const QString& path = tableFile();
    CImportPage::subframesOf(path);
    for (auto _ : state) {
        const unsigned subframes = CImportPage::subframesOf(path);
        benchmark::DoNotOptimize(subframes);
    }
}
BENCHMARK(CorrectionFileScanKept)->Unit(benchmark::kMicrosecond);

} // namespace
