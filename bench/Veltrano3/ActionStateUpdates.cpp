// Every action-state update once, as the update cycle runs them, with a
// connected controller and a job of 1,000 children as the context node and
// the navigator as the active view. The vector editor's drag selection may
// run the cycle every frame, so one pass must stay far below 16 ms.
#include "ProgramWithController.h"
#include "QorSim/JobCommands.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "Veltrano3/shell/ContextManager.h"

#include <QAction>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const int ChildCount = 1000;

struct CProgram : CProgramWithController
{
    CProgram() : CProgramWithController(fill)
    {
        if (!controller)
            return;
        job = controller->getNode(QStringLiteral("usr.job.Big"));
        child = controller->getNode(QStringLiteral("usr.job.Big.R500"));
        CContextManager* contexts = CVeltranoLifetimeManager::getContextManager();
        contexts->setControllerContext(controller);
        contexts->setViewContext(manager->getMainWindow()->getNavigatorView());
    }
    static void fill(QorSim::CSimulator&, QorSim::CDefaultCommands& commands, QorSim::CNodeTree& tree)
    {
        std::vector<std::string> types = commands.jobs->jobNodeTypes(0);
        types.insert(types.end(), {"Job", "Rectangle"});
        commands.jobs->setJobNodeTypes(0, types);
        tree.loadDeviceFixture();
        tree.add("usr.job", "Big", "JOB:Job");
        tree.add("usr.job.Big", "fileName", "VAR:STRING", QorSim::CSimValue::string("big.job"));
        for (int i = 0; i < ChildCount; ++i)
            tree.add("usr.job.Big", "R" + std::to_string(i), "JOB:Rectangle");
    }

    // One pass of the update cycle, in the order the GUI is first shown with.
    void updateEverything(TLV_CAL::CAbstractNode* node)
    {
        manager->updateFileActions();
        manager->updateEditActions();
        manager->updateViewActions();
        manager->updateControllerActions(controller);
        manager->updateControllerJobActions(controller);
        manager->updateLayoutActions();
        manager->updateMessageActions();
        manager->updateOptionsActions();
        manager->updateZoomActions();
        manager->updateJobCreationActions();
        manager->updateVeViewModeActions();
        manager->updateVeProjectionModeActions();
        manager->updateVeInteractionActions();
        manager->updateVeTransformationActions();
        manager->updateVePreviewActions();
        manager->updateVeAnimationActions();
        manager->updateVeLayersComboBox();
        manager->updateNodeActions(node);
        manager->updateDeviceActions(node);
    }

    TLV_CAL::CAbstractNode* job = nullptr;
    TLV_CAL::CAbstractNode* child = nullptr;
};

CProgram& program()
{
    static CProgram instance;
    return instance;
}

// The same context on every pass, as while a drag selection runs.
void BM_EveryUpdateWithTheJobAsContext(benchmark::State& state)
{
    CProgram& p = program();
    if (!p.job) {
        state.SkipWithError("no simulated job");
        return;
    }
    CVeltranoLifetimeManager::getContextManager()->setNodeContext(p.job);
    for (auto _ : state)
        p.updateEverything(p.job);
    if (!p.manager->getMainWindow()->getAction(QStringLiteral("fileSaveJob"))->isEnabled())
        state.SkipWithError("the job was not taken for a saveable job");
}

// A new context node on every pass: the job and one of its children in turn,
// so the Create tool bar is rebuilt each time.
void BM_EveryUpdateWithANewContextNode(benchmark::State& state)
{
    CProgram& p = program();
    if (!p.job || !p.child) {
        state.SkipWithError("no simulated job");
        return;
    }
    CContextManager* contexts = CVeltranoLifetimeManager::getContextManager();
    bool onJob = false;
    for (auto _ : state) {
        onJob = !onJob;
        TLV_CAL::CAbstractNode* node = onJob ? p.job : p.child;
        state.PauseTiming();
        contexts->setNodeContext(node);
        state.ResumeTiming();
        p.updateEverything(node);
    }
}

} // namespace

BENCHMARK(BM_EveryUpdateWithTheJobAsContext)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EveryUpdateWithANewContextNode)->Unit(benchmark::kMicrosecond);
