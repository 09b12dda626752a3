#include "TLV_Kovlink/codec/ShortStream.h"

#include "TLV_Kovlink/codec/CodecResult.h"

#include <cstring>

namespace TLV_Kovlink {

SHORT_STREAM::~SHORT_STREAM() = default;

uint16_t SHORT_STREAM::getWord()
{
    uint16_t word = 0;
    if (readWord(word) != CODEC_OK)
        return 0;
    return word;
}

int SHORT_STREAM::putWord(uint16_t word)
{
    return writeWord(word);
}

int SHORT_STREAM::readInt32(int32_t& value)
{
    uint16_t words[2];
    const int result = readWords(words, 2);
    if (result == CODEC_OK)
        std::memcpy(&value, words, sizeof value);
    return result;
}

int SHORT_STREAM::writeInt32(int32_t value)
{
    uint16_t words[2];
    std::memcpy(words, &value, sizeof value);
    return writeWords(words, 2);
}

int SHORT_STREAM::readFloat(float& value)
{
    uint16_t words[2];
    const int result = readWords(words, 2);
    if (result == CODEC_OK)
        std::memcpy(&value, words, sizeof value);
    return result;
}

int SHORT_STREAM::writeFloat(float value)
{
    uint16_t words[2];
    std::memcpy(words, &value, sizeof value);
    return writeWords(words, 2);
}

int SHORT_STREAM::readChars(char* buffer, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        uint16_t word = 0;
        const int result = readWord(word);
        if (result != CODEC_OK)
            return result;
        buffer[i] = char(word & 0xFF);
    }
    return CODEC_OK;
}

int SHORT_STREAM::writeChars(const char* text, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        // Sign extension keeps the word the peer expects for characters above 0x7F.
        const int result = writeWord(uint16_t(int16_t(static_cast<signed char>(text[i]))));
        if (result != CODEC_OK)
            return result;
    }
    return CODEC_OK;
}

int SHORT_STREAM::readString(char* buffer, int32_t capacity)
{
    int32_t stored = 0;
    for (;;) {
        uint16_t word = 0;
        const int result = readWord(word);
        if (result != CODEC_OK) {
            if (capacity > 0)
                buffer[stored] = '\0';
            return result;
        }
        if (word == 0)
            break;
        if (stored + 1 < capacity)
            buffer[stored++] = char(word & 0xFF);
    }
    if (capacity > 0)
        buffer[stored] = '\0';
    return CODEC_OK;
}

int SHORT_STREAM::writeString(const char* text)
{
    const int result = writeChars(text, int32_t(std::strlen(text)));
    if (result != CODEC_OK)
        return result;
    return writeWord(0);
}

} // namespace TLV_Kovlink
