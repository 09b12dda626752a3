#pragma once

#include "TLV_Kovlink/codec/TagObject.h"
#include "TLV_Kovlink/util/MutexCondition.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace TLV_Kovlink {

// Where a request that waits for its answer meets the receive thread: the
// sender registers its id before sending, the receive thread hands each
// RESPONSE to the slot of its id, and the sender takes the responses of its id
// out in arrival order.
class CPendingResponseMap {
public:
    static constexpr int32_t DEFAULT_TIMEOUT_UNITS = 120;
    static constexpr std::chrono::milliseconds DEFAULT_TIME_UNIT{10000};

    explicit CPendingResponseMap(int32_t timeoutUnits = DEFAULT_TIMEOUT_UNITS);
    ~CPendingResponseMap();
    CPendingResponseMap(const CPendingResponseMap&) = delete;
    CPendingResponseMap& operator=(const CPendingResponseMap&) = delete;

    // The wait limit in time units (10 s each unless tests shorten the unit).
    void setTimeoutUnits(int32_t units);
    int32_t timeoutUnits() const;
    void setTimeUnit(std::chrono::milliseconds unit);
    std::chrono::milliseconds timeUnit() const;
    // How long a waiter looks for its answer before it sleeps: an answer on a
    // fast link then costs no sleep and no wake-up (0: sleep at once).
    void setSpinBeforeSleep(std::chrono::microseconds spin);

    // Creates the slot of the id; nothing when the map is aborted or the id has one.
    void add(int32_t requestId);
    // Hands a RESPONSE to the slot of its id and wakes its waiter; false (and the
    // tree is destroyed) when no slot waits for the id.
    bool deliver(std::unique_ptr<TAGOBJECT> response);
    // The next response of the id in arrival order; none when the id has no slot,
    // the map was aborted, or the wait limit (or the shorter `bound`) passed.
    // The slot stays.
    std::unique_ptr<TAGOBJECT> waitForResponse(int32_t requestId,
                                               std::chrono::milliseconds bound = std::chrono::milliseconds::max());
    // Forget the slot of the id; later responses of the id are dropped.
    void cancel(int32_t requestId);
    void remove(int32_t requestId);
    // The connection is gone: every waiter returns none at once, no slot is added.
    void abortAll();

    bool isAborted() const { return m_aborted.load(std::memory_order_acquire); }
    bool hasSlot(int32_t requestId) const;
    size_t slotCount() const;

private:
    struct Slot {
        int32_t requestId = 0;
        int32_t timeoutUnits = 0;
        bool singlePart = true;
        bool aborted = false;
        uint32_t readPosition = 0;
        std::atomic<uint32_t> delivered{0}; // responses.size(), readable without the lock
        std::vector<std::unique_ptr<TAGOBJECT>> responses;
        CMutexCondition wakeUp;
    };

    // Under the map lock: the next unread response, or none.
    std::unique_ptr<TAGOBJECT> takeNext(Slot& slot);

    mutable std::recursive_mutex m_mutex;
    std::map<int32_t, std::shared_ptr<Slot>> m_slots;
    int32_t m_timeoutUnits;
    std::chrono::milliseconds m_timeUnit = DEFAULT_TIME_UNIT;
    std::atomic<int64_t> m_spinMicroseconds{50};
    std::atomic<bool> m_aborted{false};
};

// Request id of a RESPONSE or REQUEST root; 0 for any other tree.
int32_t frameRequestId(const TAGOBJECT* root);

} // namespace TLV_Kovlink
