// Importing a large SVG drawing (100,000 lines, polylines and curved paths,
// about 12 MB) into raw lines: at least twice as fast as rsvg-convert
// rendering the same file, measured in the same run.
#include "QorWidgets/vectorfiles/svg/PylFromSvg.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace {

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
                element = QStringLiteral("<path d=\"M%1 %2 C%3 %4 %5 %4 %5 %2 S%6 %7 %6 %2 Q%7 %4 %1 %7 "
                                         "A0.2 0.1 15 0 1 %3 %2\" fill=\"none\" stroke=\"black\" "
                                         "stroke-width=\"0.1\"/>\n")
                              .arg(x).arg(y).arg(x + 0.1).arg(y + 0.3).arg(x + 0.2).arg(x + 0.4).arg(y + 0.5);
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

// rsvg-convert rendering the drawing to a PNG, once per run; 0 without it.
double rsvgSeconds()
{
    static const double seconds = [] {
        const QByteArray command =
            "rsvg-convert -o " + drawing().toLocal8Bit() + ".png " + drawing().toLocal8Bit() + " 2>/dev/null";
        QElapsedTimer timer;
        timer.start();
        const int status = std::system(command.constData());
        return status == 0 ? double(timer.nsecsElapsed()) / 1e9 : 0.0;
    }();
    return seconds;
}

} // namespace

// Beside the import's own time: rsvg-convert's on the same file in the same
// run, and how many times faster the import is (the goal: twice).
static void BM_ImportLargeSvg(benchmark::State& state)
{
    const QString fileName = drawing();
    state.counters["megabytes"] = double(QFile(fileName).size()) / 1e6;
    const double rsvg = rsvgSeconds();
    double fastest = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CPylFromSvg reader(1234, nullptr);
        reader.setFlatness(0.01f);
        QByteArray data;
        benchmark::DoNotOptimize(reader.convertFile(fileName, data));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        fastest = fastest == 0 ? seconds : std::min(fastest, seconds);
        state.counters["words"] = double(data.size() / 2);
    }
    if (rsvg > 0) {
        state.counters["rsvg_convert_ms"] = rsvg * 1e3;
        state.counters["times_faster_than_rsvg"] = rsvg / fastest;
    }
    state.counters["goal_times_faster_than_rsvg"] = 2;
}
BENCHMARK(BM_ImportLargeSvg)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_RsvgConvertSameFile(benchmark::State& state)
{
    const QByteArray command = "rsvg-convert -o " + drawing().toLocal8Bit() + ".png " + drawing().toLocal8Bit();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.constData()));
}
BENCHMARK(BM_RsvgConvertSameFile)->Unit(benchmark::kMillisecond)->Iterations(2);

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
