#pragma once

#include "TLV_Kovlink/codec/ShortStream.h"

namespace TLV_Kovlink {

// A word stream over a caller's word buffer (not owned). Reads stop at the
// length, writes at the capacity; both advance the position.
class MEM_SHORT_STREAM : public SHORT_STREAM {
public:
    // A stream for reading `length` valid words, or for writing up to `capacity`.
    MEM_SHORT_STREAM(uint16_t* buffer, int32_t capacity, int32_t length);
    // A read-only view over received words.
    MEM_SHORT_STREAM(const uint16_t* buffer, int32_t length);

    int readWord(uint16_t& word) override;
    int readWords(uint16_t* buffer, int32_t count) override;
    int writeWord(uint16_t word) override;
    int writeWords(const uint16_t* buffer, int32_t count) override;
    int32_t wordsLeft() const override;

    const uint16_t* buffer() const { return m_buffer; }
    int32_t capacity() const { return m_capacity; }
    int32_t length() const { return m_length; }
    int32_t position() const { return m_position; }
    void setPosition(int32_t position);

private:
    uint16_t* m_buffer;
    int32_t m_capacity;
    int32_t m_length;
    int32_t m_position = 0;
};

} // namespace TLV_Kovlink
