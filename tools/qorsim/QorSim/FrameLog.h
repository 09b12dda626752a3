#pragma once

#include "TLV_Kovlink/codec/TagCodec.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace QorSim {

// One frame the simulator received from a client.
struct CRecordedFrame
{
    std::vector<uint16_t> words;                   // host order, the whole frame
    std::shared_ptr<const TLV_Kovlink::TAGOBJECT> tree; // none when it did not parse
    int parseResult = 0;                           // the codec's result
    uint16_t type = 0;                             // 0x000F REQUEST or 0x001C RESPONSE
    uint32_t id = 0;                               // request id (answered id for a RESPONSE)
    std::string command;                           // the NAME of a REQUEST, else empty

    bool isRequest() const { return type == TLV_Kovlink::TAG_REQUEST; }
    bool isResponse() const { return type == TLV_Kovlink::TAG_RESPONSE; }
    // The i-th child of the root (0: the NAME of a REQUEST, ACK/NAK of a RESPONSE).
    const TLV_Kovlink::TAGOBJECT* child(int index) const;
};

// Every frame received, in order, for tests to assert on.
class CFrameLog
{
public:
    using Predicate = std::function<bool(const CRecordedFrame&)>;

    void append(CRecordedFrame frame);
    void clear();
    size_t size() const;
    std::vector<CRecordedFrame> frames() const;

    // Wait until at least `count` frames are recorded.
    bool waitForCount(size_t count, std::chrono::milliseconds timeout) const;
    // The first recorded frame (earlier ones included) that matches.
    std::optional<CRecordedFrame> waitFor(const Predicate& predicate,
                                          std::chrono::milliseconds timeout) const;
    std::optional<CRecordedFrame> waitForCommand(const std::string& command,
                                                 std::chrono::milliseconds timeout) const;
    std::optional<CRecordedFrame> waitForResponse(uint32_t requestId,
                                                  std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<CRecordedFrame> m_frames;
};

// Decodes host-order words into a recorded frame (parsing with the codec).
CRecordedFrame recordFrame(const uint16_t* words, size_t wordCount);

} // namespace QorSim
