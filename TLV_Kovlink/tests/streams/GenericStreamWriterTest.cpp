/*
 * Feeds hand-built channel records to CGenericStreamWriter and checks the CSV and binary files it
 * leaves in a temporary folder. The usual path through a test is Block, pushRecord, waitUntilIdle,
 * then reading the file back; the wait is needed because pushRecord does not promise that the
 * samples are on disk yet. Block supplies sample values that grow with the sample number, so an
 * expected line or byte can be worked out from its position. The fixture owns the folder and
 * collects file errors under a mutex. Two tests without the fixture check the time text and the
 * file names.
 */
#include "QorSim/SignalStreamCommands.h"
#include "TLV_Kovlink/streams/GenericStreamWriter.h"
#include "TLV_Kovlink/streams/SampleFormat.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace TLV_Kovlink;
using namespace std::chrono_literals;
using QorSim::CSignalStreamState;

namespace {

using TestSupport::linesOf;

// A record of `count` samples from `first` of a channel type, its samples
// spaced at `samplesPerSec`, as the data callback lends it.
struct Block {
    // Owns the bytes that record.data points at. A copy of a Block would still point into the
    // original's payload, so the tests push pointers to Blocks that stay in place, and hold them
    // by unique_ptr where a vector of them grows.
    std::vector<uint8_t> payload;
    TLV_TSS_DATA record{};

    // The sample spacing in ticks is an integer division by samplesPerSec, which must not be zero.
    // With 32,000,000 ticks to the millisecond, 10,000 samples a second gives 3,200,000 ticks
    // between samples. A totalBlockCount of 0 leaves the stream open; a nonzero one marks its last
    // record.
    Block(const std::string& type, int64_t first, int32_t count, int32_t samplesPerSec = 10000,
          int32_t totalBlockCount = 0)
        : payload(CSignalStreamState::makePayload(type, first, count, TSS_TICKS_PER_SECOND / uint64_t(samplesPerSec)))
    {
        record.connectionId = 1;
        record.channelName = "unknown";
        record.channelSpecifier = "";
        record.totalBlockCount = totalBlockCount;
        record.hasIntegerTimeStamps = 1;
        // The record's own stamps are simply 1000 per sample number and do not follow
        // samplesPerSec. They make a record recognisable in a binary header, while the spacing
        // passed to makePayload governs the stamps inside the payload.
        record.startTimeStampInt = uint64_t(first) * 1000;
        record.endTimeStampInt = uint64_t(first + count) * 1000;
        record.samplesPerSec = samplesPerSec;
        record.dataSize = int32_t(payload.size());
        record.data = payload.data();
    }
};

// One call of the writer's error callback, kept so that a test can check the failed operation, the
// file and the errno value.
struct FileError {
    std::string operation;
    std::string fileName;
    int errorNumber;
};

// Writers made here report into this object, so they have to be destroyed before it. The tests do
// so by holding them as locals of the test body.
class WriterTest : public ::testing::Test {
protected:
    std::unique_ptr<CGenericStreamWriter> makeWriter(const std::string& channel, const std::string& type, bool binary)
    {
        return std::make_unique<CGenericStreamWriter>(
            folder.path(), channel, type, binary, [this](const std::string& operation, const std::string& file, int e) {
                // The lock allows the report to come from a thread other than the test's.
                std::lock_guard<std::mutex> guard(mutex);
                errors.push_back({operation, file, e});
            });
    }

    std::string file(const std::string& name) { return TestSupport::readFile(folder.file(name)); }
    bool exists(const std::string& name) { return access(folder.file(name).c_str(), F_OK) == 0; }

    TestSupport::TemporaryFolder folder;
    std::mutex mutex;
    std::vector<FileError> errors;
};

} // namespace

TEST(SampleFormatTest, TimeStampTextCountsMillisecondsInSixtyFourBits)
{
    // The input is multiplied by 32,000,000 ticks per millisecond. For example 1,234,567 ms is 20
    // minutes (1,200,000), 34 seconds (34,000) and 567 ms, written without leading zeros. Days are
    // the largest unit and simply go on counting, as the 400 shows.
    const struct {
        uint64_t milliseconds;
        const char* text;
    } cases[] = {{0, "0:0:0:0:0"},
                 {1234567, "0:0:20:34:567"},
                 {90000000, "1:1:0:0:0"},
                 {2147483647, "24:20:31:23:647"},
                 {2147483648ULL, "24:20:31:23:648"}, // beyond a 32-bit count
                 {86400000ULL * 400 + 1, "400:0:0:0:1"}};
    for (const auto& c : cases)
        EXPECT_EQ(timeStampText(c.milliseconds * 32000000ULL), c.text) << c.milliseconds;
    // A tick short of a millisecond is still in the millisecond before.
    EXPECT_EQ(timeStampText(31999999), "0:0:0:0:0");
}

TEST(SampleFormatTest, ChannelNamesBecomeFileNamesWithoutSeparatorsOrParentSteps)
{
    // Separators and colons each become an underscore, and so does a dot that starts the name or
    // follows another dot. In "../../etc/passwd" the first dot is replaced and the second kept,
    // then after the slash one dot is kept and the next replaced. An empty name still has to give
    // a usable file name.
    const struct {
        const char* channel;
        const char* file;
    } cases[] = {{"TrackedScannerPositionXYZ", "TrackedScannerPositionXYZ"},
                 {"../../etc/passwd", "_._.__etc_passwd"},
                 {"a..b", "a._b"},
                 {"..", "_."},
                 {"C:\\rec\\x", "C__rec_x"},
                 {"ok.name-1", "ok.name-1"},
                 {"", "_"}};
    for (const auto& c : cases)
        EXPECT_EQ(fileNameOfChannel(c.channel), c.file) << c.channel;
}

TEST_F(WriterTest, CartesianCsvStartsWithHeaderAndRestartsTimesWithEveryRecord)
{
    auto writer = makeWriter("TrackedScannerPositionXYZ", "mmCartesianSample", false);
    Block first("mmCartesianSample", 0, 20);
    Block second("mmCartesianSample", 20, 20);
    writer->pushRecord(&first.record);
    writer->pushRecord(&second.record);
    ASSERT_TRUE(writer->waitUntilIdle(5s));

    const auto lines = linesOf(file("TrackedScannerPositionXYZ_00000.csv"));
    // One header line, one empty line and 2 x 20 samples. Sample n is therefore on line n + 2.
    ASSERT_EQ(lines.size(), 42u);
    EXPECT_EQ(lines[0], "Timestamp (days:hours:minutes:seconds:milliseconds); X%1 Y; Z");
    EXPECT_EQ(lines[1], "");
    // 10,000 samples a second: the first nine samples of a record at 0 ms, the tenth at 1 ms.
    EXPECT_EQ(lines[2], "0:0:0:0:0; 0; 0; -0");
    EXPECT_EQ(lines[10], "0:0:0:0:0; 8; 4; -8");
    EXPECT_EQ(lines[11], "0:0:0:0:1; 9; 4.5; -9");
    EXPECT_EQ(lines[21], "0:0:0:0:2; 19; 9.5; -19");
    // Sample 20 is the first of the second record, so its time starts again at 0 ms although its
    // values go on from the first record.
    EXPECT_EQ(lines[22], "0:0:0:0:0; 20; 10; -20");
    EXPECT_TRUE(errors.empty());
}

TEST_F(WriterTest, EachSampleKindWritesItsCsvLineAndBinaryRecord)
{
    // Sample 5 at 1000 samples a second: its own time stamp is 5 ms.
    const struct {
        // The record sizes are 8 bytes of time stamp plus the value, for example 8 + 2 for
        // digital16bit. mmCartesianSample has no stamp, just 12 bytes of coordinates, so its CSV
        // time comes from the place in the record: sample 5 is the third of a block starting at 3,
        // which gives 3 ms.
        const char* type;
        const char* csv;
        size_t recordSize;
    } cases[] = {{"digital16bit", "0:0:0:0:5; 5", 10},
                 {"digital32bit", "0:0:0:0:5; 65541", 12},
                 {"smPayload", "0:0:0:0:5; 5; 6; 7; 8", 24},
                 {"text", "0:0:0:0:5; sample 5", 20},
                 {"qmdPayload", "0:0:0:0:5; 5; 2.5; -5; 5; 5; 10245", 26},
                 {"mmCartesianSample", "0:0:0:0:3; 5; 2.5; -5", 12}};
    for (const auto& c : cases) {
        const std::string channel = std::string("Channel_") + c.type;
        {
            auto csv = makeWriter(channel + "_csv", c.type, false);
            auto binary = makeWriter(channel + "_bin", c.type, true);
            Block block(c.type, 3, 4, 1000);
            csv->pushRecord(&block.record);
            binary->pushRecord(&block.record);
            ASSERT_TRUE(csv->waitUntilIdle(5s));
            ASSERT_TRUE(binary->waitUntilIdle(5s));
        }
        const auto lines = linesOf(file(channel + "_csv_00000.csv"));
        ASSERT_EQ(lines.size(), 5u) << c.type;
        EXPECT_EQ(lines[0], "") << c.type; // no header for this channel name, only the line feed
        EXPECT_EQ(lines[3], c.csv) << c.type;
        const std::string typeText = c.type;
        const size_t headerSize = 4 + typeText.size() + 8 + 8 + 4;
        EXPECT_EQ(file(channel + "_bin_00000.bin").size(), headerSize + 4 * c.recordSize) << c.type;
    }
    // A 32-bit digital record: the time stamp and the value, little-endian.
    const std::string binary = file("Channel_digital32bit_bin_00000.bin");
    // The header is 4 bytes, the 12 characters of "digital32bit" and 20 more bytes; the first
    // record takes another 12. Offset 48 is thus sample 4, with a stamp of 4 ms and the value
    // 0x10004.
    const size_t at = 4 + 12 + 20 + 12; // header, then the second record
    uint64_t stamp = 0;
    uint32_t value = 0;
    for (int i = 7; i >= 0; --i)
        stamp = stamp << 8 | uint8_t(binary[at + size_t(i)]);
    for (int i = 3; i >= 0; --i)
        value = value << 8 | uint8_t(binary[at + 8 + size_t(i)]);
    EXPECT_EQ(stamp, 4 * 32000000ULL);
    EXPECT_EQ(value, 0x10004u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WriterTest, DecodingStopsAtTheLastWholeSampleOfThePayload)
{
    auto digital = makeWriter("Digital", "digital32bit", false);
    auto text = makeWriter("Text", "text", false);
    // Two 32-bit samples and ten bytes of a third.
    Block cut("digital32bit", 0, 3);
    // Two samples of 12 bytes and 10 bytes more make 34. The record carries its own size, so it
    // has to be cut along with the vector.
    cut.payload.resize(34);
    cut.record.dataSize = 34;
    cut.record.data = cut.payload.data();
    digital->pushRecord(&cut.record);
    // A text sample whose length runs past the payload.
    Block lying("text", 0, 2);
    // The first sample takes 8 bytes of stamp, 2 of length and 12 of text; the second one's stamp
    // takes 8 more. Its length field starts at 30, and 0x7F in the high byte at 31 claims at least
    // 32,512 bytes.
    const size_t secondLength = 8 + 2 + 12 + 8;
    lying.payload[secondLength + 1] = 0x7F; // the second sample's length grows past the end
    text->pushRecord(&lying.record);
    ASSERT_TRUE(digital->waitUntilIdle(5s));
    ASSERT_TRUE(text->waitUntilIdle(5s));
    // The empty header line plus the two whole samples; in the text file, plus the one sample
    // before the bad length.
    EXPECT_EQ(linesOf(file("Digital_00000.csv")).size(), 3u);
    EXPECT_EQ(linesOf(file("Text_00000.csv")).size(), 2u);
}

TEST_F(WriterTest, BinaryFileRollsOverBeforeItsSamplesReachOneMebibyte)
{
    auto writer = makeWriter("TrackedScannerPositionXYZ", "mmCartesianSample", true);
    std::vector<std::unique_ptr<Block>> blocks;
    for (int i = 0; i < 88; ++i) {
        blocks.push_back(std::make_unique<Block>("mmCartesianSample", i * 1000, 1000));
        writer->pushRecord(&blocks.back()->record);
    }
    ASSERT_TRUE(writer->waitUntilIdle(10s));
    const size_t headerSize = 4 + 17 + 8 + 8 + 4;
    const std::string first = file("TrackedScannerPositionXYZ_00000.bin");
    const std::string second = file("TrackedScannerPositionXYZ_00001.bin");
    // A further 12-byte sample would make 1,048,584 bytes, past 1,048,576. The header does not
    // count towards the limit, and the switch falls inside record 87, after its sample 87380.
    EXPECT_EQ(first.size(), headerSize + 87381 * 12); // 1,048,572 bytes of samples
    EXPECT_EQ(second.size(), headerSize + (88000 - 87381) * 12);
    // The second file's header names the record whose sample opened it.
    EXPECT_EQ(second.substr(0, 21), first.substr(0, 21));
    // Offset 21 is where the record's start stamp begins, after 4 bytes and the 17 characters of
    // the type. Record 87 starts at sample 87000, so its stamp is 87,000,000 and the low byte
    // 0xC0.
    EXPECT_EQ(uint8_t(second[21]), uint8_t((87000 * 1000) & 0xFF));
    EXPECT_FALSE(exists("TrackedScannerPositionXYZ_00002.bin"));
}

TEST_F(WriterTest, StreamEndClosesTheFileAndTheNextStreamStartsANewOne)
{
    auto writer = makeWriter("SyncMessages", "digital16bit", false);
    Block open("digital16bit", 0, 2, 1000, 0);
    // The nonzero total ends the stream. Just two records are pushed, so the writer closes the
    // file without having seen as many records as the total says.
    Block last("digital16bit", 2, 2, 1000, 3);
    Block next("digital16bit", 4, 2, 1000, 0);
    for (Block* block : {&open, &last, &next})
        writer->pushRecord(&block->record);
    ASSERT_TRUE(writer->waitUntilIdle(5s));
    const auto first = linesOf(file("SyncMessages_00000.csv"));
    const auto second = linesOf(file("SyncMessages_00001.csv"));
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0], "Timestamp (days:hours:minutes:seconds:milliseconds); Value");
    EXPECT_EQ(first[5], "0:0:0:0:3; 3");
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[2], "0:0:0:0:4; 4");
}

TEST_F(WriterTest, UnknownChannelTypeWritesNoFile)
{
    // An empty type selects no sample format. The record is still consumed, so the writer becomes
    // idle, and this does not count as a failure.
    auto writer = makeWriter("Other", "", false);
    Block block("digital16bit", 0, 4);
    writer->pushRecord(&block.record);
    ASSERT_TRUE(writer->waitUntilIdle(5s));
    EXPECT_FALSE(exists("Other_00000.csv"));
    EXPECT_FALSE(writer->hasFailed());
}

TEST_F(WriterTest, FileErrorsAreReportedOnceAndStopTheWriter)
{
    // No such folder: the file cannot be opened.
    auto lost = std::make_unique<CGenericStreamWriter>(
        folder.file("missing"), "Chan", "digital16bit", false,
        [this](const std::string& operation, const std::string& name, int e) {
            std::lock_guard<std::mutex> guard(mutex);
            errors.push_back({operation, name, e});
        });
    // A full disk: the file is a link to /dev/full.
    const bool haveFullDevice = access("/dev/full", W_OK) == 0;
    if (haveFullDevice) {
        // The link has the name of the first file the writer will open, so it must exist before
        // any record is pushed. Opening then succeeds, and the error comes with writing.
        ASSERT_EQ(symlink("/dev/full", folder.file("Full_00000.bin").c_str()), 0);
    }
    auto full = makeWriter("Full", "smPayload", true);

    std::vector<std::unique_ptr<Block>> blocks;
    for (int i = 0; i < 40; ++i) { // 96,000 bytes: more than the file buffer holds
        blocks.push_back(std::make_unique<Block>(i % 2 ? "smPayload" : "digital16bit", i * 100, 100));
        if (i % 2)
            full->pushRecord(&blocks.back()->record);
        else
            lost->pushRecord(&blocks.back()->record);
    }
    ASSERT_TRUE(lost->waitUntilIdle(5s));
    ASSERT_TRUE(full->waitUntilIdle(5s));
    lost->pushRecord(&blocks.front()->record); // ignored after the failure
    // Both writers are destroyed before the mutex is taken, because a report made during
    // destruction would need that same mutex.
    lost.reset();
    full.reset();

    std::lock_guard<std::mutex> guard(mutex);
    // Each writer was given many records but may report just one error. Without /dev/full the
    // second writer has an ordinary file and reports none.
    ASSERT_EQ(errors.size(), haveFullDevice ? 2u : 1u);
    EXPECT_EQ(errors[0].operation, "open");
    EXPECT_EQ(errors[0].fileName, folder.file("missing") + "/Chan_00000.csv");
    EXPECT_EQ(errors[0].errorNumber, ENOENT);
    if (haveFullDevice) {
        EXPECT_EQ(errors[1].operation, "write");
        EXPECT_EQ(errors[1].errorNumber, ENOSPC);
    }
}
