/*
 * Reads and writes words in a caller's buffer through one shared position, so words just written
 * are read back only after setPosition moves it back. A call that would cross its limit changes
 * nothing, neither position nor buffer.
 */
#include "TLV_Kovlink/codec/MemShortStream.h"

#include "TLV_Kovlink/codec/CodecResult.h"

#include <algorithm>
#include <cstring>

namespace TLV_Kovlink {

// A negative capacity counts as 0, and the length is held within the capacity: 4 and 9 give length
// 4.
MEM_SHORT_STREAM::MEM_SHORT_STREAM(uint16_t* buffer, int32_t capacity, int32_t length)
    : m_buffer(buffer)
    , m_capacity(std::max(capacity, 0))
    , m_length(std::clamp(length, 0, std::max(capacity, 0)))
{
}

MEM_SHORT_STREAM::MEM_SHORT_STREAM(const uint16_t* buffer, int32_t length)
    // Capacity 0 refuses every write, so the const buffer is never written.
    : m_buffer(const_cast<uint16_t*>(buffer))
    , m_capacity(0)
    , m_length(std::max(length, 0))
{
}

int MEM_SHORT_STREAM::readWord(uint16_t& word)
{
    if (m_position >= m_length)
        return CODEC_END_OF_STREAM;
    word = m_buffer[m_position++];
    return CODEC_OK;
}

int MEM_SHORT_STREAM::readWords(uint16_t* buffer, int32_t count)
{
    // Compared with what is left, as position + count could overflow. At position 8 of 10, a count
    // of 3 is refused whole.
    if (count < 0 || count > m_length - m_position)
        return CODEC_END_OF_STREAM;
    if (count > 0)
        std::memcpy(buffer, m_buffer + m_position, size_t(count) * sizeof(uint16_t));
    m_position += count;
    return CODEC_OK;
}

int MEM_SHORT_STREAM::writeWord(uint16_t word)
{
    if (m_position >= m_capacity)
        return CODEC_END_OF_STREAM;
    m_buffer[m_position++] = word;
    // Overwriting earlier words keeps the length; only writing past it extends it.
    m_length = std::max(m_length, m_position);
    return CODEC_OK;
}

int MEM_SHORT_STREAM::writeWords(const uint16_t* buffer, int32_t count)
{
    if (count < 0 || count > m_capacity - m_position)
        return CODEC_END_OF_STREAM;
    if (count > 0)
        std::memcpy(m_buffer + m_position, buffer, size_t(count) * sizeof(uint16_t));
    m_position += count;
    m_length = std::max(m_length, m_position);
    return CODEC_OK;
}

// Negative when the position was set beyond the length.
int32_t MEM_SHORT_STREAM::wordsLeft() const
{
    return m_length - m_position;
}

void MEM_SHORT_STREAM::setPosition(int32_t position)
{
    // The larger limit is used because a read-only view has capacity 0 and must still be able to
    // move.
    m_position = std::clamp(position, 0, std::max(m_length, m_capacity));
}

} // namespace TLV_Kovlink
