// A sender at the device's address forges images of a size the codec can
// carry but no device sends, each as large as such an image can compress, in
// datagrams of 60,000 bytes, while the decoder is held up. The program's
// memory stays bounded by the byte caps of the datagram and frame queues, not
// by their counts.
#include "support/StreamChain.h"

#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdImageDecoder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

#include <atomic>
#include <random>

namespace {

qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).simplified().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts the peak resident size afresh (Linux 4.0 and later).
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Bytes waiting in the receive queue of the UDP socket bound to that IPv4
// address and port, as the kernel lists them; -1 when there is none.
qint64 receiveQueueBytes(const QString& address, quint16 port)
{
    QFile table(QStringLiteral("/proc/net/udp"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    const QString local = QStringLiteral("%1:%2")
                              .arg(qFromBigEndian(QHostAddress(address).toIPv4Address()), 8, 16, QLatin1Char('0'))
                              .arg(port, 4, 16, QLatin1Char('0'))
                              .toUpper();
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 4 && QString::fromLatin1(fields[1]) == local)
            return fields[4].split(':').value(1).toLongLong(nullptr, 16);
    }
    return -1;
}

void waitForReceiveQueueBelow(const QString& address, quint16 port, qint64 bytes)
{
    QElapsedTimer bound;
    bound.start();
    while (receiveQueueBytes(address, port) > bytes && bound.elapsed() < TestSupport::WaitBoundMs)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

} // namespace

using ForgedStream = StreamChain;

TEST_F(ForgedStream, LargeForgedFramesKeepTheResidentGrowthUnderTheByteCaps)
{
    const quint32 rows = 2048;
    const quint32 columns = 4096;
    const qint64 compressed = CQmdStreamHandler::maximumCompressedSize(rows, columns);
    const int sentFrames = 24;
    // Three of them weigh more than the cap; without it the queue keeps them all.
    ASSERT_GT(3 * CQmdStreamHandler::frameWeight(rows, columns, compressed), CQmdStreamHandler::MaximumFrameBytes);
    ASSERT_LE(sentFrames, CQmdStreamHandler::MaximumQueuedFrames);

    QmdSim::Bytes payload(static_cast<std::size_t>(compressed));
    std::mt19937 random(178);
    for (auto& byte : payload)
        byte = std::uint8_t(random());
    std::vector<QmdSim::Fragment> fragments = QmdSim::imageFragments(payload, rows, columns, 60000);
    payload = QmdSim::Bytes();

    startChain();
    ASSERT_TRUE(resetPeak());
    const qint64 before = statusKiB("VmRSS:");
    ASSERT_GT(before, 0);

    qint64 mostHeld = 0;
    qint64 mostDatagramBytes = 0;
    const auto sample = [&] {
        mostHeld = std::max(mostHeld, handler->heldFrameBytes());
        mostDatagramBytes = std::max(mostDatagramBytes, datagrams.weight());
    };
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        for (int frame = 0; frame < sentFrames; ++frame) {
            bool ok = true;
            for (std::size_t i = 0; ok && i < fragments.size(); ++i) {
                fragments[i].timestamp = std::uint32_t(frame * 3600);
                ok = device->send(fragments[i].datagram());
                // As fast as the receiver drains its socket and the handler
                // its queue, so that no datagram is lost and every frame
                // arrives whole: the frames are what this is about.
                if (i % 16 == 15) {
                    waitForReceiveQueueBelow(localAddress, localPort, 2 * 1024 * 1024);
                    QElapsedTimer bound;
                    bound.start();
                    while (datagrams.weight() > 32 * 1024 * 1024 && bound.elapsed() < TestSupport::WaitBoundMs)
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
            if (!ok)
                break;
        }
        sent = true;
    });
    const bool handled = QTest::qWaitFor(
        [&] {
            sample();
            return sent && frames.count() + int(handler->getDroppedImageCount()) == sentFrames;
        },
        TestSupport::ProcessWaitBoundMs);
    sender.join();
    ASSERT_TRUE(handled) << "the stream was not taken in time";

    // The decoder catches up with what was kept.
    CQmdImageDecoder::FrameQueue saves;
    CQmdImageDecoder::ImageStack bScans;
    CQmdImageDecoder::ImageStack aScans;
    CQmdImageDecoder decoder(&frames, &saves, &bScans, &aScans);
    QMetaObject::invokeMethod(&decoder, "run", Qt::QueuedConnection);
    const bool decoded = QTest::qWaitFor(
        [&] {
            sample();
            return frames.isEmpty() && handler->heldFrameBytes() == 0;
        },
        TestSupport::ProcessWaitBoundMs);
    const qint64 growth = (statusKiB("VmHWM:") - before) * 1024;
    decoder.stop();
    saves.clear();
    delete bScans.pop();
    delete aScans.pop();
    ASSERT_TRUE(decoded) << "the decoder did not finish in time";

    EXPECT_LE(mostHeld, CQmdStreamHandler::MaximumFrameBytes);
    EXPECT_LE(mostDatagramBytes, CQmdStreamReceiver::MaximumQueuedDatagramBytes);
    // The frames that fit the cap are decoded, the others counted as dropped.
    EXPECT_EQ(handler->getDroppedImageCount(),
              quint32(sentFrames) - quint32(CQmdStreamHandler::MaximumFrameBytes
                                            / CQmdStreamHandler::frameWeight(rows, columns, compressed)));
    // The margin: the frame being reassembled (its buffer grows in steps up
    // to twice its size), the decoder's output records and what the
    // allocator keeps.
    const qint64 margin = 2 * compressed + qint64(128) * 1024 * 1024;
    EXPECT_LE(growth, CQmdStreamHandler::MaximumFrameBytes + CQmdStreamReceiver::MaximumQueuedDatagramBytes + margin)
        << "grew by " << growth / (1024 * 1024) << " MiB";
}
