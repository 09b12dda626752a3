/*
 * Turns channel types, tick counts, channel names and record bytes into the forms needed for
 * writing signal streams to files. The functions keep no state apart from constant lookup tables,
 * which are built on first use and only read afterwards. The payload reader builds its wider reads
 * from word, so byte alignment is dealt with in one place.
 */
#include "TLV_Kovlink/streams/SampleFormat.h"

#include <charconv>
#include <cstring>
#include <map>

namespace TLV_Kovlink {

ETssSampleKind sampleKindOf(const std::string& channelType)
{
    static const std::map<std::string, ETssSampleKind> kinds{
        {"mmCartesianSample", ETssSampleKind::MmCartesian}, {"digital16bit", ETssSampleKind::Digital16},
        {"digital32bit", ETssSampleKind::Digital32},        {"smPayload", ETssSampleKind::SmPayload},
        {"text", ETssSampleKind::Text},                     {"qmdPayload", ETssSampleKind::QmdPayload}};
    const auto found = kinds.find(channelType);
    // The match is exact, including case: "text" gives Text, but "TEXT" gives Unknown.
    return found == kinds.end() ? ETssSampleKind::Unknown : found->second;
}

namespace {

void appendNumber(std::string& text, int64_t number)
{
    // An int64_t needs at most 20 characters with its sign, so to_chars cannot run out of room. It
    // writes no terminator, hence the append by range.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end);
}

} // namespace

void appendTimeStampText(std::string& text, uint64_t ticks)
{
    // Dividing first in floating point avoids overflow: ticks * 1000 would leave 64 bits after
    // about 6.7 days. 48000000000 ticks are 1.5 seconds, so 1500 milliseconds and the text
    // "0:0:0:1:500", without zero padding.
    const auto milliseconds = int64_t(double(ticks) / double(TSS_TICKS_PER_SECOND) * 1000.0);
    appendNumber(text, milliseconds / 86400000);
    text += ':';
    appendNumber(text, milliseconds / 3600000 % 24);
    text += ':';
    appendNumber(text, milliseconds / 60000 % 60);
    text += ':';
    appendNumber(text, milliseconds / 1000 % 60);
    text += ':';
    appendNumber(text, milliseconds % 1000);
}

std::string timeStampText(uint64_t ticks)
{
    std::string text;
    appendTimeStampText(text, ticks);
    return text;
}

std::string fileNameOfChannel(const std::string& channelName)
{
    std::string name;
    name.reserve(channelName.size());
    for (const char c : channelName) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-';
        // A dot may not start the name nor follow another one, so ".." never appears.
        const bool dot = c == '.' && !name.empty() && name.back() != '.';
        // Each input character gives exactly one output character: "a..b" becomes "a._b" and
        // "../x" becomes "_._x".
        name += plain || dot ? c : '_';
    }
    return name.empty() ? std::string("_") : name;
}

std::string csvHeaderOf(const std::string& channelName)
{
    static const std::string value = "Timestamp (days:hours:minutes:seconds:milliseconds); Value\n";
    static const std::string position = "Timestamp (days:hours:minutes:seconds:milliseconds); X%1 Y; Z\n";
    static const std::map<std::string, const std::string*> headers{
        {"CommandedLaserSwitchingTime", &value}, {"TrackedLaserSwitchingTime", &value},
        {"CommandedScannerPositionXYZ", &position}, {"TrackedScannerPositionXYZ", &position},
        {"SyncMessages", &value}, {"SysMessages", &value}};
    const auto found = headers.find(channelName);
    return found == headers.end() ? std::string() : *found->second;
}

uint16_t CPayloadReader::word(size_t offset) const
{
    uint16_t value;
    // memcpy because the offset may be odd, where a direct uint16_t read would be misaligned.
    std::memcpy(&value, m_bytes + offset, sizeof value);
    return value;
}

float CPayloadReader::real32(size_t offset) const
{
    // Going through word32 puts the words in order before the bits are taken as a float: words
    // 0x3F80 and 0x0000 give 1.0.
    const uint32_t bits = word32(offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace TLV_Kovlink
