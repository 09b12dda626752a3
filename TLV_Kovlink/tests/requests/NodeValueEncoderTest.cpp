/*
 * Encodes CNodeObject values into request trees with appendNodeValue and checks the tag objects
 * that come out. encode() hands a node to the encoder with a fresh tree, and Encoded keeps that
 * tree together with the result code, so that a test can look at children by position. The
 * children follow the order mask, type text, flags, value, node id; value and id can be absent,
 * and the mask in front tells which of the two follow. The last test writes nodes through a
 * controller to see which of them reach the simulator.
 */
#include "receive/ControllerFixture.h"

#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/NodeSetRequest.h"
#include "TLV_Kovlink/requests/NodeValueEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TLV_Kovlink;
using namespace ControllerTesting;

namespace {

struct Encoded {
    int32_t result;
    // The tree is owned here, so the pointers at() returns stay good while the Encoded exists,
    // also after encode() has returned it by value.
    std::unique_ptr<TOBJ_REQUEST> tree = std::make_unique<TOBJ_REQUEST>();
    std::vector<uint16_t> types() const
    {
        std::vector<uint16_t> found;
        for (const TAGOBJECT* child = tree->firstChild(); child; child = child->nextSibling())
            found.push_back(child->type());
        return found;
    }
    // Gives null when the child is of another tag type, so a test that is unsure of the type
    // asserts the pointer before reading through it.
    template <class T>
    const T* at(int index) const { return tagCast<T>(tree->child(index)); }
};

Encoded encode(const CNodeObject& node)
{
    Encoded encoded;
    encoded.result = appendNodeValue(encoded.tree.get(), &node);
    return encoded;
}

} // namespace

TEST(NodeValueEncoderTest, Int32NodeWithIdIsDescribedByIdTypeFlagsAndValue)
{
    CNodeObject node(nullptr, "usr.counter");
    node.setVarType(TLV_Kovlink::VAR_TYPE_INT32);
    node.setFlags(0x22);
    node.setNodeId(42);
    node.setPendingInteger(-17);
    const Encoded encoded = encode(node);
    ASSERT_EQ(encoded.result, 0);
    ASSERT_EQ(encoded.types(), (std::vector<uint16_t>{TAG_UINT32, TAG_STRING, TAG_UINT32, TAG_INT32, TAG_INT64}));
    // 0x200E is 0x2000 for the id, 0x0008 for the value and 0x0006 for type text and flags.
    EXPECT_EQ(encoded.at<TOBJ_UINT32>(0)->value, 0x200Eu);
    EXPECT_EQ(encoded.at<TOBJ_STRING>(1)->text(), "VAR:INT32");
    EXPECT_EQ(encoded.at<TOBJ_UINT32>(2)->value, 0x22u);
    EXPECT_EQ(encoded.at<TOBJ_INT32>(3)->value, -17);
    EXPECT_EQ(encoded.at<TOBJ_INT64>(4)->value, 42);

    // An id of -1 counts as none: the mask loses 0x2000 and the trailing INT64 is left out, so
    // five children become four.
    node.setNodeId(-1);
    const Encoded withoutId = encode(node);
    EXPECT_EQ(withoutId.at<TOBJ_UINT32>(0)->value, 0x000Eu);
    EXPECT_EQ(withoutId.types().size(), 4u);
}

TEST(NodeValueEncoderTest, EachTypeGetsItsTypeTextAndValueObject)
{
    const struct {
        int32_t type;
        const char* typeText;
        uint16_t valueType;
    } cases[] = {
        {TLV_Kovlink::VAR_TYPE_INT64, "VAR:INT64", TAG_INT64},     {TLV_Kovlink::VAR_TYPE_REAL32, "VAR:REAL32", TAG_REAL32},
        {TLV_Kovlink::VAR_TYPE_REAL64, "VAR:REAL64", TAG_REAL64},  {TLV_Kovlink::VAR_TYPE_BOOLEAN, "VAR:BOOLEAN", TAG_BOOLEAN},
        {TLV_Kovlink::VAR_TYPE_STRING, "VAR:STRING", TAG_STRING},  {TLV_Kovlink::VAR_TYPE_SELECT, "VAR:STRING", TAG_STRING},
        {TLV_Kovlink::VAR_TYPE_TEXT, "VAR:TEXT", TAG_STRING},
    };
    for (const auto& entry : cases) {
        CNodeObject node(nullptr, "usr.value");
        node.setVarType(entry.type);
        // isTextType has to cover SELECT and TEXT as well as STRING, or those nodes would get the
        // integer 7 and miss the text expected below.
        if (isTextType(entry.type))
            node.setPendingText("Mode <2>");
        else if (entry.type == TLV_Kovlink::VAR_TYPE_REAL32 || entry.type == TLV_Kovlink::VAR_TYPE_REAL64)
            node.setPendingReal(1.5);
        else
            node.setPendingInteger(7);
        const Encoded encoded = encode(node);
        ASSERT_EQ(encoded.result, 0) << entry.typeText;
        EXPECT_EQ(encoded.at<TOBJ_STRING>(1)->text(), entry.typeText);
        ASSERT_TRUE(encoded.tree->child(3)) << entry.typeText;
        EXPECT_EQ(encoded.tree->child(3)->type(), entry.valueType) << entry.typeText;
        // INT64 and REAL32 are checked by tag type alone. For BOOLEAN the pending 7 has to come
        // out as true.
        if (entry.valueType == TAG_STRING) {
            EXPECT_EQ(encoded.at<TOBJ_STRING>(3)->text(), "Mode <2>");
        } else if (entry.valueType == TAG_BOOLEAN) {
            EXPECT_TRUE(encoded.at<TOBJ_BOOLEAN>(3)->value);
        } else if (entry.valueType == TAG_REAL64) {
            EXPECT_EQ(encoded.at<TOBJ_REAL64>(3)->value, 1.5);
        }
    }
}

TEST(NodeValueEncoderTest, TextNodeWithoutTextIsSentWithoutValue)
{
    CNodeObject node(nullptr, "usr.name");
    node.setVarType(TLV_Kovlink::VAR_TYPE_STRING);
    node.setNodeId(5);
    const Encoded encoded = encode(node);
    ASSERT_EQ(encoded.result, 0);
    // 0x2006 lacks 0x0008, the value bit, so the id moves up to index 3, where a value would
    // otherwise stand.
    EXPECT_EQ(encoded.at<TOBJ_UINT32>(0)->value, 0x2006u);
    EXPECT_EQ(encoded.types(), (std::vector<uint16_t>{TAG_UINT32, TAG_STRING, TAG_UINT32, TAG_INT64}));

    node.setPendingText(""); // an empty text is a value
    EXPECT_EQ(encode(node).at<TOBJ_UINT32>(0)->value, 0x200Eu);
}

TEST(NodeValueEncoderTest, OddBinaryIsSentAsWholeWordsWithTheOddFlag)
{
    CNodeObject node(nullptr, "usr.blob");
    node.setVarType(TLV_Kovlink::VAR_TYPE_BIN);
    const uint8_t bytes[] = {0x11, 0x22, 0x33, 0x44, 0x55};
    node.setPendingBinary(bytes, sizeof bytes);
    const Encoded encoded = encode(node);
    ASSERT_EQ(encoded.result, 0);
    const auto* bin = encoded.at<TOBJ_BIN>(3);
    ASSERT_TRUE(bin);
    // Five bytes fill (5 + 1) / 2 = 3 words. The odd flag marks the last byte as padding, so
    // bytes() returns five bytes and not six.
    EXPECT_EQ(bin->wordCount(), 3u);
    EXPECT_TRUE(bin->isOdd());
    EXPECT_FALSE(bin->isBorrowed());
    EXPECT_EQ(bin->bytes(), std::vector<uint8_t>(bytes, bytes + 5));
    EXPECT_EQ(bin->data()[2], 0x5500); // the sixth byte is 0
    // On the wire the bytes come in their own order.
    const auto wire = serializeFrameBigEndian(*encoded.tree);
    // The first byte of a pair sits in the high half of its word, 0x1122 for the first one, so
    // big-endian output restores 11 22 33 44 55. Searching for the run keeps the check independent
    // of the headers before it.
    const std::vector<uint8_t> expected(bytes, bytes + 5);
    EXPECT_NE(std::search(wire.begin(), wire.end(), expected.begin(), expected.end()), wire.end());
}

TEST(NodeValueEncoderTest, UndescribableTypesAndMissingArgumentsGiveMinusFifteen)
{
    // A type that can't be described gives the same -15 as a null tree or a null node, so a caller
    // can't tell the causes apart by the code.
    for (int32_t type : {TLV_Kovlink::VAR_TYPE_SET, TLV_Kovlink::VAR_TYPE_JOB, TLV_Kovlink::VAR_TYPE_UNKNOWN, TLV_Kovlink::VAR_TYPE_FILE}) {
        CNodeObject node(nullptr, "usr.set");
        node.setVarType(type);
        EXPECT_EQ(encode(node).result, -15) << type;
    }
    CNodeObject node(nullptr, "usr.x");
    EXPECT_EQ(appendNodeValue(nullptr, &node), -15);
    TOBJ_REQUEST tree;
    EXPECT_EQ(appendNodeValue(&tree, nullptr), -15);
}

TEST_F(ControllerTest, WritingASetNodeSendsNothingAndAValueNodeIsSent)
{
    // The ack lets the accepted write at the end of the test succeed; the refused writes return
    // before a frame goes out.
    simulator.setCommandHandler("ND_Set", [](const QorSim::CCommandContext& c) { return QorSim::CAnswer::ack(c.requestId()); });
    CNodeObject set(controller.get(), "usr.set");
    set.setVarType(TLV_Kovlink::VAR_TYPE_SET);
    EXPECT_EQ(writeNodeValue(controller.get(), &set, false), -15);
    EXPECT_EQ(writeNodeValue(controller.get(), nullptr, false), -15);

    CNodeObject value(controller.get(), "usr.value");
    value.setVarType(TLV_Kovlink::VAR_TYPE_INT32);
    value.setNodeId(42);
    value.setPendingInteger(3);
    EXPECT_EQ(writeNodeValue(controller.get(), &value, false), 0);
    const auto frames = simulator.frames().frames();
    ASSERT_EQ(frames.size(), 1u); // only the INT32 node went out
    EXPECT_EQ(frames[0].command, "ND_Set");
    // Child 0 holds the command name, so the mask that opens the node description is child 1.
    const auto* mask = tagCast<TOBJ_UINT32>(frames[0].child(1));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->value, 0x200Eu);
}
