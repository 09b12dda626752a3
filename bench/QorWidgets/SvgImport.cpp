// Importing a large SVG drawing (100,000 elements, a third each lines,
// five-point polylines and paths of curves and an arc, about 12 MB, written by
// the benchmark) into raw lines: at least twice as fast as rsvg-convert
// rendering the same file, measured in the same run; likewise drawings of
// 10^4 and 10^5 such paths alone, where the cost per path shows beside
// rsvg-convert's fixed start.
#include "QorWidgets/vectorfiles/svg/PylFromSvg.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

QString pathElement(int i)
{
    const double x = (i % 400) * 0.5, y = (i / 400) * 0.8;
    return QStringLiteral("<path d=\"M%1 %2 C%3 %4 %5 %4 %5 %2 S%6 %7 %6 %2 Q%7 %4 %1 %7 "
                          "A0.2 0.1 15 0 1 %3 %2\" fill=\"none\" stroke=\"black\" "
                          "stroke-width=\"0.1\"/>\n")
        .arg(x).arg(y).arg(x + 0.1).arg(y + 0.3).arg(x + 0.2).arg(x + 0.4).arg(y + 0.5);
}

// A drawing of 'count' paths alone, written once per count.
QString pathsDrawing(int count)
{
    static QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("paths%1.svg").arg(count));
    if (!QFile::exists(fileName)) {
        QFile file(fileName);
        file.open(QIODevice::WriteOnly);
        file.write("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200mm\" "
                   "height=\"200mm\" viewBox=\"0 0 200 200\">\n");
        for (int i = 0; i < count; ++i)
            file.write(pathElement(i).toUtf8());
        file.write("</svg>\n");
    }
    return fileName;
}

const QString& drawing()
{
    static QTemporaryDir folder;
    static const QString fileName = folder.filePath(QStringLiteral("large.svg"));
    static bool written = false;
    if (!written) {
        QFile file(fileName);
        file.open(QIODevice::WriteOnly);
        file.write("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200mm\" "
                   "height=\"200mm\" viewBox=\"0 0 200 200\">\n");
        for (int i = 0; i < 100000; ++i) {
            const double x = (i % 400) * 0.5, y = (i / 400) * 0.8;
            QString element;
            switch (i % 3) {
            case 0:
                element = QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"black\" "
                                         "stroke-width=\"0.1\"/>\n")
                              .arg(x).arg(y).arg(x + 0.4).arg(y + 0.3);
                break;
            case 1:
                element = QStringLiteral("<polyline points=\"%1,%2 %3,%2 %3,%4 %1,%4 %1,%5\" fill=\"none\" "
                                         "stroke=\"black\" stroke-width=\"0.1\"/>\n")
                              .arg(x).arg(y).arg(x + 0.4).arg(y + 0.6).arg(y + 0.1);
                break;
            default:
                element = pathElement(i);
                break;
            }
            file.write(element.toUtf8());
        }
        file.write("</svg>\n");
        written = true;
    }
    return fileName;
}

} // namespace

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

// The import and rsvg-convert rendering the same file to a PNG take turns, the
// same number of runs each; each side's median is reported, and how many
// times faster the import is (the goal: twice). The benchmark's own time is
// the import's.
static void importBesideRsvgConvert(benchmark::State& state, const QString& fileName)
{
    state.counters["megabytes"] = double(QFile(fileName).size()) / 1e6;
    const QByteArray command =
        "rsvg-convert -o " + fileName.toLocal8Bit() + ".png " + fileName.toLocal8Bit() + " 2>/dev/null";
    const bool withRsvg = std::system("command -v rsvg-convert >/dev/null 2>&1") == 0;
    std::vector<double> imports;
    std::vector<double> renderings;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CPylFromSvg reader(1234, nullptr);
        reader.setFlatness(0.01f);
        QByteArray data;
        benchmark::DoNotOptimize(reader.convertFile(fileName, data));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        imports.push_back(seconds);
        state.counters["words"] = double(data.size() / 2);
        if (withRsvg) {
            timer.restart();
            if (std::system(command.constData()) != 0) {
                state.SkipWithError("rsvg-convert failed");
                break;
            }
            renderings.push_back(double(timer.nsecsElapsed()) / 1e9);
        }
    }
    state.counters["runs_each"] = double(imports.size());
    state.counters["import_median_ms"] = median(imports) * 1e3;
    if (!renderings.empty()) {
        state.counters["rsvg_convert_median_ms"] = median(renderings) * 1e3;
        state.counters["times_faster_than_rsvg"] = median(renderings) / median(imports);
    }
    state.counters["goal_times_faster_than_rsvg"] = 2;
}

static void BM_ImportLargeSvgBesideRsvgConvert(benchmark::State& state)
{
    importBesideRsvgConvert(state, drawing());
}
BENCHMARK(BM_ImportLargeSvgBesideRsvgConvert)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The argument is the number of paths.
static void BM_ImportPathsBesideRsvgConvert(benchmark::State& state)
{
    importBesideRsvgConvert(state, pathsDrawing(int(state.range(0))));
}
BENCHMARK(BM_ImportPathsBesideRsvgConvert)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// A single path of about 50 MB of line commands: must finish well within 10 s.
static void BM_ImportFiftyMegabytePath(benchmark::State& state)
{
    static QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("path.svg"));
    {
        QFile file(fileName);
        file.open(QIODevice::WriteOnly);
        file.write("<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0 0");
        QByteArray chunk;
        for (int i = 0; i < 1000; ++i)
            chunk += " L" + QByteArray::number(i % 97) + "." + QByteArray::number(i % 10) + " " +
                     QByteArray::number(i % 89) + ".25";
        while (file.size() < 50 * 1000 * 1000)
            file.write(chunk);
        file.write("\"/></svg>\n");
    }
    for (auto _ : state) {
        CPylFromSvg reader(1234, nullptr);
        QByteArray data;
        benchmark::DoNotOptimize(reader.convertFile(fileName, data));
        state.counters["words"] = double(data.size() / 2);
    }
}
BENCHMARK(BM_ImportFiftyMegabytePath)->Unit(benchmark::kMillisecond)->Iterations(1);
