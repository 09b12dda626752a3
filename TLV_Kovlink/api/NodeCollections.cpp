// Node-object collections: handle-addressed lists of one controller's nodes,
// read and written in one request each.

#include "TLV_Kovlink/api/ApiSupport.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/model/NodeObjectCollection.h"
#include "TLV_Kovlink/requests/NodeRequests.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using TLV_Kovlink::CController;
using TLV_Kovlink::CNodeObject;
using TLV_Kovlink::Api::findController;
using TLV_Kovlink::Api::guarded;

namespace {

using TLV_Kovlink::CNodeHandleCollection;

// A collection reached through the controller named by the caller, both held
// for the length of the call. A collection of another controller is unknown.
struct CCollectionAccess {
    std::shared_ptr<CController> controller;
    std::shared_ptr<CNodeHandleCollection> collection;
    explicit operator bool() const { return collection != nullptr; }
};

CCollectionAccess findCollection(HController ctrl, HNodeObjectCollection handle)
{
    CCollectionAccess access;
    access.controller = findController(ctrl);
    if (access.controller)
        access.collection = access.controller->nodeCollection(handle);
    return access;
}

// The nodes of the collection that still exist, in order.
std::vector<std::shared_ptr<CNodeObject>> heldNodes(const CCollectionAccess& access)
{
    std::vector<std::shared_ptr<CNodeObject>> nodes;
    for (int32_t handle : access.collection->snapshot())
        if (auto node = access.controller->holdNodeObject(handle))
            nodes.push_back(std::move(node));
    return nodes;
}

int writeCollection(HController ctrl, HNodeObjectCollection handle, bool synchronous)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto access = findCollection(ctrl, handle);
        if (!access)
            return -15;
        const auto nodes = heldNodes(access);
        TLV_Kovlink::CNodeObjectCollection batch(access.controller.get());
        for (const auto& node : nodes)
            batch.add(node.get());
        batch.write(synchronous);
        return 0;
    });
}

} // namespace

HNodeObjectCollection CreateNodeObjectCollection(HController ctrl)
{
    return guarded(0, [&]() -> int {
        const auto controller = findController(ctrl);
        return controller ? controller->createNodeCollection() : 0;
    });
}

int DestroyNodeObjectCollection(HController ctrl, HNodeObjectCollection collection)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto controller = findController(ctrl);
        return controller && controller->destroyNodeCollection(collection) ? 0 : -15;
    });
}

int AddNodeObjectByName(HController ctrl, HNodeObjectCollection handle, const char* path)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto access = findCollection(ctrl, handle);
        if (!access || !path || !*path)
            return -15;
        const auto node = access.controller->holdOrCreateNodeObject(path);
        if (!node)
            return -15;
        access.collection->append(node->handle());
        return 0;
    });
}

int AddNodeObject(HController ctrl, HNodeObjectCollection handle, HNodeObject node)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto access = findCollection(ctrl, handle);
        if (!access)
            return -15;
        const auto nodeAccess = TLV_Kovlink::Api::accessNode(ctrl, node);
        if (nodeAccess.result != 0)
            return nodeAccess.result;
        // A node of another controller is skipped.
        if (nodeAccess.node->controller() == access.controller.get())
            access.collection->append(nodeAccess.node->handle());
        return 0;
    });
}

int AddNodeObjectSubtreeByName(HController ctrl, HNodeObjectCollection handle, const char* path, int depth,
                               int64_t subscribe)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto access = findCollection(ctrl, handle);
        if (!access)
            return -15;
        const std::string subtree = path ? path : "";
        std::vector<CNodeObject*> nodes;
        TLV_Kovlink::CLibraryRequestNDGetSubtrees read(subtree, uint16_t(std::clamp(depth, 0, 0xFFFF)), nullptr,
                                                       &nodes);
        read.setController(access.controller.get());
        const int32_t result = read.execute();
        if (subscribe && result == 0) {
            TLV_Kovlink::CLibraryRequestIncNotifyTree notify(subtree);
            notify.setController(access.controller.get());
            notify.execute();
        }
        std::lock_guard<std::mutex> guard(access.collection->mutex);
        for (CNodeObject* node : nodes)
            access.collection->nodes.push_back(node->handle());
        return 0;
    });
}

int GetSubnodes(HController ctrl, HNodeObject node, HNodeObjectCollection handle)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto access = findCollection(ctrl, handle);
        if (!access)
            return -15;
        const auto nodeAccess = TLV_Kovlink::Api::accessNode(ctrl, node);
        if (nodeAccess.result != 0)
            return nodeAccess.result;
        std::lock_guard<std::mutex> guard(access.collection->mutex);
        for (const auto& child : nodeAccess.node->children())
            if (child->controller() == access.controller.get())
                access.collection->nodes.push_back(child->handle());
        return 0;
    });
}

int GetNodeObjectCount(HController ctrl, HNodeObjectCollection handle, int* count)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto access = findCollection(ctrl, handle);
        if (!access || !count)
            return -15;
        *count = int(access.collection->snapshot().size());
        return 0;
    });
}

int GetNodeObjectAtIndex(HController ctrl, HNodeObjectCollection handle, int index, int* node)
{
    if (node)
        *node = -1;
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto access = findCollection(ctrl, handle);
        if (!access || !node)
            return -15;
        const auto nodes = access.collection->snapshot();
        // An index outside the list is an error, not a read past its end.
        if (index < 0 || size_t(index) >= nodes.size())
            return -15;
        *node = nodes[size_t(index)];
        return 0;
    });
}

int RemoveNodeObject(HController ctrl, HNodeObjectCollection handle, HNodeObject node)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto access = findCollection(ctrl, handle);
        if (!access)
            return -15;
        const auto nodeAccess = TLV_Kovlink::Api::accessNode(ctrl, node);
        if (nodeAccess.result != 0)
            return nodeAccess.result;
        std::lock_guard<std::mutex> guard(access.collection->mutex);
        auto& nodes = access.collection->nodes;
        const auto found = std::find(nodes.begin(), nodes.end(), node);
        if (found != nodes.end())
            nodes.erase(found);
        return 0;
    });
}

int ReadNodeObjectCollection(HController ctrl, HNodeObjectCollection handle)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto access = findCollection(ctrl, handle);
        if (!access)
            return -15;
        const auto held = heldNodes(access);
        std::vector<CNodeObject*> nodes;
        for (const auto& node : held)
            nodes.push_back(node.get());
        TLV_Kovlink::CLibraryRequestNDGet request(&nodes);
        request.setController(access.controller.get());
        return request.execute();
    });
}

int WriteNodeObjectCollection(HController ctrl, HNodeObjectCollection collection)
{
    return writeCollection(ctrl, collection, false);
}

int WriteNodeObjectCollectionSync(HController ctrl, HNodeObjectCollection collection)
{
    return writeCollection(ctrl, collection, true);
}
