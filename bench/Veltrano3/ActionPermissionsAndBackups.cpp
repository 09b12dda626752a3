// The action-state updaters compute every permission record on each context
// change: all records for a node of a job with 1,000 children. And the time
// the GUI thread is blocked by a backup pass over 10 modified jobs of about
// 1 MB each (the saves themselves run asynchronously).
#include "ProgramWithController.h"
#include "QorSim/DataCommands.h"
#include "QorSim/JobCommands.h"
#include "TLV_CAL/nodes/AbstractNode.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Runs two benchmarks against one program with a simulated controller, built on first use and
// shared through program(). The node tree filled in at construction holds one large job for the
// permission records and ten small modified ones for the backup pass. Each benchmark first checks
// that the connection gave it what it needs and reports an error instead of timing nothing. The
// first calls the manager in a plain loop; the second times one slot call by hand and then waits
// for the saves it started.
const int ChildCount = 1000;
const int JobCount = 10;

struct CProgram : CProgramWithController
{
    CProgram() : CProgramWithController(fill) { }
    // Static because it is handed to the base constructor, which runs before CProgram itself is
    // constructed.
    static void fill(QorSim::CSimulator& simulator, QorSim::CDefaultCommands& commands, QorSim::CNodeTree& tree)
    {
        QorSim::installDataCommands(simulator)->setXmlText(std::string(1 << 20, 'x'));
        // The list is read back and extended, so the types already in it are kept.
        std::vector<std::string> types = commands.jobs->jobNodeTypes(0);
        types.push_back("Rectangle");
        commands.jobs->setJobNodeTypes(0, types);
        tree.add("usr.job", "Big", "JOB:Job");
        tree.addUnnamedSet("usr.job.Big");
        for (int i = 0; i < ChildCount; ++i)
            tree.add("usr.job.Big", "R" + std::to_string(i), "JOB:Rectangle");
        for (int j = 0; j < JobCount; ++j) {
            const std::string job = "M" + std::to_string(j);
            tree.add("usr.job", job, "JOB:Job");
            tree.add("usr.job." + job, "modified", "VAR:BOOLEAN", QorSim::CSimValue::boolean(true));
            tree.add("usr.job." + job, "autosaved", "VAR:BOOLEAN", QorSim::CSimValue::boolean(false));
        }
    }
};

CProgram& program()
{
    static CProgram instance;
    return instance;
}

void BM_AllRecordsOfAJobChild(benchmark::State& state)
{
    CProgram& p = program();
    // R500 lies in the middle of R0 to R999. Without a controller the node is null as well, so the
    // one check below covers both cases.
    TLV_CAL::CAbstractNode* node = p.controller ? p.controller->getNode(QStringLiteral("usr.job.Big.R500")) : nullptr;
    if (!node) {
        state.SkipWithError("no simulated job");
        return;
    }
    CVeltranoLifetimeManager* manager = p.manager;
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager->getControllerPermissions(p.controller));
        benchmark::DoNotOptimize(manager->getDevicePermissions(node));
        benchmark::DoNotOptimize(manager->getNodePermissions(node));
        benchmark::DoNotOptimize(manager->getPenPermissions(node));
        benchmark::DoNotOptimize(manager->getClipboardPermissions());
        benchmark::DoNotOptimize(manager->getArrangePermissions(node));
        benchmark::DoNotOptimize(manager->getTreeNodeState(nullptr, node->getNodeHandle()));
    }
    // With 500 siblings before it, R500 must be able to move up; if it cannot, the records timed
    // above were not those of an ordinary child. Checking after the loop keeps this call out of
    // the time.
    if (!manager->getArrangePermissions(node).canMoveUp)
        state.SkipWithError("the job child was not arrangeable");
}

// The timer slot's own time; the pass's saves are waited for outside it.
void BM_BackupPassBlocksTheGuiThread(benchmark::State& state)
{
    CProgram& p = program();
    if (!p.controller) {
        state.SkipWithError("no simulated controller");
        return;
    }
    QSignalSpy finished(p.controller, &TLV_CAL::CAbstractSystemController::operationFinished);
    for (auto _ : state) {
        // Signals left from the previous pass would otherwise count towards this one and end the
        // wait below too early.
        finished.clear();
        QElapsedTimer timer;
        timer.start();
        p.manager->on_autoSaveTimer();
        // Read before the wait, and in seconds as Google Benchmark expects: 2500000 ns becomes
        // 0.0025.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // qWaitFor keeps processing events while it waits, for at most 60 s, until as many
        // operations have finished as there are modified jobs.
        if (!QTest::qWaitFor([&] { return finished.count() >= JobCount; }, 60000)) {
            state.SkipWithError("the backups did not finish");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_AllRecordsOfAJobChild)->Unit(benchmark::kMicrosecond);
// UseManualTime reports what SetIterationTime was given; without it the wait for the saves would
// be part of the result.
BENCHMARK(BM_BackupPassBlocksTheGuiThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
