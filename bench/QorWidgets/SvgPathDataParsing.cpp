// Parsing path data of 100,000 coordinate pairs after one line command, split
// into the clean-up of setData and the parse with its signals.
#include "QorWidgets/vectorfiles/svg/SvgPathDataParser.h"

#include <benchmark/benchmark.h>

namespace {

const QString& longLine()
{
    // Built once, on the first call; later calls return the same string. After the one L come
    // 100,000 pairs, so the parser has to repeat the line command by itself. i = 1 appends
    // "0.25,-0.50 " and the last pair is "25000.00,-50000.00 ".
    static const QString data = [] {
        QString text = QStringLiteral("M0,0 L");
        for (int i = 1; i <= 100000; ++i)
            text += QString::number(i * 0.25, 'f', 2) + QLatin1Char(',') + QString::number(-i * 0.5, 'f', 2)
                    + QLatin1Char(' ');
        return text;
    }();
    return data;
}

void SetDataOfLongLine(benchmark::State& state)
{
    for (auto _ : state) {
        CSvgPathDataParser parser;
        parser.setData(longLine());
    }
    state.SetBytesProcessed(state.iterations() * longLine().size());
}

void ParseLongLine(benchmark::State& state)
{
    int lines = 0;
    for (auto _ : state) {
        // A fresh parser is filled and connected with the clock stopped, so the timed part is
        // parse() with its signals.
        state.PauseTiming();
        CSvgPathDataParser parser;
        parser.setData(longLine());
        QObject::connect(&parser, &CSvgPathDataParser::newAbsoluteLineToCommand, [&lines](QPointF&) { ++lines; });
        state.ResumeTiming();
        benchmark::DoNotOptimize(parser.parse());
    }
    // lines runs on over the whole loop and is divided here by the iterations, which gives the
    // signals per parse.
    state.counters["lines"] = benchmark::Counter(lines, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * longLine().size());
}

} // namespace

BENCHMARK(SetDataOfLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseLongLine)->Unit(benchmark::kMillisecond);
