// The mirrored node tree of a controller connected to the simulator: building
// on subtree workers, lookups, child lists, names, dumps and tear-down.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"
#include "support/GapMeter.h"

#include "QorSim/NodeTree.h"
#include "QorSim/NotificationFloods.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/NodeFactory.h"
#include "TestSupport/WaitBounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// Debug lines written while it exists.
class CDebugCapture
{
public:
    // The lines are static, so a new capture starts by dropping those of the one before. They are
    // cleared before the handler goes in; the other way round, a line written in between would be
    // lost.
    CDebugCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&CDebugCapture::handler);
    }
    // Puts back the handler found at the start. Since all captures share one list, a capture
    // should end before the next begins, as the inner block in the dump test arranges.
    ~CDebugCapture() { qInstallMessageHandler(m_previous); }
    // Returns a copy made under the lock, because Qt calls a message handler on whichever thread
    // writes the line.
    QStringList lines() const
    {
        QMutexLocker locker(&s_lock);
        return s_lines;
    }

private:
    // Qt takes a plain function pointer without any object, which is why this method and the data
    // it fills are static. Messages of other types are dropped and not passed on to the previous
    // handler.
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtDebugMsg)
            return;
        QMutexLocker locker(&s_lock);
        s_lines.append(text);
    }
    static QMutex s_lock;
    static QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

QMutex CDebugCapture::s_lock;
QStringList CDebugCapture::s_lines;

QString hex8(HNodeObject handle)
{
    // The cast makes a negative handle print as its 32-bit pattern: -1 gives $ffffffff and 42
    // gives $0000002a.
    return QStringLiteral("$%1").arg(quint32(handle), 8, 16, QLatin1Char('0'));
}

class NodeTreeTest : public CControllerTest
{
protected:
    // The simulator's tree is filled before the base class sets up. Parents are added before their
    // children, and B before C, an order the recursive deletion test relies on.
    void SetUp() override
    {
        sim.nodes->tree().loadSpecialJobFixture();
        sim.nodes->tree().add("usr", "A", "VAR:SET");
        sim.nodes->tree().add("usr.A", "B", "VAR:INT32", QorSim::CSimValue::int32(1));
        sim.nodes->tree().add("usr.A", "C", "VAR:SET");
        sim.nodes->tree().add("usr.A.C", "D", "VAR:INT32", QorSim::CSimValue::int32(2));
        CControllerTest::SetUp();
    }

    // Drops the mirror of a subtree so that lookups mirror it anew.
    static void unmirror(CAbstractSystemController* controller, const QString& name)
    {
        // Uses findExistingNode, which does not create a mirror object just to delete it. Only the
        // mirror goes: the simulator keeps its nodes, so a later getNode can build them again.
        controller->deleteNodeRecursive(controller->findExistingNode(name));
        flushDeletions();
    }

    // Every mirrored node below (and with) the node, through the child lists.
    static QList<CAbstractNode*> mirrored(CAbstractSystemController* controller, CAbstractNode* node)
    {
        // The node comes first, then each child with its own subtree. A handle without an object
        // is passed over, not mirrored, so the walk leaves the tree as it found it.
        QList<CAbstractNode*> result{node};
        for (HNodeObject handle : node->childNodeHandleList())
            if (CAbstractNode* child = controller->findExistingNode(handle))
                result += mirrored(controller, child);
        return result;
    }
};

} // namespace

// Subtree workers build the nodes while the test's thread keeps running its event loop. The test
// then checks that the result is complete and belongs to one thread.
TEST_F(NodeTreeTest, AThreadedConnectMirrorsABigTreeOnTheControllersThreadWhileTheGuiRuns)
{
    sim.nodes->tree().addBulkVariables(20000);
    CAbstractSystemController* controller = addController();
    // Starts measuring before the connect, so that the whole build falls within it.
    CGapMeter gaps;
    ASSERT_TRUE(connectThreaded(controller, 90000));
    // The connect may return before the tree is complete, so the end of the build is awaited
    // separately.
    ASSERT_TRUE(waitUntil([controller] { return controller->createNodeTreeIsFinished(); }, TestSupport::WaitBoundMs));
    EXPECT_LT(gaps.longest(), 1000);

    CAbstractNode* root = controller->getRootNode();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), QString());
    EXPECT_EQ(root->getFullName(), QString());
    // The order must match the list of names below, which is compared as a whole.
    const QList<CAbstractNode*> tops{controller->getSubNode_Usr(), controller->getSubNode_Dev(),
                                     controller->getSubNode_Stat(), controller->getSubNode_Sys(),
                                     controller->getSubNode_Drv(), controller->getSubNode_Dbg()};
    QStringList names;
    for (CAbstractNode* top : tops) {
        ASSERT_TRUE(top);
        names << top->getFullName();
    }
    EXPECT_EQ(names, QStringList({"usr", "dev", "stat", "sys", "drv", "dbg"}));
    EXPECT_EQ(controller->getSubNode_UsrJob(), controller->findExistingNode(QStringLiteral("usr.job")));
    EXPECT_EQ(controller->getSubNode_SysJob(), controller->findExistingNode(QStringLiteral("sys.job")));

    const QList<CAbstractNode*> all = mirrored(controller, root);
    // The bulk variables alone make 20000; the sets around them and the rest of the tree push the
    // count above that.
    EXPECT_GT(all.size(), 20000);
    int foreign = 0;
    // Nodes are made on workers but have to belong to the controller's thread, since Qt delivers
    // an object's queued events and deferred deletion on the thread it belongs to.
    for (CAbstractNode* node : all)
        foreign += node->thread() == controller->thread() ? 0 : 1;
    EXPECT_EQ(foreign, 0);
    EXPECT_TRUE(controller->nodeExists(QStringLiteral("usr.bulk.G199.V19999")));

    // The capture begins only now, so that debug lines written during the build don't upset the
    // count below.
    CDebugCapture capture;
    controller->dumpNodeMap();
    const QStringList lines = capture.lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), controller->getFriendlyHardwareId() + QStringLiteral(" nodeNameMap:"));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("   %1 usr.job").arg(hex8(controller->getNodeHandle(QStringLiteral("usr.job"))))));
    // One heading plus one line per node, the root included. This ties the name map to the child
    // lists that the walk went through: a node found in just one of them changes the count.
    EXPECT_EQ(lines.size(), all.size() + 1);
}

TEST_F(NodeTreeTest, LookupsMirrorOnDemandAndRefuseWhileDisconnected)
{
    CAbstractSystemController* controller = connectedWithTree();
    CReportRecorder reports;
    unmirror(controller, QStringLiteral("usr.vars"));
    // nodeExists looks at the mirror only. If it mirrored on demand like getNode, these checks
    // would undo the removal just made.
    EXPECT_FALSE(controller->nodeExists(QStringLiteral("usr.vars")));
    EXPECT_FALSE(controller->nodeExists(QStringLiteral("usr.vars.Int32")));

    // Asking for the leaf also mirrors the missing parent, as the next checks show.
    CAbstractNode* int32 = controller->getNode(QStringLiteral("usr.vars.Int32"));
    ASSERT_TRUE(int32);
    EXPECT_TRUE(controller->nodeExists(QStringLiteral("usr.vars.Int32")));
    EXPECT_TRUE(controller->nodeExists(QStringLiteral("usr.vars")));
    EXPECT_EQ(int32->getFullName(), QStringLiteral("usr.vars.Int32"));
    EXPECT_EQ(int32->parentNode(), controller->findExistingNode(QStringLiteral("usr.vars")));
    EXPECT_EQ(int32->thread(), controller->thread());

    // A top node's name yields that node itself, not the root. For a deeper name the last part is
    // cut off.
    EXPECT_EQ(controller->findParentNode(QStringLiteral("usr")), controller->getSubNode_Usr());
    EXPECT_EQ(controller->findParentNode(QStringLiteral("usr.job")), controller->getSubNode_Usr());
    EXPECT_EQ(controller->findParentNode(int32->getNodeHandle()), int32->parentNode());
    EXPECT_EQ(controller->getNodeFullName(controller->getRootNode()->getNodeHandle()), QString());
    // The empty name has no handle, yet getNode takes it to mean the root.
    EXPECT_EQ(controller->getNodeHandle(QString()), TLV_INVALID_HANDLE_VALUE);
    EXPECT_EQ(controller->getNode(QString()), controller->getRootNode());

    const HNodeObject unknown = 0x7ffffff0;
    EXPECT_EQ(controller->getNode(unknown), nullptr);
    // The first lookup of the unknown handle leaves at least one report. The second returns null
    // again without adding one, so repeated questions don't flood the messages.
    const int asked = reports.reportsOf(CAL_APIFunctionCallFailed).size();
    EXPECT_GE(asked, 1);
    EXPECT_EQ(controller->getNode(unknown), nullptr);
    EXPECT_EQ(reports.reportsOf(CAL_APIFunctionCallFailed).size(), asked);

    // Taken now, because the disconnect deletes the node that the pointer refers to.
    const HNodeObject handle = int32->getNodeHandle();
    controller->disconnectDevice();
    EXPECT_TRUE(controller->destroyNodeTreeIsFinished());
    EXPECT_EQ(controller->getRootNode(), nullptr);
    // While connected this name would have been found or mirrored. After the disconnect no lookup
    // builds anything: pointers come back null and existence checks false.
    EXPECT_EQ(controller->getNode(QStringLiteral("usr")), nullptr);
    EXPECT_EQ(controller->getNode(handle), nullptr);
    EXPECT_EQ(controller->findExistingNode(handle), nullptr);
    EXPECT_EQ(controller->findParentNode(QStringLiteral("usr.job")), nullptr);
    EXPECT_FALSE(controller->nodeExists(QStringLiteral("usr")));
    EXPECT_FALSE(controller->parentNodeExists(handle));
}

TEST_F(NodeTreeTest, NamesPathsAndLevels)
{
    CAbstractSystemController* controller = connectedWithTree();
    CAbstractNode* node = controller->getNode(QStringLiteral("usr.job.SpecialJob.Testmark3D..zVolume.continue"));
    ASSERT_TRUE(node);
    const QString whole = QStringLiteral("usr.job.SpecialJob.Testmark3D..zVolume.continue");
    EXPECT_EQ(node->getFullName(), whole);
    // The limit is a length: parts are added from the right as long as the text fits. "continue"
    // has 8 characters, "zVolume.continue" 16, the unnamed set adds one more dot for 17, and
    // "Testmark3D" makes 28. The whole name has 47. Below 8 the last part is still given whole, so
    // the result can be longer than the limit.
    const struct
    {
        int from, to;
        QString expected;
    } cases[] = {{0, 15, "continue"},
                 {16, 16, "zVolume.continue"},
                 {17, 27, ".zVolume.continue"},
                 {28, 38, "Testmark3D..zVolume.continue"},
                 {47, 60, whole}};
    for (const auto& c : cases)
        for (int limit = c.from; limit <= c.to; ++limit)
            EXPECT_EQ(node->getNormalizedName(limit), c.expected) << limit;

    EXPECT_EQ(controller->getSubNode_UsrJob()->getLevel(), 2);
    EXPECT_EQ(controller->getRootNode()->getLevel(), 0);
    EXPECT_EQ(node->getTopType(), QStringLiteral("VAR"));
    EXPECT_EQ(node->getSubType(), QStringLiteral("BOOLEAN"));

    CAbstractNode* leaf = controller->getNode(QStringLiteral("usr.vars.Int32"));
    ASSERT_TRUE(leaf);
    // A node marked as being deleted no longer gives its parent's path: question marks stand in
    // for it, while its own name stays.
    leaf->processNodeDeleting();
    EXPECT_EQ(leaf->getPath(), QStringLiteral("???"));
    EXPECT_EQ(leaf->getFullName(), QStringLiteral("???.Int32"));
    controller->deleteNodeRecursive(leaf);
    flushDeletions();
}

TEST_F(NodeTreeTest, ChildListsFollowEdits)
{
    CAbstractSystemController* controller = connectedWithTree();
    // Mirroring the node anew gives an object whose child list has not been read yet, which the
    // first edits below need.
    unmirror(controller, QStringLiteral("usr.vars"));
    CAbstractNode* vars = controller->getNode(QStringLiteral("usr.vars"));
    ASSERT_TRUE(vars);
    const HController handle = controller->getControllerHandle();
    // The static call fetches the handles without going through the node object, so it serves as
    // the yardstick for the object's own list.
    const QList<HNodeObject> kovlink = CAbstractNode::childNodeHandles(handle, vars->getNodeHandle());
    ASSERT_GE(kovlink.size(), 3);

    // Edits before the first read change nothing.
    vars->insertChildNodeHandle(900, 0);
    vars->appendChildNodeHandle(901);
    // This is the first read. The list is fetched whole at this point, so neither 900 nor 901
    // shows up.
    EXPECT_EQ(vars->childNodeHandleList(), kovlink);

    const HNodeObject a = kovlink.at(0), b = kovlink.at(1);
    // Each expected list starts from the original handles and not from the previous row's list.
    auto with = [&](std::function<void(QList<HNodeObject>&)> edit) {
        QList<HNodeObject> list = kovlink;
        edit(list);
        return list;
    };
    // The edits build on each other, so the rows must stay in this order. From a, b, ... the first
    // gives a, 902, b, ... and the second puts 903 at the end, because index 1000 lies past it.
    // The duplicates leave that list alone, and the removals restore the original. The first move
    // names index 1 although a stands at 0, so it does nothing; the last two go from 0 to 2 and
    // back.
    const struct
    {
        const char* what;
        std::function<void()> edit;
        QList<HNodeObject> expected;
    } cases[] = {
        {"insert at 1", [&] { vars->insertChildNodeHandle(902, 1); }, with([](auto& l) { l.insert(1, 902); })},
        {"insert beyond", [&] { vars->insertChildNodeHandle(903, 1000); },
         with([](auto& l) { l.insert(1, 902); l.append(903); })},
        {"no duplicate", [&] { vars->insertChildNodeHandle(a, 3); vars->appendChildNodeHandle(b); },
         with([](auto& l) { l.insert(1, 902); l.append(903); })},
        {"remove", [&] { vars->removeChildNodeHandle(902); vars->removeChildNodeHandle(903); }, kovlink},
        {"move with a wrong former index", [&] { vars->moveChildNodeHandle(a, 1, 2); }, kovlink},
        {"move", [&] { vars->moveChildNodeHandle(a, 0, 2); }, with([](auto& l) { l.move(0, 2); })},
        {"move back", [&] { vars->moveChildNodeHandle(a, 2, 0); }, kovlink},
    };
    for (const auto& c : cases) {
        c.edit();
        EXPECT_EQ(vars->childNodeHandleList(), c.expected) << c.what;
    }
    EXPECT_EQ(vars->childNodeHandlesAt(-1), TLV_INVALID_HANDLE_VALUE);
    EXPECT_EQ(vars->childNodeHandlesAt(kovlink.size()), TLV_INVALID_HANDLE_VALUE);
    EXPECT_EQ(vars->childNodesAt(kovlink.size()), nullptr);
    EXPECT_EQ(vars->childNodeHandlesIndexOf(b), 1);

    CAbstractNode* leaf = controller->getNode(kovlink.last());
    ASSERT_TRUE(leaf);
    // From here on the list is frozen: removing b has no effect and the handles can still be read,
    // but the count already answers 0.
    vars->processNodeDeleting();
    vars->removeChildNodeHandle(b);
    EXPECT_EQ(vars->childNodeHandleList(), kovlink);
    EXPECT_EQ(vars->childNodeHandlesCount(), 0);
}

TEST_F(NodeTreeTest, InfoTextIsExact)
{
    TLV_NODEINFO record{};
    // The record holds plain pointers into these arrays, so they have to live until infoText has
    // returned.
    char fullName[] = "usr.vars.Int32", name[] = "Int32", path[] = "usr.vars", type[] = "VAR:INT32";
    record.handle = 42;
    record.id = 7;
    record.fullName = fullName;
    record.name = name;
    record.parentPath = path;
    record.typeText = type;
    record.index = 3;
    // Each privilege ends with a carriage return and gets its own indented line. The handle is
    // written in hex without leading zeros, 42 as $2a, unlike the eight digits in the dumps.
    EXPECT_EQ(CAbstractNode::infoText(record, QStringLiteral("Read\rWrite\r")),
              QStringLiteral("Id   = 7 \r\nName = Int32 \r\nPath = usr.vars \r\nFullName = usr.vars.Int32 \r\n"
                             "Type = VAR:INT32 \r\nPriv  = \r\n   Read\r\n   Write\r\nIndex  = 3 \r\n"
                             "Handle = $2a \r\n"));
    // Without privileges the heading stays and the index follows directly, with no blank line
    // between.
    EXPECT_TRUE(CAbstractNode::infoText(record, QString()).contains(QStringLiteral("Priv  = \r\nIndex  = 3 \r\n")));
}

TEST_F(NodeTreeTest, SubtreeDumpDrawsBarsAndMarksUnmirroredChildren)
{
    CAbstractSystemController* controller = connectedWithTree();
    // After this only the job itself is mirrored again. Its children are known as handles without
    // objects, which is what the first dump must mark.
    unmirror(controller, QStringLiteral("usr.job.J0"));
    CAbstractNode* job = controller->getNode(QStringLiteral("usr.job.J0"));
    ASSERT_TRUE(job);
    auto h = [controller](const char* name) { return hex8(controller->getNodeHandle(QString::fromLatin1(name))); };
    const QString missing = QStringLiteral("*** Node does not yet exists in the node maps ***");
    {
        // The block ends this capture before the second one starts, since both write to the same
        // static list.
        CDebugCapture capture;
        job->showSubtreeInfo(0, QString());
        EXPECT_EQ(capture.lines(),
                  QStringList({h("usr.job.J0") + " usr.job.J0", " | ", " +-" + h("usr.job.J0.Rect") + " " + missing,
                               " | ", " +-" + h("usr.job.J0.Label") + " " + missing}));
    }
    // Asking for the grandchildren mirrors Rect and Label on the way, so no line is marked as
    // missing afterwards.
    ASSERT_TRUE(controller->getNode(QStringLiteral("usr.job.J0.Rect.Width")));
    ASSERT_TRUE(controller->getNode(QStringLiteral("usr.job.J0.Label.Content")));
    CDebugCapture capture;
    job->showSubtreeInfo(0, QString());
    // A bar runs on beside the lines of a child that has a later sibling: Width below Rect starts
    // with a bar, while Content below the last child Label starts with blanks.
    EXPECT_EQ(capture.lines(), QStringList({h("usr.job.J0") + " usr.job.J0", " | ",
                                            " +-" + h("usr.job.J0.Rect") + " usr.job.J0.Rect", " |  | ",
                                            " |  +-" + h("usr.job.J0.Rect.Width") + " usr.job.J0.Rect.Width", " | ",
                                            " +-" + h("usr.job.J0.Label") + " usr.job.J0.Label", "    | ",
                                            "    +-" + h("usr.job.J0.Label.Content") + " usr.job.J0.Label.Content"}));
}

TEST_F(NodeTreeTest, DeleteRecursiveGoesChildrenFirstAndPassesUnmirrorableChildren)
{
    CAbstractSystemController* controller = connectedWithTree();
    CAbstractNode* a = controller->getNode(QStringLiteral("usr.A"));
    ASSERT_TRUE(a);
    // Siblings are deleted from the last to the first, so this handle comes up before any real
    // child. It must not stop the walk.
    a->appendChildNodeHandle(0x7ffffff1); // a last child Kovlink does not know
    QStringList order;
    QObject::connect(controller, &CAbstractSystemController::nodeDeleting, controller,
                     [&order](CAbstractSystemController*, CAbstractNode* node) { order << node->getName(); });
    controller->deleteNodeRecursive(a);
    flushDeletions();
    // C is the last real child and goes before B, but its own child D goes before C. The node
    // itself comes last.
    EXPECT_EQ(order, QStringList({"D", "C", "B", "A"}));
    EXPECT_FALSE(controller->nodeExists(QStringLiteral("usr.A.C.D")));
    EXPECT_FALSE(controller->nodeExists(QStringLiteral("usr.A")));
    // The simulator still has usr.A and can name its handle, so a negative index shows that the
    // parent's list has dropped it.
    EXPECT_TRUE(controller->getSubNode_Usr()->childNodeHandlesIndexOf(controller->getNodeHandle("usr.A")) < 0);
}

TEST_F(NodeTreeTest, DisconnectDeletesParentsWithHigherHandlesAfterTheirChildren)
{
    CAbstractSystemController* controller = connectedWithTree();
    CAbstractNode* low = controller->getNode(QStringLiteral("usr.vars.Int32"));
    ASSERT_TRUE(low);
    CAbstractNode* high = nullptr;
    // Which of these got the highest handle depends on the order in which the simulator built its
    // tree, so the test picks it at run time. Names that aren't found are skipped.
    for (const char* name : {"dbg", "sys.job.classifications", "stat.counters", "usr.A.C", "usr.pens.Pen19"}) {
        CAbstractNode* candidate = controller->getNode(QString::fromLatin1(name));
        if (candidate && (!high || candidate->getNodeHandle() > high->getNodeHandle()))
            high = candidate;
    }
    ASSERT_TRUE(high);
    ASSERT_GT(high->getNodeHandle(), low->getNodeHandle());
    CNodeFactory mover(controller);
    // The call needs the node's present index in its old parent and then the index in the new one.
    EXPECT_TRUE(mover.moveNode(low, low->parentNode(), high, low->parentNode()->childNodesIndexOf(low), 0));
    EXPECT_EQ(low->parentNode(), high);
    EXPECT_EQ(high->childNodeHandlesIndexOf(low->getNodeHandle()), 0);
    EXPECT_EQ(low->getLevel(), high->getLevel() + 1);
    // The child now has a lower handle than its parent. A tear-down going through the handles from
    // high to low would delete the parent first, so the order has to follow the tree.
    controller->disconnectDevice();
    EXPECT_TRUE(controller->destroyNodeTreeIsFinished());
}

TEST_F(NodeTreeTest, ConcurrentLookupsOfOneHandleShareOneObject)
{
    CAbstractSystemController* controller = connectedWithTree();
    const HNodeObject handle = controller->getNodeHandle(QStringLiteral("usr.vars.Int32"));
    // Whether both threads miss the mirror at the same moment is a matter of timing, so the race
    // is run twenty times.
    for (int round = 0; round < 20; ++round) {
        // The parent is dropped too, so that both threads have to create the set as well as the
        // variable.
        unmirror(controller, QStringLiteral("usr.vars"));
        ASSERT_FALSE(controller->nodeExists(handle));
        std::atomic<int> ready{0};
        CAbstractNode* found[2] = {nullptr, nullptr};
        auto ask = [&](int i) {
            ++ready;
            // Each thread spins until the other has started, which brings the two lookups as close
            // together as possible.
            while (ready.load() < 2) {
            }
            found[i] = controller->getNode(handle);
        };
        std::thread first(ask, 0), second(ask, 1);
        first.join();
        second.join();
        ASSERT_TRUE(found[0]);
        EXPECT_EQ(found[0], found[1]);
        EXPECT_EQ(controller->findExistingNode(handle), found[0]);
        // The object was made on one of the two plain threads, yet must belong to the
        // controller's.
        EXPECT_EQ(found[0]->thread(), controller->thread());
        EXPECT_EQ(found[0]->parentNode(), controller->findExistingNode(QStringLiteral("usr.vars")));
    }
}

TEST_F(NodeTreeTest, DisconnectAndDeletionWhileSubtreeWorkersRunAndNodesComeAndGo)
{
    sim.nodes->tree().addBulkVariables(20000);
    CAbstractSystemController* controller = addController();
    std::atomic<bool> stop{false};
    std::thread flood;
    // Ends the flood however the test ends.
    std::unique_ptr<void, std::function<void(void*)>> joiner(&stop, [&](void*) {
        stop = true;
        if (flood.joinable())
            flood.join();
    });
    // The flood starts at the first Connected. The thread stays joinable until the joiner runs, so
    // the second connect does not start another.
    QObject::connect(controller, &CAbstractSystemController::connectionStateChanged, controller,
                     [&](CAbstractSystemController*, SystemControllerConnectionState state,
                         SystemControllerConnectionState) {
                         if (state == Connected && !flood.joinable())
                             flood = std::thread(
                                 [&] { QorSim::floodCreateDelete(*sim.nodes, "usr.vars", "Flood", 4000, &stop); });
                     });
    // Loading Kovlink's cache of 20,000 nodes is slow under the sanitizers.
    ASSERT_TRUE(connectThreaded(controller, 90000));
    // Nothing waits for the build to end first, so the disconnect may have to stop workers in the
    // middle of it. Both flags must read finished once the call returns.
    controller->disconnectDevice();
    EXPECT_TRUE(controller->createNodeTreeIsFinished());
    EXPECT_TRUE(controller->destroyNodeTreeIsFinished());

    ASSERT_TRUE(connectThreaded(controller, 90000));
    list.reset(); // deletes the controller with its workers still running
}
