/*
 * Keeps one node of a controller's variable tree: its place among parent and children, its
 * description and its value. The value lives in three slots. Client setters fill pending and
 * shown, write sends the value and then empties pending, and values from the controller go into
 * confirmed and are copied to shown, which the value getters read. A state machine is stepped
 * along with these changes and reports back to the node, which informs its listeners. The value
 * lock guards the slots and texts; a separate lock guards the child list.
 */
#include "TLV_Kovlink/model/NodeObject.h"

#include "TLV_Kovlink/codec/TagCodec.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/requests/NodeRequests.h"
#include "TLV_Kovlink/requests/NodeSetRequest.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace TLV_Kovlink {

namespace {

using ValueGuard = std::lock_guard<std::recursive_mutex>;
using M = CNodeObjectStateMachine;

// "a.b.c" gives "c"; a path without a dot is its own last name.
std::string afterLastDot(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

// The bytes of a binary value rounded up to whole words, pad byte 0.
void storeBinary(CNodeValueSlot& slot, const uint8_t* bytes, size_t byteCount, bool swap)
{
    // Cleared before the size check, so zero bytes leave an empty slot and not the old value.
    slot.clear();
    if (byteCount == 0)
        return;
    // 5 bytes take 3 words, with the sixth byte as pad; 4 bytes take 2 words without one.
    const size_t words = (byteCount + 1) / 2;
    // Values reach megabytes: only the pad byte is cleared, the rest is copied over.
    std::unique_ptr<uint8_t[]> stored(new uint8_t[words * 2]);
    // Must come before the copy: with an even count this byte belongs to the value and is
    // overwritten.
    stored[words * 2 - 1] = 0;
    std::memcpy(stored.get(), bytes, byteCount);
    if (swap)
        swapWordBytes(stored.get(), words);
    slot.binary = std::move(stored);
    slot.binaryWords = int32_t(words);
    // Records that the last word holds one pad byte, so that 3 words can still be told to mean 5
    // bytes.
    slot.binaryOdd = byteCount % 2 != 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction, naming and tree

CNodeObject::CNodeObject(CController* controller, std::string fullPath)
    : m_controller(controller), m_isRoot(fullPath.empty()), m_listenerManager(this)
{
    // The listener is set before the start, so that no state entered from here on goes unreported.
    m_stateMachine.setListener(this);
    m_stateMachine.start();
    setName(fullPath);
    // A root becomes a SET at once, because addChild lists children only on SET and JOB nodes.
    if (controller && m_isRoot)
        m_type.store(VAR_TYPE_SET);
    if (controller && !m_isRoot) {
        // "a.b.c" looks up "a.b", and a path without a dot looks up the empty name, which is the
        // root's. If no parent is found, the node stays unlinked and is known by its full path.
        const size_t dot = fullPath.rfind('.');
        std::shared_ptr<CNodeObject> parent =
            controller->holdNodeObjectByName(dot == std::string::npos ? std::string() : fullPath.substr(0, dot));
        if (parent) {
            // The raw pointer is taken first because the hold is moved away. The link must exist
            // before addChild, which may change this node's index through its parent.
            CNodeObject* raw = parent.get();
            linkParent(raw, std::move(parent));
            raw->addChild(this);
        }
    }
    enter(M::getStateUnInitialized());
}

CNodeObject::~CNodeObject()
{
    // First, so that no callback of the node runs (or is still running) while
    // it is torn down.
    m_listenerManager.clearAll();
    // A node already marked as removed is not taken out of the controller a second time.
    if (m_controller && !isRemoved())
        m_controller->removeNodeObject(this, true);
    m_stateMachine.stop();
    freeShownValue(true);
    freeConfirmedValue(true);
    freePendingValue(true);
    // The parent is still held (m_parentHold goes after this body).
    if (CNodeObject* parent = m_parent.load())
        parent->removeChild(this);
    {
        // Children holding this node cannot exist here; these are unheld links.
        std::lock_guard<std::recursive_mutex> guard(m_childMutex);
        // The links are cut from both sides, so that a child which outlives this node keeps no
        // pointer to it.
        for (CNodeObject* child : m_children) {
            child->m_listedIn = nullptr;
            child->linkParent(nullptr, nullptr);
        }
        m_children.clear();
        m_childIndexCounts.clear();
    }
    m_stateMachine.clearListener();
}

std::shared_ptr<const CNodeObject> CNodeObject::heldParent() const
{
    // Pointer and hold are read under one lock, so a relink on another thread cannot mix the
    // parent of one link with the hold of another.
    std::lock_guard<std::mutex> guard(m_parentMutex);
    CNodeObject* parent = m_parent.load(std::memory_order_acquire);
    if (m_parentHold.get() == parent)
        return m_parentHold;
    // A parent linked without ownership is returned as a pointer without an owner: it can be used,
    // but the result does not keep it alive.
    return std::shared_ptr<const CNodeObject>(std::shared_ptr<const CNodeObject>(), parent);
}

void CNodeObject::linkParent(CNodeObject* newParent, std::shared_ptr<CNodeObject> hold)
{
    std::shared_ptr<CNodeObject> oldHold;
    {
        std::lock_guard<std::mutex> guard(m_parentMutex);
        m_parent.store(newParent, std::memory_order_release);
        oldHold.swap(m_parentHold);
        m_parentHold = std::move(hold);
    }
    // The old parent may go with this reference: outside the lock.
    oldHold.reset();
}

void CNodeObject::setName(const std::string& path)
{
    {
        ValueGuard guard(nodeValueLock());
        m_fullPath = path;
        m_lastName = afterLastDot(path);
    }
    m_stateMachine.setName(composeFullName());
}

std::string CNodeObject::getLastName() const
{
    ValueGuard guard(nodeValueLock());
    return m_lastName;
}

std::string CNodeObject::composeFullName() const
{
    const std::shared_ptr<const CNodeObject> parent = heldParent();
    // The root adds nothing to a name: its child "dev" is "dev", and a child "x" of that is
    // "dev.x", without a leading dot.
    if (parent && !parent->isRoot())
        return parent->composeFullName() + "." + getLastName();
    if (parent)
        return getLastName();
    ValueGuard guard(nodeValueLock());
    return m_fullPath;
}

std::string CNodeObject::getNodePath() const
{
    // The composed name follows a change of parent, which the stored path does not.
    if (m_controller && m_controller->isVariableCacheEnabled() && parent())
        return composeFullName();
    ValueGuard guard(nodeValueLock());
    return m_fullPath;
}

std::string CNodeObject::getParentPath() const
{
    const std::string path = composeFullName();
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(0, dot);
}

void CNodeObject::addChild(CNodeObject* child)
{
    // On a node of another type the child keeps its parent link but is not listed. That is why
    // m_listedIn, not the parent link, decides whether an index is counted.
    const int32_t type = varType();
    if (!child || (type != VAR_TYPE_SET && type != VAR_TYPE_JOB))
        return;
    std::lock_guard<std::recursive_mutex> guard(m_childMutex);
    // Above every sibling, unless it already is.
    if (!m_childIndexCounts.empty()) {
        // The map is ordered, so its last key is the highest index in use. With siblings at 1, 2
        // and 5, a child with index 3 moves to 6, while one with index 8 stays. setIndex comes
        // back to this node and takes the child lock again, which the recursive mutex allows.
        const int32_t highest = m_childIndexCounts.rbegin()->first;
        if (highest >= child->index())
            child->setIndex(highest + 1);
    }
    m_children.push_back(child);
    // Set only once the index is settled: if the child counted as listed earlier, setIndex could
    // take one off the count of a sibling with the same index.
    child->m_listedIn = this;
    ++m_childIndexCounts[child->index()];
}

void CNodeObject::removeChild(CNodeObject* child)
{
    std::lock_guard<std::recursive_mutex> guard(m_childMutex);
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end())
        return;
    m_children.erase(found);
    child->m_listedIn = nullptr;
    // Siblings can share an index, so the key goes only with its last user. Otherwise addChild
    // would misjudge the highest index.
    const auto count = m_childIndexCounts.find(child->index());
    if (count != m_childIndexCounts.end() && --count->second <= 0)
        m_childIndexCounts.erase(count);
}

void CNodeObject::forgetChildren()
{
    // Only the listing and the counts go; the children's parent links stay, unlike in the
    // destructor.
    std::lock_guard<std::recursive_mutex> guard(m_childMutex);
    for (CNodeObject* child : m_children)
        child->m_listedIn = nullptr;
    m_children.clear();
    m_childIndexCounts.clear();
}

void CNodeObject::storeChildIndex(CNodeObject& child, int32_t index) const
{
    std::lock_guard<std::recursive_mutex> guard(m_childMutex);
    // The index is stored in any case, but the counts move only for a child listed here. Going
    // from 4 to 9 takes one off the count of 4 and adds one to that of 9.
    const int32_t old = child.m_index.exchange(index, std::memory_order_acq_rel);
    if (child.m_listedIn != this || old == index)
        return;
    const auto count = m_childIndexCounts.find(old);
    if (count != m_childIndexCounts.end() && --count->second <= 0)
        m_childIndexCounts.erase(count);
    ++m_childIndexCounts[index];
}

void CNodeObject::setIndex(int32_t index)
{
    // Goes through the parent so that its index counts follow; a node without a parent has no
    // counts to keep.
    if (const std::shared_ptr<const CNodeObject> parent = heldParent())
        parent->storeChildIndex(*this, index);
    else
        m_index.store(index, std::memory_order_release);
}

std::vector<CNodeObject*> CNodeObject::children() const
{
    // The copy can be walked while the list changes, but its pointers do not keep the children
    // alive.
    std::lock_guard<std::recursive_mutex> guard(m_childMutex);
    return m_children;
}

void CNodeObject::setParent(CNodeObject* newParent)
{
    CNodeObject* oldParent = m_parent.load();
    if (newParent == oldParent || newParent == this)
        return;
    // Must come before linkParent, which drops the hold on the old parent and may thereby destroy
    // it.
    if (oldParent)
        oldParent->removeChild(this);
    // Held while the controller owns it; an unowned parent is only linked.
    linkParent(newParent, newParent ? newParent->weak_from_this().lock() : nullptr);
    if (newParent)
        newParent->addChild(this);
    m_stateMachine.setName(composeFullName());
}

void CNodeObject::addSubtreeToCache()
{
    if (!m_controller)
        return;
    // Top down: each child is added before the nodes below it.
    for (CNodeObject* child : children()) {
        m_controller->addNodeObject(child);
        child->addSubtreeToCache();
    }
}

void CNodeObject::removeSubtreeFromCache()
{
    if (!m_controller)
        return;
    // Bottom up, the reverse of adding, so that a node leaves the cache after the nodes below it.
    for (CNodeObject* child : children()) {
        child->removeSubtreeFromCache();
        m_controller->removeNodeObject(child, true);
    }
}

void CNodeObject::subscribeNotifications()
{
    if (!m_controller || m_controller->isVariableCacheEnabled())
        return;
    CLibraryRequestNDIncNotify request(this);
    request.setController(m_controller);
    request.execute();
}

void CNodeObject::setNodeId(int64_t id)
{
    // The exchange yields the old id in the same step, so the controller learns both ids, and only
    // on a real change.
    const int64_t old = m_nodeId.exchange(id, std::memory_order_acq_rel);
    if (old != id && m_controller)
        m_controller->nodeIdChanged(this, old, id);
}

std::vector<CNodeObject*> CNodeObject::collectSubtree()
{
    // The node comes after everything below it: for a with children b and c, and d below b, the
    // result is d, b, c, a.
    std::vector<CNodeObject*> nodes;
    for (CNodeObject* child : children()) {
        std::vector<CNodeObject*> subtree = child->collectSubtree();
        nodes.insert(nodes.end(), subtree.begin(), subtree.end());
    }
    nodes.push_back(this);
    return nodes;
}

// ---------------------------------------------------------------------------
// Description

const TAGOBJECT* CNodeObject::updateFromTagObject(const TAGOBJECT* first)
{
    if (m_stateMachine.getCurrentState() != M::getStateUnInitialized())
        m_stateMachine.reportError(m_stateMachine.getCurrentState(), "CNodeObject: Not UnInitialized!");
    // The first tag is a bit mask of the fields present. The fields follow as siblings in the
    // order of rising bits, without gaps, so each set bit takes the next sibling. Without a mask
    // nothing is read and the first tag is returned.
    const auto* maskTag = tagCast<TOBJ_UINT32>(first);
    if (!maskTag)
        return first;
    const uint32_t mask = maskTag->value;

    const TAGOBJECT* last = first;
    bool complete = true;
    bool valueStored = false;
    for (uint32_t bit = 1; bit <= NODE_FIELD_INTERNAL_ATTRIBUTES && complete; bit <<= 1) {
        if (!(mask & bit))
            continue;
        const TAGOBJECT* field = last->nextSibling();
        // The mask announces more fields than there are tags; the last tag read is returned.
        if (!field) {
            complete = false;
            break;
        }
        switch (bit) {
        case NODE_FIELD_NAME: {
            const auto* name = tagCast<TOBJ_NAME>(field);
            if (!name) {
                complete = false;
                break;
            }
            if (name->text() != getNodePath())
                setName(name->text());
            break;
        }
        case NODE_FIELD_TYPE: {
            const std::string* text = nullptr;
            if (const auto* name = tagCast<TOBJ_NAME>(field))
                text = &name->text();
            else if (const auto* string = tagCast<TOBJ_STRING>(field))
                text = &string->text();
            if (!text) {
                complete = false;
                break;
            }
            // The text sets the type only while it is still unknown; a type set earlier stays even
            // if the text differs.
            if (varType() == VAR_TYPE_UNKNOWN) {
                // Numbers, booleans and strings get their type from the value.
                if (*text == "VAR:SET")
                    setVarType(VAR_TYPE_SET);
                else if (text->compare(0, 4, "JOB:") == 0) {
                    // Cuts off "JOB:". For a job type the controller does not know, the name is
                    // left empty, and getTypeString then gives just "JOB:".
                    const std::string typeName = text->substr(4);
                    const bool known = m_controller && m_controller->jobNodeType(typeName).has_value();
                    {
                        ValueGuard guard(nodeValueLock());
                        m_jobNodeTypeName = known ? typeName : std::string();
                    }
                    setVarType(VAR_TYPE_JOB);
                } else if (*text == "VAR:SELECT")
                    setVarType(VAR_TYPE_SELECT);
                else if (*text == "VAR:TEXT")
                    setVarType(VAR_TYPE_TEXT);
                else if (*text == "VAR:BIN")
                    setVarType(VAR_TYPE_BIN);
            }
            break;
        }
        case NODE_FIELD_FLAGS: {
            const auto* flagWord = tagCast<TOBJ_UINT32>(field);
            if (!flagWord) {
                complete = false;
                break;
            }
            setFlags(flagWord->value);
            break;
        }
        case NODE_FIELD_VALUE:
            try {
                // Goes to the confirmed slot only, so it is not shown before the description is
                // complete. A tag of an unsupported kind is passed over without ending the
                // decoding.
                valueStored = storeTagValue(field) || valueStored;
            } catch (const std::bad_alloc&) {
                complete = false; // no memory for the value: the node stays undescribed
            }
            break;
        case NODE_FIELD_UNIT: {
            const auto* unit = tagCast<TOBJ_NAME>(field);
            if (!unit) {
                complete = false;
                break;
            }
            setUnit(unit->text());
            break;
        }
        case NODE_FIELD_MINIMUM:
        case NODE_FIELD_MAXIMUM: {
            const auto* limit = tagCast<TOBJ_REAL32>(field);
            if (!limit) {
                complete = false;
                break;
            }
            ValueGuard guard(nodeValueLock());
            (bit == NODE_FIELD_MINIMUM ? m_minimum : m_maximum) = limit->value;
            break;
        }
        case NODE_FIELD_SELECT:
            // For this field, the node id and the index, a tag of the wrong kind is skipped and
            // decoding goes on; for the name, type, flags, unit and limits it ends the decoding.
            if (const auto* name = tagCast<TOBJ_NAME>(field))
                setSelectText(name->text());
            else if (const auto* string = tagCast<TOBJ_STRING>(field))
                setSelectText(string->text());
            break;
        case NODE_FIELD_NODE_ID:
            if (const auto* id = tagCast<TOBJ_INT64>(field))
                setNodeId(id->value);
            break;
        case NODE_FIELD_INDEX:
            if (const auto* position = tagCast<TOBJ_UINT16>(field))
                setIndex(int32_t(position->value));
            break;
        case NODE_FIELD_ATTRIBUTES:
        case NODE_FIELD_INTERNAL_ATTRIBUTES:
            // Attributes span several tags, so field moves to the last one used and the next field
            // is read from there.
            field = readAttributes(field, bit == NODE_FIELD_INTERNAL_ATTRIBUTES);
            break;
        default: // fields the library does not keep
            break;
        }
        last = field; // when incomplete: the tag at which decoding ended
    }
    if (!complete)
        return last;

    // The value's transitions come with the complete description, so that a
    // broken one leaves the node UnInitialized.
    if (valueStored)
        enter(M::getStateControllerChanging());
    // Done before ValueValid is entered, so that a state callback which reads the value gets the
    // new one.
    publishConfirmedValue(true);
    enter(M::getStateValueValid());
    return last;
}

const TAGOBJECT* CNodeObject::readAttributes(const TAGOBJECT* first, bool internal)
{
    // Reads a count and then that many pairs of id and value; two attributes take five tags. The
    // last tag used is returned so that the caller can go on behind it.
    const auto* count = tagCast<TOBJ_UINT16>(first);
    if (!count)
        return first;
    const TAGOBJECT* last = first;
    for (uint32_t i = 0; i < count->value; ++i) {
        const auto* id = tagCast<TOBJ_UINT16>(last->nextSibling());
        // An incomplete pair ends the list early, with last still at the value of the pair before.
        if (!id || !id->nextSibling())
            break;
        const TAGOBJECT* value = id->nextSibling();
        last = value;
        // The controller's type code decides which tag is expected: 1 a string, 3 an integer, 7 an
        // integer marked as boolean. A pair with another code or a different tag is skipped, and
        // without a controller no attribute is stored.
        const int32_t typeCode = m_controller ? m_controller->attributeType(id->value).type : 0;
        std::unique_ptr<CAttribute> attribute;
        if (typeCode == 1) {
            if (const auto* text = tagCast<TOBJ_STRING>(value))
                attribute = std::make_unique<CStringAttribute>(id->value, internal, text->text());
        } else if (typeCode == 3 || typeCode == 7) {
            if (const auto* number = tagCast<TOBJ_INT32>(value))
                attribute = std::make_unique<CIntAttribute>(id->value, internal, number->value, typeCode == 7);
        }
        if (attribute) {
            ValueGuard guard(nodeValueLock());
            m_attributes.setAttribute(std::move(attribute));
        }
    }
    return last;
}

void CNodeObject::setVarType(int32_t type)
{
    ValueGuard guard(nodeValueLock());
    // The pending slot is read according to the node's type, so a value stored for the old type is
    // dropped when the type changes.
    if (type != m_type.load())
        m_pending.clear();
    m_type.store(type);
}

std::string CNodeObject::getTypeString() const
{
    const int32_t type = varType();
    if (type == VAR_TYPE_JOB) {
        ValueGuard guard(nodeValueLock());
        return "JOB:" + m_jobNodeTypeName;
    }
    return varTypeText(type);
}

void CNodeObject::setFlags(uint32_t flags)
{
    // Comparing and storing are one step, so two threads that set the same new flags cause one
    // callback.
    if (m_flags.exchange(flags, std::memory_order_acq_rel) != flags)
        m_listenerManager.fireFlagsChanged();
}

std::string CNodeObject::unit() const
{
    ValueGuard guard(nodeValueLock());
    return m_unit;
}

void CNodeObject::setUnit(const std::string& unit)
{
    ValueGuard guard(nodeValueLock());
    m_unit = unit;
}

float CNodeObject::minimum() const
{
    ValueGuard guard(nodeValueLock());
    return m_minimum;
}

float CNodeObject::maximum() const
{
    ValueGuard guard(nodeValueLock());
    return m_maximum;
}

void CNodeObject::setRange(float minimum, float maximum)
{
    ValueGuard guard(nodeValueLock());
    m_minimum = minimum;
    m_maximum = maximum;
}

// ---------------------------------------------------------------------------
// Select entries

void CNodeObject::setSelectText(const std::string& text)
{
    ValueGuard guard(nodeValueLock());
    if (text != m_selectText)
        m_selectText = text;
}

std::string CNodeObject::selectText() const
{
    ValueGuard guard(nodeValueLock());
    return m_selectText;
}

int32_t CNodeObject::getSelectEntriesCount() const
{
    if (varType() != VAR_TYPE_SELECT)
        return 0;
    ValueGuard guard(nodeValueLock());
    if (m_selectText.empty())
        return 0;
    // Carriage returns separate the entries: "on\roff" has one and so two entries. An empty text
    // is handled above because this formula would count it as one entry.
    return 1 + int32_t(std::count(m_selectText.begin(), m_selectText.end(), '\r'));
}

int32_t CNodeObject::getSelectEntry(int32_t index, char* buffer, uint32_t& length) const
{
    if (varType() != VAR_TYPE_SELECT)
        return -4;
    if (index < 0 || index >= getSelectEntriesCount())
        return -15;
    std::string entry;
    {
        ValueGuard guard(nodeValueLock());
        // In "on\roff" entry 1 begins at 3, just behind the separator at 2, and runs to the end
        // because no further separator is found.
        size_t begin = 0;
        for (int32_t i = 0; i < index; ++i)
            begin = m_selectText.find('\r', begin) + 1;
        const size_t end = m_selectText.find('\r', begin);
        entry = m_selectText.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
    // On entry length is the buffer size; on return, also with -3, it is the entry's length
    // without the terminator. A caller can therefore ask first with a null buffer. "off" needs 4
    // bytes, as 3 >= 3 is refused.
    const uint32_t bufferSize = length;
    length = uint32_t(entry.size());
    if (!buffer || entry.size() >= bufferSize)
        return -3;
    std::memcpy(buffer, entry.c_str(), entry.size() + 1);
    return 0;
}

// ---------------------------------------------------------------------------
// Setters

bool CNodeObject::isModifyAllowed() const
{
    // A node without a controller is not checked and may be modified.
    return !m_controller || m_controller->isOperationAllowed("modify", flags());
}

// Common path of the client's number and boolean setters. The store argument writes the value into
// the slot it is given, so one function fills pending, the candidate for the comparison and shown.
// Returns 0, -18 when the controller does not allow the change or -1 when the value is out of
// range; in both failures shown keeps its old value.
template <class Store>
int32_t CNodeObject::setClientNumber(int32_t type, bool outOfRange, Store store)
{
    {
        ValueGuard guard(nodeValueLock());
        m_pending.clear();
        store(m_pending);
    }
    if (!isModifyAllowed())
        return -18;
    // Entered outside the value lock, so that callbacks of these state changes do not run with it
    // held here.
    enter(M::getStateClientChanging());
    enter(M::getStateClientValidating());
    if (outOfRange) {
        enter(M::getStateValueInvalid());
        return -1;
    }
    bool changed = false;
    {
        ValueGuard guard(nodeValueLock());
        CNodeValueSlot candidate;
        store(candidate);
        // Another type counts as a change even when the numbers are equal, because shown must then
        // be rebuilt for the new type.
        changed = m_type.load() != type || !candidate.sameNumber(m_shown, type);
        if (changed) {
            m_shown.clear();
            m_type.store(type);
            store(m_shown);
        }
    }
    // An unchanged value is valid again at once; a changed one stays in ClientValidating until a
    // write or a controller value moves it on.
    if (!changed)
        enter(M::getStateValueValid());
    return 0;
}

template <class Store>
int32_t CNodeObject::setControllerValue(int32_t type, Store store)
{
    enter(M::getStateControllerChanging());
    {
        ValueGuard guard(nodeValueLock());
        m_confirmed.clear();
        // The type must be stored before publishing, which copies according to the node's type.
        // The false below says that the lock is already held.
        m_type.store(type);
        store(m_confirmed);
        publishConfirmedValue(false);
    }
    enter(M::getStateValueValid());
    return 0;
}

int32_t CNodeObject::setValueBool(bool value, bool fromClient)
{
    auto store = [value](CNodeValueSlot& slot) { slot.integer = value ? 1 : 0; };
    return fromClient ? setClientNumber(VAR_TYPE_BOOLEAN, false, store)
                      : setControllerValue(VAR_TYPE_BOOLEAN, store);
}

int32_t CNodeObject::setValueInt32(int32_t value, bool fromClient)
{
    auto store = [value](CNodeValueSlot& slot) { slot.integer = value; };
    if (!fromClient)
        return setControllerValue(VAR_TYPE_INT32, store);
    // The limits are floats, so the integer is compared as one. Above 2^24 neighbours can fall
    // together: 16777217 is tested as 16777216. The stored value stays exact.
    return setClientNumber(VAR_TYPE_INT32, isOutsideFloatRange(float(value), minimum(), maximum()), store);
}

int32_t CNodeObject::setValueInt64(int64_t value, bool fromClient)
{
    auto store = [value](CNodeValueSlot& slot) { slot.integer = value; };
    if (!fromClient)
        return setControllerValue(VAR_TYPE_INT64, store);
    // Converting the integer to float is defined for every 64-bit value;
    // converting the float limits to integers would not be.
    return setClientNumber(VAR_TYPE_INT64, isOutsideFloatRange(float(value), minimum(), maximum()), store);
}

int32_t CNodeObject::setValueReal32(float value, bool fromClient)
{
    auto store = [value](CNodeValueSlot& slot) { slot.real = value; };
    if (!fromClient)
        return setControllerValue(VAR_TYPE_REAL32, store);
    return setClientNumber(VAR_TYPE_REAL32, isOutsideFloatRange(value, minimum(), maximum()), store);
}

int32_t CNodeObject::setValueReal64(double value, bool fromClient)
{
    auto store = [value](CNodeValueSlot& slot) { slot.real = value; };
    if (!fromClient)
        return setControllerValue(VAR_TYPE_REAL64, store);
    return setClientNumber(VAR_TYPE_REAL64, isOutsideDoubleRange(value, minimum(), maximum()), store);
}

int32_t CNodeObject::setClientText(const char* text)
{
    {
        ValueGuard guard(nodeValueLock());
        m_pending.clear();
        // Pending and shown each get their own copy, since write empties pending while shown must
        // stay readable. The text must not be null; setValueString turns null into an empty text
        // first.
        m_pending.text = std::make_unique<std::string>(text);
    }
    enter(M::getStateClientChanging());
    enter(M::getStateClientValidating());
    ValueGuard guard(nodeValueLock());
    m_shown.clear();
    m_shown.text = std::make_unique<std::string>(text);
    return 0;
}

int32_t CNodeObject::setValueString(const char* text, bool fromClient)
{
    try {
        if (!text)
            text = "";
        if (fromClient && !isModifyAllowed())
            return -18;
        {
            // A node without a type becomes a string node with its first text.
            ValueGuard guard(nodeValueLock());
            if (m_type.load() == VAR_TYPE_UNKNOWN)
                m_type.store(VAR_TYPE_STRING);
        }
        const std::string value(text);
        switch (varType()) {
        case VAR_TYPE_INT32: {
            // Text for a number goes through the setter of the node's own type and so gets its
            // range check and states. Text that does not parse returns -15 before value or state
            // has changed.
            int32_t number = 0;
            return parseInteger32(value, number) ? setValueInt32(number, fromClient) : -15;
        }
        case VAR_TYPE_INT64: {
            int64_t number = 0;
            return parseInteger64(value, number) ? setValueInt64(number, fromClient) : -15;
        }
        case VAR_TYPE_REAL32: {
            float number = 0;
            return parseReal32(value, number) ? setValueReal32(number, fromClient) : -15;
        }
        case VAR_TYPE_REAL64: {
            double number = 0;
            return parseReal64(value, number) ? setValueReal64(number, fromClient) : -15;
        }
        case VAR_TYPE_BOOLEAN: {
            bool flag = false;
            return parseBoolean(value, flag) ? setValueBool(flag, fromClient) : -15;
        }
        case VAR_TYPE_STRING:
        case VAR_TYPE_SELECT:
        case VAR_TYPE_TEXT:
            if (fromClient)
                return setClientText(text);
            // The current type is passed back in, so that a SELECT or TEXT node does not turn into
            // a STRING.
            return setControllerValue(varType(), [&](CNodeValueSlot& slot) {
                slot.text = std::make_unique<std::string>(value);
            });
        default: // SET, BIN, FILE and JOB nodes take no text
            return 0;
        }
    } catch (const std::bad_alloc&) {
        return -3;
    }
}

int32_t CNodeObject::setValueBin(const void* bytes, int32_t byteCount, bool swap, bool fromClient)
{
    // A null pointer or a count of zero or less stores an empty value.
    const size_t count = bytes && byteCount > 0 ? size_t(byteCount) : 0;
    const auto* data = static_cast<const uint8_t*>(bytes);
    try {
        if (!fromClient) {
            return setControllerValue(VAR_TYPE_BIN,
                                      [&](CNodeValueSlot& slot) { storeBinary(slot, data, count, swap); });
        }
        if (!isModifyAllowed())
            return -18;
        enter(M::getStateClientChanging());
        enter(M::getStateClientValidating());
        ValueGuard guard(nodeValueLock());
        m_shown.clear();
        m_pending.clear();
        m_type.store(VAR_TYPE_BIN);
        storeBinary(m_shown, data, count, swap);
        // Copied from the finished shown slot, so any swapping is done once and both slots hold
        // the same bytes.
        m_pending.copyFrom(m_shown, VAR_TYPE_BIN);
        return 0;
    } catch (const std::bad_alloc&) {
        return -3;
    }
}

// ---------------------------------------------------------------------------
// Getters and text forms

int32_t CNodeObject::getValueInt32(int32_t& value) const
{
    // The getters do not convert: another type gives -4 and leaves the output untouched. Type and
    // value are read under one lock, so they belong together.
    ValueGuard guard(nodeValueLock());
    if (m_type.load() != VAR_TYPE_INT32)
        return -4;
    value = int32_t(m_shown.integer);
    return 0;
}

int32_t CNodeObject::getValueInt64(int64_t& value) const
{
    ValueGuard guard(nodeValueLock());
    if (m_type.load() != VAR_TYPE_INT64)
        return -4;
    value = m_shown.integer;
    return 0;
}

int32_t CNodeObject::getValueReal32(float& value) const
{
    ValueGuard guard(nodeValueLock());
    if (m_type.load() != VAR_TYPE_REAL32)
        return -4;
    value = float(m_shown.real);
    return 0;
}

int32_t CNodeObject::getValueReal64(double& value) const
{
    ValueGuard guard(nodeValueLock());
    if (m_type.load() != VAR_TYPE_REAL64)
        return -4;
    value = m_shown.real;
    return 0;
}

int32_t CNodeObject::getValueBin(std::vector<uint8_t>& bytes) const
{
    ValueGuard guard(nodeValueLock());
    if (m_type.load() != VAR_TYPE_BIN)
        return -4;
    const size_t count = m_shown.binaryByteLength();
    // Without a buffer the range is empty whatever the count, so no null pointer is read from.
    bytes.assign(m_shown.binary.get(), m_shown.binary.get() + (m_shown.binary ? count : 0));
    return 0;
}

int32_t CNodeObject::getValueBinLength(size_t& length) const
{
    ValueGuard guard(nodeValueLock());
    if (m_type.load() != VAR_TYPE_BIN)
        return -4;
    length = m_shown.binary ? m_shown.binaryByteLength() : 0;
    return 0;
}

int32_t CNodeObject::copyValueBin(void* buffer, size_t capacity) const
{
    ValueGuard guard(nodeValueLock());
    if (m_type.load() != VAR_TYPE_BIN)
        return -4;
    const size_t count = m_shown.binary ? m_shown.binaryByteLength() : 0;
    // A buffer that is too small gets nothing, not a part of the value. An empty value needs no
    // buffer, so a null one succeeds then.
    if (count > capacity || (count && !buffer))
        return -15;
    if (count)
        std::memcpy(buffer, m_shown.binary.get(), count);
    return 0;
}

int32_t CNodeObject::formatSlot(const CNodeValueSlot& slot, bool shown, char* buffer, uint32_t& length) const
{
    std::string text;
    {
        ValueGuard guard(nodeValueLock());
        const int32_t type = m_type.load();
        switch (type) {
        case VAR_TYPE_INT32:
        case VAR_TYPE_INT64: text = formatInteger(slot.integer); break;
        case VAR_TYPE_REAL32:
        case VAR_TYPE_REAL64: text = formatReal(slot.real); break;
        case VAR_TYPE_BOOLEAN: text = slot.integer ? "TRUE" : "FALSE"; break;
        case VAR_TYPE_STRING:
        case VAR_TYPE_SELECT:
        case VAR_TYPE_TEXT:
            // The shown text counts only once the controller has confirmed one.
            if (!slot.text || (shown && !m_confirmed.text)) {
                // No text is a success with length 0. The buffer is not written, not even a
                // terminator, so callers must go by the length.
                length = 0;
                return 0;
            }
            text = *slot.text;
            break;
        default: return -4;
        }
    }
    // The length leaves out the terminator, so a buffer of just the text's size is too small:
    // "TRUE" needs 5 bytes. On success length stays as passed in.
    if (!buffer || length <= text.size()) {
        length = uint32_t(text.size());
        return -3;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

int32_t CNodeObject::getValueAsString(char* buffer, uint32_t& length) const
{
    return formatSlot(m_shown, true, buffer, length);
}

int32_t CNodeObject::getPendingValueAsString(char* buffer, uint32_t& length) const
{
    return formatSlot(m_pending, false, buffer, length);
}

std::string CNodeObject::getValueText() const
{
    uint32_t length = 0;
    // With a null buffer -3 is the expected answer and brings the length; 0 means no text and -4 a
    // type without a text form, and both give an empty string.
    if (getValueAsString(nullptr, length) != -3)
        return std::string();
    std::vector<char> buffer;
    int32_t result = -3;
    // Repeated because the value may grow between two calls. For "42" the length is 2, so the next
    // call passes 3 and succeeds; a longer value would return -3 with its new length.
    while (result == -3) {
        // Filled with zeros, so that if the text has gone meanwhile and the call succeeds without
        // writing, the result is empty.
        buffer.assign(size_t(length) + 1, '\0');
        length += 1;
        result = getValueAsString(buffer.data(), length);
    }
    return result == 0 ? std::string(buffer.data()) : std::string();
}

// ---------------------------------------------------------------------------
// Write and notified values

int32_t CNodeObject::write(bool synchronous, bool storeLocally)
{
    enter(M::getStateControllerValidating());
    // Set before the write, because setValueFromTagObject consults it to hold back the
    // value-changed callback.
    m_storeLocal.store(storeLocally, std::memory_order_release);
    const int32_t result = writeNodeValue(m_controller, this, synchronous);
    // Must come before pending is freed below.
    if (storeLocally)
        commitPendingValue();
    freePendingValue(true);
    enter(result == 0 ? M::getStateValueAccepted() : M::getStateValueInvalid());
    return result;
}

bool CNodeObject::tagFitsType(const TAGOBJECT* value, int32_t type)
{
    if (!value)
        return false;
    const uint16_t tag = value->type();
    // A node without a type takes the seven value kinds, as storeTagValue then sets the type from
    // the tag. A typed node takes only its own kind, so a notified value cannot change its type.
    if (type == VAR_TYPE_UNKNOWN)
        return tag == TAG_STRING || tag == TAG_BIN || tag == TAG_BOOLEAN || tag == TAG_INT32 ||
               tag == TAG_REAL32 || tag == TAG_INT64 || tag == TAG_REAL64;
    switch (tag) {
    case TAG_STRING: return isTextType(type);
    case TAG_BIN: return type == VAR_TYPE_BIN;
    case TAG_BOOLEAN: return type == VAR_TYPE_BOOLEAN;
    case TAG_INT32: return type == VAR_TYPE_INT32;
    case TAG_REAL32: return type == VAR_TYPE_REAL32;
    case TAG_INT64: return type == VAR_TYPE_INT64;
    case TAG_REAL64: return type == VAR_TYPE_REAL64;
    default: return false;
    }
}

bool CNodeObject::storeTagValue(const TAGOBJECT* value)
{
    if (!value)
        return false;
    ValueGuard guard(nodeValueLock());
    // Only the confirmed slot is written; callers publish it to shown when they are ready.
    CNodeValueSlot& slot = m_confirmed;
    int32_t type = m_type.load();
    switch (value->type()) {
    case TAG_STRING:
        slot.clear();
        slot.text = std::make_unique<std::string>(static_cast<const TOBJ_STRING*>(value)->text());
        // A node that already has a text type, such as SELECT, keeps it, since the tag is the same
        // for these types.
        if (!isTextType(type))
            type = VAR_TYPE_STRING;
        break;
    case TAG_BIN: {
        const std::vector<uint8_t> bytes = static_cast<const TOBJ_BIN*>(value)->bytes();
        storeBinary(slot, bytes.data(), bytes.size(), false);
        type = VAR_TYPE_BIN;
        break;
    }
    case TAG_BOOLEAN:
        slot.clear();
        slot.integer = static_cast<const TOBJ_BOOLEAN*>(value)->value ? 1 : 0;
        type = VAR_TYPE_BOOLEAN;
        break;
    case TAG_INT32:
        slot.clear();
        slot.integer = static_cast<const TOBJ_INT32*>(value)->value;
        type = VAR_TYPE_INT32;
        break;
    case TAG_REAL32:
        slot.clear();
        slot.real = static_cast<const TOBJ_REAL32*>(value)->value;
        type = VAR_TYPE_REAL32;
        break;
    case TAG_INT64:
        slot.clear();
        slot.integer = static_cast<const TOBJ_INT64*>(value)->value;
        type = VAR_TYPE_INT64;
        break;
    case TAG_REAL64:
        slot.clear();
        slot.real = static_cast<const TOBJ_REAL64*>(value)->value;
        type = VAR_TYPE_REAL64;
        break;
    // An unsupported tag leaves slot and type as they were.
    default: return false;
    }
    m_type.store(type);
    return true;
}

bool CNodeObject::setValueFromTagObject(const TAGOBJECT* value)
{
    // Checked before any state is entered, so a tag that does not fit leaves the node as it is.
    if (!tagFitsType(value, varType()))
        return false;
    enter(M::getStateControllerChanging());
    try {
        storeTagValue(value);
    } catch (const std::bad_alloc&) {
        enter(M::getStateValueInvalid());
        return false;
    }
    publishConfirmedValue(true);
    enter(M::getStateValueValid());
    // Comes last, when the new value is shown and valid, so that a callback can read it.
    if (!storeLocal())
        m_listenerManager.fireValueChanged();
    return true;
}

int32_t CNodeObject::applyNotifiedValue(const TAGOBJECT* value)
{
    setValueFromTagObject(value);
    return 0;
}

void CNodeObject::freePendingValue(bool lock)
{
    // Callers that already hold the value lock pass false; the same goes for the other functions
    // here with this parameter.
    if (lock) {
        ValueGuard guard(nodeValueLock());
        m_pending.clear();
    } else {
        m_pending.clear();
    }
}

void CNodeObject::freeShownValue(bool lock)
{
    if (lock) {
        ValueGuard guard(nodeValueLock());
        m_shown.clear();
    } else {
        m_shown.clear();
    }
}

void CNodeObject::freeConfirmedValue(bool lock)
{
    if (lock) {
        ValueGuard guard(nodeValueLock());
        m_confirmed.clear();
    } else {
        m_confirmed.clear();
    }
}

void CNodeObject::commitPendingValue()
{
    ValueGuard guard(nodeValueLock());
    m_confirmed.copyFrom(m_pending, m_type.load());
}

void CNodeObject::publishConfirmedValue(bool lock)
{
    if (lock) {
        ValueGuard guard(nodeValueLock());
        m_shown.copyFrom(m_confirmed, m_type.load());
    } else {
        m_shown.copyFrom(m_confirmed, m_type.load());
    }
}

// ---------------------------------------------------------------------------
// Pending value as the set requests read it

void CNodeObject::setPendingInteger(int64_t value)
{
    // Unlike the client setters, this leaves type, shown value and state alone and changes only
    // what a set request reads.
    ValueGuard guard(nodeValueLock());
    m_pending.clear();
    m_pending.integer = value;
}

void CNodeObject::setPendingReal(double value)
{
    ValueGuard guard(nodeValueLock());
    m_pending.clear();
    m_pending.real = value;
}

void CNodeObject::setPendingBool(bool value)
{
    setPendingInteger(value ? 1 : 0);
}

void CNodeObject::setPendingText(const char* text)
{
    ValueGuard guard(nodeValueLock());
    m_pending.clear();
    // Null leaves no text at all, which hasPendingText can tell from an empty one.
    if (text)
        m_pending.text = std::make_unique<std::string>(text);
}

void CNodeObject::setPendingBinary(const void* bytes, size_t byteCount)
{
    ValueGuard guard(nodeValueLock());
    // A null pointer counts as zero bytes, whatever the count says.
    storeBinary(m_pending, static_cast<const uint8_t*>(bytes), bytes ? byteCount : 0, false);
}

int64_t CNodeObject::pendingInteger() const
{
    ValueGuard guard(nodeValueLock());
    return m_pending.integer;
}

double CNodeObject::pendingReal() const
{
    ValueGuard guard(nodeValueLock());
    return m_pending.real;
}

bool CNodeObject::hasPendingText() const
{
    ValueGuard guard(nodeValueLock());
    return m_pending.text != nullptr;
}

namespace {

void copyBinary(const CNodeValueSlot& slot, std::vector<uint8_t>& bytes, int32_t& words, bool& odd)
{
    // Copies whole words including the pad byte: a value of 5 bytes gives 6 bytes, 3 words and the
    // odd flag.
    const size_t size = slot.binary ? size_t(slot.binaryWords) * 2 : 0;
    bytes.assign(slot.binary.get(), slot.binary.get() + size);
    words = slot.binaryWords;
    odd = slot.binaryOdd;
}

} // namespace

void CNodeObject::pendingBinary(std::vector<uint8_t>& bytes, int32_t& words, bool& odd) const
{
    ValueGuard guard(nodeValueLock());
    copyBinary(m_pending, bytes, words, odd);
}

size_t CNodeObject::copyPendingBinary(std::unique_ptr<uint16_t[]>& words) const
{
    ValueGuard guard(nodeValueLock());
    const size_t byteLength = m_pending.binary ? m_pending.binaryByteLength() : 0;
    const size_t wordCount = (byteLength + 1) / 2;
    // One word at least, so that there is an element to clear. Clearing the last word before the
    // copy gives an odd length its pad: 5 bytes take 3 words, with the sixth byte 0. The returned
    // length leaves out the pad.
    words.reset(new uint16_t[wordCount ? wordCount : 1]);
    words[wordCount ? wordCount - 1 : 0] = 0;
    if (byteLength)
        std::memcpy(words.get(), m_pending.binary.get(), byteLength);
    return byteLength;
}

void CNodeObject::shownBinary(std::vector<uint8_t>& bytes, int32_t& words, bool& odd) const
{
    ValueGuard guard(nodeValueLock());
    copyBinary(m_shown, bytes, words, odd);
}

// ---------------------------------------------------------------------------
// State callbacks

void CNodeObject::stateLeft(CState*, CState*) {}

void CNodeObject::stateEntered(CState* newState, CState* oldState)
{
    // A missing state is reported as number 0. The final 0 marks a normal change, where
    // stateMachineError passes -15.
    m_listenerManager.fireStateChanged(oldState ? oldState->number() : 0, newState ? newState->number() : 0, 0);
}

void CNodeObject::stateMachineError(CState* state, const std::string&)
{
    // An error has no old state, so 0 stands in its place; the message text is not passed on.
    m_listenerManager.fireStateChanged(0, state ? state->number() : 0, -15);
}

} // namespace TLV_Kovlink
