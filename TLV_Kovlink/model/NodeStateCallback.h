#pragma once

#include <cstdint>
#include <mutex>

namespace TLV_Kovlink {

// A node-state callback: (controller handle, node handle, new state, old
// state, result, user data); the result is -15 for a reported error.
using NodeStateChangedFunction = void (*)(int32_t controller, int32_t node, int32_t newState, int32_t oldState,
                                          int32_t result, void* userData);

struct CNodeStateCallbackEntry {
    NodeStateChangedFunction function = nullptr;
    void* userData = nullptr;
};

// The controller's single global node-state callback; a new registration
// replaces the previous one. Its own small lock, so that a state change never
// waits for the controller's lists.
class CNodeStateCallbackSlot {
public:
    void set(CNodeStateCallbackEntry entry)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_entry = entry;
    }
    void clear() { set(CNodeStateCallbackEntry()); }
    CNodeStateCallbackEntry get() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_entry;
    }

private:
    mutable std::mutex m_mutex;
    CNodeStateCallbackEntry m_entry;
};

} // namespace TLV_Kovlink
