#pragma once

#include "QorSim/Answer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QorSim {

// One client connected to the simulator's "Remote Control" port: a reader thread
// that reassembles the client's frames, and writes that never interleave.
class CClientSession
{
public:
    // Called on the reader thread for every complete frame, in host word order.
    using FrameHandler = std::function<void(CClientSession&, const uint16_t* words, size_t wordCount)>;

    CClientSession(int descriptor, FrameHandler frameHandler);
    ~CClientSession();
    CClientSession(const CClientSession&) = delete;
    CClientSession& operator=(const CClientSession&) = delete;

    void start();
    // Closes the connection; the reader thread ends. Safe from any thread.
    void close();
    // Closes and waits for the session's threads (not for the calling one).
    void finish();
    bool isOpen() const { return !m_closed; }
    // Whether the reader has ended: the client went or the session was closed.
    bool hasEnded() const { return m_readerEnded; }
    // Bytes the client sent that started no frame.
    uint64_t droppedBytes() const { return m_droppedBytes; }

    // One write of raw bytes.
    bool sendBytes(const uint8_t* bytes, size_t size);
    // One frame as the plan says (garbage before it, split into pieces).
    bool sendFrame(const TLV_Kovlink::TAGOBJECT& frame, const CWritePlan& plan = {});
    // Several frames in a single write.
    bool sendFramesInOneWrite(const std::vector<const TLV_Kovlink::TAGOBJECT*>& frames);
    // Runs `send` after `delay` on a thread of the session (ends early when it closes).
    void sendLater(std::chrono::milliseconds delay, std::function<void()> send);

private:
    void readLoop();
    void deliverFrames(std::vector<uint8_t>& pending, size_t& begin);

    int m_descriptor;
    FrameHandler m_frameHandler;
    std::thread m_reader;
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_readerEnded{false};
    std::atomic<uint64_t> m_droppedBytes{0};
    std::mutex m_writeMutex;
    std::mutex m_finishMutex;

    std::mutex m_laterMutex;
    std::condition_variable m_closing;
    std::vector<std::thread> m_later;
};

} // namespace QorSim
