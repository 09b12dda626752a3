#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/model/NodeStateCallback.h"

#include <cstdint>
#include <list>
#include <mutex>

namespace TLV_Kovlink {

class CNodeObject;

// The one process-wide lock of every per-node callback list; callbacks are
// called while it is held, so a callback may register on the same thread.
std::recursive_mutex& nodeListenerLock();

// The per-node callback lists of a node (so far the node-state list).
class CNodeObjectListenerManager : public CTELVORObject {
public:
    explicit CNodeObjectListenerManager(CNodeObject* owner) : m_owner(owner) {}
    ~CNodeObjectListenerManager() override;

    // Appends a state callback (no deduplication); -15 without owner, owning
    // controller or function.
    int32_t addStateListener(NodeStateChangedFunction function, void* userData);
    // Removes every state callback, or the first one with that function (-12
    // when there is none).
    int32_t removeStateListeners();
    int32_t removeStateListener(NodeStateChangedFunction function);

    // Calls the controller's global node-state callback and then every state
    // callback of the node; -15 without owner or controller.
    int32_t fireStateChanged(int32_t oldState, int32_t newState, int32_t result);

private:
    CNodeObject* m_owner;
    std::list<CNodeStateCallbackEntry> m_stateListeners;
};

} // namespace TLV_Kovlink
