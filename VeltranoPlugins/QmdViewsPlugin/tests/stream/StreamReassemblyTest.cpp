// Image and position reassembly: the device simulator sends over loopback to
// the receiver, whose queue the handler empties.
#include "support/StreamChain.h"

#include <gmock/gmock.h>

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>

using QmdSim::Fragment;

namespace {

Fragment piece(const char* kind, quint16 index, bool marker, QmdSim::Bytes payload)
{
    Fragment fragment;
    fragment.kind = kind;
    fragment.index = index;
    fragment.marker = marker;
    fragment.payload = std::move(payload);
    return fragment;
}

Fragment image(quint16 index, bool marker, QmdSim::Bytes payload = {1, 2})
{
    return piece(QmdSim::StreamOn, index, marker, std::move(payload));
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

} // namespace

using StreamReassembly = StreamChain;

TEST_F(StreamReassembly, ImageFragmentsGiveOneRecordOrADroppedImage)
{
    struct Case
    {
        const char* label;
        std::vector<Fragment> fragments;
        std::vector<QByteArray> records;
        quint32 dropped;
    };
    const Case cases[] = {
        {"in order", {image(0, false, {1}), image(1, false, {2, 3}), image(2, true, {4})}, {bytes({1, 2, 3, 4})}, 0},
        {"gap", {image(0, false), image(2, false), image(3, true)}, {}, 1},
        {"swapped", {image(1, false), image(0, true)}, {}, 1},
        {"duplicate", {image(0, false), image(0, false), image(1, true)}, {}, 1},
        // The marker of the first image is lost: the next image's first
        // fragment ends it, and the next image is whole.
        {"lost marker", {image(0, false), image(1, false), image(0, false, {3}), image(1, true, {4})},
         {bytes({3, 4})}, 1},
        {"empty marker", {image(0, true, {})}, {}, 0},
        {"gap then good", {image(0, false), image(2, true), image(0, false, {7}), image(1, true, {8})},
         {bytes({7, 8})}, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        startChain();
        ASSERT_TRUE(device->send(each.fragments));
        ASSERT_TRUE(sentinel());
        ASSERT_EQ(taken.size(), each.records.size());
        for (std::size_t i = 0; i < taken.size(); ++i) {
            EXPECT_EQ(*taken[i]->m_data, each.records[i]);
            EXPECT_EQ(taken[i]->m_frameNumber, i + 1);
            EXPECT_EQ(taken[i]->m_rows, 512u);
            EXPECT_EQ(taken[i]->m_columns, 2048u);
        }
        EXPECT_EQ(handler->getDroppedImageCount(), each.dropped);
        stopChain();
        taken.clear();
    }
    EXPECT_TRUE(messages().take().isEmpty());
}

// Every image sent is either shown or counted as dropped, however its marker
// and the first fragments of the next image went missing, as far as the
// device's time stamps tell.
TEST_F(StreamReassembly, ImagesWhoseMarkersAreLostAreCountedAndTheNextOnesShown)
{
    enum class Stamps { PerImage, None, PerDatagram };
    struct Case
    {
        const char* label;
        Stamps stamps;
        // Also the first two fragments of the image after a lost marker go
        // missing, which only time stamps reveal.
        bool nextStartLost;
    };
    const Case cases[] = {
        {"a time stamp per image", Stamps::PerImage, true},
        {"a time stamp per image, markers alone lost", Stamps::PerImage, false},
        {"no time stamps", Stamps::None, false},
        {"a time stamp per datagram", Stamps::PerDatagram, false},
    };
    const int images = 30;
    const quint16 perImage = 4;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        startChain();
        std::vector<Fragment> sent;
        std::vector<QByteArray> whole;
        quint32 lost = 0;
        bool startLost = false;
        for (int i = 0; i < images; ++i) {
            // The first two images go whole, then every third one loses its marker.
            const bool markerLost = i % 3 == 2 && i < images - 1;
            const bool damaged = markerLost || startLost;
            QByteArray content;
            for (quint16 k = 0; k < perImage; ++k) {
                const bool last = k == perImage - 1;
                if ((last && markerLost) || (k < 2 && startLost))
                    continue;
                Fragment fragment = image(k, last, {std::uint8_t(i), std::uint8_t(k)});
                fragment.timestamp = each.stamps == Stamps::PerImage      ? 7 + 3000 * std::uint32_t(i)
                                     : each.stamps == Stamps::PerDatagram ? 100 * std::uint32_t(i) + k
                                                                          : 0;
                content.append(char(i)).append(char(k));
                sent.push_back(fragment);
            }
            if (damaged)
                ++lost;
            else
                whole.push_back(content);
            startLost = markerLost && each.nextStartLost;
        }
        ASSERT_TRUE(device->send(sent));
        ASSERT_TRUE(sentinel());
        std::vector<QByteArray> shown;
        for (const auto& record : taken)
            shown.push_back(*record->m_data);
        EXPECT_EQ(shown, whole);
        EXPECT_EQ(handler->getDroppedImageCount(), lost);
        EXPECT_EQ(shown.size() + handler->getDroppedImageCount(), std::size_t(images));
        stopChain();
        taken.clear();
    }
}

// A frame weighs its compressed bytes and the decoders' copies of its
// pixels; frames queued and being decoded stay under the byte cap, the oldest
// queued going first and, when the decoders hold the rest, the newest.
TEST_F(StreamReassembly, FramesQueuedAndBeingDecodedStayUnderTheByteCap)
{
    startChain();
    const quint16 side = 4096;
    const auto large = [side](std::uint8_t serial) {
        Fragment fragment = image(0, true, {serial});
        fragment.rows = side;
        fragment.columns = side;
        return fragment;
    };
    const qint64 weight = CQmdStreamHandler::frameWeight(side, side, 1);
    const int fitting = int(CQmdStreamHandler::MaximumFrameBytes / weight);
    ASSERT_GE(fitting, 1);
    ASSERT_LT(fitting, CQmdStreamHandler::MaximumQueuedFrames);

    const int sent = 10;
    for (std::uint8_t i = 1; i <= sent; ++i)
        ASSERT_TRUE(device->send({large(i)}));
    // The handler counts a frame it pushes out before it queues the new one.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return handler->getDroppedImageCount() == quint32(sent - fitting) && frames.count() == fitting; },
        TestSupport::WaitBoundMs));
    EXPECT_EQ(handler->heldFrameBytes(), fitting * weight);

    // A decoder busy with them: frames out of the queue still count, so a
    // new frame finds nothing to push out and goes itself.
    std::vector<std::unique_ptr<CQmdImageData>> decoding;
    while (CQmdImageData* frame = frames.dequeue())
        decoding.emplace_back(frame);
    ASSERT_EQ(decoding.front()->m_frameNumber, quint64(sent - fitting + 1));
    ASSERT_EQ(*decoding.front()->m_data, QByteArray(1, char(sent - fitting + 1)));
    ASSERT_TRUE(device->send({large(sent + 1)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handler->getDroppedImageCount() == quint32(sent - fitting + 1); },
                                TestSupport::WaitBoundMs));
    EXPECT_TRUE(frames.isEmpty());

    // Decoded: the weight comes back, and the next frame is queued.
    decoding.clear();
    EXPECT_EQ(handler->heldFrameBytes(), 0);
    ASSERT_TRUE(device->send({large(sent + 2)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.count() == 1; }, TestSupport::WaitBoundMs));
    std::unique_ptr<CQmdImageData> next(frames.dequeue());
    EXPECT_EQ(*next->m_data, QByteArray(1, char(sent + 2)));
    EXPECT_EQ(handler->heldFrameBytes(), weight);
    next.reset();
    EXPECT_EQ(handler->heldFrameBytes(), 0);
    EXPECT_EQ(handler->getDroppedImageCount(), quint32(sent - fitting + 1));
}

TEST_F(StreamReassembly, TheExtensionSetsTheSizeAndThePayloadFollowsIt)
{
    startChain();
    handler->setImageHorizontalFlip(true);
    handler->setImageRotation(3);
    handler->setSaveSnapshot(true);
    Fragment first = image(0, false, {0x11, 0x12});
    first.columns = 640;
    first.rows = 48;
    Fragment last = image(1, true, {0, 0});
    ASSERT_TRUE(device->send({first, last}));
    // Payload bytes that look like elements stay payload.
    ASSERT_EQ(first.datagram().size(), 12u + 8 + 4 + 8 + 2);
    ASSERT_TRUE(sentinel());
    ASSERT_EQ(taken.size(), 1u);
    const CQmdImageData& record = *taken.front();
    EXPECT_EQ(record.m_columns, 640u);
    EXPECT_EQ(record.m_rows, 48u);
    EXPECT_EQ(*record.m_data, bytes({0x11, 0x12, 0, 0}));
    EXPECT_TRUE(record.m_horizontalFlip);
    EXPECT_FALSE(record.m_verticalFlip);
    EXPECT_EQ(record.m_rotation, 3);
    EXPECT_TRUE(record.m_saveSnapshot);
    EXPECT_TRUE(record.m_timeStamp.isValid());
}

TEST_F(StreamReassembly, AnExtensionEndingInOneByteOfPaddingKeepsItsImages)
{
    startChain();
    // Columns alone: three bytes of element and a single zero byte of padding.
    Fragment first = image(0, false, {0x11, 0x12});
    first.columns = 640;
    Fragment last = image(1, true, {0, 0});
    last.columns = 640;
    ASSERT_EQ(first.datagram().size(), 12u + 8 + 4 + 4 + 2);
    ASSERT_TRUE(device->send({first, last}));
    ASSERT_TRUE(sentinel());
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.front()->m_columns, 640u);
    EXPECT_EQ(taken.front()->m_rows, 512u);
    EXPECT_EQ(*taken.front()->m_data, bytes({0x11, 0x12, 0, 0}));
    EXPECT_EQ(handler->getDroppedImageCount(), 0u);
}

TEST_F(StreamReassembly, PositionFragmentsGiveOnePacketWedgesFirstOrDroppedFragments)
{
    struct Case
    {
        const char* label;
        std::vector<Fragment> fragments;
        QList<QList<QByteArray>> packets;
        quint32 dropped;
    };
    const Case cases[] = {
        {"in order",
         {piece(QmdSim::LocalMax, 0, false, {1, 1, 1, 1}), piece(QmdSim::LocalMax, 1, false, {2, 2, 2, 2}),
          piece(QmdSim::WedgePos, 0, false, {0, 5}), piece(QmdSim::WedgePos, 1, true, {0, 6})},
         {{bytes({0, 5, 0, 6}), bytes({1, 1, 1, 1, 2, 2, 2, 2})}},
         0},
        {"local maxima with a gap",
         {piece(QmdSim::LocalMax, 0, false, {1}), piece(QmdSim::LocalMax, 2, false, {2}),
          piece(QmdSim::LocalMax, 3, false, {3}), piece(QmdSim::WedgePos, 0, false, {4}),
          piece(QmdSim::WedgePos, 1, true, {5})},
         {},
         2},
        // No index is wrong: handed on with fewer local maxima.
        {"last local maximum lost",
         {piece(QmdSim::LocalMax, 0, false, {1}), piece(QmdSim::WedgePos, 0, false, {4}),
          piece(QmdSim::WedgePos, 1, true, {5})},
         {{bytes({4, 5}), bytes({1})}},
         0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        startChain();
        ASSERT_TRUE(device->send(each.fragments));
        ASSERT_TRUE(sentinel());
        EXPECT_EQ(takePositions(), each.packets);
        EXPECT_EQ(handler->getDroppedPositionPacketCount(), each.dropped);
        EXPECT_EQ(handler->getDroppedImageCount(), 0u);
        stopChain();
    }
}

TEST_F(StreamReassembly, AnUnknownExtensionProfileIsReportedOnceAndTheNextGoodImageIsShown)
{
    startChain();
    Fragment foreign = image(0, true, {1, 2, 3});
    foreign.columns = 16;
    foreign.rows = 4;
    foreign.profile = 0x1000;
    // The unreadable datagram in the middle of an image loses that image only.
    ASSERT_TRUE(device->send({image(0, false, {5}), foreign, foreign, image(0, true, {4})}));
    ASSERT_TRUE(sentinel());
    const QList<StreamMessages::Message> reported = messages().take();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].kind, QStringLiteral("error"));
    EXPECT_EQ(reported[0].caller, QStringLiteral("QmdViewsPlugin::CQmdStreamHandler::run"));
    EXPECT_EQ(reported[0].texts.value(0), QStringLiteral("Unsupported RTP extension header format"));
    EXPECT_THAT(reported[0].texts.value(1).toStdString(), testing::HasSubstr("\"x10000002\""));
    EXPECT_TRUE(handler->isRunning());
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(*taken[0]->m_data, bytes({4}));
    EXPECT_EQ(handler->getDroppedImageCount(), 1u);
}

TEST_F(StreamReassembly, TheFrameRateFallsWhenNoImageIsShownAnyMore)
{
    startChain();
    QmdSim::Device::Run run;
    run.frames = 60;
    run.framesPerSecond = 100;
    run.rows = 8;
    run.columns = 64;
    device->run(run);
    ASSERT_TRUE(QTest::qWaitFor([this] { return handler->getFrameRate() > 0.0; }, TestSupport::WaitBoundMs));
    // Images that all arrive damaged (every second fragment lost) show nothing.
    std::vector<Fragment> damaged;
    for (quint32 i = 0; i < 50; ++i)
        damaged.push_back(image(2, true, {1}));
    ASSERT_TRUE(device->send(damaged));
    EXPECT_TRUE(QTest::qWaitFor([this] { return handler->getFrameRate() == 0.0; }, TestSupport::WaitBoundMs))
        << handler->getFrameRate();
}

TEST_F(StreamReassembly, SequenceSavingStartsTheFrameNumbersAgain)
{
    startChain();
    ASSERT_TRUE(device->send({image(0, true, {1}), image(0, true, {2})}));
    ASSERT_TRUE(sentinel());
    handler->setSaveImages(true);
    ASSERT_TRUE(device->send({image(0, true, {3})}));
    const std::unique_ptr<CQmdImageData> closing = sentinel();
    ASSERT_TRUE(closing);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[1]->m_frameNumber, 2u);
    EXPECT_FALSE(taken[1]->m_saveImages);
    EXPECT_EQ(taken[2]->m_frameNumber, 1u);
    EXPECT_TRUE(taken[2]->m_saveImages);
    EXPECT_EQ(closing->m_frameNumber, 2u);
}

TEST_F(StreamReassembly, MeasuresTheFrameRate)
{
    startChain();
    QmdSim::Device::Run run;
    run.frames = 150;
    run.framesPerSecond = 100;
    run.rows = 8;
    run.columns = 64;
    // A loaded machine may send more slowly than asked: the handler must
    // measure the rate at which the frames really came.
    std::atomic<qint64> sendingMs{0};
    std::atomic<std::uint32_t> sentFrames{0};
    std::thread sender([&] {
        QElapsedTimer sending;
        sending.start();
        sentFrames = std::uint32_t(device->run(run));
        sendingMs = sending.elapsed();
    });
    ASSERT_TRUE(QTest::qWaitFor([this] { return frames.count() > 0; }, TestSupport::WaitBoundMs));
    const double beforeFirstMeasurement = handler->getFrameRate();
    QTest::qWait(1100);
    const double rate = handler->getFrameRate();
    sender.join();
    const double sent = double(sentFrames) * 1000.0 / double(std::max<qint64>(sendingMs, 1));
    EXPECT_EQ(beforeFirstMeasurement, 0.0);
    EXPECT_LE(sent, 105.0);
    EXPECT_NEAR(rate, sent, sent * 0.1);
}

// How many full frames a second arrive without loss is the stream
// benchmark's figure; here a paced stream of full frames must arrive whole.
TEST_F(StreamReassembly, PacedFullFramesArriveWholeAndInOrder)
{
    startChain();
    QmdSim::Device::Run run;
    run.frames = 20;
    run.framesPerSecond = 5;
    std::thread sender([&] { device->run(run); });
    quint64 lastNumber = 0;
    int arrived = 0;
    const bool all = QTest::qWaitFor(
        [&] {
            while (CQmdImageData* frame = frames.dequeue()) {
                std::unique_ptr<CQmdImageData> record(frame);
                EXPECT_EQ(record->m_frameNumber, lastNumber + 1);
                EXPECT_EQ(record->m_rows, 512u);
                EXPECT_EQ(record->m_columns, 2048u);
                lastNumber = record->m_frameNumber;
                ++arrived;
            }
            return arrived == int(run.frames);
        },
        TestSupport::WaitBoundMs);
    sender.join();
    EXPECT_TRUE(all) << arrived << " frames arrived";
    EXPECT_EQ(handler->getDroppedImageCount(), 0u);
}

TEST_F(StreamReassembly, AFullFrameQueueLosesItsOldestFrames)
{
    startChain();
    // Nobody empties the frame queue: 41 images, 32 places.
    for (std::uint8_t i = 1; i <= 41; ++i)
        ASSERT_TRUE(device->send({image(0, true, {i})}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return handler->getDroppedImageCount() == 9; }, TestSupport::WaitBoundMs));
    QTest::qWait(100);
    EXPECT_EQ(handler->getDroppedImageCount(), 9u);
    ASSERT_EQ(frames.count(), CQmdStreamHandler::MaximumQueuedFrames);
    std::unique_ptr<CQmdImageData> oldest(frames.dequeue());
    EXPECT_EQ(oldest->m_frameNumber, 10u);
    EXPECT_EQ(*oldest->m_data, QByteArray(1, char(10)));
}

TEST_F(StreamReassembly, DatagramsQueuedBeforeTheJoinedHandlerRanComeFirst)
{
    // Made but not yet running: the joined receiver queues what arrives.
    handler = std::make_unique<CQmdStreamHandler>(&datagrams, &frames, &positions);
    startReceiver();
    ASSERT_TRUE(device->send({image(0, false, {1}), image(1, false, {2})}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return datagrams.count() == 2; }, TestSupport::WaitBoundMs));
    // Running without its own loop: only the receiver's hand-over can take
    // the queued fragments, and it must take them before the last one.
    handler->setRunning(true);
    ASSERT_TRUE(device->send({image(2, true, {3})}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !frames.isEmpty(); }, TestSupport::WaitBoundMs));
    std::unique_ptr<CQmdImageData> record(frames.dequeue());
    EXPECT_EQ(*record->m_data, bytes({1, 2, 3}));
    EXPECT_TRUE(datagrams.isEmpty());
    EXPECT_EQ(handler->getDroppedImageCount(), 0u);
}

TEST_F(StreamReassembly, AHandlerThatGoesLeavesTheJoinedReceiverQueueing)
{
    startChain();
    ASSERT_TRUE(device->send({image(0, true, {5})}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !frames.isEmpty(); }, TestSupport::WaitBoundMs));
    EXPECT_TRUE(datagrams.isEmpty());
    handler->stop();
    handler.reset();
    ASSERT_TRUE(device->send({image(0, false, {6}), image(1, true, {7})}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return datagrams.count() == 2; }, TestSupport::WaitBoundMs));
    EXPECT_TRUE(receiver->isRunning());
    EXPECT_EQ(frames.count(), 1);
}
