// The controller's node cache: the node maps, node creation and deletion, tree
// updates from subtree descriptions, the variable cache and node creation on
// the controller.
#include "TLV_Kovlink/model/Controller.h"

#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/ControllerListenerManager.h"
#include "TLV_Kovlink/model/NodeDeviceHooks.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/JobRequests.h"
#include "TLV_Kovlink/requests/NodeRequests.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace TLV_Kovlink {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// The result has at least one part: an empty path gives one empty string, "drv.a.b" gives three
// parts, and "a..b" keeps the empty part in the middle. Callers may therefore read parts[0]
// without a check.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t begin = 0;
    for (;;) {
        const size_t dot = path.find('.', begin);
        parts.push_back(path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin));
        if (dot == std::string::npos)
            return parts;
        begin = dot + 1;
    }
}

// Erases only when the entry belongs to this very node. emplace() keeps the first node under a
// key, so a second node of the same name must not take the first one's entry with it.
template <class Map, class Key>
void eraseIfSame(Map& map, const Key& key, const CNodeObject* node)
{
    const auto found = map.find(key);
    if (found != map.end() && found->second == node)
        map.erase(found);
}

// Several nodes can share an id, so the pointer picks the entry. The loop must stop after erase(),
// which invalidates the iterator.
void eraseIdEntry(std::unordered_multimap<int64_t, CNodeObject*>& index, int64_t id, const CNodeObject* node)
{
    auto range = index.equal_range(id);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == node) {
            index.erase(it);
            return;
        }
    }
}

} // namespace

// enableVariableCache loads the branches in this order.
const std::vector<std::string>& CController::topLevelNodeNames()
{
    static const std::vector<std::string> names{"dev", "drv", "sys", "usr", "stat", "dbg"};
    return names;
}

// The lock ends with the return, so nothing keeps the node alive for the caller. Use
// holdNodeObjectByName where another thread may delete it.
CNodeObject* CController::findNodeObjectByName(const std::string& fullName) const
{
    Guard guard(m_nodeMapMutex);
    const auto found = m_nodesByName.find(fullName);
    return found == m_nodesByName.end() ? nullptr : found->second;
}

CNodeObject* CController::getNodeObject(int32_t handle) const
{
    Guard guard(m_nodeMapMutex);
    const auto found = m_nodesByHandle.find(handle);
    return found == m_nodesByHandle.end() ? nullptr : found->second;
}

// Among nodes sharing an id the lowest handle wins, which makes the answer independent of the
// order of insertion: handles 12 and 7 give 7.
CNodeObject* CController::findNodeObjectById(int64_t nodeId) const
{
    Guard guard(m_nodeMapMutex);
    CNodeObject* best = nullptr;
    const auto range = m_nodesById.equal_range(nodeId);
    for (auto it = range.first; it != range.second; ++it)
        if (!best || it->second->handle() < best->handle())
            best = it->second;
    return best;
}

// The caller must hold m_nodeMapMutex and pass a node that is still alive, since both maps are
// read here without locking and the node's handle is followed.
std::shared_ptr<CNodeObject> CController::holdMappedNode(CNodeObject* node) const
{
    if (!node)
        return nullptr;
    const auto owned = m_ownedNodes.find(node->handle());
    if (owned != m_ownedNodes.end() && owned->second.get() == node)
        return owned->second;
    // Entered by its creator, who keeps it: not held, as before.
    const auto mapped = m_nodesByHandle.find(node->handle());
    // The aliasing constructor with an empty owner gives a pointer that tests as non-null but has
    // no share in the node's lifetime.
    if (mapped != m_nodesByHandle.end() && mapped->second == node)
        return std::shared_ptr<CNodeObject>(std::shared_ptr<CNodeObject>(), node);
    return nullptr;
}

// Lookup and taking the share happen under one lock. deleteNodeObject gives up ownership under the
// same lock, so it cannot do so between the two steps.
std::shared_ptr<CNodeObject> CController::holdNodeObject(int32_t handle) const
{
    Guard guard(m_nodeMapMutex);
    const auto found = m_nodesByHandle.find(handle);
    return found == m_nodesByHandle.end() ? nullptr : holdMappedNode(found->second);
}

std::shared_ptr<CNodeObject> CController::holdNodeObjectByName(const std::string& fullName) const
{
    Guard guard(m_nodeMapMutex);
    const auto found = m_nodesByName.find(fullName);
    return found == m_nodesByName.end() ? nullptr : holdMappedNode(found->second);
}

size_t CController::nodeObjectCount() const
{
    Guard guard(m_nodeMapMutex);
    return m_nodesByHandle.size();
}

int32_t CController::createNodeCollection()
{
    auto collection = std::make_shared<CNodeHandleCollection>();
    // Read before the pointer is moved into the map below.
    const int32_t handle = collection->objectId();
    std::lock_guard<std::mutex> guard(m_collectionMutex);
    m_nodeCollections.emplace(handle, std::move(collection));
    return handle;
}

// The caller gets its own share, so a collection in use survives destroyNodeCollection.
std::shared_ptr<CNodeHandleCollection> CController::nodeCollection(int32_t handle) const
{
    std::lock_guard<std::mutex> guard(m_collectionMutex);
    const auto found = m_nodeCollections.find(handle);
    return found == m_nodeCollections.end() ? nullptr : found->second;
}

bool CController::destroyNodeCollection(int32_t handle)
{
    std::lock_guard<std::mutex> guard(m_collectionMutex);
    return m_nodeCollections.erase(handle) > 0;
}

// The bool has no effect. The bare pointer stays valid only while m_ownedNodes, or someone else,
// holds the node.
CNodeObject* CController::getOrCreateNodeObject(const std::string& fullName, bool)
{
    return holdOrCreateNodeObject(fullName).get();
}

// Looks up first without the creation lock, so that the common case of an existing node does not
// wait for creations. Where both locks are needed, m_nodeCreationMutex is taken before
// m_nodeMapMutex; keep that order to avoid a deadlock.
std::shared_ptr<CNodeObject> CController::holdOrCreateNodeObject(const std::string& fullName)
{
    if (auto found = holdNodeObjectByName(fullName))
        return found;
    Guard creation(m_nodeCreationMutex);
    // Again under the creation lock: another thread may have created it.
    if (auto found = holdNodeObjectByName(fullName))
        return found;
    auto node = std::make_shared<CNodeObject>(this, fullName);
    {
        // Ownership is recorded before the node enters the lookup maps. Otherwise another thread
        // could find it there and get a pointer from holdMappedNode that does not keep it alive.
        Guard guard(m_nodeMapMutex);
        m_ownedNodes.emplace(node->handle(), node);
    }
    addNodeObject(node.get());
    return node;
}

// emplace() leaves existing entries alone, so a second node with a known name is found by handle
// but not by name.
void CController::addNodeObject(CNodeObject* node)
{
    if (!node)
        return;
    const std::string name = node->getNodePath();
    Guard guard(m_nodeMapMutex);
    const bool added = m_nodesByHandle.emplace(node->handle(), node).second;
    m_nodesByName.emplace(name, node);
    // The id index is a multimap and would accept duplicates; testing added keeps a node that is
    // entered twice from being indexed twice. An id of -1 means none and is not indexed.
    if (added && node->nodeId() != -1)
        m_nodesById.emplace(node->nodeId(), node);
    node->setRemoved(false);
}

// Ignores nodes that are not in the maps; addNodeObject indexes whatever id they have when they
// enter. A change from -1 to 40 only adds an entry, and one from 40 to -1 only removes it.
void CController::nodeIdChanged(CNodeObject* node, int64_t oldId, int64_t newId)
{
    Guard guard(m_nodeMapMutex);
    const auto found = m_nodesByHandle.find(node->handle());
    if (found == m_nodesByHandle.end() || found->second != node)
        return;
    if (oldId != -1)
        eraseIdEntry(m_nodesById, oldId, node);
    if (newId != -1)
        m_nodesById.emplace(newId, node);
}

// Takes the node and its subtree out of the lookup maps but leaves ownership and parent links as
// they are. With lock false the caller must already hold m_nodeMapMutex.
void CController::removeNodeObject(CNodeObject* node, bool lock)
{
    if (!node)
        return;
    std::unique_lock<std::recursive_mutex> guard(m_nodeMapMutex, std::defer_lock);
    if (lock)
        guard.lock();
    const bool hasChildren = !node->children().empty();
    // Only a leaf can be skipped: a node already marked as removed may still have children in the
    // maps.
    if (!hasChildren && node->isRemoved())
        return;
    const std::vector<CNodeObject*> nodes = hasChildren ? node->collectSubtree() : std::vector<CNodeObject*>{node};
    for (CNodeObject* each : nodes) {
        const auto found = m_nodesByHandle.find(each->handle());
        if (found != m_nodesByHandle.end() && found->second == each) {
            m_nodesByHandle.erase(found);
            if (each->nodeId() != -1)
                eraseIdEntry(m_nodesById, each->nodeId(), each);
        }
        eraseIfSame(m_nodesByName, each->getNodePath(), each);
        each->setRemoved(true);
    }
}

// Closes the gap in the sibling order: with indexes 0, 1, 2, 3, detaching 1 leaves 0, 1, 2. The
// node stays in its parent's child list; deleteNodeObject unlinks it afterwards.
void CController::detachNodeObject(CNodeObject* node, bool shiftSiblings)
{
    if (!node)
        return;
    Guard guard(m_nodeMapMutex);
    CNodeObject* parent = node->parent();
    if (shiftSiblings && parent) {
        const int32_t index = node->index();
        for (CNodeObject* sibling : parent->children())
            if (sibling != node && sibling->index() > index)
                sibling->setIndex(sibling->index() - 1);
    }
    removeNodeObject(node, false);
}

// Hooks and listeners hear of the deletion first, while the node is still mapped and linked to its
// parent. Then the node leaves the maps, its parent and the cache root, and only at the end is
// ownership released. fireNodeDeleted runs for this node alone, not for its descendants.
void CController::deleteNodeObject(CNodeObject* node)
{
    if (!node)
        return;
    if (node->varType() == VAR_TYPE_SET) {
        if (auto hooks = deviceHooks())
            hooks->setNodeDeleting(*this, splitPath(node->getNodePath()));
    }
    if (node->controller())
        node->listenerManager().fireNodeDeleted();
    // With the cache on a node goes with its subtree.
    const bool wholeSubtree = isVariableCacheEnabled();
    // Collected before anything is unlinked, because forgetChildren() below cuts the links this
    // walk follows.
    const std::vector<CNodeObject*> doomed = wholeSubtree ? node->collectSubtree() : std::vector<CNodeObject*>{node};
    detachNodeObject(node, true);
    if (CNodeObject* parent = node->parent())
        parent->removeChild(node);
    if (cacheRoot() == node)
        m_cacheRoot.store(nullptr);
    // Takes over the owning pointers so that erasing them from the map destroys nothing while the
    // lock is held.
    std::vector<std::shared_ptr<CNodeObject>> released;
    released.reserve(doomed.size());
    {
        Guard guard(m_nodeMapMutex);
        for (CNodeObject* each : doomed) {
            each->setRemoved(true);
            // Each node's destructor would otherwise search its parent's list.
            if (wholeSubtree)
                each->forgetChildren();
            const auto found = m_ownedNodes.find(each->handle());
            if (found != m_ownedNodes.end() && found->second.get() == each) {
                released.push_back(std::move(found->second));
                m_ownedNodes.erase(found);
            }
        }
    }
    // Let go outside the map lock, children first: a node nobody else holds
    // is destroyed here (its destructor waits for running callbacks); one held
    // by a running call goes when the call lets go, and keeps its parent
    // until then.
    for (auto& each : released)
        each.reset();
}

// Empties the maps in one locked step, so lookups stop finding the nodes before the first one is
// destroyed. Neither listeners nor device hooks are told. Nodes owned by their creators leave the
// maps too but are not destroyed here.
void CController::deleteOwnedNodes()
{
    std::unordered_map<int32_t, std::shared_ptr<CNodeObject>> owned;
    {
        Guard guard(m_nodeMapMutex);
        m_nodesByHandle.clear();
        m_nodesByName.clear();
        m_nodesById.clear();
        owned.swap(m_ownedNodes);
        for (auto& entry : owned)
            entry.second->setRemoved(true);
    }
    m_cacheRoot.store(nullptr);
    // Unlink first, so that no destructor follows a pointer to a node already
    // gone; the lists go first, so that unlinking does not search them.
    for (auto& entry : owned)
        entry.second->forgetChildren();
    for (auto& entry : owned)
        entry.second->setParent(nullptr);
    owned.clear();
}

// Returns a share, so hooks replaced through setDeviceHooks live on until a running call is done
// with them.
std::shared_ptr<INodeDeviceHooks> CController::deviceHooks() const
{
    std::lock_guard<std::mutex> guard(m_deviceHooksMutex);
    return m_deviceHooks;
}

void CController::setDeviceHooks(std::shared_ptr<INodeDeviceHooks> hooks)
{
    std::lock_guard<std::mutex> guard(m_deviceHooksMutex);
    m_deviceHooks = std::move(hooks);
}

int32_t CController::fetchSubtree(const std::string& fullName)
{
    return getSubtrees(this, fullName, 9999);
}

int32_t CController::readNode(CNodeObject* node)
{
    // The qualification is needed: inside the class the member of the same name hides the free
    // function.
    return TLV_Kovlink::readNode(this, node);
}

// Walks a flat sibling chain in which a node is described by a field mask, its name and then its
// values. updateFromTagObject consumes one description and returns its last tag, and the walk goes
// on behind it. A NAK in place of a mask or name is skipped. Any other unexpected tag ends the
// walk with REQUEST_REFUSED, but nodes handled before it keep their updates.
int32_t CController::updateNodesFromTree(const TAGOBJECT* first, bool subscribe, bool newNodes,
                                         NodePlainFunction valueFunction, std::vector<CNodeObject*>* nodes)
{
    std::vector<std::pair<std::string, std::string>> newDevices;
    // Fetched once and only for new nodes, so the whole walk uses the same hooks and a plain
    // update calls none.
    const std::shared_ptr<INodeDeviceHooks> hooks = newNodes ? deviceHooks() : nullptr;
    const TAGOBJECT* item = first;
    while (item) {
        if (tagCast<TOBJ_NAK>(item)) {
            item = item->nextSibling();
            continue;
        }
        const auto* mask = tagCast<TOBJ_UINT32>(item);
        if (!mask)
            return REQUEST_REFUSED;
        if (!(mask->value & NODE_FIELD_NAME)) {
            // A description without name cannot be placed: the walk ends here.
            return REQUEST_REFUSED;
        }
        const TAGOBJECT* nameItem = item->nextSibling();
        if (tagCast<TOBJ_NAK>(nameItem)) {
            item = nameItem->nextSibling();
            continue;
        }
        const auto* name = tagCast<TOBJ_NAME>(nameItem);
        if (!name)
            return REQUEST_REFUSED;
        CNodeObject* node = nullptr;
        const TAGOBJECT* last = nullptr;
        {
            // Covers creation, update and the created events, so another thread cannot get a new
            // node from holdOrCreateNodeObject's locked part halfway through. The mutex is
            // recursive, as getOrCreateNodeObject may lock it again. Callbacks run with it held.
            Guard creation(m_nodeCreationMutex);
            node = getOrCreateNodeObject(name->text(), false);
            if (!node)
                return REQUEST_REFUSED;
            last = node->updateFromTagObject(item);
            if (nodes)
                nodes->push_back(node);
            if (newNodes) {
                // Makes room at the new node's position: inserted at 1 among siblings 0, 1, 2, it
                // pushes the old 1 and 2 to 2 and 3. detachNodeObject does the reverse.
                if (CNodeObject* parent = node->parent()) {
                    const int32_t index = node->index();
                    for (CNodeObject* sibling : parent->children())
                        if (sibling != node && sibling->index() >= index)
                            sibling->setIndex(sibling->index() + 1);
                }
                const std::string fullName = node->getNodePath();
                m_listenerManager->fireNodeCreated(fullName);
                std::vector<std::string> parts = splitPath(fullName);
                // Only nodes exactly two levels below "drv" count as devices: "drv.a.b" is noted
                // as the pair a and b, while "drv.a" and "drv.a.b.c" are not.
                if (parts.size() == 3 && parts[0] == "drv")
                    newDevices.emplace_back(parts[1], parts[2]);
                if (hooks)
                    hooks->nodeCreated(*this, parts);
            }
        }
        if (valueFunction)
            node->listenerManager().addValueListener(valueFunction, false);
        if (subscribe)
            node->subscribeNotifications();
        // Without a last tag there is no place to resume, so the walk ends here and still counts
        // as successful.
        item = last ? last->nextSibling() : nullptr;
    }
    // Called once after the walk, when the nodes further down the chain have been handled too. An
    // early REQUEST_REFUSED return skips it.
    if (hooks && !newDevices.empty())
        hooks->devicesCreated(*this, newDevices);
    return REQUEST_OK;
}

// Loads the top-level branches below an unnamed root, holding m_cacheMutex throughout so that two
// calls cannot load at once. A later call finds the root set and returns -11.
int32_t CController::enableVariableCache()
{
    Guard guard(m_cacheMutex);
    if (cacheRoot())
        return -11;
    m_cacheEnabled.store(true, std::memory_order_release);
    CNodeObject* root = getOrCreateNodeObject(std::string(), true);
    for (const std::string& name : topLevelNodeNames()) {
        CNodeObject* node = getOrCreateNodeObject(name, true);
        readNode(node);
        node->setParent(root);
        // Notifications are switched on only for a branch that was fetched. A failing branch does
        // not stop the others, and the result is 0 even then.
        if (fetchSubtree(name) == REQUEST_OK)
            incNotifyTree(this, name);
    }
    // Stored only after all branches are handled, and before m_cacheLoaded, so a thread that sees
    // the loaded flag with acquire order also sees the root and the tree below it.
    m_cacheRoot.store(root, std::memory_order_release);
    m_cacheLoaded.store(true, std::memory_order_release);
    return 0;
}

// With the cache on this is a pure lookup: an unknown path gives nullptr and a null path the cache
// root. With it off, a node object is created for any path not yet known, whether or not the
// controller has such a node.
CNodeObject* CController::getNode(const char* path)
{
    const std::string name = path ? path : "";
    if (isVariableCacheEnabled())
        return path ? findNodeObjectByName(name) : cacheRoot();
    return getOrCreateNodeObject(name, true);
}

std::shared_ptr<CNodeObject> CController::holdNode(const char* path)
{
    if (isVariableCacheEnabled()) {
        if (path)
            return holdNodeObjectByName(path);
        // holdMappedNode needs this lock. Reading the root under it also matters because
        // deleteNodeObject clears the root before it releases ownership under the same lock.
        Guard guard(m_nodeMapMutex);
        return holdMappedNode(cacheRoot());
    }
    return holdOrCreateNodeObject(path ? path : "");
}

// An unknown node and a node with an empty value both give an empty string.
std::string CController::nodeValueText(const std::string& fullName) const
{
    const CNodeObject* node = findNodeObjectByName(fullName);
    return node ? node->getValueText() : std::string();
}

int32_t CController::createVariableNode(const char* path, int32_t varType, int32_t size, int32_t noWait,
                                        std::string* createdName)
{
    // Indexed by varType itself, so the order must follow the VAR_TYPE_ values; index 3 gives
    // "VAR:REAL32". The range check below must keep out index 0, as building a string from its
    // null pointer is undefined.
    static const char* const names[] = {nullptr,  "INT32",  "INT64", "REAL32", "REAL64", "BOOLEAN",
                                        "STRING", "SELECT", "SET",   "BIN",    "TEXT"};
    if (!path || varType < VAR_TYPE_INT32 || varType > VAR_TYPE_TEXT)
        return REQUEST_REFUSED;
    return createNodeRequest(this, path, std::string("VAR:") + names[varType], size, noWait != 0, createdName);
}

// Types containing "VAR:" must match a known variable type as a whole, in any letter case:
// "var:int32" is sent as "VAR:INT32", while "VAR:INT8" is refused. Other types keep their
// spelling, and one without a colon gets a prefix, so "abc" becomes "JOB:abc".
int32_t CController::createNode(const char* path, const char* typeText, int32_t size, int32_t noWait,
                                std::string* createdName)
{
    if (!path || !typeText)
        return REQUEST_REFUSED;
    std::string upper(typeText);
    // Taking the character as unsigned matters, since toupper() is undefined for negative values
    // other than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    if (upper.find("VAR:") != std::string::npos) {
        static const char* const variableTypes[] = {"VAR:BOOLEAN", "VAR:INT32",  "VAR:INT64", "VAR:REAL32",
                                                    "VAR:REAL64",  "VAR:BIN",    "VAR:SELECT", "VAR:SET",
                                                    "VAR:STRING",  "VAR:TEXT"};
        for (const char* known : variableTypes)
            if (upper == known)
                return createNodeRequest(this, path, known, size, noWait != 0, createdName);
        return REQUEST_REFUSED;
    }
    // Only a waiting creation is enclosed in a begin and end of modification. The end is sent even
    // when the creation fails, so the modification is not left open, and the caller gets the
    // creation's result.
    const bool bracket = noWait == 0;
    if (bracket && jobBeginModification(this) != REQUEST_OK)
        return REQUEST_REFUSED;
    const std::string type = std::strchr(typeText, ':') ? std::string(typeText) : "JOB:" + std::string(typeText);
    const int32_t result = createNodeRequest(this, path, type, size, noWait != 0, createdName);
    if (bracket)
        jobEndModification(this);
    return result;
}

// On entry length is the buffer size, on return the text length without the terminator. Names "a"
// and "bc" give "a;bc" and length 4, which needs a buffer of 5. After -3 the caller can retry with
// length + 1 bytes; if the request itself fails, length is unchanged.
int32_t CController::getSubnodesNames(const char* path, char* buffer, uint32_t& length)
{
    CLibraryRequestNDGetSubnodes request(path ? path : "");
    request.setController(this);
    if (request.execute() != REQUEST_OK)
        return REQUEST_REFUSED;
    std::string joined;
    for (size_t i = 0; i < request.names.size(); ++i) {
        if (i)
            joined += ';';
        joined += request.names[i];
    }
    const uint32_t available = length;
    length = uint32_t(joined.size());
    // Equality is refused as well, because the terminator needs one more byte.
    if (!buffer || joined.size() >= available)
        return -3;
    std::memcpy(buffer, joined.c_str(), joined.size() + 1);
    return REQUEST_OK;
}

} // namespace TLV_Kovlink
