// The job scene of a simulated controller: which nodes can be shown, the
// factory's threads and announcements, the manager following the job as it
// changes on the controller, and the routing of job-line packets.
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/JobPreviewSceneNode.h"
#include "Veltrano3/scene/PageData.h"
#include "Veltrano3/scene/JobSceneManager.h"
#include "Veltrano3/scene/JobSceneNode.h"
#include "Veltrano3/scene/ModelSceneNode.h"
#include "Veltrano3/scene/PenMapSceneNode.h"
#include "Veltrano3/scene/PrimitiveSceneNodes.h"
#include "Veltrano3/scene/SceneNodeFactory.h"
#include "Veltrano3/scene/SceneNodeFactoryJobNodeWorker.h"
#include "Veltrano3/scene/SceneNodeFactoryWorker.h"
#include "Veltrano3/scene/TileSceneNode.h"
#include "Veltrano3/scene/UsePenSceneNode.h"

#include "support/BridgeFixture.h"
#include "support/CapturedDebugOutput.h"
#include "support/ControllerFixture.h"

#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"

#include <Qt3DCore/QTransform>

#include <QElapsedTimer>
#include <QMutex>
#include <QVector>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using TLV_CAL_Tests::waitUntil;

namespace {

using Words = std::vector<uint16_t>;

// The smallest line data of these tests: one record of five words, after which a graphic node has
// vertexCount() 1.
const Words Dot = {0x541A, 0, 0, 0, 0};

// The default group is hidden whatever the case of its last name, but a mark of the same name is
// shown. The folder itself is matched with case and needs the dot behind it, so "USR.job.a" and
// "usr.jobX" are refused. Test marks and test patterns are refused by type at any depth.
TEST(JobSceneDisplayRuleTest, ShowsOnlyTheJobsBelowTheControllersJobFolder)
{
    const struct
    {
        const char* fullName;
        const char* type;
        bool shown;
    } cases[] = {
        {"usr.job.default", "JOB:Group", false},  {"usr.job.DEFAULT", "JOB:Group", false},
        {"usr.job.default", "JOB:Mark", true},    {"USR.job.a", "JOB:Group", false},
        {"usr.job", "JOB:Group", false},          {"usr.jobX", "JOB:Group", false},
        {"usr.job.a.T", "JOB:Testmark", false},   {"usr.job.a.P", "JOB:TestPatterns", false},
        {"usr.job.a.b", "JOB:Polyline", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CJobSceneManager::isDisplayableJobPath(QString(), QString::fromLatin1(c.fullName),
                                                         QString::fromLatin1(c.type)),
                  c.shown)
            << c.fullName << " " << c.type;
    // No node at all passes the rule, so a caller that needs a node must check for null itself.
    EXPECT_TRUE(CJobSceneManager::isDisplayableJobNode(nullptr));
}

// Connects a controller whose job tree is the same for every test and puts a scene manager with an
// empty layer beside it. Choosing the root job is left to the tests.
class JobSceneManagerTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        // Seven nodes of job A can be shown: A, G, P1, P2, Pen, Q and Tile. Mark and the polyline
        // below it exist on the controller but must stay out of the scene. Other is a second job
        // without children.
        QorSim::CNodeTree& tree = sim.nodes->tree();
        tree.addExecJobNode("usr.job", "A", "JOB:Job", "Run");
        tree.addExecJobNode("usr.job.A", "G", "JOB:Group", "Run");
        tree.addExecJobNode("usr.job.A.G", "P1", "JOB:Polyline", "Run");
        tree.addExecJobNode("usr.job.A.G", "P2", "JOB:Polyline", "Run");
        tree.addExecJobNode("usr.job.A", "Pen", "JOB:UsePen", "Run");
        tree.addExecJobNode("usr.job.A.Pen", "Q", "JOB:Polyline", "Run");
        tree.addExecJobNode("usr.job.A", "Mark", "JOB:Testmark", "Run");
        tree.addExecJobNode("usr.job.A.Mark", "Inner", "JOB:Polyline", "Run");
        tree.addExecJobNode("usr.job.A", "Tile", "JOB:Tile", "Run");
        tree.addExecJobNode("usr.job", "Other", "JOB:Job", "Run");
        // Kept for the whole test: through it the tests set line data and count the requests that
        // reach the controller.
        jobs = sim.commands.jobs;
        jobs->addLineJobNodeTypes();
        // Refers to the simulator's own tree, so nodes that a test adds later are found as well.
        jobs->setNodePathLookup([&tree](int64_t id) { return tree.pathOf(id); });
        for (const char* path : {"usr.job.A.G.P1", "usr.job.A.G.P2", "usr.job.A.Pen.Q"})
            jobs->setNodeLines(path, Dot, 1);
        // The tree is complete before the controller connects, so the tests start with all nodes
        // loaded and need not wait for announcements.
        CControllerTest::SetUp();
        controller = connectedWithTree();
        ASSERT_TRUE(controller);

        layer = std::make_unique<CVectorEditorSceneNode>(nullptr, &owner);
        manager = std::make_unique<CJobSceneManager>();
        // Owner and layer are set before any root job, because the scene nodes are created with
        // them.
        manager->setOwner(&owner);
        manager->setLayerSceneNode(layer.get());
        // Every job scene node the creator makes, to find the ones left over.
        QObject::connect(manager->factory()->creator(), &CSceneNodeFactoryCreator::jobSceneNodeCreatedSignal,
                         manager.get(), [this](uint, CVectorEditorSceneNode* node, TLV_CAL::CAbstractJobNode*,
                                               CPageData*) { made.append(node); });
    }

    void TearDown() override
    {
        // The manager goes before the layer in which its scene nodes hang.
        manager.reset();
        layer.reset();
    }

    TLV_CAL::CAbstractJobNode* job(const char* path)
    {
        // Null for a path that does not exist or is no job node. The node belongs to the
        // controller, so the pointer is good only until the node is deleted or the controller
        // disconnects.
        return qobject_cast<TLV_CAL::CAbstractJobNode*>(controller->getNode(QString::fromLatin1(path)));
    }

    // Null for a job node that has no registered scene node, so it also serves to check that a
    // node is not shown.
    CJobSceneNode* sceneNode(const char* path) { return manager->sceneNodeForJobNode(job(path)); }

    // Scene nodes still alive once deferred deletions have run, against the
    // nodes the layer shows.
    void expectNoLeftoverNodes()
    {
        // The condition never becomes true: this just lets the event loop run for 50 ms so that
        // queued signals arrive.
        waitUntil([] { return false; }, 50);
        // Deferred deletions are delivered explicitly, since processing events outside a running
        // event loop can leave objects released with deleteLater() alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int alive = 0;
        // The pointers turn null when their node is deleted, so only nodes that still exist are
        // counted.
        for (const auto& node : qAsConst(made))
            alive += node ? 1 : 0;
        int shown = 0;
        // The layer can hold nodes that are no job scene nodes; those are not among the nodes
        // recorded in SetUp() and must not be counted.
        for (CVectorEditorSceneNode* node : layer->allSubSceneNodes())
            shown += qobject_cast<CJobSceneNode*>(node) ? 1 : 0;
        // A scene node that was taken out of the layer but never deleted makes the first number
        // larger.
        EXPECT_EQ(alive, shown);
    }

    // Counts every request since the simulator was started, for exactly this path and not for
    // nodes below it. A test that expects 1 thus also proves that no line data was fetched twice.
    size_t requestsOf(const std::string& path)
    {
        size_t count = 0;
        for (const auto& request : jobs->lineRequests())
            count += request.path == path;
        return count;
    }

    std::shared_ptr<QorSim::CJobState> jobs;
    // Not owned here. One test replaces it after a disconnect.
    TLV_CAL::CAbstractSystemController* controller = nullptr;
    QObject owner;
    std::unique_ptr<CVectorEditorSceneNode> layer;
    std::unique_ptr<CJobSceneManager> manager;
    // Filled by the connection in SetUp() with all nodes the creator makes, whether or not they
    // are ever registered.
    QList<QPointer<CVectorEditorSceneNode>> made;
};

TEST_F(JobSceneManagerTest, BuildsTheJobRegistersItsNodesAndFetchesEveryNodesLines)
{
    // An id of 0 would mean that no build was started.
    const uint operation = manager->setJobRootNode(job("usr.job.A"));
    ASSERT_NE(operation, 0u);
    // The three waits follow the stages of a scene: the nodes are built, then completed on the
    // job-node thread, then their lines arrive. Checking before the last one could find nodes
    // without vertices.
    ASSERT_TRUE(manager->waitForOperationId(operation, TestSupport::WaitBoundMs));
    ASSERT_TRUE(manager->waitForInitialisationComplete(TestSupport::WaitBoundMs));
    ASSERT_TRUE(manager->waitForUpdateLinesFinished(TestSupport::WaitBoundMs));

    // The creator's classes, by sub-type and line abilities; the Testmark is
    // left out with its subtree.
    const struct
    {
        const char* path;
        const char* className;
    } classes[] = {
        {"usr.job.A", "CJobSceneNode"},          {"usr.job.A.G", "CJobSceneNode"},
        {"usr.job.A.G.P1", "CGraphicSceneNode"}, {"usr.job.A.G.P2", "CGraphicSceneNode"},
        {"usr.job.A.Pen", "CUsePenSceneNode"},   {"usr.job.A.Pen.Q", "CGraphicSceneNode"},
        {"usr.job.A.Tile", "CTileSceneNode"},
    };
    // Each node must have the class for its type, carry the full path of its job node as its name
    // and be marked as complete.
    for (const auto& c : classes) {
        CJobSceneNode* node = sceneNode(c.path);
        ASSERT_TRUE(node) << c.path;
        EXPECT_STREQ(node->metaObject()->className(), c.className) << c.path;
        EXPECT_EQ(node->objectName(), QString::fromLatin1(c.path));
        EXPECT_TRUE(node->isCreationComplete()) << c.path;
    }
    // The job node exists on the controller, so the null comes from the display rule and not from
    // a wrong path.
    EXPECT_EQ(sceneNode("usr.job.A.Mark"), nullptr);
    EXPECT_EQ(sceneNode("usr.job.A.Mark.Inner"), nullptr);
    EXPECT_EQ(manager->registeredSceneNodeCount(), 7);
    // The scene mirrors the controller's tree, with the root job directly below the layer.
    EXPECT_EQ(sceneNode("usr.job.A.G")->parent(), sceneNode("usr.job.A"));
    EXPECT_EQ(sceneNode("usr.job.A")->parent(), layer.get());

    for (const char* path : {"usr.job.A.G.P1", "usr.job.A.G.P2", "usr.job.A.Pen.Q"}) {
        // Exactly one request: neither the creation nor the registration may ask a second time.
        EXPECT_EQ(requestsOf(path), 1u) << path;
        auto* graphic = qobject_cast<CGraphicSceneNode*>(sceneNode(path));
        EXPECT_EQ(graphic->vertexCount(), 1) << path;
    }
    // The three polylines are the only nodes that ask; the job, the group, the pen and the tile
    // fetch nothing.
    EXPECT_EQ(jobs->lineRequests().size(), 3u);
    expectNoLeftoverNodes();
}

// The controller announces a new node before its variables: its scene node
// starts skipped and, once the "exec" is announced, asks for its lines and
// shows them.
TEST_F(JobSceneManagerTest, ANodeAnnouncedBeforeItsExecIsDrawnOnceTheExecArrives)
{
    // The build can end before the manager has registered its nodes, so the count is waited for
    // separately. Seven is the full scene.
    ASSERT_TRUE(manager->setJobRootNodeAndWaitForScene(job("usr.job.A"), TestSupport::WaitBoundMs));
    ASSERT_TRUE(waitUntil([&] { return manager->registeredSceneNodeCount() == 7; }));
    QorSim::CNodeTree& tree = sim.nodes->tree();
    const std::string path = "usr.job.A.G.Late";
    // The empty last argument leaves the node without an "exec"; the variable is added further
    // down.
    tree.addExecJobNode("usr.job.A.G", "Late", "JOB:Polyline", "");
    jobs->setNodeLines(path, Dot, 1);
    // Only the node itself is announced, not its variable folder.
    sim.nodes->notifyCreated({path});
    ASSERT_TRUE(waitUntil([&] { return job(path.c_str()) && sceneNode(path.c_str()); }));
    auto* late = qobject_cast<CGraphicSceneNode*>(sceneNode(path.c_str()));
    ASSERT_TRUE(late);
    // The state is read only after completion; before that, a missing request would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return late->isCreationComplete(); }));
    EXPECT_EQ(late->ownExecState(), CJobSceneNode::Skip);
    // A skipped node must not fetch lines that would not be shown.
    EXPECT_EQ(requestsOf(path), 0u);

    // Variables lie below an empty name, which gives the double dot in "usr.job.A.G.Late..exec".
    // The folder is announced before the variable in it.
    tree.add(path + ".", "exec", "VAR:STRING", QorSim::CSimValue::string("Run"));
    sim.nodes->notifyCreated({path + ".", path + "..exec"});
    // One step leads to the next: the new state causes the request, and the request brings the
    // lines.
    ASSERT_TRUE(waitUntil([&] { return late->ownExecState() == CJobSceneNode::Exec; }));
    ASSERT_TRUE(waitUntil([&] { return late->lineDataComplete(); }));
    EXPECT_EQ(late->vertexCount(), 1);
    EXPECT_TRUE(late->isEnabled());
    // One request in total, so the change from skipped to executed asked once and nothing had
    // asked before.
    EXPECT_EQ(requestsOf(path), 1u);
    expectNoLeftoverNodes();
}

TEST_F(JobSceneManagerTest, ARawLinesJobGetsTheRawLinesNodeShowingItsOwnData)
{
    // A raw-lines job below a job, created on the controller.
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.addExecJobNode("usr.job", "R", "JOB:Job", "Run");
    tree.addExecJobNode("usr.job.R", "Raw", "JOB:RawLines", "Run");
    // The variable holds bytes with the high byte first, so the word 0x541A is stored as 0x54
    // 0x1A.
    std::vector<uint8_t> data;
    for (uint16_t word : Dot) {
        data.push_back(uint8_t(word >> 8));
        data.push_back(uint8_t(word & 0xFF));
    }
    tree.add("usr.job.R.Raw.", "data", "VAR:BIN", QorSim::CSimValue::bin(data));
    // Parents come before their children, so each node finds its parent when it is announced.
    sim.nodes->notifyCreated({"usr.job.R", "usr.job.R.", "usr.job.R..exec", "usr.job.R.Raw", "usr.job.R.Raw.",
                              "usr.job.R.Raw..exec", "usr.job.R.Raw..data"});
    // The data variable is announced last; once it is there, the whole branch is, and the scene
    // can be built from it.
    ASSERT_TRUE(waitUntil([&] { return controller->getNode(QStringLiteral("usr.job.R.Raw..data")) != nullptr; }));

    ASSERT_TRUE(manager->setJobRootNodeAndWaitForScene(job("usr.job.R"), TestSupport::WaitBoundMs));
    // The build has finished; its nodes are announced after their completion.
    ASSERT_TRUE(waitUntil([&] { return manager->registeredSceneNodeCount() == 2; }));
    ASSERT_TRUE(manager->waitForUpdateLinesFinished(TestSupport::WaitBoundMs));
    CJobSceneNode* raw = sceneNode("usr.job.R.Raw");
    ASSERT_TRUE(raw);
    EXPECT_STREQ(raw->metaObject()->className(), "CRawLinesSceneNode");
    // The vertex can only come from the node's own data variable, since no line was requested, as
    // the next check shows.
    EXPECT_EQ(qobject_cast<CGraphicSceneNode*>(raw)->vertexCount(), 1);
    // No other job was shown in this test, so the list must be empty as a whole and not just for
    // this node.
    EXPECT_TRUE(jobs->lineRequests().empty());
    expectNoLeftoverNodes();
}

TEST_F(JobSceneManagerTest, TheJobOfANodeIsTheChildOfTheJobsThatHoldsIt)
{
    // A raw-lines job right below the jobs, as a vector-graphics import makes it.
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.addExecJobNode("usr.job", "Lines", "JOB:RawLines", "Run");
    // These are the bytes of Dot, high byte first: 10 bytes for 5 words.
    tree.add("usr.job.Lines.", "data", "VAR:BIN", QorSim::CSimValue::bin({0x54, 0x1A, 0, 0, 0, 0, 0, 0, 0, 0}));
    sim.nodes->notifyCreated({"usr.job.Lines", "usr.job.Lines.", "usr.job.Lines..exec", "usr.job.Lines..data"});
    ASSERT_TRUE(waitUntil([&] { return controller->getNode(QStringLiteral("usr.job.Lines..data")) != nullptr; }));

    // From any depth the result is the ancestor directly below "usr.job", also for a variable. The
    // folder of the jobs and the node above it belong to no job.
    const struct
    {
        const char* node;
        const char* job;
    } cases[] = {
        {"usr.job.A", "usr.job.A"},           {"usr.job.A.G.P1", "usr.job.A"},
        {"usr.job.A.Pen.Q", "usr.job.A"},     {"usr.job.Other", "usr.job.Other"},
        {"usr.job.Lines", "usr.job.Lines"},   {"usr.job.Lines..data", "usr.job.Lines"},
        {"usr.job", nullptr},                 {"usr", nullptr},
    };
    for (const auto& c : cases) {
        // Fetched as a plain node, because job() would give null for a node that is no job node,
        // such as the data variable.
        TLV_CAL::CAbstractNode* node = controller->getNode(QString::fromLatin1(c.node));
        ASSERT_TRUE(node) << c.node;
        TLV_CAL::CAbstractNode* found = CJobSceneManager::jobOf(node);
        // A null result compares as an empty string, which matches the null entries of the table.
        EXPECT_EQ(found ? found->getFullName() : QString(), QString::fromLatin1(c.job)) << c.node;
    }
    EXPECT_EQ(CJobSceneManager::jobOf(nullptr), nullptr);
    // The node's own job lookup stops at sub type "Job": a raw-lines job has none.
    EXPECT_EQ(controller->getNode(QStringLiteral("usr.job.Lines"))->getJob(), nullptr);
}

TEST_F(JobSceneManagerTest, FollowsNodesCreatedMovedAndDeletedOnTheController)
{
    ASSERT_TRUE(manager->setJobRootNodeAndWaitForScene(job("usr.job.A"), TestSupport::WaitBoundMs));
    ASSERT_TRUE(waitUntil([&] { return manager->registeredSceneNodeCount() == 7; }));

    // A new node below the job.
    QorSim::CNodeTree& tree = sim.nodes->tree();
    tree.addExecJobNode("usr.job.A.G", "New", "JOB:Polyline", "Run");
    jobs->setNodeLines("usr.job.A.G.New", Dot, 1);
    // The controller announces the node with its variables.
    sim.nodes->notifyCreated({"usr.job.A.G.New", "usr.job.A.G.New.", "usr.job.A.G.New..exec"});
    // The job node on the controller side and its scene node appear one after the other, so both
    // are part of the condition.
    ASSERT_TRUE(waitUntil([&] { return job("usr.job.A.G.New") && sceneNode("usr.job.A.G.New"); }));
    auto* fresh = qobject_cast<CGraphicSceneNode*>(sceneNode("usr.job.A.G.New"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->parent(), sceneNode("usr.job.A.G"));
    // Registered does not mean drawn: the lines come with a later answer.
    ASSERT_TRUE(waitUntil([&] { return fresh->lineDataComplete(); }));
    EXPECT_EQ(fresh->vertexCount(), 1);
    EXPECT_EQ(requestsOf("usr.job.A.G.New"), 1u);

    // Out of the job and back in.
    TLV_CAL::CAbstractJobNode* moving = job("usr.job.A.Pen.Q");
    // The new place lies outside the shown job, so for the scene the move is a removal.
    sim.nodes->notifyMoved("usr.job.A.Pen.Q", "usr.job.Other.Q", 0);
    ASSERT_TRUE(waitUntil([&] { return manager->sceneNodeForJobNode(moving) == nullptr; }));
    // Coming from outside, the node gets a scene node again, now below the group where it was
    // dropped.
    sim.nodes->notifyMoved("usr.job.Other.Q", "usr.job.A.G.Q", 0);
    ASSERT_TRUE(waitUntil([&] { return manager->sceneNodeForJobNode(moving) != nullptr; }));
    EXPECT_EQ(manager->sceneNodeForJobNode(moving)->parent(), sceneNode("usr.job.A.G"));
    // The scene node from before the move must be deleted by now and not just be unregistered.
    expectNoLeftoverNodes();

    // A node inside the job is deleted with its scene node.
    TLV_CAL::CAbstractJobNode* deleted = job("usr.job.A.G.P2");
    // Taken before the deletion, since the job node cannot be asked for anything afterwards.
    const HNodeObject deletedHandle = deleted->getNodeHandle();
    sim.nodes->notifyDeleted({"usr.job.A.G.P2"});
    // Looked up by handle, because a lookup through the job node would use a pointer to a deleted
    // object.
    ASSERT_TRUE(waitUntil([&] { return manager->sceneNodeForHandle(deletedHandle) == nullptr; }));
    expectNoLeftoverNodes();

    // Deleting the job root clears the scene.
    sim.nodes->notifyDeleted({"usr.job.A"});
    // The manager must give up its root by itself here; the test does not set another one.
    ASSERT_TRUE(waitUntil([&] { return manager->jobRootNode() == nullptr; }));
    EXPECT_EQ(manager->registeredSceneNodeCount(), 0);
    expectNoLeftoverNodes();
    EXPECT_TRUE(layer->allSubSceneNodes().isEmpty());
}

TEST_F(JobSceneManagerTest, SettingTheRootAgainRebuildsAndADisconnectClearsTheScene)
{
    const uint first = manager->setJobRootNode(job("usr.job.A"));
    ASSERT_TRUE(manager->waitForOperationId(first, TestSupport::WaitBoundMs));
    ASSERT_TRUE(waitUntil([&] { return manager->registeredSceneNodeCount() == 7; }));
    // Turns null when the node is deleted, so the test can see the old scene go without touching
    // it.
    QPointer<CJobSceneNode> old = sceneNode("usr.job.A.G");

    // The same root is not taken as "nothing to do": it starts a new build with a higher id.
    const uint second = manager->setJobRootNode(job("usr.job.A"));
    EXPECT_GT(second, first);
    ASSERT_TRUE(manager->waitForOperationId(second, TestSupport::WaitBoundMs));
    ASSERT_TRUE(waitUntil([&] { return manager->registeredSceneNodeCount() == 7; }));
    // Fails if the old node was kept, and also if there is neither an old nor a new one.
    EXPECT_NE(sceneNode("usr.job.A.G"), old.data());
    // The old node may live a little longer than its registration, so its end is waited for.
    ASSERT_TRUE(waitUntil([&] { return old.isNull(); }));
    expectNoLeftoverNodes();

    // A node that cannot be shown clears the scene like none.
    EXPECT_EQ(manager->setJobRootNode(controller->getNode(QStringLiteral("usr.job"))), 0u);
    // Refusing the new root does not keep the old one: the manager is left without a root and
    // without nodes.
    EXPECT_EQ(manager->jobRootNode(), nullptr);
    EXPECT_EQ(manager->registeredSceneNodeCount(), 0);
    expectNoLeftoverNodes();

    // Builds a full scene once more, so that the disconnect has something to clear.
    ASSERT_TRUE(manager->setJobRootNodeAndWaitForScene(job("usr.job.A"), TestSupport::WaitBoundMs));
    ASSERT_TRUE(waitUntil([&] { return manager->registeredSceneNodeCount() == 7; }));
    controller->disconnectDevice();
    // Once the controller reports the disconnected state, the scene must already be empty; the
    // checks below do not wait any further.
    ASSERT_TRUE(waitUntil([&] { return controller->getConnectionState() == TLV_CAL::Disconnected; }));
    EXPECT_EQ(manager->jobRootNode(), nullptr);
    EXPECT_EQ(manager->registeredSceneNodeCount(), 0);
    expectNoLeftoverNodes();
    EXPECT_TRUE(layer->allSubSceneNodes().isEmpty());
}

// A dragged node moved below a job node whose scene node is not announced
// yet: the manager waits for that scene node up to its bound and moves the
// dragged node below it; past the bound the dragged node leaves the scene.
TEST_F(JobSceneManagerTest, ADraggedNodeWaitsForItsNewParentsSceneNodeUpToTheBound)
{
    // Run from the event loop that the manager spins while it waits: this
    // connection comes before the manager's.
    std::function<void()> duringTheWait;
    // Connected before the manager gets its root, so this is heard before the manager handles the
    // move. The zero timer puts the action into the event loop, where it runs once the manager
    // waits; a direct call would come before the wait.
    QObject::connect(controller, &TLV_CAL::CAbstractSystemController::nodeMoved, &owner,
                     [&](TLV_CAL::CAbstractSystemController*, HNodeObject, HNodeObject, HNodeObject, int, int) {
                         if (duringTheWait)
                             QTimer::singleShot(0, &owner, duringTheWait);
                     });
    ASSERT_TRUE(manager->setJobRootNodeAndWaitForScene(job("usr.job.A"), TestSupport::WaitBoundMs));
    ASSERT_TRUE(waitUntil([&] { return manager->registeredSceneNodeCount() == 7; }));
    QorSim::CNodeTree& tree = sim.nodes->tree();

    // The job-node thread held: new scene nodes are built but not announced.
    CVectorEditorSceneNode marker(nullptr, &owner);
    // The first semaphore tells the test that the job-node thread has stopped, the second keeps it
    // stopped until the test releases it.
    QSemaphore completionHeld;
    QSemaphore completionHold;
    // The direct connection runs the lambda on the thread that emits the signal, so acquiring the
    // semaphore blocks the job-node thread and not the test.
    QObject::connect(
        manager->factory()->jobNodeWorker(), &CSceneNodeFactoryJobNodeWorker::sceneNodeAddedSignal, &owner,
        [&](uint, CVectorEditorSceneNode* node) {
            // Only the marker blocks, so ordinary scene nodes pass through the same connection
            // freely.
            if (node == &marker) {
                completionHeld.release();
                completionHold.acquire();
            }
        },
        Qt::DirectConnection);
    // Creates a new group whose scene node is built but held back from being announced, then moves
    // a dragged node into it. Returns a guarded pointer, as the dragged scene node may be deleted
    // by the move.
    const auto dragIntoNewGroup = [&](const char* draggedPath, const std::string& group) {
        tree.addExecJobNode("usr.job.A", group, "JOB:Group", "Run");
        // The marker is queued before the group exists, so the thread stops ahead of the group's
        // scene node.
        manager->factory()->jobNodeWorker()->enqueueJobSceneNode(0, &marker, nullptr, nullptr);
        // Goes on only when the thread is really held; otherwise the group could be announced
        // before the move.
        EXPECT_TRUE(completionHeld.tryAcquire(1, TestSupport::WaitBoundMs));
        const int built = made.size();
        const std::string path = "usr.job.A." + group;
        sim.nodes->notifyCreated({path, path + ".", path + "..exec"});
        // The creator works on another thread than the held one, so the group's scene node is
        // still built.
        EXPECT_TRUE(waitUntil([&] { return made.size() > built; }));
        CJobSceneNode* dragged = sceneNode(draggedPath);
        // This marks the node as being dragged, which is the case where its scene node is kept and
        // moved.
        qobject_cast<CGraphicSceneNode*>(dragged)->setManipulated(true);
        // Keeps the dot in front of the name: "usr.job.A.G.P1" gives ".P1", and the new path
        // becomes "usr.job.A.NewA.P1".
        const std::string draggedName = std::string(draggedPath).substr(std::string(draggedPath).rfind('.'));
        sim.nodes->notifyMoved(draggedPath, path + draggedName, 0);
        return QPointer<CJobSceneNode>(dragged);
    };

    // Announced while the manager waits.
    manager->setMoveWaitMs(TestSupport::WaitBoundMs);
    // Kept from before the move, because the old path no longer leads to the node afterwards.
    TLV_CAL::CAbstractJobNode* first = job("usr.job.A.G.P1");
    // Releases the thread while the manager is waiting, so the group is announced just in time.
    duringTheWait = [&] { completionHold.release(); };
    QPointer<CJobSceneNode> moved = dragIntoNewGroup("usr.job.A.G.P1", "NewA");
    ASSERT_TRUE(waitUntil([&] { return sceneNode("usr.job.A.NewA") && manager->sceneNodeForJobNode(first); }));
    // It must be the very same scene node, moved and not built anew; a user's drag would otherwise
    // lose its object.
    EXPECT_EQ(manager->sceneNodeForJobNode(first), moved.data());
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->parent(), sceneNode("usr.job.A.NewA"));
    // The name follows the new path of the job node.
    EXPECT_EQ(moved->objectName(), QStringLiteral("usr.job.A.NewA.P1"));

    // Not announced within the bound.
    manager->setMoveWaitMs(0);
    // Nothing releases the thread now, and with a bound of 0 the manager gives up at once.
    duringTheWait = nullptr;
    TLV_CAL::CAbstractJobNode* second = job("usr.job.A.G.P2");
    moved = dragIntoNewGroup("usr.job.A.G.P2", "NewB");
    ASSERT_TRUE(waitUntil([&] { return manager->sceneNodeForJobNode(second) == nullptr; }));
    // Depending on how far the deferred deletion has come, the scene node is already gone or still
    // marked for deletion.
    EXPECT_TRUE(!moved || moved->isBeingDeleted());
    // Lets the held thread go on. The group itself is still valid and must be announced after all,
    // only without the dragged node.
    completionHold.release();
    ASSERT_TRUE(waitUntil([&] { return sceneNode("usr.job.A.NewB") != nullptr; }));
    expectNoLeftoverNodes();
}

// Each node keeps its latest request: packets of an earlier one are late and
// dropped, while requests of another manager do not count.
TEST_F(JobSceneManagerTest, LatePacketsOfAnEarlierRequestAreDropped)
{
    // Each scene is waited for as the export worker waits: built, its nodes
    // completed on the job-node thread, their lines in.
    ASSERT_TRUE(manager->setJobRootNodeAndWaitForScene(job("usr.job.A"), TestSupport::WaitBoundMs));
    // The build can be over while nodes still wait for their completion, and those have not asked
    // for lines yet; hence this wait comes before the one for the lines.
    ASSERT_TRUE(manager->waitForInitialisationComplete(TestSupport::WaitBoundMs));
    ASSERT_TRUE(manager->waitForUpdateLinesFinished(TestSupport::WaitBoundMs));

    // A second scene of the same job at the same time.
    CVectorEditorSceneNode otherLayer(nullptr, &owner);
    // Shows the same job nodes in its own layer, so two scene nodes for one job node take answers
    // from the same controller.
    CJobSceneManager other;
    other.setOwner(&owner);
    other.setLayerSceneNode(&otherLayer);
    ASSERT_TRUE(other.setJobRootNodeAndWaitForScene(job("usr.job.A"), TestSupport::WaitBoundMs));
    ASSERT_TRUE(other.waitForInitialisationComplete(TestSupport::WaitBoundMs));

    // Asks again for every node and replaces the request each node remembers.
    manager->refreshLineData();
    ASSERT_TRUE(manager->waitForUpdateLinesFinished(TestSupport::WaitBoundMs));
    // The other scene must not be disturbed by the refresh: its own requests still count for it.
    ASSERT_TRUE(other.waitForUpdateLinesFinished(TestSupport::WaitBoundMs));
    auto* node = qobject_cast<CGraphicSceneNode*>(sceneNode("usr.job.A.G.P1"));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->vertexCount(), 1);
    // The id this node expects its packets to carry.
    const uint latest = node->lineRequestOperationId();
    EXPECT_NE(latest, 0u);

    // Two records of five words, told apart from the data already shown by their vertex count.
    const Words line = {0x5416, 0, 0, 0, 0, 0x5417, 0x3F80, 0, 0, 0};
    // Packets reach the manager as words in the host's memory layout, so the array is copied as it
    // is, 2 bytes for each word.
    const QByteArray bytes(reinterpret_cast<const char*>(line.data()), int(2 * line.size()));
    // An id one below the latest counts as an earlier request, so the node keeps its single
    // vertex.
    manager->process_newJobLinesPacket(controller, node->jobNode(), latest - 1, 0, 1, 1, bytes);
    EXPECT_EQ(node->vertexCount(), 1);
    // An id of 0 is not treated as late: the packet is taken and the count goes from 1 to 2. This
    // also shows that the packet above was dropped for its id and not for its content.
    manager->process_newJobLinesPacket(controller, node->jobNode(), 0, 0, 1, 1, bytes);
    EXPECT_EQ(node->vertexCount(), 2);
}

// The controller streams a node's pieces apart: pieces of the request made
// when the node was registered still arrive after a refresh asked again.
TEST_F(JobSceneManagerTest, PiecesOfAnEarlierRequestArrivingAfterARefreshAreDropped)
{
    // Three records that differ in their second word, delivered as three pieces of one record
    // each.
    Words dots;
    for (uint16_t x : {0x3F80, 0x4000, 0x4040})
        dots.insert(dots.end(), {0x541A, x, 0, 0, 0});
    jobs->setNodeLines("usr.job.A.G.P1", dots, 3);
    // The pause leaves time for a refresh between the first piece and the rest of the same answer.
    jobs->setPiecePause(std::chrono::milliseconds(150));
    QList<uint> packets;
    // Records the request id of each piece for P1 as the controller hands it on, whether or not
    // the manager uses it.
    QObject::connect(controller, &TLV_CAL::CAbstractSystemController::newJobLinesPacket, &owner,
                     [&packets](TLV_CAL::CAbstractSystemController*, TLV_CAL::CAbstractNode* node, uint operationId,
                                int, int, int, const QByteArray&) {
                         if (node && node->getFullName() == QLatin1String("usr.job.A.G.P1"))
                             packets.append(operationId);
                     });
    // No wait for the finished scene here, since the test has to act while the pieces are still
    // coming.
    manager->setJobRootNode(job("usr.job.A"));
    ASSERT_TRUE(waitUntil([&] { return !packets.isEmpty(); }));
    // The id of the first piece belongs to the request made at registration.
    const uint first = packets.first();
    auto* node = qobject_cast<CGraphicSceneNode*>(sceneNode("usr.job.A.G.P1"));
    ASSERT_TRUE(node);
    manager->refreshLineData();
    // Read after the refresh, so it is the request whose pieces the node has to accept.
    const uint second = node->lineRequestOperationId();
    ASSERT_NE(second, first);
    // All six pieces must have arrived, so that nothing of the first request can still change the
    // result checked below.
    ASSERT_TRUE(waitUntil([&] { return packets.count(first) == 3 && packets.count(second) == 3; }));
    // Two of the first request's pieces came after the refresh.
    EXPECT_GE(packets.lastIndexOf(first), packets.indexOf(second));
    // Three vertices and not more: the late pieces were neither added nor counted towards the
    // completion of the second request.
    EXPECT_TRUE(node->lineDataComplete());
    EXPECT_EQ(node->vertexCount(), 3);
}

// Two views of one controller, which can only stop all its line transfers at
// once: a view changing its job while another view's lines are on the way
// stops nothing, and both views get every line; alone with its own transfers
// it stops them.
TEST_F(JobSceneManagerTest, AViewChangingItsJobStopsNoLineTransferOfAnotherView)
{
    Words dots;
    for (uint16_t x : {0x3F80, 0x4000, 0x4040})
        dots.insert(dots.end(), {0x541A, x, 0, 0, 0});
    // The polylines of job A, the only nodes of the scene with lines to fetch.
    const char* lineNodes[] = {"usr.job.A.G.P1", "usr.job.A.G.P2", "usr.job.A.Pen.Q"};
    for (const char* path : lineNodes)
        jobs->setNodeLines(path, dots, 3);
    // Keeps each transfer running long enough for the other view to act in the middle of it.
    jobs->setPiecePause(std::chrono::milliseconds(150));

    // Held by pointers so that this view can be released in a fixed order at the end of the test.
    auto secondLayer = std::make_unique<CVectorEditorSceneNode>(nullptr, &owner);
    auto second = std::make_unique<CJobSceneManager>();
    second->setOwner(&owner);
    second->setLayerSceneNode(secondLayer.get());
    // A job without lines: the second view uses the controller, asks nothing.
    ASSERT_TRUE(second->setJobRootNodeAndWaitForScene(job("usr.job.Other"), TestSupport::WaitBoundMs));

    // Does not wait for the scene, since the lines of this view must still be on the way when the
    // other view changes its job.
    manager->setJobRootNode(job("usr.job.A"));
    ASSERT_TRUE(waitUntil([&] { return jobs->lineRequests().size() == 3; }));
    auto* first = qobject_cast<CGraphicSceneNode*>(sceneNode("usr.job.A.G.P1"));
    ASSERT_TRUE(first);
    // Checks the premise: if the lines were already in, the change of job below could stop nothing
    // and the test would prove nothing.
    ASSERT_FALSE(first->lineDataComplete());
    // Leaves the job Other for A, a change that would stop the running transfers if this view were
    // alone.
    second->setJobRootNode(job("usr.job.A"));

    // Both views have to end with full line data, the first from the transfers that were running,
    // the second from its own requests.
    for (CJobSceneManager* view : {manager.get(), second.get()}) {
        ASSERT_TRUE(view->waitForInitialisationComplete(TestSupport::WaitBoundMs));
        ASSERT_TRUE(view->waitForUpdateLinesFinished(TestSupport::WaitBoundMs));
        for (const char* path : lineNodes) {
            // Looked up through the view in question, as each view has its own scene node for the
            // same job node.
            auto* node = qobject_cast<CGraphicSceneNode*>(view->sceneNodeForJobNode(job(path)));
            ASSERT_TRUE(node) << path;
            EXPECT_EQ(node->vertexCount(), 3) << path;
        }
    }
    // The controller stops all transfers at once, so a single abort would have cost the first view
    // its lines.
    EXPECT_TRUE(jobs->abortedLineRequests().empty());

    // Only the second view's transfers run: its change of job stops them.
    ASSERT_TRUE(waitUntil([&] { return CGraphicSceneNode::allLineRequestsMadeBy(controller, {}); }));
    second->refreshLineData();
    // Three requests of the first view, three of the second and three of this refresh make nine.
    ASSERT_TRUE(waitUntil([&] { return jobs->lineRequests().size() == 9; }));
    // The first view has all its lines by now, so nobody else loses anything when the transfers
    // are stopped.
    second->setJobRootNode(job("usr.job.Other"));
    EXPECT_TRUE(waitUntil([&] { return !jobs->abortedLineRequests().empty(); }));

    // The manager goes before its layer, as in TearDown().
    second.reset();
    secondLayer.reset();
}

TEST_F(JobSceneManagerTest, FactoryAnnouncesASubtreeDepthFirstAndCompletesOnItsThread)
{
    // The manager's own factory, used directly, so that its signals can be watched without the
    // manager starting a build.
    CSceneNodeFactory& factory = *manager->factory();
    CSceneNodeFactory second;
    // There is no parent scene node here, so nothing may be built or signalled for this id, which
    // is checked at the end.
    const uint a = factory.addJobSceneNode(&owner, nullptr, job("usr.job.A"), nullptr);
    const uint b = second.addJobSceneNode(&owner, nullptr, job("usr.job.A"), nullptr);
    // Ids differ even between two factories, so someone listening to both can tell the operations
    // apart.
    EXPECT_NE(a, b);

    // Connected before the real request, so no end of it can be missed.
    QSignalSpy finished(&factory, &CSceneNodeFactory::operationFinishedSignal);
    QList<uint> carried;
    QStringList announced;
    bool offGuiThread = false;
    QObject::connect(&factory, &CSceneNodeFactory::sceneNodeAddedSignal, &owner,
                     [&](uint operationId, CVectorEditorSceneNode* node) {
                         carried << operationId;
                         announced << node->objectName();
                         offGuiThread = offGuiThread || QThread::currentThread() != owner.thread();
                     });
    QObject::connect(&factory, &CSceneNodeFactory::operationFinishedSignal, &owner, [&](uint, CVectorEditorSceneNode*) {
        offGuiThread = offGuiThread || QThread::currentThread() != owner.thread();
    });
    // Filled on the job-node thread and read by the test, hence the lock.
    QStringList completionThreads;
    QMutex threadsLock;
    // The direct connection is needed here: a queued one would run in the test's thread and name
    // the wrong thread.
    QObject::connect(
        factory.jobNodeWorker(), &CSceneNodeFactoryJobNodeWorker::sceneNodeAddedSignal, &owner,
        [&](uint, CVectorEditorSceneNode*) {
            QMutexLocker locker(&threadsLock);
            completionThreads << QThread::currentThread()->objectName();
        },
        Qt::DirectConnection);

    const uint operation = factory.addJobSceneNode(&owner, layer.get(), job("usr.job.A"), nullptr);
    // The end of the build and the announcements are independent, because the nodes are completed
    // on another thread; so both are waited for.
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1 && announced.size() == 7; }));
    // Lets the event loop run a little longer, so that a surplus end signal would be noticed.
    waitUntil([] { return false; }, 50);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toUInt(), operation);
    EXPECT_EQ(finished.at(0).at(1).value<CVectorEditorSceneNode*>()->objectName(), QStringLiteral("usr.job.A"));
    // Each parent comes before its children, and the group's whole branch before the pen: a
    // listener can rely on the parent being known. Mark and its child do not appear.
    EXPECT_EQ(announced, (QStringList{"usr.job.A", "usr.job.A.G", "usr.job.A.G.P1", "usr.job.A.G.P2",
                                      "usr.job.A.Pen", "usr.job.A.Pen.Q", "usr.job.A.Tile"}));
    // All seven announcements carry the id of the one request, with nothing from other operations
    // in between.
    EXPECT_EQ(carried, QVector<uint>(7, operation).toList());
    EXPECT_FALSE(carried.contains(a)) << "a request without parent is never signalled";
    EXPECT_FALSE(offGuiThread);
    // Held until the end of the test, because the job-node thread could still add to the list.
    QMutexLocker locker(&threadsLock);
    EXPECT_EQ(completionThreads, QVector<QString>(7, QStringLiteral("SceneNodeFactoryJobNodeWorkerThread")).toList());
}

// Nodes queued for completion when the factory is aborted or destroyed.
TEST_F(JobSceneManagerTest, AbortLeavesQueuedNodesUnannouncedAndDestructionCompletesThem)
{
    // The first pass aborts, the second destroys the factory. Each pass has its own factory, as
    // the second one does not outlive its pass.
    for (bool destroy : {false, true}) {
        auto factory = std::make_unique<CSceneNodeFactory>();
        QStringList announced;
        QObject::connect(factory.get(), &CSceneNodeFactory::sceneNodeAddedSignal, &owner,
                         [&](uint, CVectorEditorSceneNode* node) { announced << node->objectName(); });
        // The job-node thread is held until every node of the subtree is queued.
        QSemaphore hold;
        QSemaphore held;
        // The layer serves as the marker: only its completion stops the job-node thread. The
        // direct connection makes the semaphore block that thread and not the test.
        QObject::connect(
            factory->jobNodeWorker(), &CSceneNodeFactoryJobNodeWorker::sceneNodeAddedSignal, &owner,
            [&](uint, CVectorEditorSceneNode* node) {
                if (node == layer.get()) {
                    held.release();
                    hold.acquire();
                }
            },
            Qt::DirectConnection);
        factory->jobNodeWorker()->enqueueJobSceneNode(0, layer.get(), nullptr, nullptr);
        // The thread has to stand still before the build begins, or some nodes would already be
        // completed when the factory is aborted.
        ASSERT_TRUE(held.tryAcquire(1, TestSupport::WaitBoundMs));
        QSignalSpy finished(factory.get(), &CSceneNodeFactory::operationFinishedSignal);
        factory->addJobSceneNode(&owner, layer.get(), job("usr.job.A"), nullptr);
        // The build ends although no node can be completed: creating nodes does not depend on the
        // job-node thread.
        ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
        auto* root = finished.at(0).at(1).value<CVectorEditorSceneNode*>();
        ASSERT_TRUE(root);
        // The root is added by hand, since allSubSceneNodes() is asked for the nodes below it.
        QList<CVectorEditorSceneNode*> subtree{root};
        for (CVectorEditorSceneNode* node : root->allSubSceneNodes()) {
            if (qobject_cast<CJobSceneNode*>(node))
                subtree.append(node);
        }
        // Job A with all the nodes that can be shown; each of them now waits in the queue.
        ASSERT_EQ(subtree.size(), 7);
        if (destroy) {
            // The held thread is released first, because destroying the factory has to wait until
            // the queue is worked off.
            hold.release();
            factory.reset();
            // Destruction does not drop the queue: a node left incomplete would stay so for ever,
            // as nothing else completes it.
            for (CVectorEditorSceneNode* node : subtree)
                EXPECT_TRUE(node->isCreationComplete()) << node->objectName().toStdString();
        } else {
            // Cleared before the thread is released; the other way round it could take the next
            // nodes out of the queue and complete them.
            factory->jobNodeWorker()->clearQueue();
            hold.release();
            factory->abortAndWait();
            // Gives an announcement that was already on its way the chance to arrive and fail the
            // test.
            waitUntil([] { return false; }, 50);
            for (CVectorEditorSceneNode* node : subtree)
                EXPECT_FALSE(node->isCreationComplete()) << node->objectName().toStdString();
            // Filtered by path, since the marker may be announced and is not meant here.
            EXPECT_TRUE(announced.filter(QStringLiteral("usr.job")).isEmpty()) << announced.join(' ').toStdString();
        }
        // The manager does not know these nodes, so the test deletes them itself and leaves the
        // layer empty for the next pass.
        delete root;
    }
}

// A build given back to the event loop after every node: an abort stops it
// after the current node, and its end still names the root.
TEST_F(JobSceneManagerTest, AbortStopsASlicedBuildWhichStillFinishesWithItsRoot)
{
    CSceneNodeFactoryCreator& creator = *manager->factory()->creator();
    // With a slice of 0 ms the creator returns to the event loop after each node, so a build lasts
    // over several events and can be interrupted.
    creator.setBuildSliceMs(0);
    // Hides the fixture's list of the same name, which holds node pointers and is filled as well.
    QStringList made;
    QObject::connect(&creator, &CSceneNodeFactoryCreator::jobSceneNodeCreatedSignal, &owner,
                     [&](uint, CVectorEditorSceneNode* node, TLV_CAL::CAbstractJobNode*, CPageData*) {
                         made << node->objectName();
                         // Called from within the signal for the third node, so the build is in
                         // the middle of its work when it is stopped.
                         if (made.size() == 3)
                             creator.abort();
                     });
    QSignalSpy finished(&creator, &CSceneNodeFactoryCreator::operationFinishedSignal);
    creator.createJobSceneNodeSlot(41, &owner, layer.get(), job("usr.job.A"), nullptr);
    // The slot has returned with only part of the build done; the rest waits in the event loop.
    EXPECT_TRUE(creator.isBusy());
    // Another request meanwhile waits for its turn.
    creator.createJobSceneNodeSlot(42, &owner, layer.get(), job("usr.job.Other"), nullptr);
    // Both requests report an end, also the aborted one, so nobody waits for it in vain.
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 2; }));
    EXPECT_EQ(finished.at(0).at(0).toUInt(), 41u);
    EXPECT_EQ(finished.at(0).at(1).value<CVectorEditorSceneNode*>()->objectName(), QStringLiteral("usr.job.A"));
    EXPECT_EQ(finished.at(1).at(0).toUInt(), 42u);
    // P1 is the last node of the stopped build: the current node is finished and P2 never begun.
    // The abort does not reach the request behind it, so Other is still built.
    EXPECT_EQ(made, (QStringList{"usr.job.A", "usr.job.A.G", "usr.job.A.G.P1", "usr.job.Other"}));
    EXPECT_FALSE(creator.isBusy());
}

// A disconnect deletes the controller's tree while a sliced build waits for
// its next slice and while another request is still queued: neither touches
// the deleted job nodes, and both still report their end.
TEST_F(JobSceneManagerTest, RequestsWhoseJobNodesAreDeletedMeanwhileEndWithoutThem)
{
    CSceneNodeFactoryCreator& creator = *manager->factory()->creator();
    // Leaves the build unfinished when the slot returns, so that the disconnect falls between two
    // slices.
    creator.setBuildSliceMs(0);
    QStringList made;
    QObject::connect(&creator, &CSceneNodeFactoryCreator::jobSceneNodeCreatedSignal, &owner,
                     [&](uint, CVectorEditorSceneNode* node, TLV_CAL::CAbstractJobNode*, CPageData*) {
                         made << node->objectName();
                     });
    QSignalSpy finished(&creator, &CSceneNodeFactoryCreator::operationFinishedSignal);
    // Both pointers are fetched before the disconnect and point to deleted nodes after it.
    TLV_CAL::CAbstractJobNode* building = job("usr.job.A");
    TLV_CAL::CAbstractJobNode* queued = job("usr.job.Other");
    ASSERT_TRUE(building && queued);
    // The guard is set up before the request runs, while the job node certainly exists; it is how
    // the creator learns that the node is gone.
    creator.guardJobRequest(41, &owner, layer.get(), building);
    creator.createJobSceneNodeSlot(41, &owner, layer.get(), building, nullptr);
    ASSERT_TRUE(creator.isBusy());
    // As the factory queues it: guarded where the node lives, delivered later.
    creator.guardJobRequest(42, &owner, layer.get(), queued);

    controller->disconnectDevice();
    ASSERT_EQ(controller->getConnectionState(), TLV_CAL::Disconnected);
    // Makes sure that the tree is really deleted; otherwise the requests would simply find their
    // nodes.
    ASSERT_EQ(controller->getNode(QStringLiteral("usr.job.A")), nullptr);
    // What was built before the disconnect is all there may be: any later name would mean that a
    // deleted node was read.
    const QStringList madeBefore = made;
    // The queued request arrives with the pointer it was sent with.
    creator.createJobSceneNodeSlot(42, &owner, layer.get(), queued, nullptr);

    ASSERT_TRUE(waitUntil([&] { return finished.count() == 2; }));
    EXPECT_EQ(finished.at(0).at(0).toUInt(), 41u);
    // The root had been made before the disconnect, so the interrupted build still reports it.
    auto* root = finished.at(0).at(1).value<CVectorEditorSceneNode*>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->objectName(), QStringLiteral("usr.job.A"));
    EXPECT_EQ(finished.at(1).at(0).toUInt(), 42u);
    // Nothing was begun for this request, so its end carries no node.
    EXPECT_EQ(finished.at(1).at(1).value<CVectorEditorSceneNode*>(), nullptr);
    EXPECT_EQ(made, madeBefore);
    EXPECT_FALSE(made.contains(QStringLiteral("usr.job.Other")));
    EXPECT_FALSE(creator.isBusy());
}

// The job's tree goes (a disconnect, or the job deleted on the controller)
// while the job-node thread is inside the root's completion and the rest of
// the subtree is queued: the deletion waits until that completion has ended,
// and the queued requests complete without their job nodes.
TEST_F(JobSceneManagerTest, JobNodesInUseByTheCompletionThreadOutliveItsWork)
{
    // The same course for both ways a tree can go.
    const struct
    {
        const char* name;
        bool disconnect;
    } cases[] = {{"disconnect", true}, {"deletion", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left the controller disconnected and its nodes deleted, so a
        // new connection with a full tree is made when needed.
        if (!controller || controller->getConnectionState() != TLV_CAL::Connected) {
            controller = connectedWithTree();
            ASSERT_TRUE(controller);
        }
        TLV_CAL::CAbstractJobNode* root = job("usr.job.A");
        ASSERT_TRUE(root);
        // Both flags are set where the node is deleted and read on other threads, so they have to
        // be atomic.
        std::atomic<bool> deleting{false};
        std::atomic<bool> destroyed{false};
        // Connected before the factory's own watch, so it is heard first.
        QObject watch;
        // Tells the releasing thread that the deletion has begun, even while it is waiting for the
        // completion to end.
        QObject::connect(root, &TLV_CAL::CAbstractNode::nodeDestroying, &watch, [&deleting] { deleting = true; },
                         Qt::DirectConnection);
        // Tells that the object itself is gone, which must not happen as long as the completion
        // uses it.
        QObject::connect(root, &QObject::destroyed, &watch, [&destroyed] { destroyed = true; },
                         Qt::DirectConnection);

        auto factory = std::make_unique<CSceneNodeFactory>();
        QSemaphore hold;
        std::atomic<bool> held{false};
        std::atomic<bool> goneWhileHeld{false};
        QString nameReadAfterwards;
        QObject::connect(
            factory->jobNodeWorker(), &CSceneNodeFactoryJobNodeWorker::sceneNodeAddedSignal, &owner,
            [&](uint, CVectorEditorSceneNode* node) {
                // Only the completion of the root is held; the nodes queued behind it pass without
                // stopping.
                if (node->objectName() != QLatin1String("usr.job.A"))
                    return;
                held = true;
                hold.acquire();
                // Read after the thread was released: true would mean that the node was destroyed
                // while its completion was still running.
                goneWhileHeld = destroyed.load();
                // The name is read only from a living node, so a failing wait shows up as a failed
                // check and not as an access to freed memory.
                if (!goneWhileHeld)
                    nameReadAfterwards = root->getName();
            },
            Qt::DirectConnection);
        QSignalSpy finished(factory.get(), &CSceneNodeFactory::operationFinishedSignal);
        // Declared before the scope guard, so the guard runs first and finds the thread object
        // still there.
        std::thread releaser;
        // Whatever fails, the job-node thread goes on before the factory ends.
        const auto unhold = qScopeGuard([&] {
            // More permits than can be needed, so no acquire blocks any longer. The join is
            // required as well, since destroying a std::thread that is still joinable ends the
            // program.
            hold.release(1000);
            if (releaser.joinable())
                releaser.join();
        });
        factory->addJobSceneNode(&owner, layer.get(), root, nullptr);
        // From here on the job-node thread is inside the completion of the root and uses its job
        // node.
        ASSERT_TRUE(waitUntil([&] { return held.load(); }));
        ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
        // A guarded pointer, because the scene node must also survive until the end of the pass.
        QPointer<CVectorEditorSceneNode> sceneRoot = finished.at(0).at(1).value<CVectorEditorSceneNode*>();
        ASSERT_TRUE(sceneRoot);
        QList<QPointer<CVectorEditorSceneNode>> queued;
        for (CVectorEditorSceneNode* node : sceneRoot->allSubSceneNodes()) {
            if (qobject_cast<CJobSceneNode*>(node))
                queued.append(node);
        }
        // Seven nodes less the root, which is already being completed.
        ASSERT_EQ(queued.size(), 6);

        // Released a while after the deletion has begun: without the wait the
        // tree would be gone by then.
        releaser = std::thread([&] {
            // The loop is bounded, so a deletion that never starts ends in a failed check instead
            // of a thread that runs for ever.
            QElapsedTimer bound;
            bound.start();
            while (!deleting.load() && bound.elapsed() < TestSupport::WaitBoundMs)
                QThread::msleep(5);
            // Time in which the deletion would run through if it did not wait for the completion.
            QThread::msleep(200);
            hold.release();
        });
        // Either call may block until the releasing thread lets the completion go on; this is why
        // the release cannot come from the test's own thread.
        if (c.disconnect)
            controller->disconnectDevice();
        else
            sim.nodes->notifyDeleted({"usr.job.A"});
        ASSERT_TRUE(waitUntil([&] {
            // The nodes may go through deferred deletion, which is delivered explicitly so that
            // the condition can become true.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return destroyed.load();
        }));
        // Joined before the results are read, so the releasing thread has ended and the scope
        // guard finds nothing left to join.
        releaser.join();
        EXPECT_FALSE(goneWhileHeld);
        // Shows that the completion went on with the job node still readable after it was
        // released.
        EXPECT_EQ(nameReadAfterwards, QStringLiteral("A"));

        // The queue behind the root has to be worked off before the state of its nodes can be
        // judged.
        ASSERT_TRUE(waitUntil([&] { return !factory->jobNodeWorker()->isBusy(); }));
        for (const QPointer<CVectorEditorSceneNode>& node : qAsConst(queued)) {
            ASSERT_TRUE(node);
            EXPECT_TRUE(node->isCreationComplete()) << node->objectName().toStdString();
            // The nodes are complete although their job nodes are gone, and no longer point to
            // them.
            EXPECT_EQ(qobject_cast<CJobSceneNode*>(node.data())->jobNode(), nullptr)
                << node->objectName().toStdString();
        }
        // The factory goes first, so that its threads have ended before the scene nodes they
        // worked on are deleted.
        factory.reset();
        delete sceneRoot.data();
    }
}

TEST_F(JobSceneManagerTest, WaitsAnswerAtOnceWhenDoneAndCreationIsBounded)
{
    // Captures from here on, so the two messages checked below must come from the calls in this
    // test.
    CapturedDebugOutput debug;
    // An id that is not pending counts as finished, so the answer comes at once even with a bound
    // of 0.
    EXPECT_TRUE(manager->waitForOperationId(123456789u, 0));
    // The message is compared as a whole, including the run of spaces in its middle.
    EXPECT_TRUE(debug.lines().contains(QStringLiteral(
        "CJobSceneManager::waitForOperationId is called from the main thread of the application.         This may "
        "lead to several problems. Call this method from inside a thread only.")))
        << debug.lines().join('\n').toStdString();
    // Without a scene there are no lines to wait for, so this is true at once as well.
    EXPECT_TRUE(manager->waitForUpdateLinesFinished(0));
    // The caller owns the node it gets.
    std::unique_ptr<CVectorEditorSceneNode> plain(manager->createVeSceneNode());
    EXPECT_NE(plain, nullptr);

    // A factory that never answers: its worker thread is held.
    auto hold = std::make_shared<QSemaphore>();
    // Shared with the lambda below, which may still run on the worker thread when a failed check
    // has already left this test.
    auto held = std::make_shared<QSemaphore>();
    // Queued to the worker's thread, so the wait happens there and keeps it from serving any
    // request.
    QMetaObject::invokeMethod(
        manager->factory()->worker(),
        [hold, held] {
            held->release();
            hold->acquire();
        },
        Qt::QueuedConnection);
    // Only a worker that has demonstrably stopped makes the time-out below certain.
    ASSERT_TRUE(held->tryAcquire(1, TestSupport::WaitBoundMs));
    manager->setCreateWaitMs(0);
    // The bound of 0 has passed without an answer, so there is no node, and the caller has to
    // expect null.
    EXPECT_EQ(manager->createVeSceneNode(), nullptr);
    EXPECT_TRUE(debug.lines().contains(QStringLiteral("CJobSceneManager::createVeSceneNode timed out.")));
    // The worker has to go on, or the factory could not end its thread when the manager is
    // destroyed.
    hold->release();
}

} // namespace

namespace {

// The creator is used alone, without the factory and its threads. The slots are called directly
// for small requests that end within the call, so the spies can be read at once.
TEST(SceneNodeFactoryCreatorTest, MakesShapesLayersAndModelsAsAsked)
{
    QObject owner;
    CVectorEditorSceneNode parent(nullptr, &owner);
    CSceneNodeFactoryCreator creator;
    QSignalSpy finished(&creator, &CSceneNodeFactoryCreator::operationFinishedSignal);
    QSignalSpy layers(&creator, &CSceneNodeFactoryCreator::layerSceneNodeCreatedSignal);
    QSignalSpy primitives(&creator, &CSceneNodeFactoryCreator::primitiveSceneNodeCreatedSignal);

    creator.createPrimitiveSceneNodeSlot(5, &owner, &parent, PlaneSceneNodeType);
    ASSERT_EQ(primitives.count(), 1);
    // The signals carry the operation id first and the node second.
    auto* plane = qobject_cast<CPlaneSceneNode*>(primitives.at(0).at(1).value<CVectorEditorSceneNode*>());
    ASSERT_TRUE(plane);
    // A new plane is not left at the origin: it comes tilted and lowered by its default placement.
    EXPECT_FLOAT_EQ(plane->transform()->rotationX(), 22.5f);
    EXPECT_EQ(plane->transform()->translation(), QVector3D(0.0f, -20.0f, 0.0f));
    EXPECT_EQ(finished.count(), 1);

    // There is no layer of this type, so no layer is announced, but the operation still ends with
    // a null node. Whoever waits for its id is not left waiting.
    creator.createLayerSceneNodeSlot(6, &owner, &parent, LayerSceneNodeType(6), nullptr);
    EXPECT_EQ(layers.count(), 0);
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(finished.at(1).at(0).toUInt(), 6u);
    EXPECT_EQ(finished.at(1).at(1).value<CVectorEditorSceneNode*>(), nullptr);
    EXPECT_FALSE(creator.isBusy());

    // Layer type 5: the job preview.
    creator.createLayerSceneNodeSlot(8, &owner, &parent, JobPreviewSceneNodeType, nullptr);
    ASSERT_EQ(layers.count(), 1);
    auto* preview = qobject_cast<CJobPreviewSceneNode*>(layers.at(0).at(1).value<CVectorEditorSceneNode*>());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->parent(), &parent);
    ASSERT_EQ(finished.count(), 3);
    // Both signals name the same node, so a listener may use either of them.
    EXPECT_EQ(finished.at(2).at(1).value<CVectorEditorSceneNode*>(), preview);

    // The name ends at the first dot of the file name, so "base.part.stl" gives "base". The web
    // address gets the default name instead of "m".
    const struct
    {
        const char* url;
        const char* name;
    } models[] = {{"qrc:/x/part.obj", "part"}, {"file:///tmp/a/base.part.stl", "base"}, {"http://h/m.obj",
                                                                                            "ModelSceneNode"}};
    for (const auto& m : models)
        EXPECT_EQ(CSceneNodeFactoryCreator::modelNameOfUrl(QUrl(QString::fromLatin1(m.url))),
                  QString::fromLatin1(m.name))
            << m.url;
    // The model is reported through the end signal, the fourth in this test; its name comes from
    // modelNameOfUrl().
    creator.createModelSceneNodeByUrlSlot(7, &owner, &parent, QUrl(QStringLiteral("qrc:/x/part.obj")), QMatrix4x4());
    ASSERT_EQ(finished.count(), 4);
    auto* model = qobject_cast<CModelSceneNode*>(finished.at(3).at(1).value<CVectorEditorSceneNode*>());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->objectName(), QStringLiteral("part"));

    // Names from the controller stay one folder each.
    for (const char* name : {"", ".", "..", "a/b", "a\\b"})
        EXPECT_FALSE(CSceneNodeFactoryCreator::isSinglePathComponent(QString::fromLatin1(name))) << name;
    // A dot inside a name is allowed, only the names "." and ".." as a whole are refused.
    EXPECT_TRUE(CSceneNodeFactoryCreator::isSinglePathComponent(QStringLiteral("QorSim-1.0")));
}

} // namespace
