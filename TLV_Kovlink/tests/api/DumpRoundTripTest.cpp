#include "api/NodeApiFixture.h"

#include "QorSim/DumpFormat.h"
#include "TestSupport/TemporaryFolder.h"
#include "TLV_Kovlink/codec/TagTypes.h"

#include <cstdlib>
#include <string>

using namespace ApiTesting;

namespace {

// The simulator dumps and builds its real node tree.
class DumpRoundTripTest : public NodeApiTest
{
protected:
    DumpRoundTripTest() : dumps(QorSim::installDumpCommands(simulator, nodes)) {}

    std::string dumpOf(const char* path)
    {
        char* text = SaveTreeAsString(ctrl, GetNode(ctrl, path));
        const std::string copy = text ? text : "<none>";
        FreeSaveTreeString(text);
        return copy;
    }

    HNodeObject waitForNode(const char* path)
    {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        HNodeObject node = GetNode(ctrl, path);
        while (node <= 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(2ms);
            node = GetNode(ctrl, path);
        }
        return node;
    }

    std::shared_ptr<QorSim::CDumpCommands> dumps;
    TestSupport::TemporaryFolder folder;
};

} // namespace

TEST_F(DumpRoundTripTest, ADumpBuildsAnEqualSubtreeUnderAFreeName)
{
    nodes->tree().add("usr.job.J0.Label", "Note", "VAR:STRING", QorSim::CSimValue::string("a \"b\"\n\\c"));
    nodes->tree().add("usr.job.J0.Label", "Raw", "VAR:BIN", QorSim::CSimValue::bin({0, 0xFF, 7}));
    const std::string dump = dumpOf("usr.job.J0");
    ASSERT_EQ(dump.rfind("Name=\"J0\" Type=\"JOB:Job\"\n", 0), 0u) << dump;
    EXPECT_NE(dump.find("  Name=\"Note\" Type=\"VAR:STRING\" Kind=\"string\" Value=\"a \\\"b\\\"\\n\\\\c\"\n"),
              std::string::npos)
        << dump;

    char answer[64] = {};
    ASSERT_EQ(LoadTreeFromString(ctrl, GetNode(ctrl, "usr.job"), dump.c_str(), answer, sizeof answer), 0);
    EXPECT_STREQ(answer, "J0_1");
    const HNodeObject width = waitForNode("usr.job.J0_1.Rect.Width");
    ASSERT_GT(width, 0);
    float value = 0.0f;
    ASSERT_EQ(GetNodeValueReal32(ctrl, width, &value), 0);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(QorSim::dumpSubtree(nodes->tree(), "usr.job.J0_1"), "Name=\"J0_1\"" + dump.substr(9));
    EXPECT_EQ(dumpOf("usr.job.J0"), dump);

    // Malformed text: refused, nothing built.
    const size_t before = nodes->tree().nodeCount();
    for (const char* bad : {"Name=\"X\" Type=\"JOB:Job\"\n    Name=\"TooDeep\" Type=\"VAR:INT32\"\n",
                            "Name=\"Y\" Type=\"VAR:INT32\" Kind=\"int32\" Value=\"notanumber\"\n",
                            "Name=\"Z\" Type=\"VAR:STRING\" Kind=\"string\" Value=\"open\n",
                            "Name=\"a.b\" Type=\"VAR:INT32\"\n", "Name=\"W\" Type=\"VAR:INT32\" Value=\"1\"\n", ""})
        EXPECT_EQ(LoadTreeFromString(ctrl, GetNode(ctrl, "usr.job"), bad, answer, sizeof answer), -15) << bad;
    EXPECT_EQ(nodes->tree().nodeCount(), before);
}

TEST_F(DumpRoundTripTest, ASavedJobLoadsBackAndItsDependenciesAreChecked)
{
    const std::string file = folder.file("J1.job");
    ASSERT_EQ(SaveTree(ctrl, GetNode(ctrl, "usr.job.J1"), file.c_str()), 0);
    simulator.frames().clear();
    char name[32] = {};
    ASSERT_EQ(LoadJobExt(ctrl, file.c_str(), 0, 0, name), 0);
    EXPECT_STREQ(name, "J1_1");
    const auto check = simulator.frames().waitForCommand("CheckJobDeps", 1s);
    ASSERT_TRUE(check);
    const auto* path = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_NAME>(check->child(2));
    ASSERT_TRUE(path);
    EXPECT_EQ(path->text(), "usr.job.J1_1");
    EXPECT_GT(waitForNode("usr.job.J1_1.Label.Content"), 0);

    // With the cache on, the job list comes from the cache and shows the new job.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::string names;
    while (std::chrono::steady_clock::now() < deadline) {
        int length = 0;
        ASSERT_EQ(GetJobNamesLen(ctrl, &length), 0);
        std::vector<char> buffer(size_t(length) + 1);
        ASSERT_EQ(GetJobNames(ctrl, buffer.data(), length + 1), 0);
        names = buffer.data();
        if (names == "usr.job.J0;usr.job.J1;usr.job.J1_1")
            break;
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(names, "usr.job.J0;usr.job.J1;usr.job.J1_1");
}
