#pragma once

#include <cstdint>

namespace TLV_Kovlink {

// A stream of 16-bit words in host order. The codec uses only the four
// primitive operations; the others are built on them once, here.
class SHORT_STREAM {
public:
    SHORT_STREAM() = default;
    SHORT_STREAM(const SHORT_STREAM&) = delete;
    SHORT_STREAM& operator=(const SHORT_STREAM&) = delete;
    virtual ~SHORT_STREAM();

    // Primitive operations: results are 0 (CODEC_OK) or a negative ECodecResult.
    virtual int readWord(uint16_t& word) = 0;
    virtual int readWords(uint16_t* buffer, int32_t count) = 0;
    virtual int writeWord(uint16_t word) = 0;
    virtual int writeWords(const uint16_t* buffer, int32_t count) = 0;

    // Reads one word and returns it (0 when nothing is left).
    virtual uint16_t getWord();
    // Same as writeWord.
    virtual int putWord(uint16_t word);
    // 32-bit values as two words in memory order (low half first on the
    // little-endian hosts we run on). Tag payloads do not use these.
    virtual int readInt32(int32_t& value);
    virtual int writeInt32(int32_t value);
    virtual int readFloat(float& value);
    virtual int writeFloat(float value);
    // n characters, one per word: reading keeps the low byte, writing
    // sign-extends each character to 16 bits.
    virtual int readChars(char* buffer, int32_t count);
    virtual int writeChars(const char* text, int32_t count);
    // A NUL-terminated string of one character per word. Reading consumes up to
    // and including the 0 word, stores at most capacity-1 characters and a NUL,
    // and drops what does not fit.
    virtual int readString(char* buffer, int32_t capacity);
    virtual int writeString(const char* text);

    // Words that may still be read. The parser never asks for more, so no
    // announced size can make it read or allocate beyond the frame.
    virtual int32_t wordsLeft() const = 0;
};

} // namespace TLV_Kovlink
