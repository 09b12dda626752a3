// Position packets become measured samples: packets queued directly, and
// packets sent by the device simulator through receiver and handler.
#include "VeltranoPlugins/QmdViewsPlugin/plugin/PluginMetaTypes.h"
#include "VeltranoPlugins/QmdViewsPlugin/stream/PositionDataHandler.h"

#include "support/StreamChain.h"

#include <gmock/gmock.h>

#include <QSignalSpy>

namespace {

QByteArray bigEndian(std::initializer_list<quint32> values, int width)
{
    QByteArray bytes;
    // Highest byte first: 5 with width 2 gives 00 05, and 0x2864 with width 4 gives 00 00 28 64.
    // Bits beyond the width are cut off.
    for (quint32 value : values)
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            bytes.append(char((value >> shift) & 0xFF));
    return bytes;
}

QList<QByteArray>* packet(std::initializer_list<quint32> wedges, std::initializer_list<quint32> words)
{
    // Entry n of the wedges belongs to entry n of the words: two bytes for the one, four for the
    // other. The list is on the heap because the queue holds pointers.
    return new QList<QByteArray>{bigEndian(wedges, 2), bigEndian(words, 4)};
}

// The handler's vectors as the plug-in gets them: queued to the GUI thread.
class Samples : public QObject
{
public:
    explicit Samples(CPositionDataHandler& handler)
    {
        // Qt can carry the vector across a queued connection only if its type is registered, so
        // this comes before the connections.
        registerQmdViewsPluginMetaTypes();
        connect(&handler, &CPositionDataHandler::newMeasuredData, this,
                [this](QVector<QVector4D> data) { vectors.append(data); }, Qt::QueuedConnection);
        connect(&handler, &CPositionDataHandler::resetMeasuredData, this, [this] { ++resets; },
                Qt::QueuedConnection);
    }

    bool waitFor(int count)
    {
        // Counts the vectors since the list was last cleared, not since this call. The wait also
        // runs the event loop that delivers them, so the list changes only while a test waits.
        return QTest::qWaitFor([&] { return vectors.size() >= count; }, TestSupport::WaitBoundMs);
    }

    QList<QVector<QVector4D>> vectors;
    int resets = 0;
};

class PositionData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StreamMessages::instance().take();
        handler = std::make_unique<CPositionDataHandler>(&queue);
        // Connected before the handler runs, so that no vector is missed.
        samples = std::make_unique<Samples>(*handler);
        QMetaObject::invokeMethod(handler.get(), "run", Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([this] { return handler->isRunning(); }, TestSupport::WaitBoundMs));
    }

    void TearDown() override
    {
        handler->stop();
        queue.clear();
    }

    // Members are destroyed in reverse order: the samples go first, then the handler, and the
    // queue it reads from last.
    CPositionDataHandler::PositionQueue queue;
    std::unique_ptr<CPositionDataHandler> handler;
    std::unique_ptr<Samples> samples;
};

} // namespace

TEST_F(PositionData, PointsBecomeScaledSamplesAfterTheFirst)
{
    handler->setCalibration(0.5f);
    handler->setWedgeOffsets({10.0f, 20.0f});
    // The low 11 bits of a word are the position, the 13 above them the signal. 0x2864 is 5 x 2048
    // + 100: signal 5, position 100 x 0.5 + 20 for wedge 1 = 70. 0xFFFFFF gives 8191 and 2047 x
    // 0.5 = 1023.5; wedge 2 has no offset, so nothing is added. The first point of a packet gives
    // no sample.
    queue.enqueue(packet({0, 1, 2}, {0x1064, 0x2864, 0xFFFFFF}));
    ASSERT_TRUE(samples->waitFor(1));
    EXPECT_THAT(samples->vectors[0], testing::ElementsAre(QVector4D(0, 5, 70, 0), QVector4D(1, 8191, 1023.5f, 0)));
    // Numbers run on across packets.
    queue.enqueue(packet({1, 1}, {0, 0x0803}));
    ASSERT_TRUE(samples->waitFor(2));
    EXPECT_THAT(samples->vectors[1], testing::ElementsAre(QVector4D(2, 1, 21.5f, 0)));
    EXPECT_TRUE(StreamMessages::instance().take().isEmpty());
}

TEST_F(PositionData, BitsAbove28ChangeNothing)
{
    for (quint32 junk : {0u, 1u, 5u, 7u})
        queue.enqueue(packet({0, 0}, {0, junk << 29 | 0x2864}));
    ASSERT_TRUE(samples->waitFor(4));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(samples->vectors[i], QVector<QVector4D>{QVector4D(float(i), 5, 100, 0)});
}

TEST_F(PositionData, OnePointGivesAnEmptyVectorAndKeepsTheCounter)
{
    queue.enqueue(packet({0}, {0x2864}));
    queue.enqueue(packet({0, 0}, {0, 0x2864}));
    ASSERT_TRUE(samples->waitFor(2));
    // The single point is the one dropped, yet the packet is still answered with a vector. No
    // number is used up: the next sample is 0.
    EXPECT_TRUE(samples->vectors[0].isEmpty());
    ASSERT_EQ(samples->vectors[1].size(), 1);
    EXPECT_EQ(samples->vectors[1][0].x(), 0.0f);
}

TEST_F(PositionData, MismatchedPacketsAreReportedOnceAndEmptyOnesSilently)
{
    // 4 bytes of wedges with 12 of maxima, twice; then 2 + 2 bytes.
    queue.enqueue(new QList<QByteArray>{QByteArray(4, '\0'), QByteArray(12, '\0')});
    queue.enqueue(new QList<QByteArray>{QByteArray(4, '\0'), QByteArray(12, '\0')});
    queue.enqueue(new QList<QByteArray>{QByteArray(2, '\0'), QByteArray(2, '\0')});
    queue.enqueue(new QList<QByteArray>{});
    // Later packets are still converted.
    queue.enqueue(packet({0, 0}, {0, 0x2864}));
    ASSERT_TRUE(samples->waitFor(1));
    // Exactly one vector: none of the four bad packets may give even an empty one.
    ASSERT_EQ(samples->vectors.size(), 1);
    EXPECT_EQ(samples->vectors[0], QVector<QVector4D>{QVector4D(0, 5, 100, 0)});
    const auto messages = StreamMessages::instance().take();
    // Three packets do not fit: 4 bytes are two wedges but 12 bytes three words, and 2 bytes are
    // half a word. They share one error; the empty list adds none.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, QStringLiteral("error"));
    EXPECT_EQ(messages[0].caller, QStringLiteral("QmdViewsPlugin::CPositionDataHandler::processPositionBuffer"));
    EXPECT_EQ(messages[0].texts[0], QStringLiteral("Protocol violation detected"));
    EXPECT_EQ(messages[0].texts[1], QStringLiteral("The buffer sizes for wedgePos and localMax data differ. Skipping "
                                                   "the damaged position data packet."));
}

TEST_F(PositionData, ResetNumbersTheNextSampleZeroAndIsSignalled)
{
    queue.enqueue(packet({0, 0, 0}, {0, 1, 2}));
    ASSERT_TRUE(samples->waitFor(1));
    // The first vector has already arrived, so the reset cannot touch its packet. Without it the
    // next sample would be number 2.
    handler->reset();
    queue.enqueue(packet({0, 0}, {0, 3}));
    ASSERT_TRUE(samples->waitFor(2));
    EXPECT_EQ(samples->vectors[1][0].x(), 0.0f);
    EXPECT_EQ(samples->resets, 1);
}

TEST_F(PositionData, ResetDuringAPacketIsNeverLost)
{
    // A packet long enough to be converted while the reset arrives: whichever
    // comes first, the reset numbers either this packet or the next from 0.
    const int points = 400000;
    QByteArray wedges(points * 2, '\0');
    QByteArray maxima(points * 4, '\0');
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        handler->reset();
        // Leaves the counter at 1, so that a long packet untouched by the second reset starts at 1
        // and can be told from one that was reset.
        queue.enqueue(packet({0, 0}, {0, 0}));
        ASSERT_TRUE(samples->waitFor(1));
        samples->vectors.clear();
        queue.enqueue(new QList<QByteArray>{wedges, maxima});
        // An empty queue means the handler has taken the long packet and may be converting it,
        // which is the moment the reset has to hit.
        ASSERT_TRUE(QTest::qWaitFor([&] { return queue.isEmpty(); }, TestSupport::WaitBoundMs));
        handler->reset();
        queue.enqueue(packet({0, 0}, {0, 0}));
        ASSERT_TRUE(samples->waitFor(2));
        const float longFirst = samples->vectors[0].first().x();
        const float next = samples->vectors[1].first().x();
        // If the long packet started at 0, the reset was used up there; its 399999 samples end at
        // 399998 and the next is 399999. Otherwise the reset must still be pending and number the
        // next packet from 0. Floats hold these numbers exactly.
        if (longFirst == 0.0f)
            EXPECT_EQ(next, float(points - 1));
        else
            EXPECT_EQ(next, 0.0f) << "the reset during the packet was overwritten";
        samples->vectors.clear();
    }
}

class PositionDataOverLoopback : public StreamChain
{
protected:
    void TearDown() override
    {
        stopChain();
        // Tear-down also runs when the set-up failed, and then there is no handler yet.
        if (positionHandler)
            positionHandler->stop();
        StreamChain::TearDown();
    }

    std::unique_ptr<CPositionDataHandler> positionHandler;
};

TEST_F(PositionDataOverLoopback, SimulatorPacketsArriveWithConsecutiveNumbers)
{
    positionHandler = std::make_unique<CPositionDataHandler>(&positions);
    positionHandler->setCalibration(0.25f);
    positionHandler->setWedgeOffsets({0.0f, 100.0f, 200.0f});
    Samples samples(*positionHandler);
    QMetaObject::invokeMethod(positionHandler.get(), "run", Qt::QueuedConnection);
    startChain();
    std::vector<QmdSim::PositionPoint> points;
    for (std::uint16_t i = 0; i < 600; ++i)
        points.push_back({std::uint16_t(i % 3), std::uint16_t(i * 3 % 2048), std::uint32_t(i * 7), std::uint8_t(i % 8)});
    const int packetCount = 3;
    for (int i = 0; i < packetCount; ++i) {
        QmdSim::FrameSpec frame;
        frame.image = QmdSim::makeImage(QmdSim::Pattern::Constant, 2, 4);
        frame.points = points;
        // The 600 points need 2400 bytes of words and 1200 of wedges, so both kinds are split into
        // several fragments and have to be put together again.
        frame.fragmentSize = 1000;
        ASSERT_TRUE(device->send(QmdSim::frameDatagrams(frame)));
        ASSERT_TRUE(samples.waitFor(i + 1));
    }
    float number = 0;
    for (const QVector<QVector4D>& vector : samples.vectors) {
        ASSERT_EQ(vector.size(), int(points.size()) - 1);
        for (int i = 0; i < vector.size(); ++i) {
            // The offset of one skips the packet's first point, which gives no sample. The number
            // is not reset between vectors: three packets of 599 samples run from 0 to 1796.
            const QmdSim::PositionPoint& point = points[std::size_t(i) + 1];
            // The comparison is exact, which works because quarters and whole hundreds of this
            // size have no rounding error in a float.
            EXPECT_EQ(vector[i], QVector4D(number, float(point.signalToNoise),
                                           float(point.rawPosition) * 0.25f + float(point.wedge) * 100.0f, 0));
            ++number;
        }
    }
    EXPECT_TRUE(messages().take().isEmpty());
}
