// The measuring-device plug-in reading 1,000,000 topology vertices of a
// connected controller's payload channel, and the longest a writer of the
// geometry waits for its lock meanwhile ("lock_held_max_ms").
#include "ProgramEnvironment.h"

#include "QorSim/DataCommands.h"
#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/Simulator.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "Veltrano3/interfaces/IQmdTopologyDataReader.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVector>
#include <QVector4D>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// One count for the stored vertices, the check on each read-out and the item rate, so the three
// cannot drift apart.
constexpr int VertexCount = 1000000;

// Polls the condition and runs the GUI thread's event loop in between, so work that finishes
// through events can make progress. The condition is tested before the clock, so one that already
// holds succeeds whatever the timeout.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void BM_TopologyReadOut(benchmark::State& state)
{
    QTemporaryDir home;
    // QApplication keeps a reference to argc and uses argv for its whole life, and the application
    // outlives this function, so all three are static.
    static int argc = 1;
    static char name[] = "bench_TopologyReadOut";
    static char* argv[] = {name, nullptr};
    // Must come before the QApplication, whose constructor picks the platform plug-in.
    prepareProgramEnvironment(home, "offscreen");
    // Never destroyed: at exit it would go after Qt's own clean-up.
    static QApplication* app = new QApplication(argc, argv);
    Q_UNUSED(app);
    nameProgram();

    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    QorSim::CSimulator simulator(options);
    QorSim::CDefaultCommands commands = QorSim::installDefaultCommands(simulator);
    auto nodes = QorSim::installNodeTreeCommands(simulator);
    commands.data->setChannels({{"QmdA", "qmdPayload", {}}});
    if (!simulator.start()) {
        state.SkipWithError("the simulator did not start");
        return;
    }

    CVeltranoLifetimeManager* manager = CVeltranoLifetimeManager::instance();
    manager->initPrepare();
    TLV_CAL::CSystemControllerList* list = CVeltranoLifetimeManager::getSystemControllerList();
    // Asks the running simulator for its port, since the options only hold 0.
    const QString identifier = QStringLiteral("QOR#%1:%2")
                                   .arg(QString::fromStdString(simulator.address()))
                                   .arg(simulator.discoveryPort());
    list->add(identifier);
    TLV_CAL::CAbstractSystemController* controller = list->at(list->indexOf(identifier));
    controller->connectDevice(false);
    if (!waitFor([&] { return controller->getConnectionState() == TLV_CAL::Connected; }, 30000)) {
        state.SkipWithError("the controller did not connect");
        return;
    }
    TLV_CAL::CTssDataManager* streams = controller->getTssDataManager();
    const unsigned int channel = streams->registerChannel(QStringLiteral("QmdA"));
    TLV_CAL::CTssAbstractData* data = streams->getGeometry(channel);
    // The vertices form a 1000 by 1000 grid with a varying third value: i = 123456 gives (456,
    // 123, 4, 1).
    QVector<QVector4D> vertices;
    vertices.reserve(VertexCount);
    for (int i = 0; i < VertexCount; ++i)
        vertices.append(QVector4D(float(i % 1000), float(i / 1000), float(i % 7), 1.0f));
    data->appendCustomVertices(vertices);
    // The read-out may only start once the full count is stored, or the first iterations would
    // time a shorter copy.
    if (!waitFor([&] { return data->customVertexCount() == unsigned(VertexCount); }, 30000)) {
        state.SkipWithError("the vertices were not stored");
        return;
    }

    // Asks by interface id, as qobject_cast does for an interface. The void pointer that comes
    // back already points at the interface part, so a static_cast is enough.
    auto* reader = static_cast<IQmdTopologyDataReader*>(manager->qt_metacast(IQmdTopologyDataReader_iid));
    const HController handle = controller->getControllerHandle();
    // A writer like the stream's data handler: the longest it waits for the
    // lock is how long the read-out holds it.
    std::atomic<bool> reading{true};
    // Only the writer thread stores here, so its separate compare and store cannot lose a larger
    // value.
    std::atomic<qint64> longestWaitNs{0};
    std::thread writer([&] {
        QElapsedTimer wait;
        while (reading) {
            wait.start();
            data->getGeometryLock()->lockForWrite();
            const qint64 waited = wait.nsecsElapsed();
            data->getGeometryLock()->unlock();
            if (waited > longestWaitNs)
                longestWaitNs = waited;
            // The pause keeps the writer from crowding out the read-out. It also limits the
            // precision: a lock taken during the pause is noticed up to about 200 µs late, so a
            // hold of 5 ms may show as roughly 4.8 ms.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (auto _ : state) {
        QList<QVector4D> points = reader->getTopologyData(nullptr, handle);
        if (points.size() != VertexCount)
            state.SkipWithError("not every vertex was read");
        benchmark::DoNotOptimize(points);
    }
    // The writer uses the lock inside the data object and locals of this function, so it must be
    // joined before either goes. Joining also makes its longest wait final before it is reported.
    reading = false;
    writer.join();
    state.SetItemsProcessed(state.iterations() * VertexCount);
    // Nanoseconds to milliseconds: 2,500,000 becomes 2.5.
    state.counters["lock_held_max_ms"] = double(longestWaitNs) / 1e6;

    // The window's teardown runs while the controller's data and the simulator still exist; the
    // data object, which this function has to delete itself, goes afterwards.
    manager->process_mainWindowDestroying(manager->getMainWindow());
    delete data;
}
// With a fixed iteration count the function is not called again to calibrate, so the connection
// and the million vertices are set up once.
BENCHMARK(BM_TopologyReadOut)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
