// The receiver's sender filter and its reports, over loopback.
#include "support/StreamChain.h"

#include <QElapsedTimer>

#include <gmock/gmock.h>

#include <future>

using StreamReceiver = StreamChain;

// The accepted datagram is sent last, so once it is queued the empty one and the two from the
// other port have already been through the receiver. The queue and the messages can then be
// checked without a further wait.
TEST_F(StreamReceiver, QueuesTheDevicesDatagramsAndWarnsOnceAboutAnotherPort)
{
    startReceiver();
    EXPECT_EQ(receiver->getMaxBytesAvailable(), 0);
    ASSERT_TRUE(device->send(QmdSim::Bytes{}));
    ASSERT_TRUE(device->send(QmdSim::Bytes{1}, true));
    ASSERT_TRUE(device->send(QmdSim::Bytes{2}, true));
    ASSERT_TRUE(device->send(QmdSim::Bytes{3}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !datagrams.isEmpty(); }, TestSupport::WaitBoundMs));
    // Dequeuing hands the datagram over to the caller, who has to delete it.
    std::unique_ptr<QByteArray> first(datagrams.dequeue());
    EXPECT_EQ(*first, QByteArray(1, char(3)));
    EXPECT_TRUE(datagrams.isEmpty());
    // Two foreign datagrams were sent, so a single message shows that the second one is dropped
    // silently.
    const QList<StreamMessages::Message> reported = messages().take();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(reported[0].caller, QStringLiteral("QmdViewsPlugin::CQmdStreamReceiver::run"));
    EXPECT_EQ(reported[0].texts.value(0), QStringLiteral("QUdpSocket address mismatch"));
    // This local hides the fixture's member of the same name, hence the this-> below. In the
    // expected text %1 occurs twice, and one arg call fills both places with the address.
    const QString device = QString::fromStdString(this->device->address());
    EXPECT_TRUE(reported[0].texts.value(2).endsWith(
        QStringLiteral("configured to receive data from %1:%2 at the moment, but has received data from %1:%3.")
            .arg(device)
            .arg(this->device->port())
            .arg(this->device->otherPort())))
        << reported[0].texts.value(2).toStdString();
}

TEST_F(StreamReceiver, TheLargestBacklogSeenNeverDecreases)
{
    startReceiver();
    qint64 seen = receiver->getMaxBytesAvailable();
    EXPECT_EQ(seen, 0);
    QmdSim::Device::Run run;
    run.frames = 40;
    run.framesPerSecond = 0;
    run.rows = 64;
    run.columns = 256;
    run.pattern = QmdSim::Pattern::Noise;
    // The thread uses run by reference and must be joined before this scope ends. An ASSERT before
    // the join would return early and destroy a joinable thread, which terminates the process, so
    // the loop only notes its finding in a flag.
    std::thread sender([&] { device->run(run); });
    bool decreased = false;
    QElapsedTimer watch;
    watch.start();
    while (watch.elapsed() < 500) {
        const qint64 now = receiver->getMaxBytesAvailable();
        // Each reading is compared with the one before it, and the flag stays set, so a single
        // drop anywhere in the half second is kept.
        decreased = decreased || now < seen;
        seen = now;
        // Dequeue returns null on an empty queue, which ends the loop. Draining on every round
        // keeps the backlog from piling up in the queue.
        while (QByteArray* datagram = datagrams.dequeue())
            delete datagram;
    }
    sender.join();
    EXPECT_FALSE(decreased);
    EXPECT_GT(receiver->getMaxBytesAvailable(), 0);
}

TEST_F(StreamReceiver, ABindFailureIsReportedOnceAndStopReturnsAtOnce)
{
    // Built here instead of through startReceiver, because the unusable address has to be set
    // before run binds the socket.
    receiver = std::make_unique<CQmdStreamReceiver>(&datagrams);
    // A documentation address, on no machine.
    receiver->setLocalIpAddress(QHostAddress(QStringLiteral("192.0.2.1")));
    receiver->setLocalIpPort(localPort);
    QMetaObject::invokeMethod(receiver.get(), "run", Qt::QueuedConnection);
    QList<StreamMessages::Message> reported;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Taking removes the messages, so each batch is added to those already held and none
            // is counted twice.
            reported += messages().take();
            return !reported.isEmpty();
        },
        TestSupport::WaitBoundMs));
    QElapsedTimer watch;
    watch.start();
    receiver->stop();
    // A stop that waited for the receiving thread would never return; a loaded machine may be slow.
    EXPECT_LT(watch.elapsed(), TestSupport::WaitBoundMs);
    // Collected again after the stop, so that a second report of the same failure, or one made by
    // stopping, would break the count of one.
    reported += messages().take();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].kind, QStringLiteral("error"));
    EXPECT_EQ(reported[0].caller, QStringLiteral("QmdViewsPlugin::CQmdStreamReceiver::connectSocket"));
    EXPECT_EQ(reported[0].texts.value(0), QStringLiteral("QUdpSocket::bind() failed"));
    EXPECT_FALSE(receiver->isRunning());
    EXPECT_TRUE(datagrams.isEmpty());
}

TEST_F(StreamReceiver, AFullQueueDropsNewerDatagramsWithOneWarning)
{
    startReceiver();
    // Nobody empties the queue.
    // In batches the socket buffer holds, so that the kernel drops none.
    const int maximum = CQmdStreamReceiver::MaximumQueuedDatagrams;
    // Up to the maximum, each batch is awaited by the queue's count. Beyond it the count stands
    // still and tells nothing, so a short pause has to do. With a maximum of 2500, for example,
    // the batches ending at 1000 and 2000 would be awaited, and those from 3000 to 8000 only
    // paused for.
    for (int sent = 0; sent < maximum + 5000;) {
        for (int end = sent + 1000; sent < end; ++sent)
            ASSERT_TRUE(
                device->send(QmdSim::Bytes{std::uint8_t(sent), std::uint8_t(sent >> 8), std::uint8_t(sent >> 16)}));
        if (sent <= maximum)
            ASSERT_TRUE(QTest::qWaitFor([&] { return datagrams.count() == sent; }, TestSupport::WaitBoundMs));
        else
            QTest::qWait(20);
    }
    QList<StreamMessages::Message> reported;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            reported += messages().take();
            return !reported.isEmpty();
        },
        TestSupport::WaitBoundMs));
    // Leaves time for a second warning to arrive; checked at once, the count of one could pass too
    // early.
    QTest::qWait(200);
    reported += messages().take();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(reported[0].texts.value(0), QStringLiteral("Datagram queue overflow"));
    EXPECT_EQ(datagrams.count(), CQmdStreamReceiver::MaximumQueuedDatagrams);
    // The oldest are kept.
    std::unique_ptr<QByteArray> first(datagrams.dequeue());
    // Each datagram carries its number, low byte first: number 300 is 44, 1, 0. Three zero bytes
    // are therefore number 0, the first one sent.
    EXPECT_EQ(*first, QByteArray(3, '\0'));
}

TEST_F(StreamReceiver, LargeDatagramsAreCappedByTheirBytesWithOneWarning)
{
    startReceiver();
    const int size = 60000;
    // The division rounds down, so the room left after this many datagrams is smaller than one
    // more. The check below makes sure that the byte limit is reached before the limit on the
    // count.
    const int fitting = int(CQmdStreamReceiver::MaximumQueuedDatagramBytes / size);
    ASSERT_LT(fitting, CQmdStreamReceiver::MaximumQueuedDatagrams);
    // Nobody empties the queue; in batches the socket buffer holds.
    const auto send = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            QmdSim::Bytes datagram(size, std::uint8_t(i));
            datagram[0] = std::uint8_t(i >> 8);
            if (!device->send(datagram))
                return false;
        }
        return true;
    };
    for (int sent = 0; sent < fitting;) {
        // The last batch is cut short so that nothing exceeds the limit before the check that no
        // warning has come yet.
        const int end = std::min(sent + 50, fitting);
        ASSERT_TRUE(send(sent, end));
        sent = end;
        ASSERT_TRUE(QTest::qWaitFor([&] { return datagrams.count() == sent; }, TestSupport::WaitBoundMs));
    }
    EXPECT_TRUE(messages().take().isEmpty());
    ASSERT_TRUE(send(fitting, fitting + 50));
    QList<StreamMessages::Message> reported;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            reported += messages().take();
            return !reported.isEmpty();
        },
        TestSupport::WaitBoundMs));
    QTest::qWait(200);
    reported += messages().take();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].texts.value(0), QStringLiteral("Datagram queue overflow"));
    EXPECT_EQ(datagrams.count(), fitting);
    // The weight is the sum of the queued datagrams' sizes, and the 50 refused ones must not have
    // added to it.
    EXPECT_EQ(datagrams.weight(), qint64(fitting) * size);
    // The oldest are kept, and taking them gives their room back.
    std::unique_ptr<QByteArray> first(datagrams.dequeue());
    EXPECT_EQ(first->size(), size);
    EXPECT_EQ(first->at(1), '\0');
    EXPECT_EQ(datagrams.weight(), qint64(fitting - 1) * size);
}
