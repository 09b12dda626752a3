/*
 * Checks which state transitions a node reports, through the global callback and its own state
 * listeners, when it is created, given a value and written. The first tests use an unconnected
 * controller; NodeWriteTest adds simulated node-set commands that accept or refuse a write by node
 * id. A CStateRecorder gathers the transitions, and since creating and preparing a node already
 * reports some, tests that compare a whole list clear the recorder first.
 */
#include "model/NodeTesting.h"
#include "receive/ControllerFixture.h"

#include "QorSim/NodeSetCommands.h"
#include "TLV_Kovlink/model/ControllerListenerManager.h"
#include "TLV_Kovlink/model/NodeObjectCollection.h"
#include "TLV_Kovlink/receive/ReceiveHandler.h"
#include "TLV_Kovlink/receive/RequestHandler.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <condition_variable>
#include <mutex>

using namespace TLV_Kovlink;
using namespace NodeTesting;

using NodeStateMachineTest = NodeTest;
using M = CNodeObjectStateMachine;

TEST_F(NodeStateMachineTest, ConstructionReportsCreatingThenUnInitializedAndCallbacksSeeTheOldState)
{
    CNodeObject node(controller.get(), "usr.a");
    // The constructor itself makes two transitions, so the recorder has to be installed before the
    // node exists; the first one starts from state 0.
    ASSERT_EQ(recorder.records.size(), 2u);
    EXPECT_EQ(recorder.records[0].node, node.handle());
    EXPECT_EQ(recorder.records[0].oldState, 0);
    EXPECT_EQ(recorder.records[0].newState, NODE_STATE_CREATING);
    EXPECT_EQ(recorder.records[1].oldState, NODE_STATE_CREATING);
    EXPECT_EQ(recorder.records[1].newState, NODE_STATE_UNINITIALIZED);

    recorder.records.clear();
    recorder.queried = &node;
    node.stateMachine().setState(M::getStateValueValid());
    node.stateMachine().setState(M::getStateValueValid());
    ASSERT_EQ(recorder.records.size(), 2u);
    // The callback runs before the new state is stored: it is told the new state, while getState
    // inside it still gives UNINITIALIZED.
    EXPECT_EQ(recorder.records[0].stateSeen, NODE_STATE_UNINITIALIZED);
    // Entering the current state again is reported like any transition.
    EXPECT_EQ(recorder.records[1].oldState, NODE_STATE_VALUE_VALID);
    EXPECT_EQ(recorder.records[1].newState, NODE_STATE_VALUE_VALID);
    EXPECT_EQ(recorder.records[1].stateSeen, NODE_STATE_VALUE_VALID);
    // The recorder lives longer than this local node and must not keep its address.
    recorder.queried = nullptr;
}

TEST_F(NodeStateMachineTest, NodeStateListenersFollowTheGlobalCallback)
{
    CNodeObject node(controller.get(), "usr.a");
    CStateRecorder own;
    EXPECT_EQ(node.listenerManager().addStateListener(&CStateRecorder::record, &own), 0);
    // Drops the two transitions of construction, which the later listener did not see, so that
    // both lists start at the same point.
    recorder.records.clear();
    node.setValueInt32(3, false);
    // own was not cleared and still matches, so unlike a value listener a state listener gets no
    // call at registration.
    EXPECT_EQ(own.newStates(), recorder.newStates());
    EXPECT_EQ(own.newStates(), (std::vector<int32_t>{NODE_STATE_CONTROLLER_CHANGING, NODE_STATE_VALUE_VALID}));
    EXPECT_EQ(node.listenerManager().removeStateListener(&CStateRecorder::record), 0);
    EXPECT_EQ(node.listenerManager().removeStateListener(&CStateRecorder::record), -12);

    // Without a controller the node still reaches UNINITIALIZED, but adding the listener gives
    // -15.
    CNodeObject detached(nullptr, "usr.b");
    EXPECT_EQ(detached.listenerManager().addStateListener(&CStateRecorder::record, &own), -15);
    EXPECT_EQ(detached.getState(), NODE_STATE_UNINITIALIZED);
}

TEST_F(NodeStateMachineTest, SuccessorListsAndUnregisteredStates)
{
    CNodeObject node(controller.get(), "usr.a"); // the first node machine fills the lists
    EXPECT_TRUE(M::getStateClientValidating()->hasSuccessorNamed("ValueValid"));
    EXPECT_FALSE(M::getStateControllerValidating()->hasSuccessorNamed("ValueValid"));
    EXPECT_TRUE(M::getStateValueValid()->hasSuccessor(M::getStateControllerChanging()));
    EXPECT_FALSE(M::getStateValueValid()->hasSuccessor(nullptr));
    // The lists do not block a move by themselves: a controller-side setValueInt32 goes from
    // ControllerChanging to ValueValid all the same.
    EXPECT_FALSE(M::getStateControllerChanging()->hasSuccessorNamed("ValueValid"));

    // Neither an unregistered state nor null is entered: setState returns false and the callback
    // stays silent.
    CState stranger("Stranger", 99);
    recorder.records.clear();
    EXPECT_FALSE(node.stateMachine().setState(&stranger));
    EXPECT_FALSE(node.stateMachine().setState(nullptr));
    EXPECT_TRUE(recorder.records.empty());
    EXPECT_EQ(node.stateMachine().getName(), "usr.a");
    EXPECT_FALSE(node.stateMachine().stop()); // a node machine has no final state
}

namespace {

class NodeWriteTest : public ControllerTesting::ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        commands = QorSim::installNodeSetCommands(simulator);
        COpPerms permissions;
        permissions.set("modify", COpPerm(0, {0}));
        controller->setOperationPermissions(permissions);
        controller->nodeStateCallbackGlobal().set({&CStateRecorder::record, &recorder});
    }
    // The recorder is a member of this class and is destroyed before the base fixture's members,
    // so the callback that points to it has to go first.
    void TearDown() override { controller->nodeStateCallbackGlobal().clear(); }

    std::unique_ptr<CNodeObject> int32Node(int64_t id)
    {
        auto node = std::make_unique<CNodeObject>(controller.get(), "usr.n");
        node->setNodeId(id);
        // Gives the node type INT32 and the value 1 as the controller's, so that a client value of
        // 3 counts as a change.
        node->setValueInt32(1, false);
        return node;
    }

    std::shared_ptr<QorSim::CNodeSetCommands> commands;
    CStateRecorder recorder;
};

} // namespace

TEST_F(NodeWriteTest, WriteEndsInValueAcceptedAfterAckAndValueInvalidAfterNak)
{
    commands->refuseNode(8);
    struct Case {
        int64_t nodeId;
        bool synchronous;
        int32_t result;
        int32_t finalState;
        const char* command;
    } cases[] = {
        {7, false, 0, NODE_STATE_VALUE_ACCEPTED, "ND_Set"},
        {7, true, 0, NODE_STATE_VALUE_ACCEPTED, "ND_Set_Sync"},
        {8, false, -15, NODE_STATE_VALUE_INVALID, "ND_Set"},
    };
    for (const Case& entry : cases) {
        simulator.frames().clear();
        auto node = int32Node(entry.nodeId);
        ASSERT_EQ(node->setValueInt32(3, true), 0);
        recorder.records.clear();
        // Node 8 is refused: write returns -15 and goes from CONTROLLER_VALIDATING to
        // VALUE_INVALID. Node 7 ends in VALUE_ACCEPTED, whichever of the two commands the
        // synchronous flag selects.
        EXPECT_EQ(node->write(entry.synchronous, false), entry.result) << entry.nodeId;
        EXPECT_EQ(recorder.newStates(), (std::vector<int32_t>{NODE_STATE_CONTROLLER_VALIDATING, entry.finalState}));
        EXPECT_EQ(node->getState(), entry.finalState);
        // The shown value stays the client's even when refused.
        int32_t shown = 0;
        node->getValueInt32(shown);
        EXPECT_EQ(shown, 3);
        const auto frames = simulator.frames().frames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].command, entry.command);
    }
}

TEST_F(NodeWriteTest, EchoedNodeModifiedBringsTheWrittenValueBackAsTheControllersValue)
{
    commands->setEchoNodeModified(true);
    // The notification handler finds the node through the controller's maps.
    CNodeObject* node = controller->getOrCreateNodeObject("usr.n", true);
    node->setNodeId(7);
    node->setValueInt32(1, false);
    std::atomic<int> modified{0};
    controller->listenerManager().setNodeModifiedGlobal(
        [](int32_t, int32_t, void* user, int32_t) { ++*static_cast<std::atomic<int>*>(user); }, &modified);

    ASSERT_EQ(node->setValueInt32(42, true), 0);
    EXPECT_EQ(node->write(false, true), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The echo is handled apart from write's result, so its arrival is polled for, about 5 seconds
    // at most.
    while (modified.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(modified.load(), 1);
    int32_t shown = 0;
    node->getValueInt32(shown);
    EXPECT_EQ(shown, 42);
    const std::vector<int32_t> states = recorder.newStates();
    EXPECT_NE(std::find(states.begin(), states.end(), NODE_STATE_CONTROLLER_CHANGING), states.end());
    EXPECT_TRUE(node->storeLocal());
}

TEST_F(NodeWriteTest, CollectionIsWrittenInOneRequestAndFailsWhenOneNodeIsRefused)
{
    commands->refuseNode(12);
    CNodeObjectCollection collection(controller.get());
    // The collection gets plain pointers; the test keeps ownership through a, b and refused.
    auto a = int32Node(10);
    auto b = int32Node(11);
    collection.add(a.get());
    collection.add(b.get());
    EXPECT_EQ(collection.write(false), 0);

    auto refused = int32Node(12);
    collection.add(refused.get());
    simulator.frames().clear();
    // One refused node fails the whole call, though 10 and 11 were accepted a moment ago.
    EXPECT_EQ(collection.write(true), -15);
    const auto frames = simulator.frames().frames();
    // Three nodes, one frame: the write is not split by node.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, "ND_Set_Sync");
}
