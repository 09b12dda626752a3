#pragma once

#include <atomic>
#include <cstdint>

namespace TLV_Kovlink {

// Common base of Kovlink's classes: a unique object id from the library-wide
// counter and a live marker that code holding a raw pointer can check.
class CTELVORObject {
public:
    static constexpr int32_t LIVE_MARKER = 1000000000;

    CTELVORObject();
    // A copy is a new object with an id of its own.
    CTELVORObject(const CTELVORObject&);
    // Assignment keeps the object's own id.
    CTELVORObject& operator=(const CTELVORObject&) { return *this; }
    virtual ~CTELVORObject();

    int32_t objectId() const { return m_objectId; }
    // LIVE_MARKER from construction until destruction begins, then 0.
    int32_t liveMarker() const { return m_liveMarker.load(std::memory_order_acquire); }
    bool isAlive() const { return liveMarker() == LIVE_MARKER; }

private:
    int32_t m_objectId;
    // Atomic so that the destructor's store is neither optimised away nor a
    // data race for a thread that checks the marker.
    std::atomic<int32_t> m_liveMarker;
};

} // namespace TLV_Kovlink
