/*
 * Checks how node attributes are written as ND_Set or ND_Set_Sync frames and how the answers turn
 * into results. In a single node's frame, child 1 is a mask of the fields sent, the path follows,
 * then the values, and the node id comes last if it is known. The tests read these children from
 * the recorded frame, and steer the answers by refusing a path or by installing a handler.
 * Collections are checked by their result, which depends on the items of the answer.
 */
#include "receive/ControllerFixture.h"

#include "QorSim/NodeSetCommands.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/model/NodeObjectCollection.h"
#include "TLV_Kovlink/requests/NodeSetRequest.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TLV_Kovlink;
using namespace ControllerTesting;

namespace {

class NodeSetRequestTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        commands = QorSim::installNodeSetCommands(simulator);
    }

    // The arguments of the only ND_Set the simulator received, as tag types.
    QorSim::CRecordedFrame onlyFrame()
    {
        // ASSERT macros cannot be used in a function that returns a value, so an empty log gives a
        // default frame; callers check its tree before they read children. Callers also clear the
        // log between requests, as a second frame fails the check here.
        const auto frames = simulator.frames().frames();
        EXPECT_EQ(frames.size(), 1u);
        return frames.empty() ? QorSim::CRecordedFrame() : frames[0];
    }

    // Kept so that a test can change the answers after installation, such as refusing one path.
    std::shared_ptr<QorSim::CNodeSetCommands> commands;
};

} // namespace

TEST_F(NodeSetRequestTest, FlagWordIsSentByPathWithTheIdOnlyWhenKnown)
{
    // Id -1 means not known. A known id adds a bit to the mask, 0x0005 + 0x2000 = 0x2005, and one
    // child at the end, 5 instead of 4.
    struct Case {
        int64_t nodeId;
        uint32_t mask;
        int childCount;
    } cases[] = {{-1, 0x0005, 4}, {12, 0x2005, 5}};
    for (const Case& entry : cases) {
        simulator.frames().clear();
        CNodeObject node(controller.get(), "usr.flags");
        node.setNodeId(entry.nodeId);
        CLibraryRequestNDSet request(&node, false);
        request.setController(controller.get());
        request.setFlagWrite(0x21);
        EXPECT_EQ(request.execute(), 0);
        const QorSim::CRecordedFrame frame = onlyFrame();
        ASSERT_TRUE(frame.tree);
        EXPECT_EQ(frame.tree->childCount(), entry.childCount);
        EXPECT_EQ(tagCast<TOBJ_UINT32>(frame.child(1))->value, entry.mask);
        EXPECT_EQ(tagCast<TOBJ_NAME>(frame.child(2))->text(), "usr.flags");
        EXPECT_EQ(tagCast<TOBJ_UINT32>(frame.child(3))->value, 0x21u);
        if (entry.nodeId != -1) {
            EXPECT_EQ(tagCast<TOBJ_INT64>(frame.child(4))->value, entry.nodeId);
        }
    }
}

TEST_F(NodeSetRequestTest, RangeAndUnitAreSentAsTheirFieldsAndRefusalIsMinusFifteen)
{
    EXPECT_EQ(writeNodeRange(controller.get(), "usr.r", 12, 0.0f, 10.0f, false), 0);
    QorSim::CRecordedFrame frame = onlyFrame();
    ASSERT_TRUE(frame.tree);
    // The id is known, so its bit is set here too: 0x2000 + 0x0181.
    EXPECT_EQ(tagCast<TOBJ_UINT32>(frame.child(1))->value, 0x2181u);
    EXPECT_EQ(tagCast<TOBJ_NAME>(frame.child(2))->text(), "usr.r");
    EXPECT_EQ(tagCast<TOBJ_REAL32>(frame.child(3))->value, 0.0f);
    EXPECT_EQ(tagCast<TOBJ_REAL32>(frame.child(4))->value, 10.0f);
    EXPECT_EQ(tagCast<TOBJ_INT64>(frame.child(5))->value, 12);

    simulator.frames().clear();
    commands->refuseNodePath("usr.u");
    EXPECT_EQ(writeNodeUnit(controller.get(), "usr.u", -1, "mm", true), -15);
    frame = onlyFrame();
    ASSERT_TRUE(frame.tree);
    // The true passed above selects the synchronous command; false gave ND_Set in the other tests.
    EXPECT_EQ(frame.command, "ND_Set_Sync");
    EXPECT_EQ(tagCast<TOBJ_UINT32>(frame.child(1))->value, 0x0011u);
    EXPECT_EQ(tagCast<TOBJ_STRING>(frame.child(3))->text(), "mm");
    // With id -1 the mask lacks 0x2000 and no id child follows the unit.
    EXPECT_EQ(frame.tree->childCount(), 4);
}

TEST_F(NodeSetRequestTest, CollectionResultNeedsAnAckForEveryItem)
{
    CNodeObjectCollection collection(controller.get());
    CNodeObject a(controller.get(), "usr.a"), b(controller.get(), "usr.b");
    for (CNodeObject* node : {&a, &b}) {
        node->setVarType(TLV_Kovlink::VAR_TYPE_INT32);
        collection.add(node);
    }
    a.setNodeId(1);
    b.setNodeId(2);

    struct Case {
        const char* what;
        std::function<QorSim::CAnswer(uint32_t)> answer;
        int32_t result;
    } cases[] = {
        {"ACK, ACK", [](uint32_t id) {
             QorSim::CAnswer answer;
             auto& piece = answer.addPiece(id);
             piece.addChild<TOBJ_ACK>();
             piece.addChild<TOBJ_ACK>();
             return answer;
         }, 0},
        {"ACK, NAK", [](uint32_t id) {
             QorSim::CAnswer answer;
             auto& piece = answer.addPiece(id);
             piece.addChild<TOBJ_ACK>();
             // One NAK is enough for -15, even after an ACK.
             piece.addChild<TOBJ_NAK>();
             return answer;
         }, -15},
        {"no items", [](uint32_t id) {
             QorSim::CAnswer answer;
             // A piece without children refuses nothing and counts as success.
             answer.addPiece(id);
             return answer;
         }, 0},
    };
    for (const Case& entry : cases) {
        // entry refers to an element of cases, which lives until the test ends, so the handler may
        // hold a reference to it.
        simulator.setCommandHandler("ND_Set", [&](const QorSim::CCommandContext& c) { return entry.answer(c.requestId()); });
        EXPECT_EQ(collection.write(false), entry.result) << entry.what;
    }

    // A node the encoder cannot describe stops the request before sending.
    CNodeObject set(controller.get(), "usr.set");
    set.setVarType(TLV_Kovlink::VAR_TYPE_SET);
    collection.add(&set);
    simulator.frames().clear();
    // One such node fails the whole write: the two valid nodes are not sent either, and this -15
    // comes without any answer.
    EXPECT_EQ(collection.write(false), -15);
    EXPECT_EQ(simulator.frames().size(), 0u);
}
