// The navigator's tool tip of a connected controller holding 1,000 jobs (its
// state and the list of every job). Must stay under 50 ms.
#include "ProgramEnvironment.h"
#include "Veltrano3/navigator/NavigatorViewModel.h"

#include "../TLV_CAL/BenchApplication.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

using BenchSupport::runUntil;
using TLV_CAL::CAbstractSystemController;

namespace {

// Function-local statics build the folder and the application on the first call; later calls
// return the same object.
QApplication& application()
{
    // QApplication keeps a reference to argc and uses argv for its whole life, so both are static
    // rather than locals of one call.
    static int argc = 1;
    static char name[] = "bench_NavigatorToolTip";
    static char* argv[] = {name, nullptr};
    static QTemporaryDir home;
    // This has to come before the QApplication below, which picks its platform plug-in from
    // QT_QPA_PLATFORM while it is constructed.
    prepareProgramEnvironment(home, "offscreen");
    // Never destroyed: at exit it would go after Qt's own clean-up.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void ControllerToolTip(benchmark::State& state)
{
    application();
    const int jobs = int(state.range(0));
    BenchSupport::CBenchController bench([jobs](QorSim::CNodeTree& tree) {
        for (int i = 0; i < jobs; ++i)
            tree.add("usr.job", "Job" + std::to_string(i), "JOB:Job");
    });
    CAbstractSystemController* controller = bench.started ? bench.controller : nullptr;
    if (!controller) {
        state.SkipWithError("no simulated controller");
        return;
    }
    CNavigatorViewModel model(&bench.list);
    controller->connectDevice(false);
    // A connected state alone is not enough: the tool tip lists the jobs, so the node tree must be
    // complete and all jobs must have arrived, or a shorter text would be timed.
    if (!runUntil([&] {
            return controller->getConnectionState() == TLV_CAL::Connected && controller->createNodeTreeIsFinished()
                   && controller->getJobsList().size() >= jobs;
        })) {
        state.SkipWithError("not connected");
        return;
    }
    qsizetype length = 0;
    // Row 0 is the only controller's row. Each pass asks the model for the text afresh, and its
    // length is kept for the counter below.
    for (auto _ : state)
        length = model.index(0, 0).data(Qt::ToolTipRole).toString().size();
    state.counters["characters"] = double(length);
    controller->disconnectDevice();
    runUntil([controller] { return controller->getConnectionState() == TLV_CAL::Disconnected; });
}
BENCHMARK(ControllerToolTip)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
