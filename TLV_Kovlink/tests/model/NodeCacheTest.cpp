#include "model/NodeCacheFixture.h"

#include <atomic>
#include <cstring>
#include <set>

using namespace TLV_Kovlink;
using namespace NodeCacheTesting;
using RequestTesting::describeArguments;

namespace {

class NodeCache : public NodeCacheTest {};

TEST_F(NodeCache, EnablingReadsSubscribesEachTopLevelSubtreeInOrderAndOnlyOnce)
{
    ASSERT_EQ(controller->enableVariableCache(), 0);
    ASSERT_TRUE(simulator.frames().waitFor(
        [](const QorSim::CRecordedFrame& f) {
            const auto* name = tagCast<TOBJ_NAME>(f.child(1));
            return f.command == "ND_IncNotifyTree" && name && name->text() == "dbg";
        },
        5s));
    std::vector<std::string> expected;
    for (const char* top : {"dev", "drv", "sys", "usr", "stat", "dbg"})
        for (const char* command : {"ND_Get", "ND_GetSubtrees", "ND_IncNotifyTree"})
            expected.push_back(std::string(command) + " " + top);
    EXPECT_EQ(requests({"ND_Get", "ND_GetSubtrees", "ND_IncNotifyTree"}), expected);
    const auto subtrees = simulator.frames().waitForCommand("ND_GetSubtrees", 1s);
    ASSERT_TRUE(subtrees);
    const auto* mask = tagCast<TOBJ_UINT32>(subtrees->child(2));
    const auto* depth = tagCast<TOBJ_UINT16>(subtrees->child(3));
    ASSERT_TRUE(mask && depth);
    EXPECT_EQ(mask->value, 0xFFFFu);
    EXPECT_EQ(depth->value, 9999);
    // Every node of the tree is cached (and the root).
    EXPECT_EQ(controller->nodeObjectCount(), nodes->tree().nodeCount() + 1);

    const size_t framesBefore = simulator.frames().size();
    EXPECT_EQ(controller->enableVariableCache(), -11);
    CNodeObject* cached = controller->getNode("usr.vars.Int32");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->getValueText(), "42");
    EXPECT_EQ(cached->getNodePath(), "usr.vars.Int32");
    EXPECT_EQ(controller->getNode("usr.vars.Missing"), nullptr);
    EXPECT_EQ(controller->getNode(nullptr), controller->cacheRoot());
    flushRequests();
    // Only the marker request went out.
    EXPECT_EQ(simulator.frames().size(), framesBefore + 1);
}

TEST_F(NodeCache, NodeCreatedShiftsSiblingsAndNotifiesGlobalListenersOnce)
{
    ASSERT_EQ(controller->enableVariableCache(), 0);
    CEventLog log;
    CNodeCreatedCallback created;
    created.withUserData = [](int32_t, const char* path, void* user) {
        static_cast<CEventLog*>(user)->add(std::string("created ") + path);
    };
    created.setController(controller.get());
    created.setUserData(&log);
    controller->listenerManager().nodeCreated.append(created);
    CStartOfNodeCreatedCallback start;
    start.function = [](int32_t, void* user) { static_cast<CEventLog*>(user)->add("start"); };
    start.setUserData(&log);
    controller->listenerManager().startOfNodeCreated.append(start);
    CEndOfNodeCreatedCallback end;
    end.function = [](int32_t, void* user) { static_cast<CEventLog*>(user)->add("end"); };
    end.setUserData(&log);
    controller->listenerManager().endOfNodeCreated.append(end);

    CNodeObject* j0 = controller->findNodeObjectByName("usr.job.J0");
    CNodeObject* j1 = controller->findNodeObjectByName("usr.job.J1");
    ASSERT_TRUE(j0 && j1);
    EXPECT_EQ(j0->index(), 0);
    EXPECT_EQ(j1->index(), 1);

    ASSERT_GT(nodes->tree().add("usr.job", "J2", "JOB:Job", QorSim::CSimValue(), 0), 0);
    nodes->notifyCreated({"usr.job.J2"});
    ASSERT_TRUE(waitUntil([&]() { return log.count("end") == 1; }));
    EXPECT_EQ(log.all(), (std::vector<std::string>{"start", "created usr.job.J2", "end"}));
    CNodeObject* j2 = controller->findNodeObjectByName("usr.job.J2");
    ASSERT_NE(j2, nullptr);
    EXPECT_EQ(j2->index(), 0);
    EXPECT_EQ(j0->index(), 1);
    EXPECT_EQ(j1->index(), 2);
    EXPECT_EQ(j2->parent(), controller->findNodeObjectByName("usr.job"));
    EXPECT_EQ(controller->findNodeObjectById(nodes->tree().idOf("usr.job.J2")), j2);
}

struct CDeleteRecord {
    CEventLog log;
    static void global(int32_t, int32_t node, void* user)
    {
        static_cast<CDeleteRecord*>(user)->log.add("global " + std::to_string(node));
    }
    static void own(int32_t, int32_t node, void* user)
    {
        static_cast<CDeleteRecord*>(user)->log.add("own " + std::to_string(node));
    }
    static void value(int32_t, int32_t node, void* user)
    {
        static_cast<CDeleteRecord*>(user)->log.add("value " + std::to_string(node));
    }
};

TEST_F(NodeCache, NodeDeletedRemovesNodeFromBothMapsAndSilencesItsCallbacks)
{
    ASSERT_EQ(controller->enableVariableCache(), 0);
    CDeleteRecord record;
    CNodeDeletedCallback global;
    global.withUserData = &CDeleteRecord::global;
    global.setUserData(&record);
    controller->listenerManager().nodeDeletedGlobal.append(global);

    CNodeObject* node = controller->findNodeObjectByName("usr.vars.Int32");
    ASSERT_NE(node, nullptr);
    const int32_t handle = node->handle();
    const int64_t id = node->nodeId();
    ASSERT_EQ(node->listenerManager().addDeletedListener(nullptr, &CDeleteRecord::own, &record), 0);
    ASSERT_EQ(node->listenerManager().addValueListenerExt(&CDeleteRecord::value, &record), 0);
    EXPECT_EQ(record.log.all(), std::vector<std::string>{"value " + std::to_string(handle)});

    nodes->notifyDeleted({"usr.vars.Int32"});
    ASSERT_TRUE(waitUntil([&]() { return controller->getNodeObject(handle) == nullptr; }));
    EXPECT_EQ(controller->findNodeObjectByName("usr.vars.Int32"), nullptr);
    EXPECT_EQ(controller->findNodeObjectById(id), nullptr);

    // A late modification of the old id reaches nobody.
    nodes->notifyModifiedById(id, std::make_unique<TOBJ_INT32>(5));
    std::atomic<bool> marker{false};
    controller->listenerManager().setNodeModifiedGlobal(
        [](int32_t, int32_t, void* user, int32_t) { static_cast<std::atomic<bool>*>(user)->store(true); },
        &marker);
    nodes->notifyModified("usr.vars.Int64");
    ASSERT_TRUE(waitUntil([&]() { return marker.load(); }));
    EXPECT_EQ(record.log.all(), (std::vector<std::string>{"value " + std::to_string(handle),
                                                          "global " + std::to_string(handle),
                                                          "own " + std::to_string(handle)}));
    // The record goes with this scope; the disconnect deletes the cache.
    controller->listenerManager().nodeDeletedGlobal.clear();
}

TEST_F(NodeCache, NodeDeletedOfThreePathsSkipsTheUnknownOne)
{
    ASSERT_EQ(controller->enableVariableCache(), 0);
    nodes->notifyDeleted({"usr.vars.Int32", "usr.vars.Nothing", "usr.vars.Real32"});
    ASSERT_TRUE(waitUntil([&]() { return !controller->findNodeObjectByName("usr.vars.Real32"); }));
    EXPECT_EQ(controller->findNodeObjectByName("usr.vars.Int32"), nullptr);
    EXPECT_NE(controller->findNodeObjectByName("usr.vars.Int64"), nullptr);
}

TEST_F(NodeCache, DeletingASubtreeWithTheCacheOnDeletesItsDescendants)
{
    ASSERT_EQ(controller->enableVariableCache(), 0);
    const size_t before = controller->nodeObjectCount();
    nodes->notifyDeleted({"usr.pens"});
    ASSERT_TRUE(waitUntil([&]() { return !controller->findNodeObjectByName("usr.pens"); }));
    EXPECT_EQ(controller->findNodeObjectByName("usr.pens.Pen3.Power"), nullptr);
    EXPECT_EQ(controller->nodeObjectCount(), before - 1 - 20 * 6);
}

TEST_F(NodeCache, CreatingNodesSendsCanonicalTypesAndBracketsJobNodes)
{
    std::string created;
    ASSERT_EQ(controller->createNode("usr.job.X", "Rectangle", 0, 0, &created), 0);
    EXPECT_EQ(created, "X");
    EXPECT_EQ(requests({"JobBeginModification", "ND_New", "JobEndModification"}),
              (std::vector<std::string>{"JobBeginModification", "ND_New usr.job.X", "JobEndModification"}));
    EXPECT_EQ(sentArguments("ND_New"),
              (std::vector<std::string>{"NAME usr.job.X", "NAME JOB:Rectangle", "INT32 0"}));

    simulator.frames().clear();
    ASSERT_EQ(controller->createNode("usr.vars.Y", "var:int32", 0, 0, nullptr), 0);
    EXPECT_EQ(sentArguments("ND_New"), (std::vector<std::string>{"NAME usr.vars.Y", "NAME VAR:INT32", "INT32 0"}));
    EXPECT_EQ(countCommand("JobBeginModification"), 0u);

    simulator.frames().clear();
    ASSERT_EQ(controller->createNode("usr.job.Z", "JOB:Circle", 0, 0, nullptr), 0);
    EXPECT_EQ(sentArguments("ND_New"), (std::vector<std::string>{"NAME usr.job.Z", "NAME JOB:Circle", "INT32 0"}));

    simulator.frames().clear();
    EXPECT_EQ(controller->createNode("usr.vars.F", "VAR:FOO", 0, 0, nullptr), -15);
    EXPECT_EQ(controller->createNode(nullptr, "VAR:INT32", 0, 0, nullptr), -15);
    EXPECT_EQ(controller->createVariableNode("usr.vars.G", 11, 0, 0, nullptr), -15);
    EXPECT_EQ(controller->createVariableNode("usr.vars.G", 0, 0, 0, nullptr), -15);
    flushRequests();
    EXPECT_EQ(simulator.frames().size(), 1u); // the marker only

    ASSERT_EQ(controller->createVariableNode("usr.vars.B", TLV_Kovlink::VAR_TYPE_BIN, 12, 0, nullptr), 0);
    EXPECT_EQ(sentArguments("ND_New"), (std::vector<std::string>{"NAME usr.vars.B", "NAME VAR:BIN", "INT32 12"}));
    // A node name that exists already is refused by the controller.
    EXPECT_EQ(controller->createVariableNode("usr.vars.B", TLV_Kovlink::VAR_TYPE_BIN, 12, 0, nullptr), -15);
}

TEST_F(NodeCache, SubnodeNamesNeedRoomForTheTerminator)
{
    // The names as the controller sends them: full paths.
    const std::string expected = "usr.pens.Pen0.Power;usr.pens.Pen0.Speed;usr.pens.Pen0.Frequency;"
                                 "usr.pens.Pen0.Wobble;usr.pens.Pen0.Comment";
    std::vector<char> buffer(expected.size() + 1, 'x');
    uint32_t length = uint32_t(expected.size());
    EXPECT_EQ(controller->getSubnodesNames("usr.pens.Pen0", buffer.data(), length), -3);
    EXPECT_EQ(length, expected.size());
    EXPECT_EQ(buffer[0], 'x');
    length = uint32_t(buffer.size());
    ASSERT_EQ(controller->getSubnodesNames("usr.pens.Pen0", buffer.data(), length), 0);
    EXPECT_EQ(std::string(buffer.data()), expected);
    const auto frame = simulator.frames().waitForCommand("ND_GetSubtrees", 1s);
    ASSERT_TRUE(frame);
    const auto* mask = tagCast<TOBJ_UINT32>(frame->child(2));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->value, 1u); // names only
    EXPECT_EQ(describeArguments(*frame).back(), "UINT16 1");
}

TEST_F(NodeCache, ConcurrentCreationOfOnePathMakesOneNode)
{
    for (int round = 0; round < 20; ++round) {
        const std::string path = "usr.race.N" + std::to_string(round);
        std::vector<CNodeObject*> found(8, nullptr);
        std::vector<std::thread> threads;
        std::atomic<bool> go{false};
        for (size_t i = 0; i < found.size(); ++i)
            threads.emplace_back([&, i]() {
                while (!go.load()) {
                }
                found[i] = controller->getOrCreateNodeObject(path, true);
            });
        go.store(true);
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(std::set<CNodeObject*>(found.begin(), found.end()).size(), 1u);
    }
    EXPECT_EQ(controller->nodeObjectCount(), 20u);
}

} // namespace
