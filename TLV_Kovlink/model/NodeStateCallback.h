#pragma once

#include "TLV_Kovlink/model/ListenerList.h"

#include <cstdint>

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
// replaces the previous one and waits for the old one's running calls.
class CNodeStateCallbackSlot {
public:
    void set(CNodeStateCallbackEntry entry) { m_slot.replace(entry); }
    void clear() { m_slot.clear(); }
    CNodeStateCallbackEntry get() const
    {
        CNodeStateCallbackEntry found;
        m_slot.forEach([&](const CNodeStateCallbackEntry& entry) { found = entry; });
        return found;
    }
    void fire(int32_t controller, int32_t node, int32_t newState, int32_t oldState, int32_t result) const
    {
        m_slot.forEach([&](const CNodeStateCallbackEntry& entry) {
            if (entry.function)
                entry.function(controller, node, newState, oldState, result, entry.userData);
        });
    }

private:
    CListenerList<CNodeStateCallbackEntry> m_slot;
};

} // namespace TLV_Kovlink
