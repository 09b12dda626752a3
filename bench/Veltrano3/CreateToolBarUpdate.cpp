// One Create tool bar update for a new (controller, node) pair with 8
// classifications and 65 node types, and the same pair again.
#include "../TLV_CAL/BenchApplication.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "Veltrano3/docks/DockManager.h"
#include "Veltrano3/docks/ViewManager.h"
#include "Veltrano3/mainwindow/MainWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

QApplication* widgetApplication()
{
    // QApplication keeps a reference to argc and the argv pointers for its whole life, so all
    // three are static rather than locals of the first call.
    static int argc = 1;
    static char name[] = "bench_Veltrano3";
    static char* argv[] = {name, nullptr};
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set before the next line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* instance = new QApplication(argc, argv);
    return instance;
}

void fillClassifications(QorSim::CNodeTree& tree)
{
    tree.loadControllerFixture();
    for (const std::string& name : tree.childNames("sys.jobnodes"))
        tree.remove("sys.jobnodes." + name);
    for (const std::string& name : tree.childNames("sys.job.classifications"))
        tree.remove("sys.job.classifications." + name);
    // T0 to T64 are dealt round the eight classes by i % 8: C0 gets nine types (0, 8, ... 64) and
    // C1 to C7 get eight each.
    for (int i = 0; i < 65; ++i) {
        const std::string type = "T" + std::to_string(i);
        tree.add("sys.jobnodes", type, "VAR:SET");
        tree.add("sys.jobnodes." + type, "Classification", "VAR:STRING",
                 QorSim::CSimValue::string("C" + std::to_string(i % 8)));
        tree.add("sys.jobnodes." + type, "Index", "VAR:INT32", QorSim::CSimValue::int32(i));
    }
    for (int k = 0; k < 8; ++k) {
        const std::string path = "sys.job.classifications.C" + std::to_string(k);
        tree.add("sys.job.classifications", "C" + std::to_string(k), "VAR:SET");
        // The index falls as k rises, from 80 for C0 to 10 for C7, so ordering by Index is the
        // reverse of the order in which the classes are added.
        tree.add(path, "Index", "VAR:INT32", QorSim::CSimValue::int32(80 - k * 10));
    }
}

struct Bench
{
    // Without a controller this returns early with window still null, and after a failed wait the
    // window exists but ready stays false. Callers therefore test ready before they touch window.
    Bench()
    {
        widgetApplication();
        if (!controller.controller)
            return;
        controller.controller->connectDevice(false);
        ready = BenchSupport::runUntil([this] {
            return controller.controller->getConnectionState() == TLV_CAL::Connected &&
                   controller.controller->createNodeTreeIsFinished();
        });
        window = std::make_unique<CMainWindow>(nullptr, nullptr, nullptr, &docks, &views);
        window->createToolBars();
    }

    BenchSupport::CBenchController controller{fillClassifications};
    CDockManager docks;
    CViewManager views;
    // Declared after docks and views, whose addresses it is given, so that it is destroyed before
    // them.
    std::unique_ptr<CMainWindow> window;
    bool ready = false;
};

void CreateToolBarNewPair(benchmark::State& state)
{
    Bench bench;
    if (!bench.ready) {
        state.SkipWithError("no connected controller");
        return;
    }
    TLV_CAL::CAbstractSystemController* controller = bench.controller.controller;
    for (auto _ : state) {
        // Alternating pairs make every update a new one.
        bench.window->updateJobCreationActions(nullptr, nullptr);
        // An iteration's time covers both updates, the one to no controller and this one back to
        // it.
        bench.window->updateJobCreationActions(controller, nullptr);
    }
    // The last update of the loop was the one with the controller, so this counts the actions made
    // for its node types.
    state.counters["nodeActions"] = bench.window->getNodeCreationActions().size();
}
BENCHMARK(CreateToolBarNewPair)->Unit(benchmark::kMillisecond);

void CreateToolBarSamePair(benchmark::State& state)
{
    Bench bench;
    if (!bench.ready) {
        state.SkipWithError("no connected controller");
        return;
    }
    // The first update for the pair happens outside the timed loop, so that each timed call
    // repeats a pair already set.
    bench.window->updateJobCreationActions(bench.controller.controller, nullptr);
    for (auto _ : state)
        bench.window->updateJobCreationActions(bench.controller.controller, nullptr);
}
BENCHMARK(CreateToolBarSamePair);

} // namespace
