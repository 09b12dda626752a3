#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/model/PendingResponseMap.h"
#include "TLV_Kovlink/receive/RequestHandlerManager.h"
#include "TLV_Kovlink/util/MutexCondition.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <thread>

namespace TLV_Kovlink {

class CController;
class TAGOBJECT;

// The receive side of one controller: turns each frame into a tree, hands a
// RESPONSE at once to the request waiting for its id, and queues the
// controller's own REQUESTs for the dispatcher thread, which runs their
// handlers one at a time. A handler may therefore send a request and wait.
class CReceiveHandler : public CTELVORObject {
public:
    explicit CReceiveHandler(CController& controller);
    // Ends the dispatcher thread and frees what is still queued.
    ~CReceiveHandler() override;
    CReceiveHandler(const CReceiveHandler&) = delete;
    CReceiveHandler& operator=(const CReceiveHandler&) = delete;

    // Starts the dispatcher thread (the controller does it once it is complete).
    void start();
    // Receive thread: one complete frame in host word order.
    void onFrame(const uint16_t* words, uint32_t wordCount);
    // Makes the dispatcher look at the controller's state at once.
    void wakeDispatcher();

    CPendingResponseMap& pendingResponses() { return m_pendingResponses; }
    CRequestHandlerManager& handlerManager() { return *m_handlerManager; }
    size_t queuedRequestCount();
    // Waits until the dispatcher has handled every request that arrived before
    // this call (a controller tells its features before it answers AppEnter,
    // and the connect goes on with them). False when the limit passed first or
    // the dispatcher stopped; on the dispatcher thread itself it returns at once.
    bool waitForQueuedRequests(std::chrono::milliseconds limit);

    // The wait limit in units of 10 s: 120, or "LV_REQUESTTIMEOU" when that is
    // a decimal number above 0.
    static int32_t waitLimitFromEnvironment();

private:
    void dispatcherLoop();
    void registerHandlers();

    CController& m_controller;
    CPendingResponseMap m_pendingResponses;
    CMutexCondition m_queueLock;
    std::deque<std::unique_ptr<TAGOBJECT>> m_queue;
    // Requests queued and requests taken off the queue and done with, both under m_queueLock.
    uint64_t m_queuedCount = 0;
    uint64_t m_doneCount = 0;
    std::unique_ptr<CRequestHandlerManager> m_handlerManager;
    std::atomic<bool> m_stop{false};
    std::thread m_dispatcher;
};

} // namespace TLV_Kovlink
