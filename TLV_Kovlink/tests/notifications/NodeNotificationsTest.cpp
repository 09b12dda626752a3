#include "model/NodeCacheFixture.h"

#include "TLV_Kovlink/sysmsg/MessageManager.h"
#include "TLV_Kovlink/sysmsg/SysMessageCallback.h"

#include <functional>
#include <memory>

using namespace TLV_Kovlink;
using namespace NodeCacheTesting;

namespace {

// The raw texts of the system messages announced while a test runs.
CEventLog* g_messages = nullptr;

void recordMessage(int32_t id, void*)
{
    std::string text;
    if (g_messages && CMessageManager::instance().rawText(uint32_t(id), text))
        g_messages->add(text);
}

class NodeNotifications : public NodeCacheTest {
protected:
    void SetUp() override
    {
        NodeCacheTest::SetUp();
        g_messages = &messages;
        CMessageManager::instance().addCallback(std::make_unique<CSysMessageCallback>(
            static_cast<SystemMessageFunction>(&recordMessage), nullptr));
        ASSERT_EQ(controller->enableVariableCache(), 0);
    }
    void TearDown() override
    {
        CMessageManager::instance().removeAllCallbacks();
        g_messages = nullptr;
    }

    // Waits until the dispatcher has handled everything sent before.
    void settle()
    {
        std::atomic<bool> seen{false};
        controller->listenerManager().setNodeModifiedGlobal(
            [](int32_t, int32_t, void* user, int32_t) { static_cast<std::atomic<bool>*>(user)->store(true); },
            &seen);
        nodes->notifyModified("stat.counters.C0");
        ASSERT_TRUE(waitUntil([&]() { return seen.load(); }));
        controller->listenerManager().setNodeModifiedGlobal(nullptr, nullptr);
    }

    CEventLog messages;
};

struct CNameRecord {
    CEventLog log;
    static void changed(int32_t, int32_t node, void* user)
    {
        static_cast<CNameRecord*>(user)->log.add("name " + std::to_string(node));
    }
    static void moved(int32_t, int32_t node, int32_t oldParent, int32_t newParent, int32_t oldIndex,
                      int32_t newIndex, void* user)
    {
        static_cast<CNameRecord*>(user)->log.add("moved " + std::to_string(node) + " " + std::to_string(oldParent) +
                                                 ">" + std::to_string(newParent) + " " + std::to_string(oldIndex) +
                                                 ">" + std::to_string(newIndex));
    }
};

TEST_F(NodeNotifications, ModifiedOfAnUnknownIdIsReportedAndTheNextDescriptionStillApplies)
{
    CNodeObject* node = controller->findNodeObjectByName("usr.vars.Int32");
    CEventLog values;
    ASSERT_EQ(node->listenerManager().addValueListenerExt(
                  [](int32_t, int32_t, void* user) { static_cast<CEventLog*>(user)->add("value"); }, &values),
              0);
    auto request = QorSim::CSimulator::makeRequest("NodeModified");
    request->addChild<TOBJ_UINT32>(0x2009u);
    request->addChild<TOBJ_NAME>("usr.vars.Gone");
    request->addChild<TOBJ_INT32>(1);
    request->addChild<TOBJ_INT64>(int64_t(777777));
    request->addChild<TOBJ_UINT32>(0x201Cu); // flags, value, unit, id
    request->addChild<TOBJ_UINT32>(0x22u);
    request->addChild<TOBJ_INT32>(55);
    request->addChild<TOBJ_NAME>("mm");
    request->addChild<TOBJ_INT64>(node->nodeId());
    simulator.sendRequest(*request);
    ASSERT_TRUE(waitUntil([&]() { return values.size() == 2; }));
    // The value's events come before the rest of the description is applied.
    settle();
    EXPECT_EQ(node->getValueText(), "55");
    EXPECT_EQ(node->flags(), 0x22u);
    EXPECT_EQ(node->unit(), "mm");
    ASSERT_TRUE(waitUntil([&]() { return messages.size() >= 1; }));
    ASSERT_EQ(messages.size(), 1u);
    const std::string text = messages.all().front();
    EXPECT_NE(text.find("NAME=CL_NODEMODIFIED_ON_NONEXIST_NODE"), std::string::npos) << text;
    EXPECT_NE(text.find("NODEID=777777"), std::string::npos) << text;
    EXPECT_NE(text.find("FWNAME=usr.vars.Gone"), std::string::npos) << text;
}

TEST_F(NodeNotifications, DescriptionWithoutNodeIdChangesNothing)
{
    CNodeObject* node = controller->findNodeObjectByName("usr.vars.Int32");
    auto request = QorSim::CSimulator::makeRequest("NodeModified");
    request->addChild<TOBJ_UINT32>(0x0009u);
    request->addChild<TOBJ_NAME>("usr.vars.Int32");
    request->addChild<TOBJ_INT32>(99);
    simulator.sendRequest(*request);
    settle();
    EXPECT_EQ(node->getValueText(), "42");
}

TEST_F(NodeNotifications, MoveWithinOneParentShiftsTheSiblingsBetween)
{
    // usr.pens: Pen0 .. Pen19 with indices 0 .. 19.
    CNodeObject* pens = controller->findNodeObjectByName("usr.pens");
    CNodeObject* pen1 = controller->findNodeObjectByName("usr.pens.Pen1");
    CNodeObject* pen2 = controller->findNodeObjectByName("usr.pens.Pen2");
    CNodeObject* pen3 = controller->findNodeObjectByName("usr.pens.Pen3");
    CNameRecord record;
    CNodeMovedCallback moved;
    moved.extended = &CNameRecord::moved;
    moved.setUserData(&record);
    controller->listenerManager().nodeMoved.append(moved);
    ASSERT_EQ(pen1->listenerManager().addNameListener(nullptr, &CNameRecord::changed, &record), 0);

    nodes->notifyMoved("usr.pens.Pen1", "usr.pens.Pen1", 3);
    ASSERT_TRUE(waitUntil([&]() { return record.log.size() == 1; }));
    EXPECT_EQ(pen1->index(), 3);
    EXPECT_EQ(pen2->index(), 1);
    EXPECT_EQ(pen3->index(), 2);
    EXPECT_EQ(controller->findNodeObjectByName("usr.pens.Pen4")->index(), 4);
    const std::string parent = std::to_string(pens->handle());
    EXPECT_EQ(record.log.all(), std::vector<std::string>{"moved " + std::to_string(pen1->handle()) + " " + parent +
                                                         ">" + parent + " 1>3"});

    // And back from 3 to 1.
    nodes->notifyMoved("usr.pens.Pen1", "usr.pens.Pen1", 1);
    ASSERT_TRUE(waitUntil([&]() { return record.log.size() == 2; }));
    EXPECT_EQ(pen1->index(), 1);
    EXPECT_EQ(pen2->index(), 2);
    EXPECT_EQ(pen3->index(), 3);
}

TEST_F(NodeNotifications, MoveToAnotherParentRenamesTheSubtree)
{
    CNodeObject* pen = controller->findNodeObjectByName("usr.pens.Pen5");
    CNodeObject* power = controller->findNodeObjectByName("usr.pens.Pen5.Power");
    CNameRecord record;
    ASSERT_EQ(pen->listenerManager().addNameListener(nullptr, &CNameRecord::changed, &record), 0);
    nodes->notifyMoved("usr.pens.Pen5", "usr.vars.Pen5b", 0);
    ASSERT_TRUE(waitUntil([&]() { return record.log.size() == 1; }));
    EXPECT_EQ(controller->findNodeObjectByName("usr.vars.Pen5b"), pen);
    EXPECT_EQ(controller->findNodeObjectByName("usr.vars.Pen5b.Power"), power);
    EXPECT_EQ(controller->findNodeObjectByName("usr.pens.Pen5"), nullptr);
    EXPECT_EQ(pen->parent(), controller->findNodeObjectByName("usr.vars"));
    EXPECT_EQ(pen->index(), 0);
}

// Notifications a misbehaving controller may send that would break the tree:
// each is ignored and the cache stays whole.
TEST_F(NodeNotifications, NotificationsThatWouldBreakTheTreeChangeNothing)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TOBJ_REQUEST>()> make;
    };
    const auto moved = [](const char* from, const char* to) {
        auto request = QorSim::CSimulator::makeRequest("NodeMoved");
        request->addChild<TOBJ_NAME>(from);
        request->addChild<TOBJ_NAME>(to);
        request->addChild<TOBJ_UINT16>(0);
        return request;
    };
    const Case cases[] = {
        {"move below itself", [&]() { return moved("usr.pens", "usr.pens.pens"); }},
        {"move below a descendant", [&]() { return moved("usr.pens", "usr.pens.Pen1.pens"); }},
        {"move below itself keeping the name", [&]() { return moved("usr.pens", "usr.pens.Pen1"); }},
        {"delete the root",
         []() {
             auto request = QorSim::CSimulator::makeRequest("NodeDeleted");
             request->addChild<TOBJ_NAME>("");
             return request;
         }},
        {"rename the nodes without id",
         []() {
             auto request = QorSim::CSimulator::makeRequest("NodeRenamed");
             request->addChild<TOBJ_INT64>(-1);
             request->addChild<TOBJ_NAME>("x");
             return request;
         }},
    };
    CNodeObject* root = controller->cacheRoot();
    CNodeObject* pens = controller->findNodeObjectByName("usr.pens");
    CNodeObject* pen = controller->findNodeObjectByName("usr.pens.Pen1");
    ASSERT_TRUE(root && pens && pen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = c.make();
        simulator.sendRequest(*request);
        settle();
        EXPECT_EQ(controller->cacheRoot(), root);
        EXPECT_EQ(controller->findNodeObjectByName("usr.pens"), pens);
        EXPECT_EQ(controller->findNodeObjectByName("usr.pens.Pen1"), pen);
        EXPECT_EQ(pen->getNodePath(), "usr.pens.Pen1");
        EXPECT_EQ(pens->parent(), controller->findNodeObjectByName("usr"));
    }
}

TEST_F(NodeNotifications, RenameToTheSameNameIsReportedAndFiresNothing)
{
    CNodeObject* node = controller->findNodeObjectByName("usr.vars.Real32");
    CNameRecord record;
    ASSERT_EQ(node->listenerManager().addNameListener(nullptr, &CNameRecord::changed, &record), 0);
    ASSERT_EQ(controller->listenerManager().addNameChangedGlobal(&CNameRecord::changed, &record), 0);
    nodes->notifyRenamed(node->nodeId(), "Real32");
    ASSERT_TRUE(waitUntil([&]() { return messages.size() == 1; }));
    EXPECT_NE(messages.all().front().find("NAME=CL_NODERENAMED_SAMENAME"), std::string::npos);
    EXPECT_NE(messages.all().front().find("NODENAME=usr.vars.Real32"), std::string::npos);
    settle();
    EXPECT_EQ(record.log.size(), 0u);

    nodes->notifyRenamed(node->nodeId(), "Float");
    ASSERT_TRUE(waitUntil([&]() { return record.log.size() == 2; }));
    const std::string handle = std::to_string(node->handle());
    EXPECT_EQ(record.log.all(), (std::vector<std::string>{"name " + handle, "name " + handle}));
    EXPECT_EQ(controller->findNodeObjectByName("usr.vars.Float"), node);
    EXPECT_EQ(controller->findNodeObjectByName("usr.vars.Real32"), nullptr);
    EXPECT_EQ(node->getNodePath(), "usr.vars.Float");
    controller->listenerManager().nameChangedGlobal.clear();
}

TEST_F(NodeNotifications, WillBeDeletedAnswersAckForACachedJobRootAndNakOtherwise)
{
    CEventLog log;
    CNodeWillBeDeletedCallback will;
    will.withUserData = [](int32_t, int32_t node, void* user) {
        static_cast<CEventLog*>(user)->add("will " + std::to_string(node));
    };
    will.setController(controller.get());
    will.setUserData(&log);
    controller->listenerManager().nodeWillBeDeletedGlobal.append(will);
    const int32_t jobHandle = controller->findNodeObjectByName("usr.job")->handle();

    const uint32_t below = nodes->notifyWillBeDeleted("usr.job.J0");
    auto answer = simulator.frames().waitForResponse(below, 5s);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(tagCast<TOBJ_NAK>(answer->child(0)));

    const uint32_t cached = nodes->notifyWillBeDeleted("usr.job");
    answer = simulator.frames().waitForResponse(cached, 5s);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(tagCast<TOBJ_ACK>(answer->child(0)));
    EXPECT_EQ(log.all(), std::vector<std::string>{"will " + std::to_string(jobHandle)});
    EXPECT_EQ(controller->findNodeObjectByName("usr.job"), nullptr);
    EXPECT_EQ(controller->findNodeObjectByName("usr.job.J0"), nullptr);

    const uint32_t gone = nodes->notifyWillBeDeleted("usr.job");
    answer = simulator.frames().waitForResponse(gone, 5s);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(tagCast<TOBJ_NAK>(answer->child(0)));
    controller->listenerManager().nodeWillBeDeletedGlobal.clear();
}

TEST_F(NodeNotifications, NotificationCycleIsStored)
{
    auto request = QorSim::CSimulator::makeRequest("NotificationCycle");
    request->addChild<TOBJ_INT32>(250);
    simulator.sendRequest(*request);
    EXPECT_TRUE(waitUntil([&]() { return controller->notificationCycle() == 250; }));
}

} // namespace
