// Importing large IGES files. Target: 100,000 entities (lines, circular arcs,
// copious data, 1,000 B-spline curves) in under 3 s, and twice the entities in
// less than 2.5 times that.
#include "QorWidgets/vectorfiles/iges/PylFromIgs.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds one 80-column record: 72 columns of data, padded or cut to fit, the section letter and a
// seven-digit number with leading zeros.
QString line(const QString& data, char section, int number)
{
    return data.leftJustified(72, QLatin1Char(' '), true) + QLatin1Char(section) +
           QStringLiteral("%1").arg(number, 7, 10, QLatin1Char('0'));
}

// Right-aligned in eight columns. A longer number would not be cut and would shift the fields
// behind it.
QString field(int value)
{
    return QStringLiteral("%1").arg(value, 8);
}

// 'count' entities: per hundred, 50 lines, 30 arcs, 19 copious data and
// (every hundredth) one B-spline.
QString writeFile(const QString& fileName, int count)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QStringList directory, parameters;
    int p = 1;
    for (int k = 0; k < count; ++k) {
        // Spreads the entities over a grid 500 wide: k = 1234 lands at x = 234, y = 2.
        const float x = float(k % 500), y = float(k / 500);
        int type = 110, form = 0;
        QString values;
        const int kind = k % 100;
        if (kind < 50) {
            values = QStringLiteral("%1,%2,0,%3,%4,0").arg(x).arg(y).arg(x + 0.5).arg(y + 0.25);
        } else if (kind < 80) {
            // Centre, start and end point of a quarter circle with radius 0.4.
            type = 100;
            values = QStringLiteral("0,%1,%2,%3,%2,%1,%4").arg(x).arg(y).arg(x + 0.4).arg(y + 0.4);
        } else if (kind < 99) {
            type = 106;
            form = 12;
            values = QStringLiteral("1,4,0,%1,%2,%3,%2,%3,%4,%1,%4").arg(x).arg(y).arg(x + 0.3).arg(y + 0.3);
        } else {
            // A cubic curve with four control points; the weight of 2 on the second one makes it
            // rational.
            type = 126;
            values = QStringLiteral("3,3,1,0,0,0,0,0,0,0,1,1,1,1,1,2,1,1,%1,%2,0,%3,%4,0,%5,%4,0,%6,%2,0,0,1,0,0,1")
                         .arg(x).arg(y).arg(x + 0.1).arg(y + 0.4).arg(x + 0.3).arg(x + 0.4);
        }
        const QString text = QString::number(type) + QLatin1Char(',') + values + QLatin1Char(';');
        // Kept because the directory entry names the first parameter line and how many there are.
        // The text is cut into pieces of 64 characters, leaving columns 65 to 72 for the number of
        // the directory line it belongs to: 130 characters take three lines.
        const int firstP = p;
        for (int i = 0; i < text.size(); i += 64)
            parameters << line(text.mid(i, 64).leftJustified(64) + field(2 * k + 1), 'P', p++);
        // Each entity has two directory lines, numbered 2k + 1 and 2k + 2, so the first entity has
        // 1 and 2.
        directory << line(field(type) + field(firstP) + field(0).repeated(6) + QStringLiteral("00000000"), 'D',
                          2 * k + 1);
        directory << line(field(type) + field(0) + field(0) + field(p - firstP) + field(form), 'D', 2 * k + 2);
    }
    // The format wants all directory lines before the parameter lines, which is why the two were
    // gathered in separate lists.
    const QStringList all = QStringList{line("Benchmark", 'S', 1), line(",,;", 'G', 1)} + directory + parameters +
                            QStringList{line("S0000001G0000001", 'T', 1)};
    file.write((all.join('\n') + '\n').toLatin1());
    return fileName;
}

void BM_ImportIges(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString fileName = writeFile(folder.filePath("large.igs"), int(state.range(0)));
    for (auto _ : state) {
        // A fresh reader and output buffer per pass, so no pass builds on an earlier one.
        CPylFromIgs reader(1234, nullptr);
        reader.setFlatness(0.01f);
        QByteArray data;
        benchmark::DoNotOptimize(reader.convertFile(fileName, data));
        state.counters["words"] = double(data.size() / 2);
    }
}
BENCHMARK(BM_ImportIges)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
