// The navigator model against an in-process simulator holding bulk job
// elements (half in one job, the rest in jobs of 100): GUI-thread time from
// Connected until the containers' rows are inserted, and the time the model
// spends on each of 1,000 created nodes that arrive as a burst in the job with
// 10,000 children; the same through the navigator filter with one transparent
// type (its mirror built over the whole tree, then the burst).
#include "ProgramEnvironment.h"
#include "Veltrano3/navigator/NavigatorViewFilter.h"
#include "Veltrano3/navigator/NavigatorViewModel.h"

#include "../TLV_CAL/BenchApplication.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <thread>

using BenchSupport::runUntil;
using TLV_CAL::CAbstractSystemController;

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_NavigatorModelUpdates";
    static char* argv[] = {name, nullptr};
    // The controller's resources are cached below the home folder.
    static QTemporaryDir home;
    prepareProgramEnvironment(home, "offscreen");
    // Never destroyed: at exit it would go after Qt's own clean-up.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

BenchSupport::CBenchController jobNodesController(int jobNodes)
{
    return BenchSupport::CBenchController([jobNodes](QorSim::CNodeTree& tree) { tree.addBulkJobNodes(jobNodes); });
}

// The simulator's controller, or none when the benchmark was told why not.
CAbstractSystemController* simulatedController(benchmark::State& state, const BenchSupport::CBenchController& bench)
{
    if (bench.started && bench.controller)
        return bench.controller;
    state.SkipWithError("no simulated controller");
    return nullptr;
}

// Connects and runs the event loop until `ready`; false when the benchmark was told why not.
bool connectUntil(benchmark::State& state, CAbstractSystemController* controller, const std::function<bool()>& ready)
{
    controller->connectDevice(false);
    if (runUntil([&] { return controller->getConnectionState() == TLV_CAL::Connected && ready(); }))
        return true;
    state.SkipWithError("not connected");
    return false;
}

void ContainersAfterConnected(benchmark::State& state)
{
    application();
    BenchSupport::CBenchController bench = jobNodesController(int(state.range(0)));
    CAbstractSystemController* controller = simulatedController(state, bench);
    if (!controller)
        return;
    CNavigatorViewModel model(&bench.list);
    QElapsedTimer clock;
    double seconds = -1.0;
    // The model announces, builds and closes the four containers in one go at Connected.
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, [&](const QModelIndex& parent) {
        if (parent.isValid() && !parent.parent().isValid())
            clock.start();
    });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex& parent) {
        if (parent.isValid() && !parent.parent().isValid())
            seconds = double(clock.nsecsElapsed()) / 1e9;
    });
    for (auto _ : state) {
        seconds = -1.0;
        controller->connectDevice(false);
        if (!runUntil([&] { return seconds >= 0.0 || controller->getConnectionState() == TLV_CAL::Disconnected; })
            || seconds < 0.0) {
            state.SkipWithError("not connected");
            break;
        }
        state.SetIterationTime(seconds);
        controller->disconnectDevice();
        runUntil([controller] { return controller->getConnectionState() == TLV_CAL::Disconnected; });
    }
    state.counters["nav_nodes"] = double(state.range(0));
}
BENCHMARK(ContainersAfterConnected)
        ->Arg(2000)
        ->Arg(5000)
        ->Arg(10000)
        ->Arg(20000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);

// GUI-thread time of 1,000 created nodes: from the controller's nodeCreated to
// the model's, summed (with the filter: the filter's reaction included).
void createdBurst(benchmark::State& state, bool filtered)
{
    application();
    BenchSupport::CBenchController bench = jobNodesController(20000);
    CAbstractSystemController* controller = simulatedController(state, bench);
    if (!controller)
        return;
    QElapsedTimer clock;
    qint64 nanoseconds = 0;
    int handled = 0;
    // Connected before the model: runs first.
    QObject::connect(controller, &CAbstractSystemController::nodeCreated, [&] { clock.start(); });
    CNavigatorViewModel model(&bench.list);
    CNavigatorViewFilter filter;
    filter.addTransparentClassName(QStringLiteral("VAR:SET"));
    if (filtered)
        filter.setSourceModel(&model);
    QObject::connect(&model, &CNavigatorViewModel::nodeCreated, [&] {
        nanoseconds += clock.nsecsElapsed();
        ++handled;
    });
    if (!connectUntil(state, controller, [controller] { return controller->createNodeTreeIsFinished(); }))
        return;
    const int count = int(state.range(0));
    for (auto _ : state) {
        nanoseconds = 0;
        handled = 0;
        std::thread burst([&] { bench.nodes->sendCreatedBurst("usr.job.Big", count); });
        const bool done = runUntil([&] { return handled >= count; });
        burst.join();
        if (!done) {
            state.SkipWithError("burst not handled");
            break;
        }
        state.SetIterationTime(double(nanoseconds) / 1e9);
    }
    state.counters["us_per_node"] = benchmark::Counter(double(nanoseconds) / 1e3 / count);
    controller->disconnectDevice();
    runUntil([controller] { return controller->getConnectionState() == TLV_CAL::Disconnected; });
}
void CreatedBurst(benchmark::State& state)
{
    createdBurst(state, false);
}
BENCHMARK(CreatedBurst)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void FilteredCreatedBurst(benchmark::State& state)
{
    createdBurst(state, true);
}
BENCHMARK(FilteredCreatedBurst)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Building the filter's mirror over a connected tree.
void FilterBuild(benchmark::State& state)
{
    application();
    BenchSupport::CBenchController bench = jobNodesController(int(state.range(0)));
    CAbstractSystemController* controller = simulatedController(state, bench);
    if (!controller)
        return;
    CNavigatorViewModel model(&bench.list);
    if (!connectUntil(state, controller, [&model] { return model.rowCount(model.index(0, 0)) == 4; }))
        return;
    for (auto _ : state) {
        CNavigatorViewFilter filter;
        filter.addTransparentClassName(QStringLiteral("VAR:SET"));
        QElapsedTimer clock;
        clock.start();
        filter.setSourceModel(&model);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["mirrors"] = double(filter.getNavNodeMap()->size());
    }
    controller->disconnectDevice();
    runUntil([controller] { return controller->getConnectionState() == TLV_CAL::Disconnected; });
}
BENCHMARK(FilterBuild)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
