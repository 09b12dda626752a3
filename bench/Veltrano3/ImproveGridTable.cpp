// The improve grid: setting up the table for the default 57 x 57 grid, loading
// and importing a 201 x 201 grid from its files and writing the Zed file that
// the improve calculation hands to the protocol library.
#include "ProgramEnvironment.h"

#include "Veltrano3/wizard/ImproveGrid.h"
#include "Veltrano3/wizard/ImproveMeasureHeaderModel.h"
#include "Veltrano3/wizard/ImproveMeasureTableModel.h"
#include "Veltrano3/wizard/ImproveMeasureTableWidget.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QApplication* application()
{
    static QTemporaryDir home;
    static int argc = 1;
    static char name[] = "bench_ImproveGridTable";
    static char* argv[] = {name, nullptr};
    prepareProgramEnvironment(home, "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    // The Zed writer logs the whole file; the benchmark measures the file.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    return app;
}

// A grid of this dimension with a delta at every point.
CImproveGrid filledGrid(int dimension)
{
    CImproveGrid grid;
    grid.reset(dimension, 111.685f);
    for (int i = 0; i < grid.deltas().size(); ++i)
        grid.deltas()[i] = {0.0001f * float(i % 97) - 0.004f, -0.00003f * float(i % 53)};
    return grid;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

void TableInitAndResize(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        CImproveMeasureTableModel model(nullptr);
        CImproveMeasureHeaderModel header;
        CImproveMeasureTableWidget table;
        table.resize(900, 600);
        table.setContentModel(&model);
        table.setHeaderModel(&header);
        table.show();
        table.init();
        table.resizeAllColumns();
        QApplication::processEvents();
    }
}
BENCHMARK(TableInitAndResize)->Unit(benchmark::kMillisecond);

void ZedLoad201(benchmark::State& state)
{
    application();
    const QString path = folder().filePath(QStringLiteral("large.zed"));
    filledGrid(201).saveZedFile(path, nullptr);
    CImproveMeasureTableModel model(nullptr);
    for (auto _ : state) {
        const bool loaded = model.loadDataFromZedFile(path);
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(ZedLoad201)->Unit(benchmark::kMillisecond);

void CsvImport201(benchmark::State& state)
{
    application();
    const QString path = folder().filePath(QStringLiteral("large.csv"));
    filledGrid(201).saveCsvFile(path, false, nullptr);
    CImproveMeasureTableModel model(nullptr);
    for (auto _ : state) {
        const bool imported = model.importDataFromCsvFile(path, false);
        benchmark::DoNotOptimize(imported);
    }
}
BENCHMARK(CsvImport201)->Unit(benchmark::kMillisecond);

void ZedWrite57(benchmark::State& state)
{
    application();
    const QString path = folder().filePath(QStringLiteral("default.zed"));
    const CImproveGrid grid = filledGrid(57);
    for (auto _ : state) {
        const bool written = grid.saveZedFile(path, nullptr);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(ZedWrite57)->Unit(benchmark::kMillisecond);

} // namespace
