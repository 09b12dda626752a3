#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace TLV_Kovlink {

// A node-object collection of the C interface: node handles of its
// controller in the order added, a handle possibly more than once. Handles,
// not node pointers: a node deleted while it is listed is then simply not
// found. Kept by the controller that made it; its object id is its handle.
class CNodeHandleCollection : public CTELVORObject {
public:
    void append(int32_t node)
    {
        std::lock_guard<std::mutex> guard(mutex);
        nodes.push_back(node);
    }
    std::vector<int32_t> snapshot() const
    {
        std::lock_guard<std::mutex> guard(mutex);
        return nodes;
    }

    mutable std::mutex mutex;
    std::vector<int32_t> nodes;
};

} // namespace TLV_Kovlink
