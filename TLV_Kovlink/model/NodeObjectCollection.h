#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"

#include <cstdint>
#include <mutex>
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
    // Sends every node's pending value in one "ND_Set" ("ND_Set_Sync" when
    // synchronous); the request's result.
    int32_t write(bool synchronous);

private:
    CController* const m_controller;
    mutable std::mutex m_mutex;
    std::vector<CNodeObject*> m_nodes;
};

} // namespace TLV_Kovlink
