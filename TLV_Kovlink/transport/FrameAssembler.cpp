#include "TLV_Kovlink/transport/FrameAssembler.h"

#include "TLV_Kovlink/codec/TagCodec.h"
#include "TLV_Kovlink/transport/DebugOutput.h"

#include <algorithm>
#include <cstring>

namespace TLV_Kovlink {

namespace {

// The least free space offered to one receive; large enough for loopback bursts.
constexpr size_t RECEIVE_WINDOW = 256 * 1024;
// An emptied buffer larger than this is given back instead of kept for reuse.
constexpr size_t KEPT_CAPACITY = 4 * 1024 * 1024;

uint32_t readBigEndian32(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8)
           | uint32_t(bytes[3]);
}

} // namespace

CFrameAssembler::CFrameAssembler(size_t maximumFrameBytes)
    : m_maximumFrameBytes(maximumFrameBytes)
{
}

CFrameAssembler::HeadKind CFrameAssembler::classifyHead(const uint8_t* head, size_t& frameBytes) const
{
    const uint16_t type = uint16_t((head[0] << 8) | head[1]);
    const uint32_t words = readBigEndian32(head + 2);
    // A frame holds at least its own head: 8 words for a REQUEST, 9 for a RESPONSE.
    // Anything shorter or negative is not a frame.
    size_t leastWords;
    if (type == REQUEST_TYPE)
        leastWords = 8;
    else if (type == RESPONSE_TYPE)
        leastWords = 9;
    else
        return HeadKind::NotAFrame;
    if (words < leastWords || words > 0x7FFFFFFFu)
        return HeadKind::NotAFrame;
    if (size_t(words) * 2 > m_maximumFrameBytes)
        return HeadKind::Oversized;
    frameBytes = size_t(words) * 2;
    return HeadKind::Frame;
}

size_t CFrameAssembler::frontFrameBytes() const
{
    size_t frameBytes = 0;
    if (bufferedBytes() >= HEAD_BYTES && classifyHead(m_buffer.get() + m_begin, frameBytes) == HeadKind::Frame)
        return frameBytes;
    return 0;
}

void CFrameAssembler::reserveTail(size_t bytes)
{
    if (m_capacity - m_end >= bytes)
        return;
    const size_t buffered = bufferedBytes();
    if (m_begin > 0 && m_capacity - buffered >= bytes) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, buffered);
        m_begin = 0;
        m_end = buffered;
        return;
    }
    // Grow once to hold the whole frame at the front, so that a large frame is
    // not reallocated on every receive.
    const size_t capacity = std::max(buffered + bytes, frontFrameBytes());
    std::unique_ptr<uint8_t[]> grown(new uint8_t[capacity]);
    if (buffered > 0)
        std::memcpy(grown.get(), m_buffer.get() + m_begin, buffered);
    m_buffer = std::move(grown);
    m_capacity = capacity;
    m_begin = 0;
    m_end = buffered;
}

uint8_t* CFrameAssembler::prepareReceive(size_t& freeBytes)
{
    const size_t frameBytes = frontFrameBytes();
    const size_t missing = frameBytes > bufferedBytes() ? frameBytes - bufferedBytes() : 0;
    reserveTail(std::max(RECEIVE_WINDOW, missing));
    freeBytes = m_capacity - m_end;
    return m_buffer.get() + m_end;
}

void CFrameAssembler::commitReceived(size_t byteCount)
{
    m_end = std::min(m_capacity, m_end + byteCount);
}

void CFrameAssembler::append(const uint8_t* data, size_t size)
{
    while (size > 0) {
        size_t freeBytes = 0;
        uint8_t* tail = prepareReceive(freeBytes);
        const size_t chunk = std::min(freeBytes, size);
        std::memcpy(tail, data, chunk);
        commitReceived(chunk);
        data += chunk;
        size -= chunk;
    }
}

std::string CFrameAssembler::droppedBytesText(const uint8_t* bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text = "Removed illegal bytes from Firmware-Request/Response: \n";
    text.reserve(text.size() + count * 3 + 1);
    for (size_t i = 0; i < count; ++i) {
        text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    text += '\n';
    return text;
}

bool CFrameAssembler::deliver(const FrameSink& frameSink, const DropSink& dropSink)
{
    size_t droppedBegin = m_begin;
    size_t droppedCount = 0;
    auto reportDropped = [&]() {
        if (droppedCount == 0)
            return;
        const std::string text = droppedBytesText(m_buffer.get() + droppedBegin, droppedCount);
        writeDebugOutput("UNKNOWN REQUEST/RESPONSE-Type\n");
        writeDebugOutput(text);
        droppedCount = 0;
        if (dropSink)
            dropSink(text);
    };

    while (bufferedBytes() >= HEAD_BYTES) {
        size_t frameBytes = 0;
        const HeadKind head = classifyHead(m_buffer.get() + m_begin, frameBytes);
        if (head == HeadKind::Oversized) {
            reportDropped();
            return false;
        }
        if (head == HeadKind::NotAFrame) {
            if (droppedCount == 0)
                droppedBegin = m_begin;
            ++droppedCount;
            ++m_begin;
            if (droppedCount == MAXIMUM_BYTES_PER_REPORT)
                reportDropped();
            continue;
        }
        reportDropped();
        if (frameBytes > bufferedBytes())
            break;
        // Words must be aligned; skipped garbage can leave the frame on an odd byte.
        if (m_begin % 2 != 0) {
            std::memmove(m_buffer.get(), m_buffer.get() + m_begin, bufferedBytes());
            m_end -= m_begin;
            m_begin = 0;
        }
        uint8_t* bytes = m_buffer.get() + m_begin;
        uint16_t* words = reinterpret_cast<uint16_t*>(bytes);
        const uint32_t wordCount = uint32_t(frameBytes / 2);
        swapWordBytes(bytes, wordCount);
        m_begin += frameBytes;
        if (frameSink)
            frameSink(words, wordCount);
    }
    reportDropped();

    if (m_begin == m_end) {
        m_begin = m_end = 0;
        if (m_capacity > KEPT_CAPACITY) {
            m_buffer.reset();
            m_capacity = 0;
        }
    }
    return true;
}

void CFrameAssembler::clear()
{
    m_buffer.reset();
    m_capacity = 0;
    m_begin = m_end = 0;
}

} // namespace TLV_Kovlink
