#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/model/NodeAttributes.h"
#include "TLV_Kovlink/model/NodeObjectListenerManager.h"
#include "TLV_Kovlink/model/NodeStateMachine.h"
#include "TLV_Kovlink/model/NodeValue.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TLV_Kovlink {

class CController;
class TAGOBJECT;

// Field-mask bits of a node description.
enum ENodeField : uint32_t {
    NODE_FIELD_NAME = 0x1,
    NODE_FIELD_TYPE = 0x2,
    NODE_FIELD_FLAGS = 0x4,
    NODE_FIELD_VALUE = 0x8,
    NODE_FIELD_UNIT = 0x10,
    NODE_FIELD_MINIMUM = 0x80,
    NODE_FIELD_MAXIMUM = 0x100,
    NODE_FIELD_SELECT = 0x200,
    NODE_FIELD_NODE_ID = 0x2000,
    NODE_FIELD_INDEX = 0x8000,
    NODE_FIELD_ATTRIBUTES = 0x10000,
    NODE_FIELD_INTERNAL_ATTRIBUTES = 0x20000
};

// Bits of a node's flag word.
enum ENodeFlag : uint32_t {
    NODE_FLAG_USER_DEFINED = 0x1,
    NODE_FLAG_WRITEABLE = 0x2,
    NODE_FLAG_DEVICE_CONTROLLED = 0x4,
    NODE_FLAG_DEVICE_OWNED = 0x8,
    NODE_FLAG_PROTECTED = 0x10,
    NODE_FLAG_MODIFIED = 0x20,
    NODE_FLAG_MIRRORED = 0x40,
    NODE_FLAG_FORCE_PEN = 0x100,
    NODE_FLAG_PENABLE = 0x200,
    NODE_FLAG_QUICK_SAVEABLE = 0x1000,
    NODE_FLAG_CONSUMABLE = 0x2000000
};

class INodeObject {
public:
    virtual ~INodeObject() = default;
};

// A cached node of a controller: its identity and place in the tree, its
// description (type, flags, unit, range, select entries, attributes), its
// value in three slots and the state machine that tells where the value
// stands between client and controller. Its object id is the node handle.
//
// Value slots: the shown value (what the client sees), the pending value (what
// the client wants written) and the confirmed value (the controller's last).
// Results: 0, -1 out of range, -3 buffer too small or no memory, -4 wrong
// type, -15 text not convertible or unknown entry, -18 "modify" not allowed.
//
// Lifetime: the controller holds the nodes it creates through shared
// pointers, and calls on other threads hold the node they work on; a child
// holds its parent, so a parent reached from a held node stays valid. A
// parent's child list is not owning: a child leaves it when destroyed.
class CNodeObject : public CTELVORObject,
                    public INodeObject,
                    public CStateMachineListener,
                    public std::enable_shared_from_this<CNodeObject> {
public:
    // Builds the node (Creating, then UnInitialized). With a controller, the
    // empty path makes the root (a SET).
    CNodeObject(CController* controller, std::string fullPath);
    ~CNodeObject() override;
    CNodeObject(const CNodeObject&) = delete;
    CNodeObject& operator=(const CNodeObject&) = delete;

    CController* controller() const { return m_controller; }
    int32_t handle() const { return objectId(); }

    // Naming and tree.
    void setName(const std::string& path);
    std::string getLastName() const;
    std::string composeFullName() const;
    // The path requests send and the maps use: the composed path while the
    // controller keeps its variable cache (and the node has a parent), else
    // the stored path.
    std::string getNodePath() const;
    std::string fullName() const { return getNodePath(); }
    std::string getParentPath() const;
    bool isRoot() const { return m_isRoot; }
    CNodeObject* parent() const { return m_parent.load(std::memory_order_acquire); }
    // Only SET and JOB nodes take children; the new child's index is raised
    // above its siblings'.
    void addChild(CNodeObject* child);
    void removeChild(CNodeObject* child);
    std::vector<CNodeObject*> children() const;
    // Empties the list of children (their parent links stay), for a subtree
    // that goes as a whole: its nodes then need not be searched out one by one.
    void forgetChildren();
    // Moves the node below another parent (none detaches it).
    void setParent(CNodeObject* newParent);
    // Every descendant and the node itself, children first, the node last.
    std::vector<CNodeObject*> collectSubtree();
    // Enters every descendant into the controller's maps, each before its
    // children / takes them out, children first.
    void addSubtreeToCache();
    void removeSubtreeFromCache();
    // "ND_IncNotify" for the node while the controller's variable cache is off.
    void subscribeNotifications();

    // Description.
    // Decodes one node description starting at its UINT32 mask; the last tag
    // consumed (or the one decoding stopped at).
    const TAGOBJECT* updateFromTagObject(const TAGOBJECT* first);
    // An attribute list starting at its UINT16 count; the last tag consumed.
    const TAGOBJECT* readAttributes(const TAGOBJECT* first, bool internal);
    const CAttributesMap& attributes() const { return m_attributes; }

    int64_t nodeId() const { return m_nodeId.load(std::memory_order_acquire); }
    // Also keeps the controller's id index current.
    void setNodeId(int64_t id);
    int32_t varType() const { return m_type.load(std::memory_order_acquire); }
    void setVarType(int32_t type);
    std::string getTypeString() const;
    uint32_t flags() const { return m_flags.load(std::memory_order_acquire); }
    // Stores the flag word; a change fires the flags-changed callbacks.
    void setFlags(uint32_t flags);
    std::string unit() const;
    void setUnit(const std::string& unit);
    int32_t index() const { return m_index.load(std::memory_order_acquire); }
    // Also keeps the parent's highest child index current.
    void setIndex(int32_t index);
    float minimum() const;
    float maximum() const;
    void setRange(float minimum, float maximum);
    int32_t notificationCount() const { return m_notificationCount.load(std::memory_order_acquire); }
    void setNotificationCount(int32_t count) { m_notificationCount.store(count, std::memory_order_release); }
    bool isRemoved() const { return m_removed.load(std::memory_order_acquire); }
    void setRemoved(bool removed) { m_removed.store(removed, std::memory_order_release); }
    bool storeLocal() const { return m_storeLocal.load(std::memory_order_acquire); }

    // Select entries, separated by CR.
    void setSelectText(const std::string& text);
    std::string selectText() const;
    int32_t getSelectEntriesCount() const;
    // Entry `index` into the buffer; `length` is the buffer size in and the
    // entry length out. -4 not a SELECT, -15 no such entry, -3 buffer too small.
    int32_t getSelectEntry(int32_t index, char* buffer, uint32_t& length) const;

    // Typed setters; fromClient: the application's value (permission test,
    // range check, pending and shown slots) rather than the controller's.
    int32_t setValueBool(bool value, bool fromClient);
    int32_t setValueInt32(int32_t value, bool fromClient);
    int32_t setValueInt64(int64_t value, bool fromClient);
    int32_t setValueReal32(float value, bool fromClient);
    int32_t setValueReal64(double value, bool fromClient);
    // Converted by the node's type; none counts as empty.
    int32_t setValueString(const char* text, bool fromClient);
    // `swap` exchanges the bytes of every word after copying.
    int32_t setValueBin(const void* bytes, int32_t byteCount, bool swap, bool fromClient);

    // Shown value; -4 when the node is of another type.
    int32_t getValueInt32(int32_t& value) const;
    int32_t getValueInt64(int64_t& value) const;
    int32_t getValueReal32(float& value) const;
    int32_t getValueReal64(double& value) const;
    // Binary shown value: the bytes without the pad byte.
    int32_t getValueBin(std::vector<uint8_t>& bytes) const;
    // The binary value's byte length, and a copy of it into a buffer of at
    // least that length; both without copying the value in between.
    int32_t getValueBinLength(size_t& length) const;
    int32_t copyValueBin(void* buffer, size_t capacity) const;
    // Text forms; `length` is the buffer size in, and the text length out when
    // the result is -3.
    int32_t getValueAsString(char* buffer, uint32_t& length) const;
    int32_t getPendingValueAsString(char* buffer, uint32_t& length) const;
    std::string getValueText() const;

    // Sends the pending value ("ND_Set", or "ND_Set_Sync" when synchronous);
    // the request's result: 0 accepted, -7 no answer, -15 refused.
    int32_t write(bool synchronous, bool storeLocally);
    // A value from a node-modified notification; true when a setter ran.
    bool setValueFromTagObject(const TAGOBJECT* value);
    int32_t applyNotifiedValue(const TAGOBJECT* value);

    void freePendingValue(bool lock);
    void freeShownValue(bool lock);
    void freeConfirmedValue(bool lock);
    void commitPendingValue();
    void publishConfirmedValue(bool lock);

    // Pending value as the set requests read it (each under the value lock).
    void setPendingInteger(int64_t value);
    void setPendingReal(double value);
    void setPendingBool(bool value);
    void setPendingText(const char* text);
    void setPendingBinary(const void* bytes, size_t byteCount);
    int64_t pendingInteger() const;
    double pendingReal() const;
    bool hasPendingText() const;
    // Pending binary: bytes (whole words), word count and odd flag.
    void pendingBinary(std::vector<uint8_t>& bytes, int32_t& words, bool& odd) const;
    void shownBinary(std::vector<uint8_t>& bytes, int32_t& words, bool& odd) const;
    // The pending binary's byte length and, into `words` (room for whole
    // words), its bytes with the pad byte cleared: one copy of a large value.
    size_t copyPendingBinary(std::unique_ptr<uint16_t[]>& words) const;

    // State.
    CNodeObjectStateMachine& stateMachine() { return m_stateMachine; }
    // The number of the current state, 0 when there is none.
    int32_t getState() const { return m_stateMachine.currentStateNumber(); }
    CNodeObjectListenerManager& listenerManager() { return m_listenerManager; }

    void stateLeft(CState* oldState, CState* newState) override;
    void stateEntered(CState* newState, CState* oldState) override;
    void stateMachineError(CState* state, const std::string& text) override;

private:
    // The parent, held for the caller when the controller owns it.
    std::shared_ptr<const CNodeObject> heldParent() const;
    // Links the node to a parent (none unlinks), holding it when it is shared.
    void linkParent(CNodeObject* newParent, std::shared_ptr<CNodeObject> hold);
    bool isModifyAllowed() const;
    // Client-side number: pending slot, permission, range, shown slot.
    template <class Store>
    int32_t setClientNumber(int32_t type, bool outOfRange, Store store);
    template <class Store>
    int32_t setControllerValue(int32_t type, Store store);
    int32_t setClientText(const char* text);
    // Whether a notified value tag suits a node of that type (an untyped node takes any).
    static bool tagFitsType(const TAGOBJECT* value, int32_t type);
    // Stores a value tag in the confirmed slot and sets the type; no transitions.
    bool storeTagValue(const TAGOBJECT* value);
    int32_t formatSlot(const CNodeValueSlot& slot, bool shown, char* buffer, uint32_t& length) const;
    void enter(CState* state) { m_stateMachine.setState(state); }

    CController* const m_controller;
    std::atomic<CNodeObject*> m_parent{nullptr};
    mutable std::mutex m_parentMutex; // m_parent with m_parentHold
    std::shared_ptr<CNodeObject> m_parentHold;
    // Stores a child's index under the lock that keeps m_childIndexCounts.
    void storeChildIndex(CNodeObject& child, int32_t index) const;
    mutable std::recursive_mutex m_childMutex;
    std::vector<CNodeObject*> m_children;
    // How many of m_children hold each index, so that adding a child finds the
    // highest without walking its siblings; kept under m_childMutex.
    mutable std::map<int32_t, int32_t> m_childIndexCounts;
    // The parent whose m_children lists this node (under that parent's m_childMutex).
    const CNodeObject* m_listedIn = nullptr;
    CAttributesMap m_attributes;

    std::atomic<int64_t> m_nodeId{-1};
    bool m_isRoot = false;
    // Names, unit, range, select text and the slots: under the value lock.
    std::string m_fullPath;
    std::string m_lastName;
    std::atomic<int32_t> m_notificationCount{0};
    std::atomic<int32_t> m_type{VAR_TYPE_UNKNOWN};
    std::string m_jobNodeTypeName;
    std::atomic<uint32_t> m_flags{0};
    std::string m_unit;
    std::atomic<int32_t> m_index{-1};
    float m_minimum = 0.0f;
    float m_maximum = 0.0f;
    std::string m_selectText;
    CNodeValueSlot m_shown;
    CNodeValueSlot m_pending;
    CNodeValueSlot m_confirmed;
    std::atomic<bool> m_storeLocal{false};
    std::atomic<bool> m_removed{false};

    CNodeObjectListenerManager m_listenerManager;
    CNodeObjectStateMachine m_stateMachine;
};

} // namespace TLV_Kovlink
