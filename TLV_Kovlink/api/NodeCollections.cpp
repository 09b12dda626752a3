// Node-object collections: handle-addressed lists of one controller's nodes,
// read and written in one request each.

#include "TLV_Kovlink/api/ApiSupport.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/model/NodeObjectCollection.h"
#include "TLV_Kovlink/requests/NodeRequests.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using TLV_Kovlink::CController;
using TLV_Kovlink::CNodeObject;
using TLV_Kovlink::Api::findController;
using TLV_Kovlink::Api::guarded;

namespace {

// A collection keeps node handles, not node pointers: a node deleted while it
// is listed is then simply not found, and its controller only by a weak
// reference, so a collection never keeps a removed controller alive.
class CCollection : public TLV_Kovlink::CTELVORObject {
public:
    explicit CCollection(const std::shared_ptr<CController>& controller) : controller(controller) {}

    std::weak_ptr<CController> controller;
    std::mutex mutex;
    std::vector<int32_t> nodes;

    void append(int32_t node)
    {
        std::lock_guard<std::mutex> guard(mutex);
        nodes.push_back(node);
    }
    std::vector<int32_t> snapshot()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return nodes;
    }
};

std::mutex collectionsMutex;
std::map<int32_t, std::shared_ptr<CCollection>>& collections()
{
    static std::map<int32_t, std::shared_ptr<CCollection>> all;
    return all;
}

// The collection of a handle while the controller named by the caller exists;
// a collection whose controller is gone is forgotten.
std::shared_ptr<CCollection> findCollection(HController ctrl, HNodeObjectCollection handle)
{
    if (!findController(ctrl))
        return nullptr;
    std::lock_guard<std::mutex> guard(collectionsMutex);
    const auto found = collections().find(handle);
    if (found == collections().end())
        return nullptr;
    if (found->second->controller.expired()) {
        collections().erase(found);
        return nullptr;
    }
    return found->second;
}

// The nodes of the collection that still exist, in order.
std::vector<std::shared_ptr<CNodeObject>> heldNodes(CController& controller, CCollection& collection)
{
    std::vector<std::shared_ptr<CNodeObject>> nodes;
    for (int32_t handle : collection.snapshot())
        if (auto node = controller.holdNodeObject(handle))
            nodes.push_back(std::move(node));
    return nodes;
}

int writeCollection(HController ctrl, HNodeObjectCollection handle, bool synchronous)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto collection = findCollection(ctrl, handle);
        const auto controller = collection ? collection->controller.lock() : nullptr;
        if (!controller)
            return -15;
        const auto nodes = heldNodes(*controller, *collection);
        TLV_Kovlink::CNodeObjectCollection batch(controller.get());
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
        if (!controller)
            return 0;
        auto collection = std::make_shared<CCollection>(controller);
        const int handle = collection->objectId();
        std::lock_guard<std::mutex> guard(collectionsMutex);
        collections()[handle] = std::move(collection);
        return handle;
    });
}

int DestroyNodeObjectCollection(HController ctrl, HNodeObjectCollection collection)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        if (!findCollection(ctrl, collection))
            return -15;
        std::lock_guard<std::mutex> guard(collectionsMutex);
        return collections().erase(collection) ? 0 : -15;
    });
}

int AddNodeObjectByName(HController ctrl, HNodeObjectCollection handle, const char* path)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto collection = findCollection(ctrl, handle);
        if (!collection || !path || !*path)
            return -15;
        const auto controller = collection->controller.lock();
        if (!controller)
            return -14;
        const auto node = controller->holdOrCreateNodeObject(path);
        if (!node)
            return -15;
        collection->append(node->handle());
        return 0;
    });
}

int AddNodeObject(HController ctrl, HNodeObjectCollection handle, HNodeObject node)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto collection = findCollection(ctrl, handle);
        if (!collection)
            return -15;
        const auto access = TLV_Kovlink::Api::accessNode(ctrl, node);
        if (access.result != 0)
            return access.result;
        // A node of another controller is skipped.
        if (access.node->controller() == collection->controller.lock().get())
            collection->append(access.node->handle());
        return 0;
    });
}

int AddNodeObjectSubtreeByName(HController ctrl, HNodeObjectCollection handle, const char* path, int depth,
                               int64_t subscribe)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto collection = findCollection(ctrl, handle);
        const auto controller = collection ? collection->controller.lock() : nullptr;
        if (!controller)
            return -15;
        const std::string subtree = path ? path : "";
        std::vector<CNodeObject*> nodes;
        TLV_Kovlink::CLibraryRequestNDGetSubtrees read(subtree, uint16_t(std::clamp(depth, 0, 0xFFFF)), nullptr,
                                                       &nodes);
        read.setController(controller.get());
        const int32_t result = read.execute();
        if (subscribe && result == 0) {
            TLV_Kovlink::CLibraryRequestIncNotifyTree notify(subtree);
            notify.setController(controller.get());
            notify.execute();
        }
        std::lock_guard<std::mutex> guard(collection->mutex);
        for (CNodeObject* node : nodes)
            collection->nodes.push_back(node->handle());
        return 0;
    });
}

int GetSubnodes(HController ctrl, HNodeObject node, HNodeObjectCollection handle)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto collection = findCollection(ctrl, handle);
        if (!collection)
            return -15;
        const auto access = TLV_Kovlink::Api::accessNode(ctrl, node);
        if (access.result != 0)
            return access.result;
        const CController* owner = collection->controller.lock().get();
        std::lock_guard<std::mutex> guard(collection->mutex);
        for (const auto& child : access.node->children())
            if (child->controller() == owner)
                collection->nodes.push_back(child->handle());
        return 0;
    });
}

int GetNodeObjectCount(HController ctrl, HNodeObjectCollection handle, int* count)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto collection = findCollection(ctrl, handle);
        if (!collection || !count)
            return -15;
        *count = int(collection->snapshot().size());
        return 0;
    });
}

int GetNodeObjectAtIndex(HController ctrl, HNodeObjectCollection handle, int index, int* node)
{
    if (node)
        *node = -1;
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto collection = findCollection(ctrl, handle);
        if (!collection || !node)
            return -15;
        const auto nodes = collection->snapshot();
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
        const auto collection = findCollection(ctrl, handle);
        if (!collection)
            return -15;
        const auto access = TLV_Kovlink::Api::accessNode(ctrl, node);
        if (access.result != 0)
            return access.result;
        std::lock_guard<std::mutex> guard(collection->mutex);
        const auto found = std::find(collection->nodes.begin(), collection->nodes.end(), node);
        if (found != collection->nodes.end())
            collection->nodes.erase(found);
        return 0;
    });
}

int ReadNodeObjectCollection(HController ctrl, HNodeObjectCollection handle)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        const auto collection = findCollection(ctrl, handle);
        const auto controller = collection ? collection->controller.lock() : nullptr;
        if (!controller)
            return -15;
        const auto held = heldNodes(*controller, *collection);
        std::vector<CNodeObject*> nodes;
        for (const auto& node : held)
            nodes.push_back(node.get());
        TLV_Kovlink::CLibraryRequestNDGet request(&nodes);
        request.setController(controller.get());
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
