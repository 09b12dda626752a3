#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/model/ListenerList.h"
#include "TLV_Kovlink/model/NodeCallbacks.h"
#include "TLV_Kovlink/model/NodeStateCallback.h"

#include <cstdint>

namespace TLV_Kovlink {

class CNodeObject;

// The per-node callback lists of a node. Each list is called from a snapshot
// outside its lock, so a callback may call back into the library (read a
// value, register another listener) on any thread; destroying the manager
// removes every entry and waits for calls still running on other threads, so
// no callback runs for the node afterwards.
class CNodeObjectListenerManager : public CTELVORObject {
public:
    explicit CNodeObjectListenerManager(CNodeObject* owner) : m_owner(owner) {}
    ~CNodeObjectListenerManager() override;

    // Value listeners: read the node first while the controller's variable
    // cache is off, append, call the new entry once at once on this thread,
    // and subscribe the node (when `subscribe`; the extended form always
    // does). -15 without owner or owning controller.
    int32_t addValueListener(NodePlainFunction function, bool subscribe);
    int32_t addValueListenerExt(NodeUserFunction function, void* userData);
    // -12 when no entry of that form has the function.
    int32_t removeValueListener(NodePlainFunction function);
    int32_t removeValueListenerExt(NodeUserFunction function);
    void removeValueListeners() { m_valueListeners.clear(); }

    // Flags listeners: appended and called once; no read, no subscription.
    int32_t addFlagsListener(NodePlainFunction function);
    int32_t addFlagsListenerExt(NodeUserFunction function, void* userData);
    // Modified listeners: the node is read first while the cache is off, then
    // the function is called once with (controller, node, user data, 0).
    int32_t addModifiedListener(NodeModifiedFunction function, void* userData);
    int32_t addNameListener(NodePlainFunction plain, NodeUserFunction withUserData, void* userData);
    int32_t addDeletedListener(NodePlainFunction plain, NodeUserFunction withUserData, void* userData);

    // Appends a state callback (no deduplication); -15 without owner, owning
    // controller or function.
    int32_t addStateListener(NodeStateChangedFunction function, void* userData);
    // Removes every state callback, or the first one with that function (-12
    // when there is none).
    int32_t removeStateListeners();
    int32_t removeStateListener(NodeStateChangedFunction function);

    // Each calls the controller's global callback first, then the node's own
    // entries; -15 without owner or controller.
    int32_t fireValueChanged();
    int32_t fireFlagsChanged();
    int32_t fireNameChanged();
    int32_t fireNodeDeleted();
    int32_t fireNodeModified();
    int32_t fireStateChanged(int32_t oldState, int32_t newState, int32_t result);

    CListenerList<CValueChangeCallback>& valueListeners() { return m_valueListeners; }
    CListenerList<CFlagsChangeCallback>& flagsListeners() { return m_flagsListeners; }
    CListenerList<CNameChangeCallback>& nameListeners() { return m_nameListeners; }
    CListenerList<CNodeDeletedCallback>& deletedListeners() { return m_deletedListeners; }
    CListenerList<CNodeModifiedCallback>& modifiedListeners() { return m_modifiedListeners; }
    // Removes the entries of every list (the node is going away).
    void clearAll();

private:
    struct CStateEntry {
        NodeStateChangedFunction function;
        void* userData;
    };
    // The owner's controller when it is usable, else none.
    CController* ownerController() const;
    template <class Callback>
    int32_t addAndCall(CListenerList<Callback>& list, Callback callback, bool readFirst);

    CNodeObject* m_owner;
    CListenerList<CValueChangeCallback> m_valueListeners;
    CListenerList<CFlagsChangeCallback> m_flagsListeners;
    CListenerList<CNameChangeCallback> m_nameListeners;
    CListenerList<CNodeDeletedCallback> m_deletedListeners;
    CListenerList<CNodeModifiedCallback> m_modifiedListeners;
    CListenerList<CStateEntry> m_stateListeners;
};

} // namespace TLV_Kovlink
