#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace TLV_Kovlink {

// Ticks of the signal-stream time base in one second (1/32 ns each).
constexpr uint64_t TSS_TICKS_PER_SECOND = 32000000000ULL;

// The sample kinds the recorder can write; any other channel type is Unknown.
enum class ETssSampleKind { Unknown, MmCartesian, Digital16, Digital32, SmPayload, Text, QmdPayload };

ETssSampleKind sampleKindOf(const std::string& channelType);

// "days:hours:minutes:seconds:milliseconds" of a tick count. The milliseconds
// are held in 64 bits, so stamps beyond 24.8 days keep counting.
std::string timeStampText(uint64_t ticks);
// The same text appended to `text`.
void appendTimeStampText(std::string& text, uint64_t ticks);

// A channel name made safe as part of a file name: only letters, digits, "_",
// "-" and single dots that do not start the name; anything else becomes "_".
std::string fileNameOfChannel(const std::string& channelName);

// The CSV header line of a channel (with its line feed); empty for channels
// without one.
std::string csvHeaderOf(const std::string& channelName);

// Reads the payload of a record: 16-bit words in host order at any byte
// offset, wider values as consecutive words, most significant word first.
// The caller makes sure that the bytes lie inside the payload.
class CPayloadReader {
public:
    CPayloadReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    size_t size() const { return m_size; }
    uint16_t word(size_t offset) const;
    uint32_t word32(size_t offset) const { return uint32_t(word(offset)) << 16 | word(offset + 2); }
    uint64_t word64(size_t offset) const { return uint64_t(word32(offset)) << 32 | word32(offset + 4); }
    float real32(size_t offset) const;
    const uint8_t* bytes(size_t offset) const { return m_bytes + offset; }

private:
    const uint8_t* m_bytes;
    size_t m_size;
};

} // namespace TLV_Kovlink
