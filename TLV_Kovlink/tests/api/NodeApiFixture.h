#pragma once

#include "api/ApiFixture.h"

#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_Kovlink/model/Controller.h"

#include <memory>
#include <string>
#include <thread>

namespace ApiTesting {

// A controller with its node cache enabled, talking to a simulator that serves
// the node-tree fixture.
class NodeApiTest : public ApiTest
{
protected:
    NodeApiTest()
        : nodes(QorSim::installNodeTreeCommands(simulator)), writes(QorSim::installNodeSetCommands(simulator))
    {
    }

    void SetUp() override
    {
        ApiTest::SetUp();
        ctrl = detect();
        ASSERT_GT(ctrl, 0);
        ASSERT_EQ(EnableVariableCache(ctrl), 0);
        // The subscriptions of the six subtrees are sent without waiting.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (countCommand("ND_IncNotifyTree") < 6 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
        ASSERT_EQ(countCommand("ND_IncNotifyTree"), 6u);
        // The simulated controller allows every operation on every node.
        auto controller = controllerObject();
        ASSERT_TRUE(controller);
        TLV_Kovlink::COpPerms permissions;
        for (const char* operation : {"modify", "rename", "delete", "create", "flags", "extendrange", "modifyminmax",
                                      "modifyunit"})
            permissions.set(operation, TLV_Kovlink::COpPerm(0, {0}));
        controller->setOperationPermissions(permissions);
    }

    // The library's object behind the handle, for what the simulated controller
    // does not announce itself (features, operation permissions).
    std::shared_ptr<TLV_Kovlink::CController> controllerObject()
    {
        return TLV_Kovlink::CControllerCollection::instance().getController(ctrl);
    }

    size_t countCommand(const std::string& command)
    {
        size_t count = 0;
        for (const auto& frame : simulator.frames().frames())
            count += frame.command == command ? 1 : 0;
        return count;
    }

    HNodeObject node(const char* path)
    {
        const HNodeObject handle = GetNodeFromCache(ctrl, path);
        EXPECT_GT(handle, 0) << path;
        return handle;
    }

    // The commands of the frames recorded from `first` on.
    std::vector<std::string> commandsSince(size_t first)
    {
        std::vector<std::string> names;
        const auto frames = simulator.frames().frames();
        for (size_t i = first; i < frames.size(); ++i)
            if (frames[i].isRequest())
                names.push_back(frames[i].command);
        return names;
    }

    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
    std::shared_ptr<QorSim::CNodeSetCommands> writes;
    HController ctrl = -1;
};

} // namespace ApiTesting
