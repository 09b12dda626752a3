#pragma once

#include "TLV_Kovlink/transport/FrameAssembler.h"
#include "TLV_Kovlink/transport/PortInfo.h"
#include "TLV_Kovlink/transport/Socket.h"
#include "TLV_Kovlink/transport/TransportCallbacks.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

namespace TLV_Kovlink {

// One controller connection: what discovery found, the TCP socket to its
// "Remote Control" port, the receive thread that reassembles frames, and the
// callbacks the controller object registers.
//
// Locking: m_mutex guards the plain fields for short moments; m_sendMutex is held
// for a whole frame (so frames of several threads never interleave) and guards
// the socket; m_callbackGate is held shared while a callback runs, so clearing
// the callbacks waits until none of them is still running. Records are shared:
// the table, a sender and the receive thread each keep the record alive.
class CConnectionRecord : public std::enable_shared_from_this<CConnectionRecord>
{
public:
    CConnectionRecord(int32_t id, const CPortInfo& portInfo);
    ~CConnectionRecord();
    CConnectionRecord(const CConnectionRecord&) = delete;
    CConnectionRecord& operator=(const CConnectionRecord&) = delete;

    int32_t id() const { return m_id; }
    int32_t state() const;
    CPortInfo portInfo() const;
    int32_t lastError() const;

    // Connects to the "Remote Control" port and starts the receive thread; the new state.
    int32_t connect();
    // Stops the receive thread, closes the socket and clears the callbacks;
    // false when the socket could not be closed.
    bool close();
    // 1 when the whole frame was sent, 0 otherwise; swaps the words to big-endian
    // in place; reports -127 when the socket is already closed.
    int32_t sendWords(uint16_t* words, uint32_t wordCount);

    void setCallbacks(TransportFrameCallback frameCallback, TransportErrorCallback errorCallback,
                      void* userData);
    void clearCallbacks();

private:
    void receiveLoop();
    // Whether a frame sent less than `spin` ago may still be answered.
    bool answerMayCome(std::chrono::microseconds spin) const;
    // Reads what the socket holds without waiting and delivers the whole
    // frames; false when nothing was there. Sets `error` when the connection ended.
    bool receiveAvailable(int32_t& error);
    // Closes the socket from the receive thread after a failure; the record stays.
    void shutDownAfterFailure();
    void reportError(int32_t code, const std::string& text);
    void deliverFrame(uint16_t* words, uint32_t wordCount);
    void wakeReceiveThread();
    bool isCallingBackOnThisThread() const;

    const int32_t m_id;

    mutable std::mutex m_mutex;
    int32_t m_state = 0;
    int32_t m_lastError = 0;
    CPortInfo m_portInfo;
    TransportFrameCallback m_frameCallback = nullptr;
    TransportErrorCallback m_errorCallback = nullptr;
    void* m_userData = nullptr;

    std::mutex m_lifecycleMutex; // serialises connect and close
    std::mutex m_sendMutex;
    CSocket m_socket;
    std::shared_mutex m_callbackGate;

    std::atomic<bool> m_stop{false};
    std::atomic<int64_t> m_lastSent{0}; // steady clock ticks of the last frame sent
    std::thread m_receiveThread;
    CFrameAssembler m_assembler; // used by the receive thread only
};

} // namespace TLV_Kovlink
