#include "model/NodeTesting.h"

#include "TLV_Kovlink/model/NodeObjectCollection.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace TLV_Kovlink;
using namespace NodeTesting;

using NodeDescriptionTest = NodeTest;

TEST_F(NodeDescriptionTest, DecodesEveryFieldOfTheMaskInBitOrderAndBecomesValid)
{
    CNodeObject node(controller.get(), "usr.a");
    auto tree = description(tag<TOBJ_UINT32>(0xA18Fu), tag<TOBJ_NAME>("usr.a"), tag<TOBJ_STRING>("VAR:INT32"),
                            tag<TOBJ_UINT32>(0x22u), tag<TOBJ_INT32>(5), tag<TOBJ_REAL32>(0.0f),
                            tag<TOBJ_REAL32>(10.0f), tag<TOBJ_INT64>(77), tag<TOBJ_UINT16>(uint16_t(3)));

    EXPECT_EQ(node.updateFromTagObject(tree->firstChild()), tree->lastChild());
    EXPECT_EQ(node.varType(), TLV_Kovlink::VAR_TYPE_INT32);
    EXPECT_EQ(node.flags(), 0x22u);
    int32_t value = 0;
    EXPECT_EQ(node.getValueInt32(value), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(node.minimum(), 0.0f);
    EXPECT_EQ(node.maximum(), 10.0f);
    EXPECT_EQ(node.nodeId(), 77);
    EXPECT_EQ(node.index(), 3);
    EXPECT_EQ(node.getState(), NODE_STATE_VALUE_VALID);
}

TEST_F(NodeDescriptionTest, WrongTagForTheMaximumStopsDecodingAndLeavesTheNodeUnInitialized)
{
    CNodeObject node(controller.get(), "usr.a");
    auto tree = description(tag<TOBJ_UINT32>(0xA18Fu), tag<TOBJ_NAME>("usr.a"), tag<TOBJ_STRING>("VAR:INT32"),
                            tag<TOBJ_UINT32>(0x22u), tag<TOBJ_INT32>(5), tag<TOBJ_REAL32>(0.0f),
                            tag<TOBJ_INT32>(10), tag<TOBJ_INT64>(77), tag<TOBJ_UINT16>(uint16_t(3)));

    EXPECT_EQ(node.updateFromTagObject(tree->firstChild()), tree->child(6));
    EXPECT_EQ(node.maximum(), 0.0f);
    EXPECT_EQ(node.nodeId(), -1);
    EXPECT_EQ(node.index(), -1);
    EXPECT_EQ(node.getState(), NODE_STATE_UNINITIALIZED);
}

TEST_F(NodeDescriptionTest, TypeTextSetsOnlyTheTypesThatHaveNoValueOfTheirOwn)
{
    controller->addJobNodeType("Polyline");
    struct Case {
        const char* typeText;
        int32_t type;
        const char* typeString;
    } cases[] = {
        {"VAR:INT32", TLV_Kovlink::VAR_TYPE_UNKNOWN, "unknown"}, {"VAR:SET", TLV_Kovlink::VAR_TYPE_SET, "VAR:SET"},
        {"VAR:SELECT", TLV_Kovlink::VAR_TYPE_SELECT, "VAR:SELECT"}, {"VAR:BIN", TLV_Kovlink::VAR_TYPE_BIN, "VAR:BIN"},
        {"JOB:Polyline", TLV_Kovlink::VAR_TYPE_JOB, "JOB:Polyline"}, {"JOB:Nothing", TLV_Kovlink::VAR_TYPE_JOB, "JOB:"},
    };
    for (const Case& entry : cases) {
        CNodeObject node(controller.get(), "usr.t");
        auto tree = description(tag<TOBJ_UINT32>(0x2u), tag<TOBJ_STRING>(entry.typeText));
        node.updateFromTagObject(tree->firstChild());
        EXPECT_EQ(node.varType(), entry.type) << entry.typeText;
        EXPECT_EQ(node.getTypeString(), entry.typeString) << entry.typeText;
    }
    CNodeObject file(controller.get(), "usr.f");
    file.setVarType(TLV_Kovlink::VAR_TYPE_FILE);
    EXPECT_EQ(file.getTypeString(), "VAR:FILE");
    file.setVarType(42);
    EXPECT_EQ(file.getTypeString(), "unknown");
}

TEST_F(NodeDescriptionTest, AttributesOfKnownTextAndIntegerTypesAreKeptOthersSkipped)
{
    controller->setAttributeType(CAttributeType(5, "EditorHint", 1));
    controller->setAttributeType(CAttributeType(6, "Hidden", 7));
    controller->setAttributeType(CAttributeType(7, "Weird", 2));
    CNodeObject node(controller.get(), "usr.a");
    auto tree = description(tag<TOBJ_UINT32>(0x20000u), tag<TOBJ_UINT16>(uint16_t(4)),
                            tag<TOBJ_UINT16>(uint16_t(5)), tag<TOBJ_STRING>("slider"),
                            tag<TOBJ_UINT16>(uint16_t(6)), tag<TOBJ_INT32>(1),
                            tag<TOBJ_UINT16>(uint16_t(7)), tag<TOBJ_INT32>(3),
                            tag<TOBJ_UINT16>(uint16_t(5)), tag<TOBJ_INT32>(9));

    EXPECT_EQ(node.updateFromTagObject(tree->firstChild()), tree->lastChild());
    const auto* hint = dynamic_cast<const CStringAttribute*>(&node.attributes().findAttribute(5));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), "slider");
    EXPECT_TRUE(hint->isInternal());
    const auto* hidden = dynamic_cast<const CIntAttribute*>(&node.attributes().findAttribute(6));
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->isBoolean());
    EXPECT_EQ(hidden->value(), 1);
    EXPECT_EQ(node.attributes().findAttribute(7).id(), 0); // the default attribute
    EXPECT_EQ(node.attributes().size(), 2u);
}

TEST_F(NodeDescriptionTest, DescribingAValidNodeAgainReportsAnErrorAndUpdatesIt)
{
    CNodeObject node(controller.get(), "usr.a");
    auto first = description(tag<TOBJ_UINT32>(0x8u), tag<TOBJ_INT32>(1));
    node.updateFromTagObject(first->firstChild());
    recorder.records.clear();

    auto second = description(tag<TOBJ_UINT32>(0x8u), tag<TOBJ_INT32>(2));
    node.updateFromTagObject(second->firstChild());
    ASSERT_FALSE(recorder.records.empty());
    EXPECT_EQ(recorder.records[0].oldState, 0);
    EXPECT_EQ(recorder.records[0].newState, NODE_STATE_VALUE_VALID);
    EXPECT_EQ(recorder.records[0].result, -15);
    int32_t value = 0;
    node.getValueInt32(value);
    EXPECT_EQ(value, 2);
}

TEST_F(NodeDescriptionTest, SelectEntriesAreSplitAtCarriageReturns)
{
    CNodeObject node(controller.get(), "usr.choice");
    node.setVarType(TLV_Kovlink::VAR_TYPE_SELECT);
    node.setSelectText("a\rb\r");
    EXPECT_EQ(node.getSelectEntriesCount(), 3);

    struct Case {
        int32_t index;
        uint32_t bufferSize;
        int32_t result;
        uint32_t length;
        const char* text;
    } cases[] = {
        {0, 8, 0, 1, "a"}, {1, 8, 0, 1, "b"}, {2, 8, 0, 0, ""},
        {3, 8, -15, 8, nullptr}, {-1, 8, -15, 8, nullptr}, {0, 1, -3, 1, nullptr},
    };
    for (const Case& entry : cases) {
        char buffer[8] = "xxxxxxx";
        uint32_t length = entry.bufferSize;
        EXPECT_EQ(node.getSelectEntry(entry.index, buffer, length), entry.result) << entry.index;
        EXPECT_EQ(length, entry.length) << entry.index;
        if (entry.text) {
            EXPECT_STREQ(buffer, entry.text);
        }
    }
    uint32_t length = 0;
    EXPECT_EQ(node.getSelectEntry(0, nullptr, length), -3);

    node.setSelectText("");
    EXPECT_EQ(node.getSelectEntriesCount(), 0);
    CNodeObject text(controller.get(), "usr.text");
    text.setVarType(TLV_Kovlink::VAR_TYPE_STRING);
    text.setSelectText("a\rb");
    EXPECT_EQ(text.getSelectEntriesCount(), 0);
    EXPECT_EQ(text.getSelectEntry(0, nullptr, length), -4);
}

TEST_F(NodeDescriptionTest, NewChildrenGetIndicesAboveTheirSiblings)
{
    CNodeObject root(controller.get(), "");
    EXPECT_TRUE(root.isRoot());
    EXPECT_EQ(root.varType(), TLV_Kovlink::VAR_TYPE_SET);
    CNodeObject set(controller.get(), "usr");
    set.setParent(&root);
    set.setVarType(TLV_Kovlink::VAR_TYPE_SET);

    CNodeObject a(controller.get(), "usr.a"), b(controller.get(), "usr.b"), c(controller.get(), "usr.c");
    for (CNodeObject* child : {&a, &b, &c})
        child->setParent(&set);
    EXPECT_EQ(a.index(), -1);
    EXPECT_EQ(b.index(), 0);
    EXPECT_EQ(c.index(), 1);
    EXPECT_EQ(c.composeFullName(), "usr.c");
    EXPECT_EQ(c.getParentPath(), "usr");

    CNodeObject moved(controller.get(), "other.m");
    moved.setIndex(7);
    moved.setParent(&set);
    EXPECT_EQ(moved.index(), 7);
    EXPECT_EQ(moved.composeFullName(), "usr.m");
    const std::vector<CNodeObject*> subtree = set.collectSubtree();
    ASSERT_EQ(subtree.size(), 5u);
    EXPECT_EQ(subtree.back(), &set);

    // A value node takes no children.
    CNodeObject value(controller.get(), "usr.v");
    value.setVarType(TLV_Kovlink::VAR_TYPE_INT32);
    CNodeObject orphan(controller.get(), "usr.v.x");
    orphan.setParent(&value);
    EXPECT_TRUE(value.children().empty());
}

// The highest index is kept rather than found by walking the siblings: after
// siblings were renumbered, moved away or came with their own index, a new
// child still lands just above the highest sibling left.
TEST_F(NodeDescriptionTest, NewChildLandsAboveTheHighestSiblingAfterRenumberingAndRemovals)
{
    CNodeObject set(controller.get(), "usr");
    set.setVarType(TLV_Kovlink::VAR_TYPE_SET);
    std::vector<std::unique_ptr<CNodeObject>> nodes;
    std::vector<CNodeObject*> attached;
    uint32_t random = 12345;
    const auto next = [&random](uint32_t range) {
        random = random * 1103515245u + 12345u;
        return (random >> 16) % range;
    };
    for (int step = 0; step < 600; ++step) {
        const uint32_t action = attached.empty() ? 0 : next(4);
        if (action == 0) {
            nodes.push_back(std::make_unique<CNodeObject>(controller.get(), "usr.n" + std::to_string(step)));
            CNodeObject* child = nodes.back().get();
            if (next(3) == 0)
                child->setIndex(int32_t(next(40)));
            const int32_t own = child->index();
            int32_t highest = -2;
            for (const CNodeObject* sibling : attached)
                highest = std::max(highest, sibling->index());
            child->setParent(&set);
            ASSERT_EQ(child->index(), !attached.empty() && highest >= own ? highest + 1 : own) << "step " << step;
            attached.push_back(child);
        } else if (action == 1) {
            const size_t which = next(uint32_t(attached.size()));
            attached[which]->setParent(nullptr);
            attached.erase(attached.begin() + long(which));
        } else if (action == 2) {
            // Siblings shift down, as when one before them is deleted.
            for (CNodeObject* sibling : attached)
                sibling->setIndex(sibling->index() - 1);
        } else {
            attached[next(uint32_t(attached.size()))]->setIndex(int32_t(next(60)));
        }
    }
    EXPECT_EQ(set.children(), attached);
    for (CNodeObject* child : attached)
        child->setParent(nullptr);
}

TEST_F(NodeDescriptionTest, CollectionTakesOnlyNodesOfItsController)
{
    CNodeObjectCollection collection(controller.get());
    CNodeObject own(controller.get(), "usr.a");
    CNodeObject foreign(nullptr, "usr.b");
    EXPECT_EQ(collection.add(&own), 0);
    EXPECT_EQ(collection.add(&foreign), -15);
    EXPECT_EQ(collection.add(nullptr), -15);
    EXPECT_EQ(collection.nodes().size(), 1u);
}
