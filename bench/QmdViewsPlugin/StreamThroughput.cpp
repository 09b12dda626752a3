// The device stream's first stages: datagrams per second through receiver and
// handler on loopback, decoding time of a full frame, how fast stop returns
// and how much CPU an idle chain takes.
#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdImageCodec.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamReceiver.h"

#include "QmdSim/Device.h"
#include "QorSim/LoopbackAddress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QThread>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <thread>

namespace {

QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_StreamThroughput";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

// User plus system CPU time of the whole process, all threads included. For example, 1 s and
// 250,000 µs give 1.25.
double processSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
         + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Receiver and handler on loopback with the simulator as the device.
struct Chain
{
    // Opens the device, finds a free local port, points both sides at each other and returns only
    // when both workers report that they run.
    Chain()
    {
        application();
        device = std::make_unique<QmdSim::Device>(QorSim::uniqueLoopbackAddress(), 0);
        std::string error;
        device->open(error);
        const QString local = QString::fromStdString(QorSim::uniqueLoopbackAddress());
        quint16 port = 0;
        {
            QUdpSocket probe;
            probe.bind(QHostAddress(local), 0);
            port = probe.localPort();
        }
        device->setTarget(local.toStdString(), port);
        handler = std::make_unique<CQmdStreamHandler>(&datagrams, &frames, &positions);
        receiver = std::make_unique<CQmdStreamReceiver>(&datagrams);
        // As the plug-in joins them.
        receiver->setStreamHandler(handler.get());
        // The addresses and ports are set before run is queued, so the receiver has them when it
        // starts.
        receiver->setLocalIpAddress(QHostAddress(local));
        receiver->setLocalIpPort(port);
        receiver->setQmdDataIpAddress(QHostAddress(QString::fromStdString(device->address())));
        receiver->setQmdDataIpPort(device->port());
        // Queued calls are carried out by the event loop of the thread each object lives in. The
        // wait below only sleeps and handles no events here, so it can end only if those are other
        // threads.
        QMetaObject::invokeMethod(receiver.get(), "run", Qt::QueuedConnection);
        QMetaObject::invokeMethod(handler.get(), "run", Qt::QueuedConnection);
        while (!receiver->isRunning() || !handler->isRunning())
            QThread::msleep(1);
    }
    ~Chain()
    {
        // The workers are stopped before the queues are drained, so that nothing is added behind
        // the loops. The queues hold plain pointers, and whatever is left in them is deleted here.
        stop();
        while (CQmdImageData* frame = frames.dequeue())
            delete frame;
        while (QByteArray* datagram = datagrams.dequeue())
            delete datagram;
        while (QList<QByteArray>* packet = positions.dequeue())
            delete packet;
    }
    // Stops the source before its consumer. It may run twice on one chain: BM_StopLatency calls
    // it, and the destructor calls it again.
    void stop()
    {
        if (receiver)
            receiver->stop();
        if (handler)
            handler->stop();
    }

    // The workers keep pointers to these queues. Members are destroyed in reverse order, so queues
    // declared first outlive both workers.
    CQmdStreamReceiver::DatagramQueue datagrams;
    CQmdStreamHandler::FrameQueue frames;
    CQmdStreamHandler::PositionQueue positions;
    std::unique_ptr<QmdSim::Device> device;
    std::unique_ptr<CQmdStreamReceiver> receiver;
    std::unique_ptr<CQmdStreamHandler> handler;
};

// Noise images in 1,400-byte fragments, paced by the simulator at the rate
// asked (datagrams per second); lost datagrams show as dropped images.
void BM_ReceiveAndReassemble(benchmark::State& state)
{
    Chain chain;
    QmdSim::Device::Run run;
    run.pattern = QmdSim::Pattern::Noise;
    run.fragmentSize = 1400;
    run.frames = 10;
    QmdSim::FrameSpec frame;
    // This frame is never sent; it only tells how many datagrams an image takes. The rate asked is
    // divided by that count: at 800 datagrams per frame, 20,000 per second would mean 25 frames
    // per second.
    frame.image = QmdSim::makeImage(run.pattern, run.rows, run.columns, 1);
    const std::size_t perFrame = QmdSim::frameDatagrams(frame).size();
    run.framesPerSecond = double(state.range(0)) / double(perFrame);
    std::int64_t sent = 0;
    std::uint32_t arrived = 0;
    for (auto _ : state) {
        // The simulator sends from its own thread, because this one has to empty the frame queue
        // meanwhile.
        std::thread sender([&] { chain.device->run(run); });
        // The decoders' part: take the frames.
        QElapsedTimer bound;
        bound.start();
        // Each image ends up either arrived or dropped, so the sum reaching run.frames ends the
        // wait; the 10 s bound covers images that show up in neither count. Neither count is reset
        // between iterations, so the condition relies on the single iteration registered below.
        while (arrived + chain.handler->getDroppedImageCount() < run.frames && bound.elapsed() < 10000) {
            while (CQmdImageData* record = chain.frames.dequeue()) {
                delete record;
                ++arrived;
            }
            QThread::usleep(200);
        }
        sender.join();
        // Counts what the simulator was asked to send, not what came through; losses show up in
        // the dropped images instead.
        sent += std::int64_t(perFrame * run.frames);
    }
    state.counters["images"] = double(arrived);
    state.counters["datagrams/s"] = benchmark::Counter(double(sent), benchmark::Counter::kIsRate);
    state.counters["dropped images"] = double(chain.handler->getDroppedImageCount());
}
BENCHMARK(BM_ReceiveAndReassemble)
    ->Arg(20000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_DecodeGradientFrame(benchmark::State& state)
{
    // makeImage takes rows before columns, while the codec below takes 2048 first and then 512.
    // The picture and its compressed form are made once, outside the timing.
    const QmdSim::Image image = QmdSim::makeImage(QmdSim::Pattern::Gradient, 512, 2048, 1);
    const std::vector<std::uint8_t> compressed = QmdSim::encodeImage(image);
    std::vector<unsigned char> pixels(image.pixels.size());
    for (auto _ : state) {
        // A codec is built for each pass, so its construction is part of the measured time. The
        // pixel buffer is reused, which keeps allocation out of it.
        CQmdImageCodec codec(compressed.data(), compressed.size(), 2048, 512);
        codec.decode(pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["compressed bytes"] = double(compressed.size());
    // The rate counter divides the total by the elapsed time. With 1,048,576 pixels per frame, 10
    // ms per frame comes to about 105 Mpixels/s.
    state.counters["Mpixels/s"] =
        benchmark::Counter(double(pixels.size()) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["goal Mpixels/s"] = 100.0;
}
BENCHMARK(BM_DecodeGradientFrame)->Unit(benchmark::kMillisecond);

void BM_DecodeNoiseFrame(benchmark::State& state)
{
    // Random pixels hardly compress, so the decoder reads far more input per pixel than for the
    // gradient. The compressed bytes counter shows the difference beside the speed.
    const QmdSim::Image image = QmdSim::makeImage(QmdSim::Pattern::Noise, 512, 2048, 1);
    const std::vector<std::uint8_t> compressed = QmdSim::encodeImage(image);
    std::vector<unsigned char> pixels(image.pixels.size());
    for (auto _ : state) {
        CQmdImageCodec codec(compressed.data(), compressed.size(), 2048, 512);
        codec.decode(pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["compressed bytes"] = double(compressed.size());
    state.counters["Mpixels/s"] =
        benchmark::Counter(double(pixels.size()) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["goal Mpixels/s"] = 100.0;
}
BENCHMARK(BM_DecodeNoiseFrame)->Unit(benchmark::kMillisecond);

// Target: stop returns within 200 ms.
void BM_StopLatency(benchmark::State& state)
{
    for (auto _ : state) {
        // Building the chain and giving it 20 ms to settle are not timed.
        state.PauseTiming();
        Chain chain;
        QThread::msleep(20);
        state.ResumeTiming();
        chain.stop();
    }
}
BENCHMARK(BM_StopLatency)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Target: an idle chain takes under 5 % of one core.
void BM_IdleCpuShare(benchmark::State& state)
{
    // No run is started on the device, so the chain has nothing to receive. The simulator lives in
    // the same process, and any CPU it takes counts as well.
    Chain chain;
    double share = 0;
    for (auto _ : state) {
        const double before = processSeconds();
        QElapsedTimer wall;
        wall.start();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        // Divides by the measured wall time, since a sleep can overrun: 0.02 s of CPU over 1.0 s
        // gives 0.02, shown as 2 %. The counter keeps the last iteration's share.
        share = (processSeconds() - before) / (double(wall.elapsed()) / 1000.0);
    }
    state.counters["idle CPU %"] = share * 100.0;
}
BENCHMARK(BM_IdleCpuShare)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
