// The device stream's decoding and saving stages: frames per second from the
// simulator through two and four decoders to the B-scan stack, whether every
// image is decoded or counted as dropped, saving one B-scan as PNG, and how
// fast the decoders stop.
#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/saver/QmdImageSaver.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdImageDecoder.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamReceiver.h"

#include "QmdSim/Device.h"
#include "QorSim/LoopbackAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>
#include <thread>

namespace {

QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_ImageDecoding";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

double processSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
         + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double threadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// CPU seconds of the process's threads whose names start with 'prefix', from
// the scheduler's count of their time on a processor.
double threadsSeconds(const char* prefix)
{
    double seconds = 0.0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith(prefix))
            continue;
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            seconds += schedstat.readAll().split(' ').value(0).toDouble() / 1e9;
    }
    return seconds;
}

// Each stage's CPU per decoded image: receiver, handler and decoders.
void reportStages(benchmark::State& state, double images)
{
    if (images <= 0)
        return;
    // Thread names as the kernel keeps them: at most 15 characters.
    state.counters["receiver CPU ms/image"] = 1000.0 * threadsSeconds("QmdStreamReceiv") / images;
    state.counters["handler CPU ms/image"] = 1000.0 * threadsSeconds("QmdStreamHandle") / images;
    state.counters["decoders CPU ms/image"] = 1000.0 * threadsSeconds("QmdImageDecoder") / images;
}

// The receiving side's CPU per decoded image, from its datagrams to its
// pixels: the process's time without the sender's, which runs on the
// benchmark's thread, beside the goal of 10 ms (100 Mpixels a second).
void reportCpuPerImage(benchmark::State& state, double processCpu, double senderCpu, double images,
                       double pixelsPerImage)
{
    const double receiving = std::max(0.0, processCpu - senderCpu);
    state.counters["CPU ms/image"] = images > 0 ? 1000.0 * receiving / images : 0.0;
    state.counters["goal CPU ms/image"] = 10.0;
    state.counters["Mpixels/s"] = receiving > 0 ? images * pixelsPerImage / receiving / 1e6 : 0.0;
    state.counters["goal Mpixels/s"] = 100.0;
    state.counters["sender CPU ms/image"] = images > 0 ? 1000.0 * senderCpu / images : 0.0;
}

// Receiver, handler and decoders on loopback with the simulator as the device.
struct DecodingChain
{
    explicit DecodingChain(int decoderCount)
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
        QObject::connect(
            &bScanStack, &CThreadSafeDataStackParent::dataChanged, &bScanStack,
            [this] {
                delete bScanStack.pop();
                ++shown;
            },
            Qt::DirectConnection);
        handler = std::make_unique<CQmdStreamHandler>(&datagrams, &frames, &positions);
        receiver = std::make_unique<CQmdStreamReceiver>(&datagrams);
        // As the plug-in joins them.
        receiver->setStreamHandler(handler.get());
        receiver->setLocalIpAddress(QHostAddress(local));
        receiver->setLocalIpPort(port);
        receiver->setQmdDataIpAddress(QHostAddress(QString::fromStdString(device->address())));
        receiver->setQmdDataIpPort(device->port());
        for (int i = 0; i < decoderCount; ++i) {
            decoders.push_back(std::make_unique<CQmdImageDecoder>(&frames, &saves, &bScanStack, &aScanStack));
            QMetaObject::invokeMethod(decoders.back().get(), "run", Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(receiver.get(), "run", Qt::QueuedConnection);
        QMetaObject::invokeMethod(handler.get(), "run", Qt::QueuedConnection);
        while (!receiver->isRunning() || !handler->isRunning())
            QThread::msleep(1);
        for (auto& decoder : decoders)
            while (!decoder->isRunning())
                QThread::msleep(1);
    }
    ~DecodingChain()
    {
        receiver->stop();
        handler->stop();
        for (auto& decoder : decoders)
            decoder->stop();
        datagrams.clear();
        frames.clear();
        saves.clear();
        positions.clear();
        delete aScanStack.pop();
        delete bScanStack.pop();
    }

    CQmdStreamReceiver::DatagramQueue datagrams;
    CQmdStreamHandler::FrameQueue frames;
    CQmdStreamHandler::FrameQueue saves;
    CQmdStreamHandler::PositionQueue positions;
    CQmdImageDecoder::ImageStack bScanStack;
    CQmdImageDecoder::ImageStack aScanStack;
    std::atomic<quint32> shown{0};
    std::unique_ptr<QmdSim::Device> device;
    std::unique_ptr<CQmdStreamReceiver> receiver;
    std::unique_ptr<CQmdStreamHandler> handler;
    std::vector<std::unique_ptr<CQmdImageDecoder>> decoders;
};

// Target: with two decoders 100 frames/s of 512 x 2048 for 10 s reach the
// B-scan stack without a dropped image, the sender beside them on the same
// cores. The argument is the pattern: 0 a gradient, 1 noise.
void BM_TwoDecodersAt100FramesPerSecond(benchmark::State& state)
{
    DecodingChain chain(2);
    QmdSim::Device::Run run;
    run.frames = 1000;
    run.framesPerSecond = 100;
    run.rows = 512;
    run.columns = 2048;
    run.pattern = state.range(0) == 0 ? QmdSim::Pattern::Gradient : QmdSim::Pattern::Noise;
    state.SetLabel(state.range(0) == 0 ? "gradient" : "noise");
    std::uint32_t sent = 0;
    const double processBefore = processSeconds();
    double senderCpu = 0.0;
    for (auto _ : state) {
        const double senderBefore = threadSeconds();
        sent = chain.device->run(run);
        QElapsedTimer bound;
        bound.start();
        while (chain.shown + chain.handler->getDroppedImageCount() < sent && bound.elapsed() < 5000)
            QThread::msleep(5);
        senderCpu += threadSeconds() - senderBefore;
    }
    reportCpuPerImage(state, processSeconds() - processBefore, senderCpu, double(chain.shown.load()),
                      double(run.rows) * double(run.columns));
    reportStages(state, double(chain.shown.load()));
    state.counters["decoded %"] = sent > 0 ? 100.0 * double(chain.shown.load()) / double(sent) : 0.0;
    state.counters["goal decoded %"] = 100.0;
    state.counters["uncounted"] =
        std::max(0.0, double(sent) - double(chain.shown.load()) - double(chain.handler->getDroppedImageCount()));
    state.counters["frames sent"] = double(sent);
    state.counters["on B-scan stack"] = double(chain.shown.load());
    state.counters["dropped images"] = double(chain.handler->getDroppedImageCount());
}
BENCHMARK(BM_TwoDecodersAt100FramesPerSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Goal: at 100 frames/s every 512 x 2048 image (noise: 573 datagrams each) is
// decoded on four decoders, and at any rate every image sent is decoded or
// counted as dropped: "uncounted" stays 0. The argument is the frame rate;
// 400 frames/s shows how the count holds when the decoders cannot keep up.
void BM_FourDecodersDecodeEveryImage(benchmark::State& state)
{
    DecodingChain chain(4);
    QmdSim::Device::Run run;
    run.framesPerSecond = double(state.range(0));
    run.frames = std::uint32_t(5 * state.range(0));
    run.rows = 512;
    run.columns = 2048;
    run.pattern = QmdSim::Pattern::Noise;
    std::uint32_t sent = 0;
    const double processBefore = processSeconds();
    double senderCpu = 0.0;
    for (auto _ : state) {
        const double senderBefore = threadSeconds();
        sent = chain.device->run(run);
        // Until every image is accounted for, or nothing has moved for a second.
        QElapsedTimer quiet;
        quiet.start();
        quint64 seen = 0;
        while (quiet.elapsed() < 1000) {
            const quint64 now = chain.shown + chain.handler->getDroppedImageCount();
            if (now >= sent && chain.frames.isEmpty())
                break;
            if (now != seen) {
                seen = now;
                quiet.restart();
            }
            QThread::msleep(5);
        }
        senderCpu += threadSeconds() - senderBefore;
    }
    reportCpuPerImage(state, processSeconds() - processBefore, senderCpu, double(chain.shown.load()),
                      double(run.rows) * double(run.columns));
    reportStages(state, double(chain.shown.load()));
    const double shown = double(chain.shown.load());
    const double dropped = double(chain.handler->getDroppedImageCount());
    state.counters["frames/s"] = run.framesPerSecond;
    state.counters["sent"] = double(sent);
    state.counters["decoded"] = shown;
    state.counters["dropped"] = dropped;
    state.counters["decoded %"] = sent > 0 ? 100.0 * shown / double(sent) : 0.0;
    state.counters["goal decoded % at 100/s"] = 100.0;
    state.counters["uncounted"] = std::max(0.0, double(sent) - shown - dropped);
    state.counters["goal uncounted"] = 0.0;
}
BENCHMARK(BM_FourDecodersDecodeEveryImage)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Target: under 15 ms for a 512 x 2048 B-scan.
void BM_SavePng512x2048(benchmark::State& state)
{
    application();
    QTemporaryDir folder;
    CQmdImageSaver::resetErrorStates();
    CQmdImageSaver::FrameQueue queue;
    CQmdImageSaver saver(nullptr, &queue, folder.path() + QLatin1Char('/'), QStringLiteral("QmdImage_"),
                         QStringLiteral("png"), 6);
    const auto pattern = state.range(0) == 0 ? QmdSim::Pattern::Gradient : QmdSim::Pattern::Noise;
    QmdSim::Image image = QmdSim::makeImage(pattern, 512, 2048, 1);
    const cv::Mat matrix(512, 2048, CV_8UC1, image.pixels.data());
    for (auto _ : state)
        saver.saveImage(matrix, QStringLiteral("QmdImage_000001"));
    state.SetLabel(state.range(0) == 0 ? "gradient" : "noise");
}
BENCHMARK(BM_SavePng512x2048)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Target: stop returns within 200 ms, with a full frame queue.
void BM_DecoderStopLatency(benchmark::State& state)
{
    application();
    const QmdSim::Image image = QmdSim::makeImage(QmdSim::Pattern::Noise, 512, 2048, 1);
    const std::vector<std::uint8_t> compressed = QmdSim::encodeImage(image);
    for (auto _ : state) {
        state.PauseTiming();
        CQmdImageDecoder::FrameQueue frames;
        CQmdImageDecoder::FrameQueue saves;
        CQmdImageDecoder::ImageStack bScans;
        CQmdImageDecoder::ImageStack aScans;
        for (int i = 0; i < 50; ++i) {
            auto* frame = new CQmdImageData;
            frame->m_rows = 512;
            frame->m_columns = 2048;
            frame->m_data = new QByteArray(reinterpret_cast<const char*>(compressed.data()), int(compressed.size()));
            frames.enqueue(frame);
        }
        std::vector<std::unique_ptr<CQmdImageDecoder>> decoders;
        for (int i = 0; i < 2; ++i) {
            decoders.push_back(std::make_unique<CQmdImageDecoder>(&frames, &saves, &bScans, &aScans));
            QMetaObject::invokeMethod(decoders.back().get(), "run", Qt::QueuedConnection);
        }
        for (auto& decoder : decoders)
            while (!decoder->isRunning())
                QThread::msleep(1);
        QThread::msleep(20);
        state.ResumeTiming();
        for (auto& decoder : decoders)
            decoder->stop();
        state.PauseTiming();
        frames.clear();
        saves.clear();
        delete bScans.pop();
        delete aScans.pop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DecoderStopLatency)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace
