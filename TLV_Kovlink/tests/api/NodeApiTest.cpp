#include "api/NodeApiFixture.h"

#include "requests/RequestFixture.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace ApiTesting;
using RequestTesting::describeArguments;

namespace {

bool contains(const std::vector<std::string>& items, const std::string& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

TEST_F(NodeApiTest, ValueWriteIsCheckedSentAndAnswered)
{
    const HNodeObject h = node("usr.vars.Int32");
    const int64_t id = nodes->tree().idOf("usr.vars.Int32");
    float min = -1;
    float max = -1;
    EXPECT_EQ(GetMin(ctrl, h, &min), 0);
    EXPECT_EQ(GetMax(ctrl, h, &max), 0);
    EXPECT_EQ(min, 0.0f);
    EXPECT_EQ(max, 100.0f);

    size_t mark = simulator.frames().size();
    const int stateBefore = GetNodeState(ctrl, h);
    EXPECT_EQ(SetNodeValueInt32(ctrl, h, 101), -1);
    int value = 0;
    EXPECT_EQ(GetNodeValueInt32(ctrl, h, &value), 0);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(GetNodeState(ctrl, h), stateBefore);

    EXPECT_EQ(SetNodeValueInt32(ctrl, h, 7), 0);
    EXPECT_EQ(commandsSince(mark), std::vector<std::string>{});
    EXPECT_EQ(WriteNode(ctrl, h), 0);
    EXPECT_EQ(commandsSince(mark), std::vector<std::string>{"ND_Set"});
    const auto frame = simulator.frames().waitForCommand("ND_Set", 1s);
    ASSERT_TRUE(frame);
    const auto items = describeArguments(*frame);
    EXPECT_TRUE(contains(items, "INT32 7")) << testing::PrintToString(items);
    EXPECT_TRUE(contains(items, "INT64 " + std::to_string(id))) << testing::PrintToString(items);
    EXPECT_TRUE(contains(items, "NAME VAR:INT32") || contains(items, "STRING VAR:INT32"))
        << testing::PrintToString(items);
    EXPECT_EQ(GetNodeState(ctrl, h), 9);

    writes->refuseNode(id);
    EXPECT_EQ(SetNodeValueInt32(ctrl, h, 8), 0);
    EXPECT_EQ(WriteNode(ctrl, h), -15);
    EXPECT_EQ(GetNodeState(ctrl, h), 4);
    writes->acceptAll();

    mark = simulator.frames().size();
    EXPECT_EQ(SetNodeValueInt32(ctrl, h, 9), 0);
    EXPECT_EQ(WriteNodeSync(ctrl, h), 0);
    EXPECT_EQ(commandsSince(mark), std::vector<std::string>{"ND_Set_Sync"});

    // With the cache, reads are answered from it; the controller lacks the
    // feature for limits and units.
    mark = simulator.frames().size();
    EXPECT_EQ(ReadNode(ctrl, h), 0);
    EXPECT_EQ(SetNodeMinMax(ctrl, h, 1.0f, 0.0f), -10);
    EXPECT_EQ(SetNodeUnit(ctrl, h, "m"), -10);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(commandsSince(mark), std::vector<std::string>{});
}

TEST_F(NodeApiTest, TypedSettersCheckTheRangeAsFloats)
{
    const HNodeObject h = node("usr.vars.Int64");
    EXPECT_EQ(SetNodeValueInt64(ctrl, h, 16777217), 0); // no range: every value
    const HNodeObject ranged = node("usr.vars.Int32");
    struct Case {
        int value;
        int result;
    } cases[] = {{-1, -1}, {0, 0}, {100, 0}, {101, -1}};
    for (const Case& entry : cases)
        EXPECT_EQ(SetNodeValueInt32(ctrl, ranged, entry.value), entry.result) << entry.value;
    EXPECT_EQ(SetNodeValueReal64(ctrl, ranged, 5.0), 0);
    EXPECT_EQ(SetNodeValueInt32(ctrl, -1, 1), -15);
    EXPECT_EQ(SetNodeValueInt32(-1, ranged, 1), -15);
}

TEST_F(NodeApiTest, TextsAreFetchedInTwoCalls)
{
    const HNodeObject h = node("usr.vars.Int32");
    const std::string path = "usr.vars.Int32";
    ASSERT_EQ(GetNodeNameLen(ctrl, h), int(path.size()));
    std::vector<char> buffer(path.size() + 1, 'x');
    EXPECT_EQ(GetNodeName(ctrl, h, buffer.data(), int(path.size())), -3);
    EXPECT_EQ(std::string(buffer.data(), path.size()), path);
    EXPECT_EQ(buffer[path.size()], 'x'); // no terminator written
    EXPECT_EQ(GetNodeName(ctrl, h, buffer.data(), int(buffer.size())), 0);
    EXPECT_STREQ(buffer.data(), path.c_str());
    EXPECT_EQ(GetNodeName(ctrl, h, buffer.data(), -1), -15);

    char last[8];
    EXPECT_EQ(GetNodeLastNameLen(ctrl, h), 5);
    EXPECT_EQ(GetNodeLastName(ctrl, h, last, sizeof last), 0);
    EXPECT_STREQ(last, "Int32");

    ASSERT_EQ(GetNodeValueStringLen(ctrl, h), 2);
    char value[3] = {'y', 'y', 'y'};
    EXPECT_EQ(GetNodeValueString(ctrl, h, value, 2), -3);
    EXPECT_EQ(value[0], 'y');
    EXPECT_EQ(GetNodeValueString(ctrl, h, value, 3), 0);
    EXPECT_STREQ(value, "42");

    int length = 0;
    EXPECT_EQ(GetNodeTypeStringLen(ctrl, h, &length), 0);
    EXPECT_EQ(length, 9);
    char type[10];
    EXPECT_EQ(GetNodeTypeString(ctrl, h, type, 9), -3);
    EXPECT_EQ(GetNodeTypeString(ctrl, h, type, 10), 0);
    EXPECT_STREQ(type, "VAR:INT32");

    EXPECT_EQ(GetUnitLen(ctrl, h, &length), 0);
    EXPECT_EQ(length, 2);
    char unit[3];
    EXPECT_EQ(GetUnit(ctrl, h, unit, 2), -6);
    EXPECT_EQ(GetUnit(ctrl, h, unit, 3), 0);
    EXPECT_STREQ(unit, "mm");

    // Types without a text form.
    EXPECT_EQ(GetNodeValueString(ctrl, node("usr.vars.Set"), value, 3), -4);
    EXPECT_EQ(GetNodeValueString(ctrl, node("usr.vars.Bin"), value, 3), -4);
    EXPECT_EQ(GetNodeValueBinCopyLen(ctrl, node("usr.vars.Bin")), 5);
    EXPECT_EQ(GetNodeValueBinCopyLen(ctrl, h), -15);

    // The copy goes whole into a buffer of that length or longer, never into a shorter one.
    char bin[7] = {9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(GetNodeValueBinCopy(ctrl, node("usr.vars.Bin"), bin, 4), -15);
    EXPECT_EQ(GetNodeValueBinCopy(ctrl, node("usr.vars.Bin"), bin, 7), 0);
    EXPECT_EQ(std::string(bin, 7), std::string("\1\2\3\4\5\11\11", 7));
    EXPECT_EQ(GetNodeValueBinCopy(ctrl, h, bin, 7), -15);
    // An odd length written by the client is kept; its host-order words are
    // held big-endian, so the last word's zero pad byte comes first.
    ASSERT_EQ(SetNodeValueBin(ctrl, node("usr.vars.Bin"), "abc", 3), 0);
    EXPECT_EQ(GetNodeValueBinCopyLen(ctrl, node("usr.vars.Bin")), 3);
    EXPECT_EQ(GetNodeValueBinCopy(ctrl, node("usr.vars.Bin"), bin, 3), 0);
    EXPECT_EQ(std::string(bin, 3), std::string("ba\0", 3));
}

TEST_F(NodeApiTest, SelectEntriesAreCountedAndCopied)
{
    const HNodeObject h = node("usr.vars.Select");
    int count = 0;
    EXPECT_EQ(GetSelectEntriesCount(ctrl, h, &count), 0);
    EXPECT_EQ(count, 3);
    int length = -1;
    EXPECT_EQ(GetSelectEntryLength(ctrl, h, 1, &length), 0);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(GetSelectEntryLength(ctrl, h, 3, &length), 0);
    EXPECT_EQ(length, 0);
    char entry[2];
    EXPECT_EQ(GetSelectEntry(ctrl, h, 2, entry, 1), -3);
    EXPECT_EQ(GetSelectEntry(ctrl, h, 2, entry, 2), 0);
    EXPECT_STREQ(entry, "c");
    EXPECT_EQ(GetSelectEntry(ctrl, h, 3, entry, 2), -15);
    EXPECT_EQ(GetSelectEntry(ctrl, node("usr.vars.Int32"), 0, entry, 2), -4);
    EXPECT_EQ(GetSelectEntriesCount(ctrl, node("usr.vars.Int32"), &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(NodeApiTest, NodeInformationWithoutPartsHasEmptyTexts)
{
    const HNodeObject h = node("usr.vars.Int32");
    TLV_NODEINFO* info = GetNodeInfoExt(ctrl, h, 0);
    ASSERT_NE(info, nullptr);
    for (const char* text : {info->fullName, info->name, info->parentPath, info->value, info->selectEntries,
                             info->unit, info->typeText}) {
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "");
    }
    EXPECT_EQ(info->handle, h);
    EXPECT_EQ(info->id, nodes->tree().idOf("usr.vars.Int32"));
    EXPECT_EQ(info->type, VAR_TYPE_INT32);
    EXPECT_EQ(info->max, 100.0f);
    DestroyNodeInfo(info);

    info = GetNodeInfo(ctrl, h);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->fullName, "usr.vars.Int32");
    EXPECT_STREQ(info->name, "Int32");
    EXPECT_STREQ(info->parentPath, "usr.vars");
    EXPECT_STREQ(info->value, "42");
    EXPECT_STREQ(info->unit, "mm");
    EXPECT_STREQ(info->typeText, "VAR:INT32");
    int index = -1;
    EXPECT_EQ(GetNodeIndex(ctrl, h, &index), 0);
    EXPECT_EQ(info->index, index);
    DestroyNodeInfo(info);
    EXPECT_EQ(GetNodeInfo(ctrl, 99999999), nullptr);
}

TEST_F(NodeApiTest, EditorHintNeedsTheAttributesFeatureOnBothSides)
{
    char hint[128];
    std::memset(hint, 'x', sizeof hint);
    EXPECT_EQ(GetEditorHint(-1, 1, hint), -15);
    EXPECT_EQ(GetEditorHint(ctrl, node("usr.vars.Int32"), hint), -2);
    SetAttributes();
    EXPECT_EQ(GetEditorHint(ctrl, node("usr.vars.Int32"), hint), -10);
    controllerObject()->addFeature({"Attributes", 1, 0});
    EXPECT_EQ(GetEditorHint(ctrl, 99999999, hint), -15);
    EXPECT_EQ(GetEditorHint(ctrl, node("usr.vars.Int32"), hint), 0);
    EXPECT_STREQ(hint, ""); // a node without the attribute
    EXPECT_EQ(hint[127], 0);
}

TEST_F(NodeApiTest, LimitsAndUnitAreSentWhenTheControllerSupportsThem)
{
    const HNodeObject h = node("usr.vars.Int32");
    const int64_t id = nodes->tree().idOf("usr.vars.Int32");
    controllerObject()->addFeature({"NDSetSupportsMinMaxUnit", 1, 0});
    size_t mark = simulator.frames().size();
    EXPECT_EQ(SetNodeMinMax(ctrl, h, 0.0f, 10.0f), 0);
    ASSERT_EQ(commandsSince(mark), std::vector<std::string>{"ND_Set"});
    auto items = describeArguments(simulator.frames().frames()[mark]);
    EXPECT_TRUE(contains(items, "REAL32 0") && contains(items, "REAL32 10")) << testing::PrintToString(items);
    EXPECT_TRUE(contains(items, "INT64 " + std::to_string(id)));

    mark = simulator.frames().size();
    writes->refuseNode(id);
    EXPECT_EQ(SetNodeUnit(ctrl, h, "m"), -15);
    ASSERT_EQ(commandsSince(mark), std::vector<std::string>{"ND_Set"});
    items = describeArguments(simulator.frames().frames()[mark]);
    EXPECT_TRUE(contains(items, "STRING m")) << testing::PrintToString(items);

    // Without the permission nothing is sent.
    controllerObject()->setOperationPermissions(TLV_Kovlink::COpPerms());
    mark = simulator.frames().size();
    EXPECT_EQ(SetNodeMinMax(ctrl, h, 0.0f, 10.0f), -18);
    EXPECT_EQ(SetNodeUnit(ctrl, h, "m"), -18);
    EXPECT_EQ(SetNodeValueInt32(ctrl, h, 5), -18);
    int value = 0;
    EXPECT_EQ(GetNodeValueInt32(ctrl, h, &value), 0);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(commandsSince(mark), std::vector<std::string>{});
}

TEST_F(NodeApiTest, StructureQueriesFollowTheCachedTree)
{
    const HNodeObject vars = node("usr.vars");
    const HNodeObject h = node("usr.vars.Int32");
    const HNodeObject usr = node("usr");
    EXPECT_EQ(GetParentNode(ctrl, h), vars);
    EXPECT_EQ(IsNodeChildOf(ctrl, h, vars), 0);
    EXPECT_EQ(IsNodeChildOf(ctrl, h, usr), -4);
    EXPECT_EQ(IsNodeChildOf(ctrl, h, h), -4);
    EXPECT_EQ(IsNodeDescendantOf(ctrl, h, usr), 0);
    EXPECT_EQ(IsNodeDescendantOf(ctrl, h, h), 0);
    EXPECT_EQ(IsNodeDescendantOf(ctrl, usr, h), -4);
    EXPECT_EQ(IsNodeChildOf(ctrl, h, 99999999), -15);
    EXPECT_EQ(GetSubnodesCount(ctrl, vars), int(nodes->tree().childNames("usr.vars").size()));
    EXPECT_EQ(GetNode(ctrl, "usr.vars.Int32"), h);
    EXPECT_EQ(GetNode(ctrl, "usr.vars.Missing"), -1);
    const HNodeObject root = GetNode(ctrl, nullptr);
    EXPECT_GT(root, 0);
    EXPECT_EQ(GetParentNode(ctrl, root), -1);
    EXPECT_EQ(GetNodeType(ctrl, vars), VAR_TYPE_SET);
    EXPECT_EQ(GetNodeFromCache(ctrl, "usr.vars.Missing"), -1);
}

TEST_F(NodeApiTest, DecimalCommaIsReadAsAPoint)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    const HNodeObject h = node("usr.vars.Real64");
    EXPECT_EQ(SetNodeValueString(ctrl, h, "1,5"), 0);
    double value = 0;
    EXPECT_EQ(GetNodeValueReal64(ctrl, h, &value), 0);
    EXPECT_EQ(value, 1.5);
    char text[16];
    EXPECT_EQ(GetNodeValueString(ctrl, h, text, sizeof text), 0);
    EXPECT_STREQ(text, "1.500000");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Switching the conversion off lasts for the rest of the process, so it runs
// in a child process of its own.
TEST_F(NodeApiTest, WithoutTheConversionACommaIsWarnedAboutAndLeftToTheNode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const HNodeObject h = node("usr.vars.Real64");
    EXPECT_EXIT(
        {
            DisableFloatingPointToStringDot();
            const int result = SetNodeValueString(ctrl, h, "1,5");
            double value = 0;
            GetNodeValueReal64(ctrl, h, &value);
            std::exit(result == -15 && value == 2.25 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "WARNING: Floating point with a comma as separator\\.");
}

TEST_F(NodeApiTest, FlagsAndPermissionsAreReadFromTheCachedWord)
{
    const HNodeObject h = node("usr.vars.Int32");
    int flags = 0;
    EXPECT_EQ(GetNodeFlags(ctrl, h, &flags), 0);
    int on = -1;
    EXPECT_EQ(IsWriteable(ctrl, h, &on), 0);
    EXPECT_EQ(on, (flags & 0x2) ? 1 : 0);
    EXPECT_EQ(IsConsumable(ctrl, node("usr.vars.Set"), &on), 0);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(SetConsumable(ctrl, node("usr.vars.Set"), 1), -18);

    const size_t mark = simulator.frames().size();
    EXPECT_EQ(SetMirrored(ctrl, h, 1), 0);
    ASSERT_EQ(commandsSince(mark), std::vector<std::string>{"ND_Set"});
    const auto items = describeArguments(simulator.frames().frames()[mark]);
    EXPECT_TRUE(contains(items, "TYPE " + std::to_string(TLV_Kovlink::TAG_UINT32)));
    // The cached word changes only when the controller reports it.
    EXPECT_EQ(IsMirrored(ctrl, h, &on), 0);
    EXPECT_EQ(on, (flags & 0x40) ? 1 : 0);

    int allowed = -1;
    EXPECT_EQ(DeleteAllowed(ctrl, h, &allowed), 0);
    EXPECT_EQ(ModifyAllowed(ctrl, 99999999, &allowed), -15);
}

TEST_F(NodeApiTest, DeletedNodeAnswersAsUnknown)
{
    const HNodeObject h = node("usr.vars.Text");
    nodes->notifyDeleted({"usr.vars.Text"});
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (GetNodeType(ctrl, h) != -15 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(GetNodeType(ctrl, h), -15);
    char buffer[4];
    EXPECT_EQ(GetNodeValueString(ctrl, h, buffer, sizeof buffer), -15);
    EXPECT_EQ(GetNodeID(ctrl, h), -1);
    EXPECT_EQ(GetNodeInfo(ctrl, h), nullptr);
    EXPECT_EQ(GetNodeFromCache(ctrl, "usr.vars.Text"), -1);
}

// Node calls racing with the removal of their controller answer as for a
// live or an unknown controller and never touch freed nodes.
TEST_F(NodeApiTest, NodeCallsRacingWithDisconnectSeeALiveOrAnUnknownController)
{
    const HNodeObject h = node("usr.vars.String");
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    std::thread caller([&]() {
        char buffer[64];
        while (!stop.load()) {
            const int result = GetNodeValueString(ctrl, h, buffer, sizeof buffer);
            if (result != 0 && result != -15)
                ++unexpected;
            DestroyNodeInfo(GetNodeInfo(ctrl, h));
            if (GetNodeFromCache(ctrl, "usr.vars.String") == 0)
                ++unexpected;
        }
    });
    std::this_thread::sleep_for(50ms);
    DisconnectController(ctrl);
    std::this_thread::sleep_for(50ms);
    stop.store(true);
    caller.join();
    EXPECT_EQ(unexpected.load(), 0);
    EXPECT_EQ(GetNodeValueString(ctrl, h, nullptr, 0), -15);
}
