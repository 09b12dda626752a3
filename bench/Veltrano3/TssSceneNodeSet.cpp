// Building and removing the signal-stream node set of a vector editor while
// the simulator streams "TrackedScannerPositionXYZ" at 100,000 samples/s and
// the Qmd payload "QmdA" at 20,000 samples/s, both shown. Each iteration
// detaches the controller (every node saved and deleted, as when the data
// manager stops) and attaches it again (every node created and loaded, as
// when it operates again), then shows both layers again. Target: each of the
// two steps <= 200 ms on the GUI thread. Runs offscreen; no display needed.
#include "../TLV_CAL/BenchApplication.h"
#include "QorSim/DataCommands.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "Veltrano3/scene/VectorEditorSceneNode.h"
#include "Veltrano3/signalstreams/QmdTopologySceneNode.h"
#include "Veltrano3/signalstreams/TssSceneManager.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace TLV_CAL;

namespace {

// Has to match the first channel given to the simulator below: both the node's object name and the
// channel id are looked up with it.
const QString Tracked = QStringLiteral("TrackedScannerPositionXYZ");

// Creates the application on the first call and returns the same one later. The platform is set
// before the constructor reads it, and only if the environment names none, so a run on a real
// display remains possible.
QApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_TssSceneNodeSet";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return instance;
}

// An empty list gives 0, because max_element would return the end iterator, which must not be
// dereferenced.
double largest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// Takes its own copy to sort, so the caller's order is kept. For an even count it returns the
// upper of the two middle values: {1, 2, 3, 4} gives 3, and 20 iterations give the 11th smallest.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Shows the cartesian channel and the height map: their data streams.
void showStreamedLayers(CTssSceneManager& sceneManager)
{
    // The nodes are searched for on every call instead of being remembered, since detaching
    // deletes them and attaching creates others. The topology node may be absent and is then
    // skipped.
    for (CVectorEditorSceneNode* node : sceneManager.tssSceneNodes())
        if (node->objectName() == QStringLiteral("CTssCartesianSampleSceneNode_%1").arg(Tracked))
            node->setEnabled(true);
    if (CQmdTopologySceneNode* topology = sceneManager.topologySceneNode())
        topology->setEnabled(true);
}

void BM_SceneNodeSetWhileStreaming(benchmark::State& state)
{
    application();
    QorSim::CSimulator simulator(BenchSupport::CBenchController::options());
    QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
    // The default features are read, extended and written back, so the added one does not replace
    // them.
    std::vector<QorSim::CSimFeature> features = commands.session->features();
    features.push_back({"TimedSignalStreamIntegerTimestamp", 1, 0});
    commands.session->setFeatures(features);
    // Five channels give the scene manager a realistic set of nodes to build, though only the
    // first and the last get a rate below and are shown.
    commands.data->setChannels({{"TrackedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}},
                                {"CommandedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}},
                                {"TrackedLaserSwitchingTime", "digital16bit", {"Gate"}},
                                {"CommandedLaserSwitchingTime", "digital16bit", {"Gate"}},
                                {"QmdA", "qmdPayload", {}}});
    QorSim::CSignalStreamSettings settings;
    // Samples per second, samples per block and blocks per stream. Both types therefore send 100
    // blocks a second (100000 / 1000 and 20000 / 200). The last number is 0 and not a count after
    // which the load would end, as it has to last through all iterations.
    settings.ratesOfType["mmCartesianSample"] = {100000, 1000, 0};
    settings.ratesOfType["qmdPayload"] = {20000, 200, 0};
    commands.data->signalStreams()->setSettings(settings);
    if (!simulator.start()) {
        state.SkipWithError("no simulated controller");
        return;
    }

    // Declared outside the inner block so that the data objects are deleted only after the scene
    // manager, the nodes and the controller list that work with them.
    std::vector<std::unique_ptr<CTssAbstractData>> dataObjects;
    {
        CSystemControllerList list;
        list.add(QStringLiteral("QOR#%1:%2")
                     .arg(QString::fromStdString(simulator.address()))
                     .arg(simulator.discoveryPort()));
        CAbstractSystemController* controller = list.size() > 0 ? list.last() : nullptr;
        if (!controller) {
            state.SkipWithError("no controller");
            return;
        }
        controller->connectDevice(false);
        CTssDataManager* manager = controller->getTssDataManager();
        // Waits for the data manager and not just for the connection, because the nodes are
        // created for a manager that is operating.
        if (!BenchSupport::runUntil([manager] { return manager->operationState() == Operating; })) {
            state.SkipWithError("not connected");
            return;
        }

        // Declared before the two nodes that receive it, so it is destroyed after them. A QObject
        // deletes the children it still has, which must not happen to objects on the stack.
        QObject owner;
        CVectorEditorSceneNode tssData(nullptr, &owner);
        CVectorEditorSceneNode viewport(nullptr, &owner);
        CTssSceneManager sceneManager;
        // Owner and parents are set before the first controller, as attaching it builds the nodes
        // beneath them.
        sceneManager.setOwner(&owner);
        sceneManager.setSampleParentSceneNode(&tssData);
        sceneManager.setCombinationParentSceneNode(&tssData);
        sceneManager.setTopologyParentSceneNode(&tssData);
        sceneManager.setViewportLayerSceneNode(&viewport);
        // This first build is not timed; it provides the set that the first iteration removes.
        sceneManager.setViewedController(controller);
        showStreamedLayers(sceneManager);
        const unsigned int trackedId = manager->channelId(Tracked);
        // More than 10,000 samples is about a tenth of a second of stream, which shows that data
        // really flows before anything is measured.
        if (!BenchSupport::runUntil([&] { return manager->getGeometry(trackedId)->sampleCount() > 10000; })) {
            state.SkipWithError("no samples arrive");
            return;
        }

        std::vector<double> removals;
        std::vector<double> builds;
        int nodes = 0;
        for (auto _ : state) {
            // Each step has its own reading because the benchmark's own time also includes showing
            // the layers and waiting for samples. Only work done before setViewedController
            // returns is counted.
            QElapsedTimer clock;
            clock.start();
            sceneManager.setViewedController(nullptr);
            removals.push_back(double(clock.nsecsElapsed()) / 1e6);
            clock.restart();
            sceneManager.setViewedController(controller);
            builds.push_back(double(clock.nsecsElapsed()) / 1e6);
            nodes = sceneManager.tssSceneNodes().size();
            showStreamedLayers(sceneManager);
            // Streaming again before the next removal.
            BenchSupport::runUntil([&] { return manager->getGeometry(trackedId)->sampleCount() > 0; });
        }
        state.counters["nodes"] = nodes;
        state.counters["remove_ms_median"] = median(removals);
        state.counters["remove_ms_max"] = largest(removals);
        state.counters["build_ms_median"] = median(builds);
        state.counters["build_ms_max"] = largest(builds);
        // Judged by the slowest iteration, not the median, and both steps must pass: 150 ms to
        // remove and 210 ms to build gives 0.
        state.counters["within_200_ms"] = largest(removals) <= 200.0 && largest(builds) <= 200.0 ? 1 : 0;
        // Detached first, so that no node is left showing a data object when ownership is taken.
        // The loop that follows relies on channel ids running from 1 without a gap and stops at
        // the first id that has no data.
        sceneManager.setViewedController(nullptr);
        // The data manager never deletes its data objects.
        for (unsigned int id = 1; CTssAbstractData* data = manager->getGeometry(id); ++id)
            dataObjects.emplace_back(data);
    }
}
// All 20 rounds share one connection and one running stream, so the counters describe repeated
// switching, not start-up.
BENCHMARK(BM_SceneNodeSetWhileStreaming)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
