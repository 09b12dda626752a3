// The inspector model under the inspector's tree view, showing a set of 1,000 INT32
// variables while the simulated controller reports 1,000 NodeModified per
// second, spread over all of them: the share of the GUI thread's time spent
// (CPU time of the thread over wall time, the library's delivery, the model
// and the view's repaints together), and the model's own time per report.
#include "ProgramEnvironment.h"
#include "Veltrano3/interfaces/ITreeNodeStateByModelIndex.h"
#include "Veltrano3/views/InspectorViewModel.h"
#include "Veltrano3/widgets/ExtendedTreeView.h"

#include "../TLV_CAL/BenchApplication.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/VariableNode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

using BenchSupport::runUntil;
using TLV_CAL::CAbstractSystemController;

namespace {

constexpr int kRows = 1000;
constexpr int kReportsPerSecond = 1000;
constexpr int kSeconds = 3;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_InspectorModelUpdates";
    static char* argv[] = {name, nullptr};
    static QTemporaryDir home;
    prepareProgramEnvironment(home, "offscreen");
    // Never destroyed: at exit it would go after Qt's own clean-up.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Every row counts as visible and expanded, as in a tree that shows them all.
class CShownTree : public QObject, public ITreeNodeStateByModelIndex
{
    Q_OBJECT
    Q_INTERFACES(ITreeNodeStateByModelIndex)
public:
    bool isNodeExpanded(const QModelIndex&) override { return true; }
    bool isNodeVisible(const QModelIndex&) override { return true; }
};

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void ModifiedFlood(benchmark::State& state)
{
    application();
    BenchSupport::CBenchController bench([](QorSim::CNodeTree& tree) {
        tree.add("usr", "many", "VAR:SET");
        for (int i = 0; i < kRows; ++i)
            tree.add("usr.many", "v" + std::to_string(i), "VAR:INT32", QorSim::CSimValue::int32(i));
    });
    CAbstractSystemController* controller = bench.started ? bench.controller : nullptr;
    if (!controller) {
        state.SkipWithError("no simulated controller");
        return;
    }
    controller->connectDevice(false);
    if (!runUntil([&] { return controller->getConnectionState() == TLV_CAL::Connected
                               && controller->createNodeTreeIsFinished() && controller->getNode(QStringLiteral("usr.many")); })) {
        state.SkipWithError("not connected");
        return;
    }
    int changes = 0;
    qint64 modelNanoseconds = 0;
    QElapsedTimer clock;
    // Connected before the model connects to the controller: runs first.
    QObject::connect(controller, &CAbstractSystemController::nodeModified, [&] { clock.start(); });
    const int layers = int(state.range(0));
    CShownTree shown;
    CInspectorViewModel model;
    model.setView(&shown);
    if (layers >= 1)
        model.setInspectedNode(controller->getNode(QStringLiteral("usr.many")));
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] {
        modelNanoseconds += clock.nsecsElapsed();
        ++changes;
    });
    CExtendedTreeView view;
    view.setUniformRowHeights(true);
    view.setAlternatingRowColors(true);
    view.setModel(&model);
    view.resize(1000, 800);
    if (layers >= 2)
        view.show();
    runUntil([&] { return layers == 0 || model.rowCount() == kRows; });

    // 3: every report names a row on the screen.
    std::vector<std::string> paths;
    const int reported = layers == 3 ? 30 : kRows;
    for (int i = 0; i < reported; ++i)
        paths.push_back("usr.many.v" + std::to_string(i));

    double busy = 0.0;
    for (auto _ : state) {
        changes = 0;
        modelNanoseconds = 0;
        bench.nodes->startModifiedFlood(paths, kReportsPerSecond, kReportsPerSecond * kSeconds);
        QElapsedTimer wall;
        wall.start();
        const double cpuStart = threadSeconds();
        QEventLoop loop;
        QTimer::singleShot(kSeconds * 1000 + 200, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = threadSeconds() - cpuStart;
        busy = cpu / (double(wall.nsecsElapsed()) / 1e9);
        bench.nodes->stopFlood();
        state.SetIterationTime(cpu);
    }
    state.counters["gui_busy_percent"] = 100.0 * busy;
    state.counters["reports_shown"] = double(changes);
    state.counters["model_us_per_report"] = changes ? double(modelNanoseconds) / 1e3 / changes : 0.0;
    controller->disconnectDevice();
    runUntil([controller] { return controller->getConnectionState() == TLV_CAL::Disconnected; });
}
// 0: the controller alone, 1: with the model, 2: with the model under a shown tree view, 3: the same with
// every report on one of the 30 rows on the screen.
BENCHMARK(ModifiedFlood)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

#include "InspectorModelUpdates.moc"
