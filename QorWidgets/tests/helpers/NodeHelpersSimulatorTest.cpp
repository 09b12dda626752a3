#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/helpers/NodeValueHelpers.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "support/FrameProxyFixture.h"

#include <gtest/gtest.h>

namespace {

class NodeHelpersSimulatorTest : public FrameProxyTesting::FrameProxyTest
{
protected:
    void SetUp() override
    {
        writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(nodes, &nodes->tree()));
        FrameProxyTest::SetUp();
    }
};

} // namespace

TEST_F(NodeHelpersSimulatorTest, BinaryWriteOnlyWhenChangedAndStringRead)
{
    const HNodeObject bin = node("usr.vars.Bin");
    ASSERT_NE(bin, -1);
    // The node holds 01 02 03 04 05 in controller order; host words swap each pair.
    const QByteArray controller = CKovlinkQUtils::getBinaryVariableValue(ctrl, bin);
    ASSERT_EQ(controller, QByteArray::fromHex("0102030405"));
    QByteArray host = controller;
    CRawLinesHelper::convertFromControllerEndianess(CRawLinesHelper::controllerByteOrder(), host);
    const size_t before = countCommand("ND_Set");
    EXPECT_FALSE(setBinaryNodeValue(ctrl, bin, host));
    settle(50);
    EXPECT_EQ(countCommand("ND_Set"), before);

    EXPECT_TRUE(setBinaryNodeValue(ctrl, bin, host + QByteArray(1, '\0')));
    EXPECT_TRUE(waitFor([&]() { return countCommand("ND_Set") == before + 1; }));

    EXPECT_EQ(CKovlinkQUtils::getValueAsString(ctrl, node("usr.vars.String")), "text");
    EXPECT_EQ(CKovlinkQUtils::getValueAsString(-1, node("usr.vars.String")), "");
    EXPECT_EQ(CKovlinkQUtils::getValueAsString(ctrl, -1), "");
}
