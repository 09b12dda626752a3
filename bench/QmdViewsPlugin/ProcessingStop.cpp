// How fast the plug-in tears its whole worker chain down while the device
// streams 100 frames per second. Target: stopProcessing returns within 500 ms.
#include "Veltrano3/interfaces/IApplicationInfo.h"
#include "VeltranoPlugins/QmdViewsPlugin/plugin/QmdViewsPlugin.h"

#include "QmdSim/Device.h"
#include "QorSim/LoopbackAddress.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

QApplication* application()
{
    // The QApplication constructor picks its platform from this variable, so it has to be set
    // before the instance is made. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and the argv pointers for its whole life, so all
    // three are static. The instance is made on the first call and never deleted.
    static int argc = 1;
    static char name[] = "bench_ProcessingStop";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = new QApplication(argc, argv);
    return instance;
}

// A documents folder for the plug-in's settings file.
class BenchHost : public QObject, public IApplicationInfo
{
    Q_OBJECT
    Q_INTERFACES(IApplicationInfo)
public:
    explicit BenchHost(const QString& documents) : m_Documents(documents) {}
    QString getDocumentsPath() override { return m_Documents; }
    QString getAppDataPath() override { return m_Documents; }
    QString getLanguage() override { return QStringLiteral("en"); }

private:
    QString m_Documents;
};

// Keeps handling events until the time is up. When nothing is pending, processEvents returns at
// once and the loop polls again, so the wait burns CPU instead of sleeping.
void runEvents(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void BM_StopProcessingUnderAStream(benchmark::State& state)
{
    application();
    QmdSim::Device device(QorSim::uniqueLoopbackAddress(), 0);
    std::string error;
    if (!device.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const QString local = QString::fromStdString(QorSim::uniqueLoopbackAddress());
    quint16 port = 0;
    {
        // Binding to port 0 lets the system choose a free port. The inner block closes the probe
        // again, so the port can be bound by the plug-in.
        QUdpSocket probe;
        probe.bind(QHostAddress(local), 0);
        port = probe.localPort();
    }
    device.setTarget(local.toStdString(), port);
    QTemporaryDir documents;
    // QFile::open creates no folders, so Config must exist first.
    QDir().mkpath(documents.path() + QStringLiteral("/Config"));
    QFile settings(documents.path() + QStringLiteral("/Config/QmdPlugins.ini"));
    settings.open(QIODevice::WriteOnly);
    settings.write(QStringLiteral("[UDPConnection]\nLocalIpAddress=%1\nLocalIpPort=%2\nQmdDataIpAddress=%3\n"
                                  "QmdDataIpPort=%4\n")
                       .arg(local)
                       .arg(port)
                       .arg(QString::fromStdString(device.address()))
                       .arg(device.port())
                       .toUtf8());
    // Closing flushes the text to disk before the plug-in gets the host that leads to it.
    settings.close();
    BenchHost host(documents.path() + QLatin1Char('/'));
    auto plugin = std::make_unique<CQmdViewsPlugin>();
    plugin->setPluginHost(&host);
    // Any watched handle lets processing start; no controller is asked.
    plugin->setWatchedControllerHandle(HController(4711));

    std::atomic<bool> sending{true};
    // One run is 100 frames at 100 per second, about a second. The flag is read only between runs,
    // so the join below can wait for the rest of a run.
    std::thread sender([&] {
        QmdSim::Device::Run run;
        run.frames = 100;
        run.framesPerSecond = 100;
        run.positionPoints = 200;
        run.timeLimit = std::chrono::milliseconds(1000);
        while (sending.load())
            device.run(run);
    });
    for (auto _ : state) {
        // Starting up and 300 ms of streaming stay outside the measurement, so that stopProcessing
        // meets a chain already at work.
        state.PauseTiming();
        plugin->startProcessing();
        runEvents(300);
        state.ResumeTiming();
        plugin->stopProcessing();
    }
    // The flag must fall before the join, or the sender would start run after run and never end.
    sending = false;
    sender.join();
    plugin->setWatchedControllerHandle(HController(TLV_INVALID_HANDLE_VALUE));
    plugin->waitForRegistrations();
}
BENCHMARK(BM_StopProcessingUnderAStream)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

#include "ProcessingStop.moc"
