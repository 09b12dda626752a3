#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"

#include <cstdint>
#include "TLV_Kovlink/model/NodeCallbacks.h"

#include <mutex>
#include <string>
#include <vector>

namespace TLV_Kovlink {

class CController;
class CNodeObject;

// A list of nodes of one controller, written together in one set request. The
// nodes are not owned.
class CNodeObjectCollection : public CTELVORObject {
public:
    explicit CNodeObjectCollection(CController* controller) : m_controller(controller) {}

    CController* controller() const { return m_controller; }
    // -15 for none or a node of another controller; else appended, 0.
    int32_t add(CNodeObject* node);
    std::vector<CNodeObject*> nodes() const;
    // Reads the subtree below `path` ("ND_GetSubtrees" of that depth) into the
    // controller's cache and appends every node the answer describes; the
    // request's result. A value function is registered on each of them.
    int32_t addSubtreeByName(const std::string& path, uint16_t depth, NodePlainFunction valueFunction = nullptr);
    // Sends every node's pending value in one "ND_Set" ("ND_Set_Sync" when
    // synchronous); the request's result.
    int32_t write(bool synchronous);

private:
    CController* const m_controller;
    mutable std::mutex m_mutex;
    std::vector<CNodeObject*> m_nodes;
};

} // namespace TLV_Kovlink
