#include "api/ApiFixture.h"

#include "QorSim/NodeAttributeCommands.h"
#include "QorSim/NodeTree.h"
#include "TLV_Kovlink/model/AttributeTypes.h"
#include "TLV_Kovlink/model/Controller.h"

#include <cstring>
#include <string>

using namespace ApiTesting;

namespace {

// A controller that announces attributes and describes its nodes with them.
class EditorHintApiTest : public ApiTest
{
protected:
    EditorHintApiTest()
        : nodes(QorSim::installNodeTreeCommands(simulator)),
          attributes(QorSim::installNodeAttributeCommands(simulator, nodes))
    {
    }

    void SetUp() override
    {
        ApiTest::SetUp();
        attributes->setStringAttribute("usr.vars.Int32", 5, "spinbox");
        attributes->setStringAttribute("usr.vars.String", 5, std::string(200, 'h'));
        attributes->setStringAttribute("usr.vars.String", 2, "a comment");
        SetAttributes();
        ctrl = detect();
        ASSERT_GT(ctrl, 0);
        // What the connect sequence learns from the controller.
        auto controller = TLV_Kovlink::CControllerCollection::instance().getController(ctrl);
        ASSERT_TRUE(controller);
        controller->addFeature({"Attributes", 1, 0});
        controller->setAttributeType(TLV_Kovlink::CAttributeType(2, "Comment", 1));
        controller->setAttributeType(TLV_Kovlink::CAttributeType(5, "EditorHint", 1));
        ASSERT_EQ(EnableVariableCache(ctrl), 0);
    }

    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
    std::shared_ptr<QorSim::CNodeAttributeCommands> attributes;
    HController ctrl = -1;
};

} // namespace

TEST_F(EditorHintApiTest, HintComesFromTheNodesAttributeAndIsCutTo127Characters)
{
    char hint[128];
    std::memset(hint, 'x', sizeof hint);
    EXPECT_EQ(GetEditorHint(ctrl, GetNodeFromCache(ctrl, "usr.vars.Int32"), hint), 0);
    EXPECT_STREQ(hint, "spinbox");
    EXPECT_EQ(hint[127], 0); // the rest of the buffer is emptied

    EXPECT_EQ(GetEditorHint(ctrl, GetNodeFromCache(ctrl, "usr.vars.String"), hint), 0);
    EXPECT_EQ(std::string(hint), std::string(127, 'h'));

    EXPECT_EQ(GetEditorHint(ctrl, GetNodeFromCache(ctrl, "usr.vars.Real32"), hint), 0);
    EXPECT_STREQ(hint, "");
    // The attributes do not disturb the rest of the description.
    int value = 0;
    EXPECT_EQ(GetNodeValueInt32(ctrl, GetNodeFromCache(ctrl, "usr.vars.Int32"), &value), 0);
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(simulator.frames().waitFor(
        [](const QorSim::CRecordedFrame& frame) {
            const auto* mask = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_UINT32>(frame.child(2));
            return frame.command == "ND_GetSubtrees" && mask && (mask->value & 0x10000);
        },
        1s));
}
