#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/helpers/NodeValueHelpers.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "support/FrameProxyFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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

// A read checks the value's last byte against what it put there before the
// copy: values ending in either of those bytes still read whole.
TEST_F(NodeHelpersSimulatorTest, BinaryReadOfValuesEndingInTheMarkBytes)
{
    const HNodeObject bin = node("usr.vars.Bin");
    ASSERT_NE(bin, -1);
    // Equal bytes read the same in either byte order.
    for (const QByteArray& value : {QByteArray(10, '\0'), QByteArray(8, '\xff'), QByteArray(9, '\0')}) {
        ASSERT_EQ(SetNodeValueBin(ctrl, bin, value.constData(), unsigned(value.size())), 0);
        EXPECT_EQ(CKovlinkQUtils::getBinaryVariableValue(ctrl, bin), value) << value.toHex().constData();
    }
}

// Writes on another thread change the value's length between the length and the
// copy call: every read still gives one whole value, never an empty or padded one.
TEST_F(NodeHelpersSimulatorTest, BinaryReadGivesWholeValuesWhileAnotherThreadWrites)
{
    const HNodeObject bin = node("usr.vars.Bin");
    ASSERT_NE(bin, -1);
    // Equal bytes read the same in either byte order.
    const QByteArray shortValue(64, 'a');
    const QByteArray longValue(4096, 'b');
    ASSERT_EQ(SetNodeValueBin(ctrl, bin, shortValue.constData(), unsigned(shortValue.size())), 0);
    std::atomic<bool> stop{false};
    std::thread writer([&]() {
        for (int i = 0; !stop; ++i) {
            const QByteArray& value = i % 2 ? longValue : shortValue;
            SetNodeValueBin(ctrl, bin, value.constData(), unsigned(value.size()));
            // Bursts, not a value that never holds still: a read that keeps
            // colliding with writes may give up.
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    int wrong = 0;
    for (int i = 0; i < 20000; ++i) {
        const QByteArray read = CKovlinkQUtils::getBinaryVariableValue(ctrl, bin);
        wrong += read != shortValue && read != longValue;
    }
    stop = true;
    writer.join();
    EXPECT_EQ(wrong, 0);
}
