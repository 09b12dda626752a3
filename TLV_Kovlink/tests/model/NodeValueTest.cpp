/*
 * Feeds values into nodes as the client (last argument true) and as the controller (false, or a
 * notified tag), and checks what comes back: result code, reported states, the pending value and
 * the shown value. A client value must pass the modify permission and the range before it is
 * shown; a controller value replaces what the client showed. The table-driven tests make a fresh
 * node for each case, so no case inherits the state of another. The last test reads a node on one
 * thread while another changes it.
 */
#include "model/NodeTesting.h"

#include <atomic>
#include <cfloat>
#include <clocale>
#include <cstdio>
#include <functional>
#include <limits>
#include <thread>

#include <sys/stat.h>

using namespace TLV_Kovlink;
using namespace NodeTesting;

namespace {

class NodeValueTest : public NodeTest {
protected:
    // An INT32 node showing `value`, as the controller described it.
    std::unique_ptr<CNodeObject> int32Node(int32_t value, float minimum, float maximum)
    {
        auto node = std::make_unique<CNodeObject>(controller.get(), "usr.n");
        node->setValueInt32(value, false);
        node->setRange(minimum, maximum);
        // Creating and filling the node already reported transitions; the tests want those of the
        // client's setter.
        recorder.records.clear();
        return node;
    }
};

// Returns -99 if getValueInt32 leaves its output untouched, a value no case expects.
int32_t shownInt32(const CNodeObject& node)
{
    int32_t value = -99;
    node.getValueInt32(value);
    return value;
}

} // namespace

TEST_F(NodeValueTest, ClientSettersCheckPermissionAndRangeAndCompareWithTheShownValue)
{
    const std::vector<int32_t> changing = {NODE_STATE_CLIENT_CHANGING, NODE_STATE_CLIENT_VALIDATING};
    // The node shows 5. With range 0 to 10, 11 gives -1 and 5 stays shown; 5 gives 0 but reports a
    // third state, as nothing changed; 6 becomes the shown value. Range 0 to 0 means no limit, so
    // 1000 passes. A refused permission gives -18 without any transition.
    struct Case {
        const char* what;
        float minimum, maximum;
        uint32_t flags;
        int32_t value;
        int32_t result;
        std::vector<int32_t> states;
        int32_t shown;
    } cases[] = {
        {"above the range", 0, 10, 0, 11, -1, {5, 6, 4}, 5},
        {"equal value", 0, 10, 0, 5, 0, {5, 6, 3}, 5},
        {"changed value", 0, 10, 0, 6, 0, changing, 6},
        {"no range", 0, 0, 0, 1000, 0, changing, 1000},
        {"modify refused", 0, 10, NODE_FLAG_PROTECTED, 6, -18, {}, 5},
    };
    for (const Case& entry : cases) {
        auto node = int32Node(5, entry.minimum, entry.maximum);
        node->setFlags(entry.flags);
        recorder.records.clear();
        EXPECT_EQ(node->setValueInt32(entry.value, true), entry.result) << entry.what;
        EXPECT_EQ(recorder.newStates(), entry.states) << entry.what;
        EXPECT_EQ(shownInt32(*node), entry.shown) << entry.what;
        EXPECT_EQ(node->pendingInteger(), entry.value) << entry.what; // the pending slot always takes it
    }
}

TEST_F(NodeValueTest, RangeChecksCompareAsFloatsOverTheWholeIntegerRange)
{
    // Integers are compared as floats: int64 max becomes 2^63, about 9.2e18, which is above 1e18
    // but below FLT_MAX. A real64 is compared in double; as a float, 10.000000000001 would round
    // to 10 and pass. The bounds themselves are allowed, as 1.5 shows, and true is accepted
    // although 1 lies below 5.
    struct Case {
        const char* what;
        float minimum, maximum;
        std::function<int32_t(CNodeObject&)> set;
        int32_t result;
    } cases[] = {
        // Both round to 2^24 as floats, so the controller accepts it as well.
        {"16777217 against 16777216", 0, 16777216.0f, [](CNodeObject& n) { return n.setValueInt64(16777217, true); }, 0},
        {"int64 max, widest range", -FLT_MAX, FLT_MAX,
         [](CNodeObject& n) { return n.setValueInt64(std::numeric_limits<int64_t>::max(), true); }, 0},
        {"int64 min, widest range", -FLT_MAX, FLT_MAX,
         [](CNodeObject& n) { return n.setValueInt64(std::numeric_limits<int64_t>::min(), true); }, 0},
        {"int64 max above 0..1e18", 0, 1e18f,
         [](CNodeObject& n) { return n.setValueInt64(std::numeric_limits<int64_t>::max(), true); }, -1},
        {"int64 min below 0..10", 0, 10,
         [](CNodeObject& n) { return n.setValueInt64(std::numeric_limits<int64_t>::min(), true); }, -1},
        {"int32 min below -1..1", -1, 1,
         [](CNodeObject& n) { return n.setValueInt32(std::numeric_limits<int32_t>::min(), true); }, -1},
        {"real64 far above", 0, 10, [](CNodeObject& n) { return n.setValueReal64(1e300, true); }, -1},
        {"real64 just above in double", 0, 10,
         [](CNodeObject& n) { return n.setValueReal64(10.000000000001, true); }, -1},
        {"real32 inside", -1.5f, 1.5f, [](CNodeObject& n) { return n.setValueReal32(1.5f, true); }, 0},
        {"boolean has no range", 5, 10, [](CNodeObject& n) { return n.setValueBool(true, true); }, 0},
    };
    for (const Case& entry : cases) {
        CNodeObject node(controller.get(), "usr.r");
        node.setRange(entry.minimum, entry.maximum);
        EXPECT_EQ(entry.set(node), entry.result) << entry.what;
        EXPECT_EQ(node.getState(), entry.result == -1 ? NODE_STATE_VALUE_INVALID : NODE_STATE_CLIENT_VALIDATING)
            << entry.what;
    }
}

TEST_F(NodeValueTest, TextsAreConvertedByTheNodeType)
{
    // An integer must use up the whole text, so 12abc fails, and must fit the type: 99999999999 is
    // beyond the int32 maximum of 2147483647. A boolean is looser at the end, where 1x counts as
    // TRUE, but 2 and Yes are refused. 1,5 fails because the decimal sign is a point.
    struct Case {
        int32_t type;
        const char* text;
        int32_t result;
        const char* shown; // text form afterwards, none: unchanged
    } cases[] = {
        {TLV_Kovlink::VAR_TYPE_BOOLEAN, "TRUE", 0, "TRUE"},   {TLV_Kovlink::VAR_TYPE_BOOLEAN, "true", 0, "TRUE"},
        {TLV_Kovlink::VAR_TYPE_BOOLEAN, "1", 0, "TRUE"},      {TLV_Kovlink::VAR_TYPE_BOOLEAN, "1x", 0, "TRUE"},
        {TLV_Kovlink::VAR_TYPE_BOOLEAN, "0", 0, "FALSE"},     {TLV_Kovlink::VAR_TYPE_BOOLEAN, "Yes", -15, nullptr},
        {TLV_Kovlink::VAR_TYPE_BOOLEAN, "2", -15, nullptr},   {TLV_Kovlink::VAR_TYPE_INT32, "12", 0, "12"},
        {TLV_Kovlink::VAR_TYPE_INT32, "12abc", -15, nullptr}, {TLV_Kovlink::VAR_TYPE_INT32, "99999999999", -15, nullptr},
        {TLV_Kovlink::VAR_TYPE_INT32, "", -15, nullptr},      {TLV_Kovlink::VAR_TYPE_INT64, "-9223372036854775808", 0, "-9223372036854775808"},
        {TLV_Kovlink::VAR_TYPE_REAL32, "1.5", 0, "1.500000"}, {TLV_Kovlink::VAR_TYPE_REAL64, "2.5e3", 0, "2500.000000"},
        {TLV_Kovlink::VAR_TYPE_REAL64, "1,5", -15, nullptr},  {TLV_Kovlink::VAR_TYPE_SET, "anything", 0, nullptr},
    };
    for (const Case& entry : cases) {
        CNodeObject node(controller.get(), "usr.s");
        node.setVarType(entry.type);
        EXPECT_EQ(node.setValueString(entry.text, true), entry.result) << entry.text;
        // A text that cannot be converted gives -15 without a transition, unlike a number out of
        // range, which ends in VALUE_INVALID. The SET type returns 0 and still sets nothing.
        if (entry.shown)
            EXPECT_EQ(node.getValueText(), entry.shown) << entry.text;
        else // nothing was set: no transition either
            EXPECT_EQ(node.getState(), NODE_STATE_UNINITIALIZED) << entry.text;
    }
}

TEST_F(NodeValueTest, TextFormsFollowTheBufferSizeRule)
{
    // 12345 needs 6 bytes with its terminator: a size of 5 gives -3, 6 succeeds. The client text
    // case returns 0 with length 0, because getValueAsString does not give out a STRING value the
    // controller has not confirmed. A SET node has no text form and gives -4.
    struct Case {
        const char* what;
        std::function<void(CNodeObject&)> set;
        uint32_t bufferSize;
        int32_t result;
        uint32_t length;
        const char* text;
    } cases[] = {
        {"int32 buffer 5", [](CNodeObject& n) { n.setValueInt32(12345, false); }, 5, -3, 5, nullptr},
        {"int32 buffer 6", [](CNodeObject& n) { n.setValueInt32(12345, false); }, 6, 0, 6, "12345"},
        {"real32", [](CNodeObject& n) { n.setValueReal32(1.5f, false); }, 64, 0, 64, "1.500000"},
        {"int64", [](CNodeObject& n) { n.setValueInt64(-5, false); }, 64, 0, 64, "-5"},
        {"boolean", [](CNodeObject& n) { n.setValueBool(true, false); }, 64, 0, 64, "TRUE"},
        {"string", [](CNodeObject& n) { n.setValueString("abc", false); }, 64, 0, 64, "abc"},
        {"client text without confirmed text",
         [](CNodeObject& n) { n.setVarType(TLV_Kovlink::VAR_TYPE_STRING); n.setValueString("abc", true); }, 64, 0, 0, ""},
        {"set node", [](CNodeObject& n) { n.setVarType(TLV_Kovlink::VAR_TYPE_SET); }, 64, -4, 64, nullptr},
    };
    for (const Case& entry : cases) {
        CNodeObject node(controller.get(), "usr.t");
        entry.set(node);
        char buffer[64] = "";
        uint32_t length = entry.bufferSize;
        EXPECT_EQ(node.getValueAsString(buffer, length), entry.result) << entry.what;
        EXPECT_EQ(length, entry.length) << entry.what;
        if (entry.text) {
            EXPECT_STREQ(buffer, entry.text) << entry.what;
        }
    }
    CNodeObject huge(controller.get(), "usr.h");
    huge.setValueReal64(DBL_MAX, false);
    // DBL_MAX has 309 digits before the point; the point and six decimals make the other 7.
    EXPECT_EQ(huge.getValueText().size(), 309u + 7u); // every digit, none cut off
}

TEST_F(NodeValueTest, NumbersUseTheCLocaleWhateverTheProcessLocaleIs)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        struct stat info {};
        // Without locale data the test cannot run and is skipped; with the data present, a missing
        // de_DE.UTF-8 is a setup error and fails.
        if (::stat("/usr/share/i18n/SUPPORTED", &info) != 0)
            GTEST_SKIP() << "LOCALE TEST NOT RUN: this system has no locale data (package locales) to make de_DE.UTF-8";
        FAIL() << "de_DE.UTF-8 is not generated: run scripts/install-deps.sh";
    }
    // Without this probe, a locale that prints a point would let the checks below pass for the
    // wrong reason.
    char probe[32];
    std::snprintf(probe, sizeof probe, "%f", 1.5);
    EXPECT_STREQ(probe, "1,500000"); // the locale really is in force

    CNodeObject node(controller.get(), "usr.real");
    node.setValueReal32(1.5f, false);
    EXPECT_EQ(node.getValueText(), "1.500000");
    EXPECT_EQ(node.setValueString("2.25", true), 0);
    uint32_t length = 32;
    char text[32];
    EXPECT_EQ(node.getPendingValueAsString(text, length), 0);
    EXPECT_STREQ(text, "2.250000");
    EXPECT_EQ(node.setValueString("2,25", true), -15);
    // The locale belongs to the whole process. The checks made under it are EXPECTs, which do not
    // leave the test, so C is restored even when one fails.
    std::setlocale(LC_ALL, "C");
}

TEST_F(NodeValueTest, BinaryValuesAreWholeWordsWithOddFlagAndOptionalByteSwap)
{
    const uint8_t bytes[3] = {0x11, 0x22, 0x33};
    // Three bytes fill two 16-bit words with a zero added, and the odd flag records that the last
    // byte is padding. The swap works on the padded words: 11 22, 33 00 becomes 22 11, 00 33.
    struct Case {
        bool swap;
        std::vector<uint8_t> stored;
    } cases[] = {{false, {0x11, 0x22, 0x33, 0x00}}, {true, {0x22, 0x11, 0x00, 0x33}}};
    for (const Case& entry : cases) {
        CNodeObject node(controller.get(), "usr.bin");
        EXPECT_EQ(node.setValueBin(bytes, 3, entry.swap, true), 0);
        EXPECT_EQ(node.varType(), TLV_Kovlink::VAR_TYPE_BIN);
        for (bool pending : {true, false}) {
            std::vector<uint8_t> stored;
            int32_t words = 0;
            bool odd = false;
            pending ? node.pendingBinary(stored, words, odd) : node.shownBinary(stored, words, odd);
            EXPECT_EQ(words, 2);
            EXPECT_TRUE(odd);
            EXPECT_EQ(stored, entry.stored) << (pending ? "pending" : "shown") << " swap " << entry.swap;
        }
        EXPECT_EQ(node.getState(), NODE_STATE_CLIENT_VALIDATING);
    }
    CNodeObject empty(controller.get(), "usr.empty");
    EXPECT_EQ(empty.setValueBin(nullptr, 0, false, true), 0);
    // Starts non-empty so that an empty result proves getValueBin cleared it.
    std::vector<uint8_t> stored{1};
    EXPECT_EQ(empty.getValueBin(stored), 0);
    EXPECT_TRUE(stored.empty());
}

TEST_F(NodeValueTest, NotifiedValuesApplyOnlyWhenTheTagFitsTheType)
{
    CNodeObject text(controller.get(), "usr.text");
    text.setValueString("old", false);
    TOBJ_INT32 number(7);
    EXPECT_FALSE(text.setValueFromTagObject(&number));
    EXPECT_EQ(text.getValueText(), "old");

    CNodeObject fresh(controller.get(), "usr.fresh");
    recorder.records.clear();
    // A node without a type takes it from the notified tag; the node above already is a STRING and
    // refuses the same INT32.
    EXPECT_EQ(fresh.applyNotifiedValue(&number), 0);
    EXPECT_EQ(fresh.varType(), TLV_Kovlink::VAR_TYPE_INT32);
    EXPECT_EQ(shownInt32(fresh), 7);
    EXPECT_EQ(recorder.newStates(), (std::vector<int32_t>{NODE_STATE_CONTROLLER_CHANGING, NODE_STATE_VALUE_VALID}));

    // The controller's value replaces what the client showed.
    fresh.setValueInt32(9, true);
    TOBJ_INT32 echoed(8);
    fresh.applyNotifiedValue(&echoed);
    EXPECT_EQ(shownInt32(fresh), 8);

    CNodeObject binary(controller.get(), "usr.bin");
    const uint8_t bytes[3] = {1, 2, 3};
    auto tag = TOBJ_BIN::fromBytes(bytes, 3);
    EXPECT_TRUE(binary.setValueFromTagObject(tag.get()));
    std::vector<uint8_t> shown;
    // getValueBin returns the three real bytes, without the zero that pads shownBinary to whole
    // words.
    EXPECT_EQ(binary.getValueBin(shown), 0);
    EXPECT_EQ(shown, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(NodeValueTest, NotifiedTextsAndReadersOnOtherThreadsAlwaysSeeAWholeValue)
{
    CNodeObject node(controller.get(), "usr.text");
    node.setValueString("short", false);
    const std::string longText(300, 'x');
    std::atomic<bool> done{false};
    std::thread dispatcher([&] {
        TOBJ_STRING shortTag("short"), longTag(longText);
        for (int i = 0; i < 5000; ++i)
            node.applyNotifiedValue(i % 2 ? static_cast<TAGOBJECT*>(&longTag) : &shortTag);
        done = true;
    });
    int reads = 0;
    // Holds the size plus one, so that an empty broken read still counts as an error; the message
    // below takes the one off again.
    size_t broken = 0;
    // The second condition makes sure of one read even if the dispatcher finishes before the loop
    // starts.
    while (!done || reads == 0) {
        const std::string seen = node.getValueText();
        if (seen != "short" && seen != longText)
            broken = seen.size() + 1;
        ++reads;
    }
    dispatcher.join();
    EXPECT_EQ(broken, 0u) << "a text of " << broken - 1 << " characters was read";
}
