/*
 * Checks how files get from disk to the controller and how job names and search paths are
 * returned, this time mostly with no node cache. The fixture installs the node-tree commands,
 * connects, and waits until the simulator sees the client; tests then clear the frame log so that
 * it holds just their own traffic. Refused files are checked in three places: the return code, the
 * absence of any request, and the system message that reaches a recording callback. That callback
 * is registered without a controller, so the tests that use it remove it again at the end.
 */
#include "api/ApiFixture.h"
#include "api/NodeApiFixture.h"

#include "QorSim/DataCommands.h"
#include "QorSim/NodeTree.h"
#include "TestSupport/TemporaryFolder.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/util/LibraryUtilities.h"

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace ApiTesting;
using TLV_Kovlink::tagCast;

namespace {

// Requests alone, in the order they were recorded. An empty result is how the tests show that a
// call failed before it reached the controller.
std::vector<std::string> sentCommands(QorSim::CSimulator& simulator)
{
    std::vector<std::string> commands;
    for (const auto& frame : simulator.frames().frames())
        if (frame.isRequest())
            commands.push_back(frame.command);
    return commands;
}

std::string nameArgument(const QorSim::CRecordedFrame& frame, int index)
{
    const auto* name = tagCast<TLV_Kovlink::TOBJ_NAME>(frame.child(index));
    return name ? name->text() : std::string("<none>");
}

// A controller without the node cache, serving the node-tree fixture.
class JobFilesApiTest : public ApiTest
{
protected:
    // The commands are installed in the constructor, so the simulator can already answer them when
    // SetUp connects.
    JobFilesApiTest() : nodes(QorSim::installNodeTreeCommands(simulator)) {}

    // Connecting is done here and not in the constructor because a fatal assertion needs a
    // function returning void. The base SetUp has to run before the controller is looked for.
    void SetUp() override
    {
        ApiTest::SetUp();
        ctrl = detect();
        ASSERT_GT(ctrl, 0);
        ASSERT_TRUE(simulator.waitForClient(5s));
    }

    std::shared_ptr<QorSim::CNodeTreeCommands> nodes;
    HController ctrl = -1;
    TestSupport::TemporaryFolder folder;
};

} // namespace

// The old jobs are cleared inside a modification that is closed before the build starts; the
// dependency check comes last because it names the job just built.
TEST_F(JobFilesApiTest, LoadJobClearsBuildsAndChecksTheDependenciesInOrder)
{
    const std::string job = "usr.job.Cut {\n  Rect : JOB:Rectangle {}\n}\n";
    const std::string path = folder.file("cut.qor");
    ASSERT_TRUE(TestSupport::writeFile(path, job));
    simulator.frames().clear();

    // Receives the name of the loaded job without its "usr.job." prefix; the dependency check
    // below has to name the same job.
    char name[32] = {};
    ASSERT_EQ(LoadJobExt(ctrl, path.c_str(), 1, 1, name), 0);

    EXPECT_EQ(sentCommands(simulator), (std::vector<std::string>{"JobBeginModification", "JobClearAll",
                                                                  "JobEndModification", "ND_QorBuild",
                                                                  "CheckJobDeps"}));
    const auto builds = commands.data->builds();
    ASSERT_EQ(builds.size(), 1u);
    // A build is recorded as its target and its text. The file must arrive unchanged under the
    // jobs' container, not under the job's own path.
    EXPECT_EQ(builds[0].first, "usr.job");
    EXPECT_EQ(builds[0].second, job);
    const auto check = simulator.frames().waitForCommand("CheckJobDeps", 1s);
    ASSERT_TRUE(check);
    const auto* flag = tagCast<TLV_Kovlink::TOBJ_BOOLEAN>(check->child(1));
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->value);
    EXPECT_EQ(nameArgument(*check, 2), std::string("usr.job.") + name);
    EXPECT_EQ(nameArgument(*check, 3), folder.path());
}

TEST_F(JobFilesApiTest, MissingOrEmptyJobFileGivesMinus17AndSendsNothing)
{
    ASSERT_TRUE(TestSupport::writeFile(folder.file("empty.qor"), ""));
    for (const std::string& path : {folder.file("missing.qor"), folder.file("empty.qor")}) {
        simulator.frames().clear();
        EXPECT_EQ(LoadJob(ctrl, path.c_str(), 1, 0), -17) << path;
        EXPECT_TRUE(sentCommands(simulator).empty()) << path;
    }
    // A null path is answered with -15, not with the -17 of an unreadable file. The next line
    // shows that the controller is checked before the file: the file is missing too, yet the
    // result is -15.
    EXPECT_EQ(LoadJob(ctrl, nullptr, 0, 0), -15);
    EXPECT_EQ(LoadJob(ctrl + 100, folder.file("missing.qor").c_str(), 0, 0), -15);
}

namespace {

// The library's messages as raw texts, for the refusal cases.
CallLog<std::string>& recordedSystemMessages()
{
    // The callback is a plain function, so the log is shared by the tests and keeps earlier
    // messages. Each test therefore counts from the size it finds.
    static CallLog<std::string> messages;
    return messages;
}

void recordSystemMessage(int id, void*)
{
    // The callback receives an id, and the text is fetched with it right here. Ids without a text
    // are not logged, so they do not count in the tests' waits.
    const std::string text = systemMessageRawText(id);
    if (!text.empty())
        recordedSystemMessages().add(text);
}

} // namespace

TEST_F(JobFilesApiTest, AJobFileBeyondTheBoundIsRefusedWithItsSizeBeforeItIsRead)
{
    CallLog<std::string>& messages = recordedSystemMessages();
    ASSERT_EQ(RegisterOnSystemMessage(recordSystemMessage, nullptr), 0);
    // Sparse: no disk space, but reading it would take its size in memory and more.
    const std::string path = folder.file("huge.jobx");
    // One byte over the bound, the smallest size that must be refused.
    const int64_t size = TLV_Kovlink::MaxJobFileBytes + 1;
    ASSERT_TRUE(TestSupport::writeFile(path, "usr.job.Cut {\n"));
    // Extends the short file to that size without writing data, so the reported size is large
    // while almost nothing is stored.
    ASSERT_EQ(::truncate(path.c_str(), off_t(size)), 0);
    ASSERT_TRUE(TestSupport::writeFile(folder.file("empty.jobx"), ""));
    // Too large and not readable are separate messages with the same -17. A directory, an empty
    // file and a missing file all count as not readable, and just the first case reports a size
    // and a limit.
    const struct
    {
        std::string path;
        const char* message;
        std::vector<std::string> parameters;
    } refusals[] = {
        {path, "CL_JOB_FILE_TOO_LARGE",
         {"FILE=" + path, "SIZE=" + std::to_string(size), "LIMIT=" + std::to_string(TLV_Kovlink::MaxJobFileBytes)}},
        {folder.file("empty.jobx"), "CL_JOB_FILE_NOT_READ", {"FILE=" + folder.file("empty.jobx")}},
        {folder.file("missing.jobx"), "CL_JOB_FILE_NOT_READ", {"FILE=" + folder.file("missing.jobx")}},
        {folder.path(), "CL_JOB_FILE_NOT_READ", {"FILE=" + folder.path()}},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.path);
        // Messages from earlier cases stay in the log, so the one for this case is expected at
        // this index.
        const size_t before = messages.calls().size();
        simulator.frames().clear();
        EXPECT_EQ(LoadJob(ctrl, refusal.path.c_str(), 1, 0), -17);
        EXPECT_TRUE(sentCommands(simulator).empty());
        // The message may arrive after the call has returned, so it is waited for before it is
        // read.
        ASSERT_TRUE(messages.waitFor(before + 1));
        const std::string text = messages.calls().at(before);
        // The line end is part of the search, so a name or number that merely begins with the
        // expected text does not match.
        EXPECT_NE(text.find(std::string("NAME=") + refusal.message + "\n"), std::string::npos) << text;
        for (const std::string& parameter : refusal.parameters)
            EXPECT_NE(text.find(parameter + "\n"), std::string::npos) << text;
    }
    RegisterOnSystemMessage(nullptr, nullptr);
}

// Every kind of file a user hands the library is refused beyond its bound
// before it is read, with the file, its size and the bound; nothing is sent.
TEST_F(JobFilesApiTest, EachKindOfFileBeyondItsBoundIsRefusedBeforeItIsRead)
{
    CallLog<std::string>& messages = recordedSystemMessages();
    ASSERT_EQ(RegisterOnSystemMessage(recordSystemMessage, nullptr), 0);
    // Fetched before the loop because looking up the node may itself send a request, which would
    // break the check that nothing is sent.
    const HNodeObject jobs = GetNode(ctrl, "usr.job");
    ASSERT_GT(jobs, 0);
    using TLV_Kovlink::MaxFontFileBytes;
    using TLV_Kovlink::MaxJobFileBytes;
    using TLV_Kovlink::MaxPenFileBytes;
    // Pairs each loader with its bound, result and message. Job files and subtrees share one
    // message, the other kinds use the general one, and the font alone returns -12 instead of -17.
    const struct
    {
        const char* kind;
        int64_t bound;
        std::function<int(const char*)> load;
        int refused;
        const char* message;
    } kinds[] = {
        {"job.jobx", MaxJobFileBytes, [&](const char* f) { return LoadJob(ctrl, f, 1, 0); }, -17,
         "CL_JOB_FILE_TOO_LARGE"},
        {"subtree.dump", MaxJobFileBytes, [&](const char* f) { return LoadTree(ctrl, jobs, f); }, -17,
         "CL_JOB_FILE_TOO_LARGE"},
        {"data.xml", MaxJobFileBytes, [&](const char* f) { return LoadDataXMLFromFile(ctrl, f); }, -17,
         "CL_FILE_TOO_LARGE"},
        {"fine.pen", MaxPenFileBytes, [&](const char* f) { return LoadPen(ctrl, "Fine", f); }, -17,
         "CL_FILE_TOO_LARGE"},
        {"font.fdt", MaxFontFileBytes, [&](const char* f) { return LoadFont(ctrl, f); }, -12, "CL_FILE_TOO_LARGE"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        // Sparse: no disk space, but reading it would take its size in memory and more.
        const std::string path = folder.file(kind.kind);
        ASSERT_TRUE(TestSupport::writeFile(path, "usr.job.Cut {\n"));
        ASSERT_EQ(::truncate(path.c_str(), off_t(kind.bound + 1)), 0);
        const size_t before = messages.calls().size();
        // Clears what the setup or the previous kind has sent, so a single recorded request means
        // that this loader went too far.
        simulator.frames().clear();
        EXPECT_EQ(kind.load(path.c_str()), kind.refused);
        EXPECT_TRUE(sentCommands(simulator).empty());
        ASSERT_TRUE(messages.waitFor(before + 1));
        const std::string text = messages.calls().at(before);
        EXPECT_NE(text.find(std::string("NAME=") + kind.message + "\n"), std::string::npos) << text;
        for (const std::string& parameter : {"FILE=" + path, "SIZE=" + std::to_string(kind.bound + 1),
                                             "LIMIT=" + std::to_string(kind.bound)})
            EXPECT_NE(text.find(parameter + "\n"), std::string::npos) << text;
    }
    RegisterOnSystemMessage(nullptr, nullptr);
}

// A file that holds more than the bound when it is read (it grew after its
// size was checked) is read no further and gives nothing.
TEST(LibraryUtilities, ABoundedReadGivesTheWholeFileOrNothing)
{
    TestSupport::TemporaryFolder folder;
    const std::string path = folder.file("grown.txt");
    ASSERT_TRUE(TestSupport::writeFile(path, std::string(70000, 'x')));
    // The bound is inclusive: 70000 bytes pass a bound of 70000. With 69999 the result is empty,
    // not the first 69999 bytes, so a caller never gets part of a file. A missing file gives the
    // same empty text.
    EXPECT_EQ(TLV_Kovlink::readWholeFile(path.c_str(), 70000), std::string(70000, 'x'));
    EXPECT_EQ(TLV_Kovlink::readWholeFile(path.c_str(), 69999), std::string());
    EXPECT_EQ(TLV_Kovlink::readWholeFile(folder.file("missing").c_str(), 10), std::string());
}

TEST_F(JobFilesApiTest, JobNamesLeaveOutDefaultAndTooSmallBuffersGetMinus3)
{
    auto& tree = nodes->tree();
    // The fixture's own jobs go first, so the expected text depends only on the three added here.
    // Default stands between A and B to show that leaving it out does not leave a second
    // separator.
    ASSERT_TRUE(tree.remove("usr.job.J0"));
    ASSERT_TRUE(tree.remove("usr.job.J1"));
    tree.add("usr.job", "A", "JOB:Job");
    tree.add("usr.job", "Default", "JOB:Job");
    tree.add("usr.job", "B", "JOB:Job");
    const std::string expected = "usr.job.A;usr.job.B";

    int length = -1;
    ASSERT_EQ(GetJobNamesLen(ctrl, &length), 0);
    // The length does not count the terminating zero: "usr.job.A;usr.job.B" gives 19, and the
    // buffer needs 20.
    ASSERT_EQ(length, int(expected.size()));
    std::vector<char> buffer(expected.size() + 1, 'x');
    ASSERT_EQ(GetJobNames(ctrl, buffer.data(), int(buffer.size())), 0);
    EXPECT_EQ(std::string(buffer.data()), expected);

    // Without a cached answer the controller is asked; one byte short is -3.
    std::vector<char> small(expected.size(), 'x');
    EXPECT_EQ(GetJobNames(ctrl, small.data(), int(small.size())), -3);
    EXPECT_EQ(GetJobNames(ctrl, buffer.data(), int(buffer.size())), 0);
    EXPECT_EQ(std::string(buffer.data()), expected);
    EXPECT_EQ(GetJobNamesLen(ctrl + 100, &length), -15);
}

// The counterpart with the cache on: both calls must be answered without a single ND_GetSubtrees
// request, and Default does not appear.
TEST_F(NodeApiTest, JobNamesComeFromTheCacheWhileItIsOn)
{
    simulator.frames().clear();
    int length = -1;
    ASSERT_EQ(GetJobNamesLen(ctrl, &length), 0);
    std::vector<char> buffer(size_t(length) + 1);
    ASSERT_EQ(GetJobNames(ctrl, buffer.data(), length + 1), 0);
    EXPECT_EQ(std::string(buffer.data()), "usr.job.J0;usr.job.J1");
    EXPECT_EQ(countCommand("ND_GetSubtrees"), 0u);
}

TEST_F(JobFilesApiTest, PenAndFontPathsAreKeptPerController)
{
    EXPECT_EQ(SetPenPath(ctrl, "/a;/b"), 0);
    EXPECT_EQ(SetFontPath(ctrl, "/fonts"), 0);
    // All three strings are fetched before the loop starts. An unknown controller gives an empty
    // string, not null, and the caller releases it with CLFree like the others.
    for (const auto& [text, expected] : {std::pair<char*, const char*>{GetPenPath(ctrl), "/a;/b"},
                                         {GetFontPath(ctrl), "/fonts"},
                                         {GetPenPath(ctrl + 100), ""}}) {
        ASSERT_TRUE(text);
        EXPECT_STREQ(text, expected);
        CLFree(text);
    }
    EXPECT_EQ(SetPenPath(ctrl + 100, "/a"), -15);
}
