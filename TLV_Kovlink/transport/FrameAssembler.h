#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TLV_Kovlink {

// Reassembles the received byte stream into REQUEST and RESPONSE frames.
//
// Bytes are received straight into the buffer's free tail (prepareReceive /
// commitReceived), so a frame is never copied before it is delivered. Bytes that
// start no acceptable frame head are skipped by advancing an offset; each run of
// skipped bytes is reported once (in pieces of at most MAXIMUM_BYTES_PER_REPORT).
// A head of a known type announcing more than the receive limit stops delivery:
// skipping it byte by byte would read its payload as frames, so the connection ends.
class CFrameAssembler
{
public:
    using FrameSink = std::function<void(uint16_t* words, uint32_t wordCount)>;
    using DropSink = std::function<void(const std::string& text)>;

    static constexpr uint16_t REQUEST_TYPE = 0x000F;
    static constexpr uint16_t RESPONSE_TYPE = 0x001C;
    static constexpr size_t HEAD_BYTES = 6;
    // The receive limit: a frame announcing more is never allocated.
    static constexpr size_t DEFAULT_MAXIMUM_FRAME_BYTES = 41943040;
    static constexpr size_t MAXIMUM_BYTES_PER_REPORT = 4096;

    explicit CFrameAssembler(size_t maximumFrameBytes = DEFAULT_MAXIMUM_FRAME_BYTES);

    // A writable tail of at least one receive window (more while a large frame is
    // incomplete). Throws std::bad_alloc when the buffer cannot grow.
    uint8_t* prepareReceive(size_t& freeBytes);
    void commitReceived(size_t byteCount);
    // prepareReceive + copy + commitReceived, for callers that have bytes at hand.
    void append(const uint8_t* data, size_t size);

    // Delivers every complete frame in arrival order, converted to host word order
    // in place; the words are valid only during the sink call. False when the
    // stream reached a frame beyond the receive limit and cannot go on.
    bool deliver(const FrameSink& frameSink, const DropSink& dropSink);

    size_t bufferedBytes() const { return m_end - m_begin; }
    void clear();

    // The text reported for dropped bytes.
    static std::string droppedBytesText(const uint8_t* bytes, size_t count);

private:
    enum class HeadKind { Frame, NotAFrame, Oversized };

    // Byte size of the frame whose head is at the front, 0 when there is no valid head yet.
    size_t frontFrameBytes() const;
    HeadKind classifyHead(const uint8_t* head, size_t& frameBytes) const;
    void reserveTail(size_t bytes);

    size_t m_maximumFrameBytes;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_capacity = 0;
    size_t m_begin = 0; // first byte not yet delivered
    size_t m_end = 0;   // one past the last received byte
};

} // namespace TLV_Kovlink
