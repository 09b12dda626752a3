// The image decoders: frames compressed by the device simulator's encoder,
// queued directly or sent over loopback through receiver and handler.
#include "support/DecoderOutputs.h"
#include "support/StreamChain.h"

#include <gmock/gmock.h>

#include <QSignalSpy>

#include <algorithm>
#include <functional>

namespace {

// The same size and seed give the same pixels, so a test can make the expected image again instead
// of keeping it.
QmdSim::Image noise(quint32 rows, quint32 columns, quint32 seed = 1)
{
    return QmdSim::makeImage(QmdSim::Pattern::Noise, rows, columns, seed);
}

std::uint8_t at(const QmdSim::Image& image, quint32 row, quint32 column)
{
    // Pixels lie row after row. The row is widened before the multiplication, and neither index is
    // checked.
    return image.pixels[std::size_t(row) * image.columns + column];
}

// The image turned by quarter turns counter-clockwise, then flipped: computed
// pixel by pixel, independently of OpenCV.
QByteArray reference(const QmdSim::Image& image, int rotation, bool horizontal, bool vertical, quint32& rows,
                     quint32& columns)
{
    const quint32 r = image.rows;
    const quint32 c = image.columns;
    // An odd number of quarter turns swaps the sides: 5 x 7 becomes 7 x 5.
    const bool quarter = rotation % 2 == 1;
    rows = quarter ? c : r;
    columns = quarter ? r : c;
    QByteArray result(int(rows * columns), '\0');
    for (quint32 i = 0; i < rows; ++i) {
        for (quint32 j = 0; j < columns; ++j) {
            // Works backwards from the output pixel. The flips come last in the transform, so they
            // are undone first; (y, x) is then the place in the turned but unflipped image.
            const quint32 y = vertical ? rows - 1 - i : i;
            const quint32 x = horizontal ? columns - 1 - j : j;
            std::uint8_t value = 0;
            // Undoes the turn. For a 5 x 7 image and rotation 1, the output's top left pixel has y
            // = 0 and x = 0 and comes from row 0, column 7 - 1 - 0 = 6: the right edge becomes the
            // top row, which is a counter-clockwise turn.
            switch (rotation) {
            case 0: value = at(image, y, x); break;
            case 1: value = at(image, x, c - 1 - y); break;
            case 2: value = at(image, r - 1 - y, c - 1 - x); break;
            case 3: value = at(image, r - 1 - x, y); break;
            }
            result[int(i * columns + j)] = char(value);
        }
    }
    return result;
}

QByteArray column(const QmdSim::Image& image, quint32 index)
{
    QByteArray result;
    for (quint32 row = 0; row < image.rows; ++row)
        result.append(char(at(image, row, index)));
    return result;
}

QByteArray row(const QmdSim::Image& image, quint32 index)
{
    // Rows are contiguous, so a row is one slice of the pixels; a column has to be gathered pixel
    // by pixel.
    return DecoderOutputs::pixels(image).mid(int(index * image.columns), int(image.columns));
}

} // namespace

TEST(ImageDecoder, FullFrameGivesTheImageAndRow255)
{
    DecoderOutputs outputs;
    const QmdSim::Image image = noise(512, 2048);
    outputs.startDecoders(1);
    outputs.frames.enqueue(DecoderOutputs::frame(image, 7));
    ASSERT_TRUE(outputs.waitForBScans(1));
    outputs.stopDecoders();
    const auto bScans = outputs.takeBScans();
    const auto aScans = outputs.takeAScans();
    ASSERT_EQ(bScans.size(), 1u);
    // One frame gives one record on either output, both with the frame's number. The A-scan is a
    // single row: 512 / 2 - 1 = 255.
    ASSERT_EQ(aScans.size(), 1u);
    EXPECT_EQ(bScans[0]->m_rows, 512u);
    EXPECT_EQ(bScans[0]->m_columns, 2048u);
    EXPECT_EQ(bScans[0]->m_frameNumber, 7u);
    EXPECT_TRUE(*bScans[0]->m_data == DecoderOutputs::pixels(image));
    EXPECT_EQ(aScans[0]->m_rows, 1u);
    EXPECT_EQ(aScans[0]->m_columns, 2048u);
    EXPECT_EQ(aScans[0]->m_frameNumber, 7u);
    EXPECT_TRUE(*aScans[0]->m_data == row(image, 255));
    // The frame carries neither of the save flags, so nothing may go to the saver.
    EXPECT_TRUE(outputs.saves.isEmpty());
}

TEST(ImageDecoder, EveryRotationAndFlipMatchesTheTransformByIndex)
{
    DecoderOutputs outputs;
    // Unequal sides reveal a result whose rows and columns were not swapped, and noise reveals
    // pixels moved to the wrong place.
    const QmdSim::Image image = noise(5, 7);
    outputs.startDecoders(1);
    // The frame number encodes the case as rotation x 4 + flips + 1, with bit 0 of flips for
    // horizontal and bit 1 for vertical.
    quint64 number = 0;
    for (int rotation = 0; rotation < 4; ++rotation)
        for (int flips = 0; flips < 4; ++flips)
            outputs.frames.enqueue(DecoderOutputs::frame(image, ++number, rotation, flips & 1, flips & 2));
    ASSERT_TRUE(outputs.waitForBScans(number));
    outputs.stopDecoders();
    auto bScans = outputs.takeBScans();
    const auto aScans = outputs.takeAScans();
    std::sort(bScans.begin(), bScans.end(), [](const auto& a, const auto& b) { return a->m_frameNumber < b->m_frameNumber; });
    for (const auto& record : bScans) {
        // Recovers the case from the number. Frame 7 gives 6 / 4 = 1 and 6 % 4 = 2: rotation 1
        // with a vertical flip.
        const int rotation = int(record->m_frameNumber - 1) / 4;
        const int flips = int(record->m_frameNumber - 1) % 4;
        SCOPED_TRACE(testing::Message() << "rotation " << rotation << ", horizontal " << (flips & 1) << ", vertical "
                                        << bool(flips & 2));
        quint32 rows = 0;
        quint32 columns = 0;
        const QByteArray expected = reference(image, rotation, flips & 1, flips & 2, rows, columns);
        EXPECT_EQ(record->m_rows, rows);
        EXPECT_EQ(record->m_columns, columns);
        EXPECT_TRUE(*record->m_data == expected);
        // The pixels are already turned and flipped, so the record must not ask for it again; a
        // consumer that obeyed the flags would otherwise apply them twice.
        EXPECT_FALSE(record->m_horizontalFlip || record->m_verticalFlip || record->m_rotation != 0);
    }
    // The A-scan line is cut from the image before it is turned.
    for (const auto& record : aScans)
        EXPECT_TRUE(*record->m_data == row(image, 1));
}

TEST(ImageDecoder, NamedOrientationsOfAWideImage)
{
    const QmdSim::Image image = noise(512, 2048, 3);
    struct Case
    {
        const char* label;
        int rotation;
        bool horizontal;
        bool vertical;
        quint32 rows;
        quint32 columns;
        std::function<QByteArray()> firstRow;
    };
    // In the second case the half turn reverses rows and columns, and the horizontal flip puts the
    // columns back. What stays is the reversed row order, so row 511 comes first.
    const Case cases[] = {
        // Transposed, then flipped top to bottom.
        {"rotation 1", 1, false, false, 2048, 512, [&] { return column(image, 2047); }},
        // Equals a flip top to bottom alone.
        {"rotation 2 with horizontal flip", 2, true, false, 512, 2048, [&] { return row(image, 511); }},
    };
    DecoderOutputs outputs;
    outputs.startDecoders(1);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        outputs.frames.enqueue(DecoderOutputs::frame(image, 1, each.rotation, each.horizontal, each.vertical));
        ASSERT_TRUE(outputs.waitForBScans(1));
        // Taking the record after each case lets the next wait for one B-scan start from nothing,
        // and lets both frames use number 1.
        const auto bScans = outputs.takeBScans();
        ASSERT_EQ(bScans.size(), 1u);
        EXPECT_EQ(bScans[0]->m_rows, each.rows);
        EXPECT_EQ(bScans[0]->m_columns, each.columns);
        EXPECT_TRUE(bScans[0]->m_data->left(int(each.columns)) == each.firstRow());
        if (each.rotation == 2) {
            quint32 rows = 0;
            quint32 columns = 0;
            EXPECT_TRUE(*bScans[0]->m_data == reference(image, 0, false, true, rows, columns));
        }
    }
}

TEST(ImageDecoder, AScanLineIsTheMiddleRowOrTheOnlyOne)
{
    // The line is rows / 2 - 1 in whole numbers, but not below 0: 4 rows give 1, 3 rows give 1 - 1
    // = 0, and a single row gives 0 instead of -1.
    const struct
    {
        quint32 rows;
        quint32 line;
    } cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {512, 255}};
    DecoderOutputs outputs;
    outputs.startDecoders(1);
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.rows << " rows");
        // Using the row count as seed gives each case other pixels, so a line left over from the
        // case before would not match.
        const QmdSim::Image image = noise(each.rows, 16, each.rows);
        outputs.frames.enqueue(DecoderOutputs::frame(image, 1));
        ASSERT_TRUE(outputs.waitForBScans(1));
        outputs.takeBScans();
        // There is no wait for the A-scan, so this relies on the decoder delivering it no later
        // than the B-scan of the same frame.
        const auto aScans = outputs.takeAScans();
        ASSERT_EQ(aScans.size(), 1u);
        EXPECT_TRUE(*aScans[0]->m_data == row(image, each.line));
    }
}

TEST(ImageDecoder, OnlyFramesToBeKeptReachTheSaveQueue)
{
    // The two flags are reasons to keep one and the same image: with both set the saver gets one
    // copy, not two.
    const struct
    {
        bool snapshot;
        bool sequence;
        int saved;
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}, {true, true, 1}};
    DecoderOutputs outputs;
    outputs.startDecoders(1);
    const QmdSim::Image image = noise(6, 9);
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << "snapshot " << each.snapshot << ", sequence " << each.sequence);
        CQmdImageData* frame = DecoderOutputs::frame(image, 11, 1);
        // The flags have to be set before the frame is queued, because from then on a decoder in
        // another thread may take it.
        frame->m_saveSnapshot = each.snapshot;
        frame->m_saveImages = each.sequence;
        outputs.frames.enqueue(frame);
        ASSERT_TRUE(outputs.waitForBScans(1));
        const auto bScans = outputs.takeBScans();
        // The copy for the saver is queued just after the picture is shown.
        if (each.saved > 0) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return outputs.saves.count() >= each.saved; },
                                        TestSupport::WaitBoundMs));
        }
        ASSERT_EQ(outputs.saves.count(), each.saved);
        if (each.saved == 0)
            continue;
        // The test owns what it dequeues. Taking it out also empties the queue, so the next case
        // counts from zero.
        std::unique_ptr<CQmdImageData> saved(outputs.saves.dequeue());
        // The saver gets the image as shown: turned, with the frame's flags.
        EXPECT_EQ(saved->m_rows, 9u);
        // The 6 x 9 frame was queued with rotation 1, hence 9 rows and 6 columns.
        EXPECT_EQ(saved->m_columns, 6u);
        EXPECT_TRUE(*saved->m_data == *bScans[0]->m_data);
        // Compares the pointers, not the bytes: the saver needs an array of its own, as the shown
        // record can be gone while the image is still being written.
        EXPECT_NE(saved->m_data, bScans[0]->m_data);
        EXPECT_EQ(saved->m_frameNumber, 11u);
        EXPECT_EQ(saved->m_saveSnapshot, each.snapshot);
        EXPECT_EQ(saved->m_saveImages, each.sequence);
    }
}

TEST(ImageDecoder, TwoImagesBeforeAPopLeaveTheSecond)
{
    DecoderOutputs outputs(false);
    // The spy must exist before the decoders start, or it could miss the first push. Two signals
    // prove that both images reached the stack before the test pops.
    QSignalSpy pushed(&outputs.bScanStack, &CThreadSafeDataStackParent::dataChanged);
    outputs.startDecoders(1);
    outputs.frames.enqueue(DecoderOutputs::frame(noise(4, 8, 1), 1));
    outputs.frames.enqueue(DecoderOutputs::frame(noise(4, 8, 2), 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pushed.count() == 2; }, TestSupport::WaitBoundMs));
    outputs.stopDecoders();
    std::unique_ptr<CQmdImageData> shown(outputs.bScanStack.pop());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->m_frameNumber, 2u);
    EXPECT_TRUE(*shown->m_data == DecoderOutputs::pixels(noise(4, 8, 2)));
    // The stack keeps just the newest image. The first one was replaced, not queued behind the
    // second.
    EXPECT_EQ(outputs.bScanStack.pop(), nullptr);
}

TEST(ImageDecoder, FourDecodersDecodeEveryFrameExactlyOnce)
{
    DecoderOutputs outputs;
    outputs.startDecoders(4);
    const quint64 frameCount = 200;
    for (quint64 number = 1; number <= frameCount; ++number)
        outputs.frames.enqueue(DecoderOutputs::frame(noise(32, 128, quint32(number)), number));
    ASSERT_TRUE(outputs.waitForBScans(frameCount));
    outputs.stopDecoders();
    const auto bScans = outputs.takeBScans();
    const auto aScans = outputs.takeAScans();
    ASSERT_EQ(bScans.size(), frameCount);
    ASSERT_EQ(aScans.size(), frameCount);
    std::vector<quint64> numbers;
    for (const auto& record : bScans) {
        numbers.push_back(record->m_frameNumber);
        // Four decoders may finish in any order, so the expected image is made again from the
        // record's own number, which was also its seed.
        EXPECT_TRUE(*record->m_data == DecoderOutputs::pixels(noise(32, 128, quint32(record->m_frameNumber))))
            << "frame " << record->m_frameNumber;
    }
    // After sorting, the list must be exactly 1 to 200. A lost frame or one decoded twice would
    // put a wrong number at some index.
    std::sort(numbers.begin(), numbers.end());
    for (quint64 i = 0; i < frameCount; ++i)
        ASSERT_EQ(numbers[i], i + 1);
}

TEST(ImageDecoder, UnsupportedSizesAreDroppedWithOneWarningPerDecoder)
{
    // The message store is shared by the tests; what earlier ones left would spoil the count
    // below.
    StreamMessages::instance().take();
    DecoderOutputs outputs;
    outputs.startDecoders(1);
    // No rows, no columns, one column (too few for the two pixels stored whole), one column over
    // 4096, and too many rows.
    const struct
    {
        quint32 rows;
        quint32 columns;
    } sizes[] = {{0, 2048}, {512, 0}, {512, 1}, {512, 4097}, {70000, 16}};
    for (const auto& size : sizes) {
        auto* frame = new CQmdImageData;
        frame->m_rows = size.rows;
        frame->m_columns = size.columns;
        frame->m_data = new QByteArray(64, '\x11');
        outputs.frames.enqueue(frame);
    }
    const QmdSim::Image image = noise(3, 4);
    // The good frame is queued last to the single decoder. Once its B-scan arrives, the bad ones
    // have been dealt with, and its arrival shows that they did not stop the decoder.
    outputs.frames.enqueue(DecoderOutputs::frame(image, 5));
    ASSERT_TRUE(outputs.waitForBScans(1));
    outputs.stopDecoders();
    const auto bScans = outputs.takeBScans();
    ASSERT_EQ(bScans.size(), 1u);
    EXPECT_EQ(bScans[0]->m_frameNumber, 5u);
    const auto messages = StreamMessages::instance().take();
    // Five frames are dropped but one warning appears, naming the first size as rows x columns.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(messages[0].caller, QStringLiteral("QmdViewsPlugin::CQmdImageDecoder::run"));
    EXPECT_EQ(messages[0].texts[0], QStringLiteral("Unsupported image size 0 x 2048"));
}

TEST(ImageDecoder, ShortFrameIsDecodedAsFarAsItGoes)
{
    const QmdSim::Image image = noise(16, 64);
    DecoderOutputs outputs;
    outputs.startDecoders(1);
    for (int kept : {0, 1, 40}) {
        SCOPED_TRACE(testing::Message() << kept << " bytes kept");
        CQmdImageData* frame = DecoderOutputs::frame(image, 1);
        frame->m_data->truncate(kept);
        if (kept == 0) {
            // Zero bytes are tested as a frame without any array, not as an empty one. The old
            // array is deleted here because the frame's pointer to it is about to be overwritten.
            delete frame->m_data;
            frame->m_data = nullptr;
        }
        outputs.frames.enqueue(frame);
        ASSERT_TRUE(outputs.waitForBScans(1));
        const auto bScans = outputs.takeBScans();
        // The output keeps the full 1024 pixels however little of the stream is left.
        ASSERT_EQ(bScans[0]->m_data->size(), 16 * 64);
        if (kept >= 2) {
            // The first two pixels are the stream's first two bytes, so 40 kept bytes must
            // reproduce them.
            EXPECT_TRUE(bScans[0]->m_data->left(2) == DecoderOutputs::pixels(image).left(2));
        }
    }
    EXPECT_TRUE(outputs.takeAScans().size() == 3);
}

class ImageDecoderOverLoopback : public StreamChain
{
protected:
    void TearDown() override
    {
        // The handler in the base class writes to outputs.frames, and outputs, as a member of the
        // derived class, is destroyed before the base. The chain therefore has to stop first, then
        // the decoders it feeds.
        stopChain();
        outputs.stopDecoders();
        StreamChain::TearDown();
    }

    DecoderOutputs outputs;
};

TEST_F(ImageDecoderOverLoopback, SimulatorFrameReachesBothStacks)
{
    // The handler fills the decoders' queue.
    handler = std::make_unique<CQmdStreamHandler>(&datagrams, &outputs.frames, &positions);
    // Queued, so run is entered from the event loop, which the wait below keeps turning. The
    // handler runs before the receiver starts.
    QMetaObject::invokeMethod(handler.get(), "run", Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([this] { return handler->isRunning(); }, TestSupport::WaitBoundMs));
    startReceiver();
    // Rotation and saving are settings of the handler, which marks the frames it builds with them,
    // so they must be set before the device sends.
    handler->setImageRotation(1);
    handler->setSaveImages(true);
    outputs.startDecoders(2);
    QmdSim::FrameSpec frame;
    frame.image = QmdSim::makeImage(QmdSim::Pattern::Gradient, 512, 2048, 4);
    ASSERT_TRUE(device->send(QmdSim::frameDatagrams(frame)));
    ASSERT_TRUE(outputs.waitForBScans(1));
    stopChain();
    outputs.stopDecoders();
    const auto bScans = outputs.takeBScans();
    const auto aScans = outputs.takeAScans();
    ASSERT_EQ(bScans.size(), 1u);
    quint32 rows = 0;
    quint32 columns = 0;
    EXPECT_EQ(bScans[0]->m_frameNumber, 1u);
    EXPECT_TRUE(*bScans[0]->m_data == reference(frame.image, 1, false, false, rows, columns));
    EXPECT_EQ(bScans[0]->m_rows, 2048u);
    ASSERT_EQ(aScans.size(), 1u);
    // Row 255 of the image as sent, although the B-scan is turned: the line is taken before the
    // rotation.
    EXPECT_TRUE(*aScans[0]->m_data == row(frame.image, 255));
    EXPECT_EQ(outputs.saves.count(), 1);
    EXPECT_TRUE(messages().take().isEmpty());
}
