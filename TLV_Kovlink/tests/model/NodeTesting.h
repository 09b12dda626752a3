#pragma once

#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/ControllerCollection.h"
#include "TLV_Kovlink/model/NodeObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace NodeTesting {

// Every state callback of a controller's nodes: (node, new, old, result).
struct CStateRecord {
    int32_t node;
    int32_t newState;
    int32_t oldState;
    int32_t result;
    // The node's state as a query inside the callback sees it.
    int32_t stateSeen;
};

struct CStateRecorder {
    std::vector<CStateRecord> records;
    TLV_Kovlink::CNodeObject* queried = nullptr;

    static void record(int32_t, int32_t node, int32_t newState, int32_t oldState, int32_t result, void* user)
    {
        auto* self = static_cast<CStateRecorder*>(user);
        const int32_t seen = self->queried ? self->queried->getState() : -1;
        self->records.push_back({node, newState, oldState, result, seen});
    }
    std::vector<int32_t> newStates() const
    {
        std::vector<int32_t> states;
        for (const CStateRecord& record : records)
            states.push_back(record.newState);
        return states;
    }
};

// An unconnected controller whose permission table allows "modify" for nodes
// without the protected flag, and a recorder on its global state callback.
class NodeTest : public ::testing::Test {
protected:
    NodeTest() : controller(std::make_shared<TLV_Kovlink::CController>(0, "127.0.0.1"))
    {
        TLV_Kovlink::COpPerms permissions;
        permissions.set("modify", TLV_Kovlink::COpPerm(TLV_Kovlink::NODE_FLAG_PROTECTED, {0}));
        controller->setOperationPermissions(permissions);
        controller->nodeStateCallbackGlobal().set({&CStateRecorder::record, &recorder});
    }
    ~NodeTest() override
    {
        controller->nodeStateCallbackGlobal().clear();
        controller.reset();
        TLV_Kovlink::CControllerCollection::destroyInstance();
    }

    // A container whose children form one node description.
    template <class... Tags>
    static std::unique_ptr<TLV_Kovlink::TOBJ_REQUEST> description(std::unique_ptr<Tags>... tags)
    {
        auto tree = std::make_unique<TLV_Kovlink::TOBJ_REQUEST>();
        (tree->addChild(std::move(tags)), ...);
        return tree;
    }

    CStateRecorder recorder;
    std::shared_ptr<TLV_Kovlink::CController> controller;
};

template <class T, class... Args>
std::unique_ptr<T> tag(Args&&... args)
{
    return std::make_unique<T>(std::forward<Args>(args)...);
}

} // namespace NodeTesting
