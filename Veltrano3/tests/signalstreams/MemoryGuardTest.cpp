// The back-channel writer's memory guard inside the program: the first time
// the memory use passes its threshold, the display streams of the program's
// controllers are cancelled, from the GUI thread; the recording goes on.
// Runs in a child process, where the program's lifetime manager lives.
#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/ProgramControllers.h"
#include "support/SimulatorRequests.h"
#include "support/StartupScenario.h"

#include "QorSim/DataCommands.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "TLV_CAL/signalstreams/TssAbstractData.h"
#include "TLV_CAL/signalstreams/TssDataManager.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/signalstreams/TssSubframeBackchannelStreamWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using Manager = CVeltranoLifetimeManager;

// Reaches the writer's memory watcher.
class CGuardedWriter : public CTssSubframeBackchannelStreamWriter
{
public:
    using CTssSubframeBackchannelStreamWriter::CTssSubframeBackchannelStreamWriter;
    CMemoryWatcher& watcher() { return m_memoryWatcher; }
};

} // namespace

STARTUP_SCENARIO(BackChannelMemoryGuard)
{
    TLV_CAL_Tests::CSimulatedController sim;
    std::vector<QorSim::CSimFeature> features = sim.commands.session->features();
    features.push_back({"TimedSignalStreamIntegerTimestamp", 1, 0});
    sim.commands.session->setFeatures(features);
    sim.commands.data->setChannels(
        {{"Pos", "mmCartesianSample", {"X", "Y", "Z"}}, {"Back", "subframeBackchannelSample", {}}});
    QorSim::CSignalStreamSettings settings;
    settings.samplesPerSecond = 1000;
    settings.samplesPerBlock = 10;
    sim.commands.data->signalStreams()->setSettings(settings);
    ASSERT_TRUE(sim.simulator.start()) << sim.simulator.errorText();

    Manager::instance()->initPrepare();
    TLV_CAL::CAbstractSystemController* controller = connectedController(sim);
    ASSERT_NE(controller, nullptr);
    // A display stream, opened through the controller's data manager.
    TLV_CAL::CTssDataManager* streams = controller->getTssDataManager();
    const unsigned int channel = streams->registerChannel(QStringLiteral("Pos"));
    streams->requestDataForChannel(channel);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
        [&] { return sim.commands.data->signalStreams()->activeConnections().size() == 1; }, 10000));
    const QString display = QString::number(sim.commands.data->signalStreams()->activeConnections().front());
    const auto displayCancels = [&] { return simulatorRequests(sim, "CancelTimedSignalStreamData").count(display); };

    QTemporaryDir folder;
    auto writer = std::make_unique<CGuardedWriter>(controller->getControllerHandle(), "Back",
                                                   "subframeBackchannelSample", 268435456, 1);
    writer->watcher().setRearmPauseMs(50);
    writer->setDataPath(folder.path());
    writer->requestData();
    ASSERT_NE(writer->connectionId(), CTssGenericStreamWriter::NoConnection);
    std::atomic<int> packets{0};
    const QMetaObject::Connection feed = QObject::connect(
        controller, &TLV_CAL::CAbstractSystemController::tssNewDataReceived, writer.get(),
        [&](TLV_CAL::CAbstractSystemController*, const TLV_CAL::CTssPacketInfo& info, const QByteArray& data) {
            if (info.connectionId == writer->connectionId()) {
                writer->processPackage(info, data);
                ++packets;
            }
        });
    std::atomic<int> emitted{0};
    QObject::connect(writer.get(), &CTssSubframeBackchannelStreamWriter::tooMuchMemory, writer.get(),
                     [&] { ++emitted; }, Qt::DirectConnection);
    // The first warning holds the GUI thread until the writer has reacted on
    // its own thread: no stream may be cancelled before the GUI thread runs.
    int cancelsWhileHeld = -1;
    QObject::connect(&writer->watcher(), &CMemoryWatcher::memoryWarning, &writer->watcher(),
                     [&] {
                         if (cancelsWhileHeld >= 0)
                             return;
                         const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                         while (emitted == 0 && std::chrono::steady_clock::now() < deadline)
                             std::this_thread::sleep_for(std::chrono::milliseconds(5));
                         std::this_thread::sleep_for(std::chrono::milliseconds(300));
                         cancelsWhileHeld = displayCancels();
                     },
                     Qt::DirectConnection);

    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return emitted == 1 && displayCancels() == 1; }, 30000));
    EXPECT_EQ(cancelsWhileHeld, 0);
    const int packetsAtCancel = packets;
    // Later warnings (the watcher re-arms after 50 ms) change nothing.
    TLV_CAL_Tests::waitUntil([] { return false; }, 1000);
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(displayCancels(), 1);
    EXPECT_GT(packets, packetsAtCancel) << "the recording goes on";
    const QString recording = QString::number(writer->connectionId());
    EXPECT_EQ(simulatorRequests(sim, "CancelTimedSignalStreamData").count(recording), 0);

    // The packets reach the writer on its own thread: the last one handed over
    // is done before the writer goes.
    QObject::disconnect(feed);
    QMetaObject::invokeMethod(writer.get(), [] {}, Qt::BlockingQueuedConnection);
    writer.reset();
    std::unique_ptr<TLV_CAL::CTssAbstractData> data(streams->getGeometry(channel));
    Manager::instance()->process_mainWindowDestroying(Manager::instance()->getMainWindow());
    data.reset();
}

TEST(BackChannelMemoryGuard, CancelsTheDisplayStreamsOnceFromTheGuiThreadAndKeepsRecording)
{
    QTemporaryDir home;
    const auto result = StartupScenario::run("BackChannelMemoryGuard", home.path());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}
