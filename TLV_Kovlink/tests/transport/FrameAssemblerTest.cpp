#include "TLV_Kovlink/transport/FrameAssembler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

using namespace TLV_Kovlink;

namespace {

// A REQUEST frame on the wire (big-endian) of `words` words whose payload words count up.
std::vector<uint8_t> requestBytes(uint32_t words, uint16_t seed = 1)
{
    std::vector<uint16_t> frame(words);
    frame[0] = 0x000F;
    frame[1] = uint16_t(words >> 16);
    frame[2] = uint16_t(words);
    for (uint32_t i = 3; i < words; ++i)
        frame[i] = uint16_t(seed + i);
    std::vector<uint8_t> bytes;
    for (uint16_t word : frame) {
        bytes.push_back(uint8_t(word >> 8));
        bytes.push_back(uint8_t(word));
    }
    return bytes;
}

class FrameAssemblerTest : public ::testing::Test
{
protected:
    void feed(const std::vector<uint8_t>& bytes) { feed(bytes.data(), bytes.size()); }
    void feed(const uint8_t* bytes, size_t size)
    {
        assembler.append(bytes, size);
        assembler.deliver(
            [this](uint16_t* words, uint32_t count) {
                EXPECT_EQ(reinterpret_cast<uintptr_t>(words) % alignof(uint16_t), 0u);
                frames.emplace_back(words, words + count);
            },
            [this](const std::string& text) { drops.push_back(text); });
    }

    CFrameAssembler assembler;
    std::vector<std::vector<uint16_t>> frames;
    std::vector<std::string> drops;
};

TEST_F(FrameAssemblerTest, DeliversTwoFramesOfOneReceiveInOrder)
{
    std::vector<uint8_t> bytes = requestBytes(8, 100);
    const std::vector<uint8_t> second = requestBytes(12, 200);
    bytes.insert(bytes.end(), second.begin(), second.end());
    feed(bytes);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].size(), 8u);
    EXPECT_EQ(frames[0][3], 103);
    EXPECT_EQ(frames[1].size(), 12u);
    EXPECT_EQ(frames[1][11], 211);
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(assembler.bufferedBytes(), 0u);
}

TEST_F(FrameAssemblerTest, DeliversSplitFrameOnceAfterItsLastByte)
{
    const std::vector<uint8_t> bytes = requestBytes(10);
    // A head announcing 10 words is not delivered while fewer than 20 bytes are buffered.
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        feed(&bytes[i], 1);
        ASSERT_TRUE(frames.empty()) << "after byte " << i;
    }
    feed(&bytes.back(), 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][0], 0x000F);
    EXPECT_EQ(frames[0][2], 10);
}

TEST_F(FrameAssemblerTest, ReportsGarbageBeforeFrameAndThenDeliversIt)
{
    std::vector<uint8_t> bytes = {0xAB, 0x01, 0xFF};
    const std::vector<uint8_t> frame = requestBytes(9);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    feed(bytes);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], "Removed illegal bytes from Firmware-Request/Response: \n ab 01 ff\n");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].size(), 9u);
}

struct BadHead
{
    const char* name;
    std::vector<uint8_t> head;
};

void PrintTo(const BadHead& head, std::ostream* out)
{
    *out << head.name;
}

class RefusedHeads : public FrameAssemblerTest, public ::testing::WithParamInterface<BadHead>
{
};

// Heads that announce no frame are skipped like garbage, so the frame behind
// them still arrives and nothing is allocated for them.
TEST_P(RefusedHeads, AreSkippedAndLaterFrameArrives)
{
    std::vector<uint8_t> bytes = GetParam().head;
    const std::vector<uint8_t> frame = requestBytes(8);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    feed(bytes);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].size(), 8u);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], CFrameAssembler::droppedBytesText(GetParam().head.data(), GetParam().head.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Heads, RefusedHeads,
    ::testing::Values(BadHead{"Negative", {0x00, 0x1C, 0x80, 0x00, 0x00, 0x10}},
                      BadHead{"ZeroWords", {0x00, 0x0F, 0x00, 0x00, 0x00, 0x00}},
                      BadHead{"ShorterThanRequestHead", {0x00, 0x0F, 0x00, 0x00, 0x00, 0x07}},
                      BadHead{"ShorterThanResponseHead", {0x00, 0x1C, 0x00, 0x00, 0x00, 0x08}},
                      BadHead{"UnknownType", {0x00, 0x10, 0x00, 0x00, 0x00, 0x08}}),
    [](const ::testing::TestParamInfo<BadHead>& info) { return std::string(info.param.name); });

// A frame beyond the receive limit is neither allocated nor skipped (its payload
// would be read as frames): delivery stops there, after the frames before it.
TEST_F(FrameAssemblerTest, StopsAtFrameBeyondTheReceiveLimit)
{
    CFrameAssembler small(64);
    std::vector<std::vector<uint16_t>> delivered;
    std::vector<std::string> dropped;
    const auto sink = [&](uint16_t* w, uint32_t n) { delivered.emplace_back(w, w + n); };
    const auto dropSink = [&](const std::string& text) { dropped.push_back(text); };
    std::vector<uint8_t> bytes = requestBytes(8);
    const std::vector<uint8_t> oversized = {0x00, 0x1C, 0x00, 0x00, 0x00, 33};
    bytes.insert(bytes.end(), oversized.begin(), oversized.end());
    const std::vector<uint8_t> behind = requestBytes(9);
    bytes.insert(bytes.end(), behind.begin(), behind.end());
    small.append(bytes.data(), bytes.size());

    EXPECT_FALSE(small.deliver(sink, dropSink));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].size(), 8u);
    EXPECT_TRUE(dropped.empty());
    EXPECT_FALSE(small.deliver(sink, dropSink)); // the stream stays stopped
    EXPECT_EQ(delivered.size(), 1u);
    size_t freeBytes = 0;
    small.prepareReceive(freeBytes);
    EXPECT_LT(freeBytes, size_t(1) << 20);
}

TEST_F(FrameAssemblerTest, AcceptsFrameOfExactlyTheReceiveLimit)
{
    CFrameAssembler small(64);
    std::vector<std::vector<uint16_t>> delivered;
    const auto bytes = requestBytes(32);
    small.append(bytes.data(), bytes.size());
    small.deliver([&](uint16_t* w, uint32_t n) { delivered.emplace_back(w, w + n); }, nullptr);
    EXPECT_EQ(delivered.size(), 1u);
}

// Skipping advances an offset: megabytes of garbage cost one pass, and the run
// is reported in pieces that together list every byte once.
TEST_F(FrameAssemblerTest, SkipsLargeGarbageInLinearTimeAndReportsEveryByte)
{
    const size_t garbage = 8 * 1024 * 1024;
    std::vector<uint8_t> bytes(garbage, 0x55);
    const std::vector<uint8_t> frame = requestBytes(8);
    bytes.insert(bytes.end(), frame.begin(), frame.end());

    const auto started = std::chrono::steady_clock::now();
    for (size_t offset = 0; offset < bytes.size(); offset += 65536)
        feed(bytes.data() + offset, std::min<size_t>(65536, bytes.size() - offset));
    const auto elapsed = std::chrono::steady_clock::now() - started;

    ASSERT_EQ(frames.size(), 1u);
    size_t reportedBytes = 0;
    const size_t prefix = std::string("Removed illegal bytes from Firmware-Request/Response: \n").size();
    for (const std::string& text : drops) {
        const size_t listed = (text.size() - prefix - 1) / 3;
        EXPECT_LE(listed, CFrameAssembler::MAXIMUM_BYTES_PER_REPORT);
        reportedBytes += listed;
    }
    EXPECT_EQ(reportedBytes, garbage);
    EXPECT_LT(elapsed, std::chrono::seconds(10)); // a quadratic skip takes hours here
}

TEST_F(FrameAssemblerTest, KeepsWordsAlignedAfterOddGarbage)
{
    std::vector<uint8_t> bytes = {0x01};
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> frame = requestBytes(8 + i, uint16_t(i));
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    feed(bytes);
    ASSERT_EQ(frames.size(), 3u); // the alignment itself is checked in the sink
    EXPECT_EQ(frames[2].size(), 10u);
}

} // namespace
