// The job scene of a simulated controller's job of 100, 1,000 and 10,000
// elements: the time until the factory has made every scene node
// (operationFinishedSignal), until every node is complete, and the longest
// stall of the GUI thread's event loop meanwhile.
#include "ProgramEnvironment.h"
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/scene/SceneNodeFactory.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"

#include "../TLV_CAL/BenchApplication.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

using BenchSupport::runUntil;

namespace {

// Measures how long a scene manager takes to turn the job node of a simulated controller into
// scene nodes, for one job size per run. The application is created first, then the controller is
// connected and its node tree awaited, so none of that counts towards the result. Setting the job
// root node starts the build, while a signal handler and a timer write their readings into locals
// of the iteration. The scene is emptied again before the controller is disconnected.
QApplication& application()
{
    // QApplication keeps referring to argc and argv, so they need static storage to live as long
    // as it does.
    static int argc = 1;
    static char name[] = "bench_JobSceneBuild";
    static char* argv[] = {name, nullptr};
    static QTemporaryDir home;
    prepareProgramEnvironment(home, "offscreen");
    // Never destroyed: at exit it would go after Qt's own clean-up.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void BuildJobScene(benchmark::State& state)
{
    application();
    const int elements = int(state.range(0));
    // Half of the bulk nodes go into "usr.job.Big".
    BenchSupport::CBenchController bench([elements](QorSim::CNodeTree& tree) { tree.addBulkJobNodes(2 * elements); });
    TLV_CAL::CAbstractSystemController* controller = bench.started ? bench.controller : nullptr;
    if (!controller) {
        state.SkipWithError("no simulated controller");
        return;
    }
    controller->connectDevice(false);
    if (!runUntil([&] {
            return controller->getConnectionState() == TLV_CAL::Connected && controller->createNodeTreeIsFinished()
                   && controller->getNode(QStringLiteral("usr.job.Big"));
        })) {
        state.SkipWithError("not connected");
        return;
    }
    // Locals are destroyed in reverse order: the manager goes before the layer it was given, and
    // both go before the owner.
    QObject owner;
    CVectorEditorSceneNode layer(nullptr, &owner);
    CJobSceneManager manager;
    manager.setOwner(&owner);
    manager.setLayerSceneNode(&layer);

    double finishedMs = 0.0;
    double completeMs = 0.0;
    double stallMs = 0.0;
    for (auto _ : state) {
        QElapsedTimer wall;
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticks;
        // A zero interval fires on each pass of the event loop, so the time between two ticks
        // shows how long the loop was held up.
        ticks.setInterval(0);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        bool finished = false;
        const auto connection = QObject::connect(manager.factory(), &CSceneNodeFactory::operationFinishedSignal,
                                                 [&](uint, CVectorEditorSceneNode*) {
                                                     // Only the first signal sets the time; later ones
                                                     // leave it as it is.
                                                     if (!finished)
                                                         finishedMs = double(wall.nsecsElapsed()) / 1e6;
                                                     finished = true;
                                                 });
        // Both clocks run before the root is set, so work done inside that call counts in the
        // times and in the first gap.
        wall.start();
        sinceTick.start();
        ticks.start();
        manager.setJobRootNode(controller->getNode(QStringLiteral("usr.job.Big")));
        runUntil([&] { return finished; });
        if (!manager.waitForInitialisationComplete(120000))
            state.SkipWithError("scene not complete");
        // The job node has a scene node too: 100 elements give 101 registered nodes.
        runUntil([&] { return manager.registeredSceneNodeCount() == elements + 1; });
        completeMs = double(wall.nsecsElapsed()) / 1e6;
        ticks.stop();
        // The handler refers to locals of this iteration, so it is disconnected before they go and
        // before the scene is cleared.
        QObject::disconnect(connection);
        stallMs = double(longestGap) / 1e6;
        // Manual time is in seconds: 2500 ms is passed as 2.5. Clearing the scene comes afterwards
        // and is not counted.
        state.SetIterationTime(completeMs / 1e3);
        manager.setJobRootNode(nullptr);
        runUntil([&] { return layer.childSceneNodes().isEmpty(); });
    }
    state.counters["finished_ms"] = finishedMs;
    state.counters["complete_ms"] = completeMs;
    state.counters["longest_gui_stall_ms"] = stallMs;
    controller->disconnectDevice();
    runUntil([controller] { return controller->getConnectionState() == TLV_CAL::Disconnected; });
}
BENCHMARK(BuildJobScene)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
