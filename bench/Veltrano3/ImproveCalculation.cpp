// The improve calculation for the default 57 x 57 grid against the simulated
// controller on loopback, step by step: the snapshot of the grid, the Zed
// file, the protocol library's request sequence on the worker thread; and the
// longest time the GUI thread went without processing its events meanwhile.
#include "ProgramWithController.h"

#include "QorSim/CorrectionCommands.h"
#include "Veltrano3/wizard/ImproveMeasurePage.h"
#include "Veltrano3/wizard/ImproveMeasureTableModel.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QTimer>
#include <QtConcurrent>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

CProgramWithController& program()
{
    static CProgramWithController instance([](QorSim::CSimulator& simulator, QorSim::CDefaultCommands& commands,
                                              QorSim::CNodeTree& tree) {
        QorSim::addCorrectionNodes(tree, 100.0f, 0.9f);
        // The tree lives as long as the simulator's node commands.
        QorSim::installCorrectionCommands(simulator, std::shared_ptr<QorSim::CNodeTree>(&tree, [](auto*) {}),
                                          commands.session);
    });
    return instance;
}

void ImproveCalculation57(benchmark::State& state)
{
    CProgramWithController& bench = program();
    if (!bench.controller) {
        state.SkipWithError("no controller");
        return;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("improve.zed"));
    CImproveMeasureTableModel model(bench.controller);
    model.setFixedRows(2);
    for (int row = 0; row < 57; ++row)
        model.setData(model.index(row + 2, (row * 3) % 114), 0.001 * (row + 1), Qt::EditRole);
    const HController handle = bench.controller->getControllerHandle();
    double snapshotMs = 0;
    double zedMs = 0;
    double requestsMs = 0;
    double longestGapMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const CImproveGrid snapshot = model.grid();
        snapshotMs += clock.nsecsElapsed() / 1e6;

        clock.restart();
        snapshot.saveZedFile(path, nullptr);
        zedMs += clock.nsecsElapsed() / 1e6;

        // The whole worker part as the page runs it, the GUI thread serving its events.
        clock.restart();
        QFutureWatcher<bool> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
        QElapsedTimer tick;
        tick.start();
        double gap = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            gap = std::max(gap, tick.nsecsElapsed() / 1e6);
            tick.restart();
        });
        ticker.start(1);
        watcher.setFuture(QtConcurrent::run([&] { return CImproveMeasurePage::improve(snapshot, path, handle); }));
        loop.exec();
        ticker.stop();
        requestsMs += clock.nsecsElapsed() / 1e6;
        longestGapMs = std::max(longestGapMs, gap);
        if (!watcher.result()) {
            state.SkipWithError("the improvement failed");
            return;
        }
    }
    const double runs = double(state.iterations());
    state.counters["snapshot_ms"] = snapshotMs / runs;
    state.counters["zed_file_ms"] = zedMs / runs;
    state.counters["improve_ms"] = requestsMs / runs;
    state.counters["longest_gap_ms"] = longestGapMs;
}
BENCHMARK(ImproveCalculation57)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
