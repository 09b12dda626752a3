/*
 * Tests the stream of 16-bit words over a caller's buffer: where reads and writes stop, how
 * numbers and text are laid out in words, and what a string without an end gives. Values are
 * written and the buffer is compared word by word, then the same stream is rewound and read back.
 */
#include "TLV_Kovlink/codec/CodecResult.h"
#include "TLV_Kovlink/codec/MemShortStream.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TLV_Kovlink;

TEST(MemShortStreamTest, ReadsStopAtLengthAndWritesAtCapacity)
{
    // The last word lies outside the length of 3 given to the streams; it must be unchanged at the
    // end.
    std::vector<uint16_t> buffer = {1, 2, 3, 0xEEEE};
    MEM_SHORT_STREAM reader(buffer.data(), 3);
    uint16_t words[4] = {};
    // A read that does not fit takes nothing: the position stays 0, so the next read still gets
    // all three words.
    EXPECT_EQ(reader.readWords(words, 4), CODEC_END_OF_STREAM);
    EXPECT_EQ(reader.position(), 0);
    EXPECT_EQ(reader.readWords(words, 3), CODEC_OK);
    EXPECT_EQ(reader.readWord(words[0]), CODEC_END_OF_STREAM);
    EXPECT_EQ(reader.getWord(), 0);
    EXPECT_EQ(reader.writeWord(9), CODEC_END_OF_STREAM); // a read-only view
    EXPECT_EQ(reader.readWords(words, -1), CODEC_END_OF_STREAM);

    // The third argument is the starting length. With capacity 3 and length 0 the stream is empty
    // and writable.
    MEM_SHORT_STREAM writer(buffer.data(), 3, 0);
    const uint16_t source[4] = {7, 8, 9, 10};
    EXPECT_EQ(writer.writeWords(source, 4), CODEC_END_OF_STREAM);
    EXPECT_EQ(writer.writeWords(source, 3), CODEC_OK);
    EXPECT_EQ(writer.writeWord(11), CODEC_END_OF_STREAM);
    EXPECT_EQ(writer.length(), 3);
    EXPECT_EQ(buffer, (std::vector<uint16_t>{7, 8, 9, 0xEEEE}));
}

TEST(MemShortStreamTest, DerivedOperationsUseMemoryOrderAndOneCharacterPerWord)
{
    std::vector<uint16_t> buffer(16);
    MEM_SHORT_STREAM stream(buffer.data(), int32_t(buffer.size()), 0);
    // The low word comes first, so 0x12345678 is stored as 0x5678, 0x1234. 1.0f has the bits
    // 0x3F800000 and becomes 0x0000, 0x3F80.
    ASSERT_EQ(stream.writeInt32(0x12345678), CODEC_OK);
    ASSERT_EQ(stream.writeFloat(1.0f), CODEC_OK);
    // The character is negative as a signed char, so widening it to a word gives 0xFFE9.
    ASSERT_EQ(stream.writeChars("\xE9", 1), CODEC_OK);
    ASSERT_EQ(stream.writeString("abcd"), CODEC_OK);
    ASSERT_EQ(stream.putWord(0x4242), CODEC_OK);
    EXPECT_EQ(std::vector<uint16_t>(buffer.begin(), buffer.begin() + stream.length()),
              (std::vector<uint16_t>{0x5678, 0x1234, 0x0000, 0x3F80, 0xFFE9, 'a', 'b', 'c', 'd', 0, 0x4242}));

    stream.setPosition(0);
    int32_t number = 0;
    float real = 0;
    char character = 0;
    char text[3] = {'x', 'x', 'x'};
    EXPECT_EQ(stream.readInt32(number), CODEC_OK);
    EXPECT_EQ(stream.readFloat(real), CODEC_OK);
    EXPECT_EQ(stream.readChars(&character, 1), CODEC_OK);
    // Capacity 3 keeps two characters; the rest up to the 0 word is dropped.
    EXPECT_EQ(stream.readString(text, 3), CODEC_OK);
    EXPECT_EQ(number, 0x12345678);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(character, '\xE9');
    EXPECT_STREQ(text, "ab");
    // Shows that the shortened read still moved past "cd" and the 0 word.
    EXPECT_EQ(stream.getWord(), 0x4242);
}

TEST(MemShortStreamTest, UnterminatedStringEndsWithErrorAndStaysTerminated)
{
    const std::vector<uint16_t> buffer = {'h', 'i'};
    MEM_SHORT_STREAM stream(buffer.data(), int32_t(buffer.size()));
    char text[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    // The error does not discard what was read: both characters are kept and a terminator follows
    // them.
    EXPECT_EQ(stream.readString(text, 8), CODEC_END_OF_STREAM);
    EXPECT_STREQ(text, "hi");
}
