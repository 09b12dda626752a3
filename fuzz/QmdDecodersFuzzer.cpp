// The measuring device's stages behind the stream handler, each run on a
// thread as the plug-in runs it. The first byte picks the stage:
//   0  a position packet: a two-byte (big-endian) length, the wedge
//      positions, then the local maxima, whose first bytes (up to eight)
//      also give the wedges' offsets, in tenths
//   1  a compressed frame: rows and columns (two bytes each, big-endian),
//      a byte of orientation (bits 0-1 the quarter turns, bit 2 and 3 the
//      flips, bit 4 a snapshot), then the compressed bytes
//   2  datagrams, each behind a two-byte (big-endian) length, sent over
//      loopback to the receiver; the next byte's bit 0 sends them from
//      another port than the device's, whose datagrams are not taken
#include "FuzzCheck.h"
#include "ThreadEnd.h"

#include "VeltranoPlugins/QmdViewsPlugin/data/QmdImageData.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/PositionDataHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdImageDecoder.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdStreamReceiver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMetaObject>
#include <QUdpSocket>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

template <class Stage, class Queue>
void runUntilTaken(Stage& stage, Queue& queue)
{
    std::thread worker([&stage] { stage.run(); });
    while (!stage.isRunning())
        std::this_thread::yield();
    while (queue.count() > 0)
        std::this_thread::yield();
    // The loop ends behind the item it took.
    stage.setRunning(false);
    worker.join();
}

void positionPacket(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const size_t wedgeBytes = std::min(size_t(data[0]) << 8 | data[1], size - 2);
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    const size_t rest = size - 2 - wedgeBytes;
    QList<float> offsets;
    for (size_t i = 0; i < std::min<size_t>(rest, 8); ++i)
        offsets << float(int8_t(bytes[wedgeBytes + i])) / 10.0f;
    CPositionDataHandler::PositionQueue queue;
    pid_t thread = 0;
    {
        CPositionDataHandler handler(&queue);
        thread = threadIdOf(&handler);
        handler.setWedgeOffsets(offsets);
        handler.setCalibration(0.5f);
        queue.enqueue(new QList<QByteArray>{QByteArray(bytes, int(wedgeBytes)),
                                            QByteArray(bytes + wedgeBytes, int(rest))});
        runUntilTaken(handler, queue);
    }
    waitForThreadEnd(thread);
    queue.clear();
}

void compressedFrame(const uint8_t* data, size_t size)
{
    if (size < 5)
        return;
    // Sizes the stream handler lets through, kept small so that an input costs little.
    auto frame = new CQmdImageData;
    frame->m_rows = (quint32(data[0]) << 8 | data[1]) % 300;
    frame->m_columns = (quint32(data[2]) << 8 | data[3]) % (CQmdStreamHandler::MaximumColumns + 16);
    if (quint64(frame->m_rows) * frame->m_columns > 4 * 1024 * 1024)
        frame->m_rows = 1;
    frame->m_rotation = data[4] & 3;
    frame->m_horizontalFlip = data[4] & 4;
    frame->m_verticalFlip = data[4] & 8;
    frame->m_saveSnapshot = data[4] & 16;
    frame->m_data = new QByteArray(reinterpret_cast<const char*>(data + 5), int(size - 5));
    CQmdImageDecoder::FrameQueue frames;
    CQmdImageDecoder::FrameQueue saves;
    CQmdImageDecoder::ImageStack bScans;
    CQmdImageDecoder::ImageStack aScans;
    const quint32 rows = frame->m_rows;
    const quint32 columns = frame->m_columns;
    pid_t thread = 0;
    {
        CQmdImageDecoder decoder(&frames, &saves, &bScans, &aScans);
        thread = threadIdOf(&decoder);
        frames.enqueue(frame);
        runUntilTaken(decoder, frames);
    }
    waitForThreadEnd(thread);
    if (CQmdImageData* image = bScans.pop()) {
        FUZZ_CHECK(quint64(image->m_rows) * image->m_columns == quint64(rows) * columns);
        FUZZ_CHECK(image->m_data && quint64(image->m_data->size()) == quint64(rows) * columns);
        delete image;
    }
    if (CQmdImageData* row = aScans.pop()) {
        FUZZ_CHECK(row->m_rows == 1 && row->m_columns == columns);
        delete row;
    }
    while (CQmdImageData* saved = saves.dequeue())
        delete saved;
}

// Waits for a condition another thread makes true; false after the bound.
template <class Condition>
bool waitFor(Condition condition, qint64 milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        std::this_thread::yield();
    }
    return true;
}

void datagrams(const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    const bool foreign = data[0] & 1;
    QList<QByteArray> sent;
    for (size_t at = 1; at + 2 <= size && sent.size() < 64;) {
        const size_t length = std::min(size_t(data[at]) << 8 | data[at + 1], size - at - 2);
        at += 2;
        // The receiver never sees an empty datagram's data.
        if (length > 0)
            sent << QByteArray(reinterpret_cast<const char*>(data + at), int(length));
        at += length;
    }
    static QUdpSocket* device = [] {
        auto* socket = new QUdpSocket;
        if (!socket->bind(QHostAddress(QHostAddress::LocalHost), 0))
            std::abort();
        return socket;
    }();
    static const quint16 port = [] {
        QUdpSocket probe;
        if (!probe.bind(QHostAddress(QHostAddress::LocalHost), 0))
            std::abort();
        return probe.localPort();
    }();
    CQmdStreamReceiver::DatagramQueue queue;
    auto* receiver = new CQmdStreamReceiver(&queue);
    const pid_t thread = threadIdOf(receiver);
    receiver->setLocalIpAddress(QHostAddress::LocalHost);
    receiver->setLocalIpPort(port);
    receiver->setQmdDataIpAddress(QHostAddress::LocalHost);
    receiver->setQmdDataIpPort(foreign ? quint16(device->localPort() + 1) : device->localPort());
    receiver->setWaitInterval(5);
    QMetaObject::invokeMethod(receiver, "run", Qt::QueuedConnection);
    FUZZ_CHECK(waitFor([receiver] { return receiver->isRunning(); }, 5000));
    for (const QByteArray& datagram : sent)
        device->writeDatagram(datagram, QHostAddress::LocalHost, port);
    const int expected = foreign ? 0 : sent.size();
    waitFor([&queue, expected] { return queue.count() >= expected; }, foreign ? 20 : 2000);
    receiver->stop();
    delete receiver;
    waitForThreadEnd(thread);
    FUZZ_CHECK(queue.count() <= expected);
    for (int i = 0; QByteArray* datagram = queue.dequeue(); ++i) {
        FUZZ_CHECK(*datagram == sent.value(i));
        delete datagram;
    }
}

} // namespace

// The plug-in's message handler lives for the whole process and is handed to
// an event loop at exit, which a fuzz program no longer runs.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:CPluginMessageHandler::instance\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "QmdDecodersFuzzer";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = [] {
        qInstallMessageHandler(quiet);
        // Qt's own event dispatcher for the stages' threads, as for the
        // stream handler's (see QmdStreamFuzzer).
        qputenv("QT_NO_GLIB", "1");
        return new QCoreApplication(argc, argv);
    }();
    (void)application;
    if (size < 1)
        return 0;
    if (data[0] == 0)
        positionPacket(data + 1, size - 1);
    else if (data[0] == 1)
        compressedFrame(data + 1, size - 1);
    else if (data[0] == 2)
        datagrams(data + 1, size - 1);
    return 0;
}
