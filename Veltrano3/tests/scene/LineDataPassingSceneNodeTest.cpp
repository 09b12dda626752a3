// A job node that passes on its subnodes' lines, against a simulated
// controller: who asks for which lines while it executes or stays neutral,
// and what makes it ask again.
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/scene/LineDataPassingSceneNode.h"
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/SceneNodeFactory.h"

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using TLV_CAL_Tests::waitUntil;

namespace {

using Words = std::vector<uint16_t>;

// One record of five words. Stored with a count of 1, it yields one vertex per node, which is why
// the tests expect 1 vertex for L1 alone, 2 for P with L1 and L2, and 3 once L3 is added.
const Words PassedDot = {0x541A, 0, 0, 0, 0};

class LineDataPassingTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    // The simulated tree, node types and lines are all in place before connectedWithTree(), so the
    // controller finds a complete job as soon as it connects.
    void SetUp() override
    {
        QorSim::CNodeTree& tree = sim.nodes->tree();
        // Job A holds P, Q and R, and P holds L1 and L2. Only L1 gets the variable "size", which a
        // later test changes to make P fetch again.
        tree.addExecJobNode("usr.job", "A", "JOB:Job", "Run");
        tree.addExecJobNode("usr.job.A", "P", "JOB:Array", "Run");
        tree.addExecJobNode("usr.job.A.P", "L1", "JOB:Polyline", "Run", {"size"});
        tree.addExecJobNode("usr.job.A.P", "L2", "JOB:Polyline", "Run");
        tree.addExecJobNode("usr.job.A", "Q", "JOB:Polyline", "Run");
        tree.addExecJobNode("usr.job.A", "R", "JOB:Loop", "Run");
        jobs = sim.commands.jobs;
        jobs->addLineJobNodeTypes();
        // "Array" and "Loop" pass the lines of their subnodes on.
        for (int32_t category : {0, 256, 4096}) {
            // setJobNodeTypes takes a whole list, so the current names are read, extended and
            // written back; otherwise the line types added just before would be lost.
            std::vector<std::string> names = jobs->jobNodeTypes(category);
            names.insert(names.end(), {"Array", "Loop"});
            jobs->setJobNodeTypes(category, names);
        }
        // The lambda refers to the tree inside sim, not to a local object, so it stays usable
        // after SetUp returns.
        jobs->setNodePathLookup([&tree](int64_t id) { return tree.pathOf(id); });
        for (const char* path : {"usr.job.A.P.L1", "usr.job.A.P.L2", "usr.job.A.Q"})
            jobs->setNodeLines(path, PassedDot, 1);
        CControllerTest::SetUp();
        controller = connectedWithTree();
        // A failure here ends SetUp and skips the test body, but TearDown still runs. It then
        // finds null members, which it can delete and reset.
        ASSERT_TRUE(controller);

        layer = std::make_unique<CVectorEditorSceneNode>(nullptr, &owner);
        manager = new CJobSceneManager(&owner);
        manager->setOwner(&owner);
        manager->setLayerSceneNode(layer.get());
    }

    void TearDown() override
    {
        // The manager goes first because it was given a plain pointer to the layer. Deleting it
        // also takes it off the child list of owner, so owner does not delete it a second time.
        delete manager;
        layer.reset();
    }

    TLV_CAL::CAbstractJobNode* job(const char* path)
    {
        return qobject_cast<TLV_CAL::CAbstractJobNode*>(controller->getNode(QString::fromLatin1(path)));
    }

    CJobSceneNode* sceneNode(const char* path) { return manager->sceneNodeForJobNode(job(path)); }
    // Looks the node up on each call, because a rebuild of the job replaces it. The result is null
    // when P has no scene node or one of another class.
    CLineDataPassingSceneNode* passing() { return qobject_cast<CLineDataPassingSceneNode*>(sceneNode("usr.job.A.P")); }

    // Waits for the scene, then its initialisation, then the lines, so that request counts taken
    // afterwards are settled. A failed ASSERT leaves only this helper, not the test that called
    // it.
    void buildJob()
    {
        ASSERT_TRUE(manager->setJobRootNodeAndWaitForScene(job("usr.job.A"), TestSupport::WaitBoundMs));
        ASSERT_TRUE(manager->waitForInitialisationComplete(TestSupport::WaitBoundMs));
        ASSERT_TRUE(manager->waitForUpdateLinesFinished(TestSupport::WaitBoundMs));
    }

    // Requests of a node since `from`: (with subnodes, without).
    std::pair<int, int> requestsOf(const std::string& path, size_t from = 0)
    {
        const auto requests = jobs->lineRequests();
        std::pair<int, int> count{0, 0};
        // `from` is the length of the log at an earlier moment: with a mark of 4, entries 4 and up
        // count. The path must match exactly, so a request for P that includes its subnodes does
        // not count for L1.
        for (size_t i = from; i < requests.size(); ++i)
            if (requests[i].path == path)
                (requests[i].includeSubnodes ? count.first : count.second) += 1;
        return count;
    }

    void setExec(const std::string& jobPath, const char* text)
    {
        const std::string path = jobPath + "..exec";
        // The new value is stored before the notification, so a read caused by the notification
        // finds it. The double dot separates node and variable, as in "usr.job.A.P..exec".
        ASSERT_TRUE(sim.nodes->tree().setValue(path, QorSim::CSimValue::string(text)));
        sim.nodes->notifyModified(path);
    }

    std::shared_ptr<QorSim::CJobState> jobs;
    TLV_CAL::CAbstractSystemController* controller = nullptr;
    // The view: it owns the job scene manager, as the vector editor does.
    QObject owner;
    std::unique_ptr<CVectorEditorSceneNode> layer;
    CJobSceneManager* manager = nullptr;
};

TEST_F(LineDataPassingTest, AnExecutingNodeFetchesItsWholeSubtreeInOneRequest)
{
    buildJob();
    // Line-passing sub-types, "Loop" among those that never pass.
    const struct
    {
        const char* path;
        const char* className;
    } classes[] = {{"usr.job.A.P", "CLineDataPassingSceneNode"},
                   {"usr.job.A.R", "CJobSceneNode"},
                   {"usr.job.A.Q", "CGraphicSceneNode"}};
    for (const auto& c : classes) {
        CJobSceneNode* made = sceneNode(c.path);
        ASSERT_TRUE(made) << c.path;
        // className() names the object's own class, whereas a qobject_cast would also accept a
        // derived one and could not tell these cases apart.
        EXPECT_STREQ(made->metaObject()->className(), c.className) << c.path;
    }
    CLineDataPassingSceneNode* node = passing();
    ASSERT_TRUE(node);
    // (1, 0) is one request that includes the subnodes. L1 and L2 therefore ask for nothing, while
    // Q, which lies outside P, asks once for itself.
    EXPECT_EQ(requestsOf("usr.job.A.P"), std::make_pair(1, 0));
    EXPECT_EQ(requestsOf("usr.job.A.P.L1"), std::make_pair(0, 0));
    EXPECT_EQ(requestsOf("usr.job.A.P.L2"), std::make_pair(0, 0));
    EXPECT_EQ(requestsOf("usr.job.A.Q"), std::make_pair(0, 1));
    // Both subnodes' dots.
    EXPECT_EQ(node->vertexCount(), 2);
    EXPECT_TRUE(node->geometryComponent()->isEnabled());
}

TEST_F(LineDataPassingTest, NeutralHandsTheRequestsToTheSubnodesAndExecRebuildsTheJob)
{
    buildJob();
    // The rebuild further down deletes this node. QPointer turns null then, where a plain pointer
    // would dangle.
    QPointer<CLineDataPassingSceneNode> node = passing();
    ASSERT_TRUE(node);

    size_t mark = jobs->lineRequests().size();
    setExec("usr.job.A.P", "Neutral");
    // The duty has moved: each subnode now asks for itself, without subnodes, and P sends no
    // request at all.
    ASSERT_TRUE(waitUntil([&] { return requestsOf("usr.job.A.P.L2", mark).second == 1; }));
    ASSERT_TRUE(waitUntil([&] { return requestsOf("usr.job.A.P.L1", mark).second == 1; }));
    EXPECT_FALSE(node->geometryComponent()->isEnabled());
    EXPECT_EQ(node->vertexCount(), 0);
    EXPECT_EQ(requestsOf("usr.job.A.P", mark), std::make_pair(0, 0));
    ASSERT_TRUE(waitUntil([&] {
        auto* l1 = qobject_cast<CGraphicSceneNode*>(sceneNode("usr.job.A.P.L1"));
        return l1 && l1->lineDataComplete() && l1->vertexCount() == 1;
    }));

    // Back to Exec: the shown job is built anew and the passing node asks once.
    mark = jobs->lineRequests().size();
    setExec("usr.job.A.P", "Run");
    // Both forms of going away count: already destroyed, or marked for deletion and still waiting
    // for the event loop.
    ASSERT_TRUE(waitUntil([&] { return node.isNull() || node->isBeingDeleted(); }));
    ASSERT_TRUE(waitUntil([&] { return passing() && passing() != node && passing()->lineDataComplete(); }));
    EXPECT_EQ(requestsOf("usr.job.A.P", mark), std::make_pair(1, 0));
    EXPECT_EQ(requestsOf("usr.job.A.P.L1", mark), std::make_pair(0, 0));
    EXPECT_EQ(passing()->vertexCount(), 2);
}

TEST_F(LineDataPassingTest, NewSubnodesAndLineVariablesOfSubnodesFetchTheLinesAgain)
{
    buildJob();
    CLineDataPassingSceneNode* node = passing();
    ASSERT_TRUE(node);

    // A line-shaping variable of a subnode changes.
    size_t mark = jobs->lineRequests().size();
    ASSERT_TRUE(sim.nodes->tree().setValue("usr.job.A.P.L1..size", QorSim::CSimValue::int32(3)));
    sim.nodes->notifyModified("usr.job.A.P.L1..size");
    // L1's change is answered by one request of P for the whole subtree, since P is executing and
    // holds the lines of L1.
    ASSERT_TRUE(waitUntil([&] { return requestsOf("usr.job.A.P", mark).first == 1; }));
    EXPECT_EQ(requestsOf("usr.job.A.P.L1", mark), std::make_pair(0, 0));

    // A subnode created below it.
    sim.nodes->tree().addExecJobNode("usr.job.A.P", "L3", "JOB:Polyline", "Run");
    jobs->setNodeLines("usr.job.A.P.L3", PassedDot, 1);
    // Lets the fetch caused by the size change finish before the new mark is taken, so that the
    // requests counted next belong to L3.
    ASSERT_TRUE(waitUntil([&] { return node->lineDataComplete(); }));
    mark = jobs->lineRequests().size();
    sim.nodes->notifyCreated({"usr.job.A.P.L3", "usr.job.A.P.L3.", "usr.job.A.P.L3..exec"});
    ASSERT_TRUE(waitUntil([&] { return sceneNode("usr.job.A.P.L3") != nullptr; }));
    // At least one request is demanded here, not exactly one, so the creation may cause several
    // fetches. The vertex count of 3 below shows that the dot of L3 has arrived.
    ASSERT_TRUE(waitUntil([&] { return requestsOf("usr.job.A.P", mark).first >= 1; }));
    EXPECT_EQ(requestsOf("usr.job.A.P.L3", mark), std::make_pair(0, 0));
    ASSERT_TRUE(waitUntil([&] { return node->lineDataComplete() && node->vertexCount() == 3; }));
}

} // namespace
