/*
 * Runs the job, pen, font, selection and transform calls of the API against a simulated controller
 * and checks them from both ends. A test sets up the simulator (answers, node tree, fonts), makes
 * the call, then compares the return code and outputs with the frames the simulator recorded or
 * the state of its tree. Line packets travel the other way: a plain callback copies them into a
 * log at namespace scope, which the fixture clears before each test. The frame log also holds
 * traffic from the fixture's own setup, so tests filter it by command or remember its size before
 * a call.
 */
#include "api/ApiFixture.h"
#include "api/NodeApiFixture.h"

#include "QorSim/CorrectionFixture.h"
#include "QorSim/DataCommands.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"
#include "TestSupport/TemporaryFolder.h"
#include "TLV_Kovlink/api/JobApi.h"
#include "TLV_Kovlink/codec/TagTypes.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace ApiTesting;
using TLV_Kovlink::tagCast;

namespace {

// An owned copy of one packet, so that a test can still examine it after the callback has
// returned. The null flag is stored apart from the bytes, because an empty vector looks the same
// for a null pointer and for a length of zero.
struct LinesCall {
    HController ctrl;
    int node;
    int includesSubnodes;
    int currentPackage;
    int lastPackage;
    int operationId;
    std::vector<uint8_t> bytes;
    bool dataIsNull;
};

// The callback takes no user pointer, so it has to find its log at namespace scope. Entries
// therefore outlive a test unless they are cleared.
CallLog<LinesCall> linesLog;

void onJobLines(HController ctrl, TLV_JOBLINES* packet)
{
    // Aggregate initialization follows the declaration order of the struct: a field added or moved
    // there must be added or moved here too. The bytes start empty and are filled below when the
    // packet carries data.
    LinesCall call{ctrl,          packet->node, packet->includesSubnodes, packet->currentPackage, packet->lastPackage,
                   packet->operationId, {}, packet->data == nullptr};
    if (packet->data)
        call.bytes.assign(packet->data, packet->data + packet->length);
    linesLog.add(std::move(call));
}

// A file that cannot be opened gives an empty vector, the same as an empty file. Compare two files
// with this only after checking that one of them is not empty.
std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives a readable placeholder when the child has another type, so that a wrong frame shows up as
// a failed comparison and not as a null dereference.
std::string firstName(const QorSim::CRecordedFrame& frame)
{
    const auto* name = tagCast<TLV_Kovlink::TOBJ_NAME>(frame.child(1));
    return name ? name->text() : std::string("<none>");
}

// A controller with its node cache: jobs "usr.job.J0" and "usr.job.J1", the
// default job, and one font the controller holds.
class JobApiTest : public NodeApiTest
{
protected:
    // "DejaVu Sans" is given to the controller although the font folder used below lists it too;
    // the font list test needs that overlap to see duplicates merged. "Default" is there to be
    // left out of the job list.
    JobApiTest()
    {
        nodes->tree().add("usr.job", "Default", "JOB:Job");
        nodes->tree().addControllerFonts({"DejaVu Sans", "Plotter"});
        linesLog.clear();
    }

    // The wait is set by a free function that takes no controller, so a shortened value would
    // carry over into the tests that follow.
    ~JobApiTest() override { TLV_Kovlink::Api::resetSpecialJobWait(); }

    // Returns copies in recorded order, so later traffic does not change a result already taken.
    // Answers are left out, which makes the size of the result the number of times the command was
    // sent.
    std::vector<QorSim::CRecordedFrame> requests(const std::string& command)
    {
        std::vector<QorSim::CRecordedFrame> found;
        for (const auto& frame : simulator.frames().frames())
            if (frame.isRequest() && frame.command == command)
                found.push_back(frame);
        return found;
    }

    TestSupport::TemporaryFolder folder;
};

TEST_F(JobApiTest, MarkingCommandsAreSentWithoutWaitingForAnAnswer)
{
    // The simulated controller never answers them: a waiting call would fail.
    EXPECT_EQ(JobStart(ctrl), 0);
    EXPECT_EQ(JobStop(ctrl), 0);
    EXPECT_EQ(JobAbort(ctrl), 0);
    // The calls return without an answer, so the frames may still be on their way. Waiting for the
    // last command sent means the two before it are in the log as well.
    ASSERT_TRUE(simulator.frames().waitForCommand("MarkAbort", 2s));
    // The frame log records a frame before its handler runs, so read the order there.
    std::vector<std::string> marks;
    for (const auto& frame : simulator.frames().frames())
        if (frame.command.rfind("Mark", 0) == 0)
            marks.push_back(frame.command);
    EXPECT_EQ(marks, (std::vector<std::string>{"MarkStart", "MarkStop", "MarkAbort"}));
    // No controller has this handle. The tests below use the same offset to reach the
    // unknown-controller result, which is -15 for the calls that return a code.
    EXPECT_EQ(JobStart(ctrl + 100), -15);
}

// Six words are delivered as three packets whose numbers start at 1: the callbacks see 1, 2, 3
// with last flags 0, 0, 1. Joined in order, their data must give the twelve bytes back.
TEST_F(JobApiTest, JobLinesArriveAsNumberedPacketsWithTheLastFlagOnlyOnTheLast)
{
    const std::vector<uint16_t> words{0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0x0B0C};
    commands.jobs->setLines(words, 3);
    ASSERT_EQ(RegisterOnJobLines(ctrl, onJobLines), 0);
    const HNodeObject job = node("usr.job.J0");

    ASSERT_EQ(GetJobLines(ctrl, job, 1, 77), 0);

    // The log is read without waiting, so this also requires that the callbacks have finished by
    // the time GetJobLines returns.
    const auto calls = linesLog.calls();
    ASSERT_EQ(calls.size(), 3u);
    std::vector<uint8_t> joined;
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].ctrl, ctrl);
        EXPECT_EQ(calls[i].node, job);
        EXPECT_EQ(calls[i].includesSubnodes, 1);
        EXPECT_EQ(calls[i].currentPackage, int(i) + 1);
        EXPECT_EQ(calls[i].lastPackage, i == 2 ? 1 : 0);
        EXPECT_EQ(calls[i].operationId, 77);
        joined.insert(joined.end(), calls[i].bytes.begin(), calls[i].bytes.end());
    }
    // The words arrive in host order, as the controller produced them.
    std::vector<uint8_t> expected(words.size() * 2);
    // Copying the memory keeps the byte order of the machine: on a little-endian host 0x0102 is
    // expected as the bytes 02 01. Writing the bytes out by hand would tie the test to one order.
    std::memcpy(expected.data(), words.data(), expected.size());
    EXPECT_EQ(joined, expected);
    EXPECT_EQ(GetJobLines(ctrl, job + 100000, 0, 0), -15);
}

// The two wrong answers end differently. An integer gives -8 and no callback, while a refusal
// gives -15 and still hands over one packet, with no bytes and a null pointer, so callbacks must
// accept null data.
TEST_F(JobApiTest, UnexpectedJobLineAnswersEndTheTransfer)
{
    struct Case {
        QorSim::CJobState::LinesAnswer answer;
        int result;
        size_t packets; // empty packets handed to the callbacks
    };
    const Case cases[] = {{QorSim::CJobState::LinesAnswer::Integer, -8, 0},
                          {QorSim::CJobState::LinesAnswer::Nak, -15, 1}};
    ASSERT_EQ(RegisterOnJobLines(ctrl, onJobLines), 0);
    const HNodeObject job = node("usr.job.J1");
    for (const Case& c : cases) {
        // Both cases share the log; without clearing it the packet count of the second would
        // include those of the first.
        linesLog.clear();
        commands.jobs->setLinesAnswer(c.answer);
        EXPECT_EQ(GetJobLines(ctrl, job, 0, 5), c.result);
        const auto calls = linesLog.calls();
        ASSERT_EQ(calls.size(), c.packets);
        for (const auto& call : calls) {
            EXPECT_TRUE(call.bytes.empty());
            EXPECT_TRUE(call.dataIsNull);
        }
    }
}

// Registering the same function twice counts twice. Removing it once must leave one registration,
// so the single packet is logged once: two entries would mean nothing was removed, none that both
// were.
TEST_F(JobApiTest, JobLineCallbacksAreRemovedSinglyOrAll)
{
    ASSERT_EQ(RegisterOnJobLines(ctrl, onJobLines), 0);
    ASSERT_EQ(RegisterOnJobLines(ctrl, onJobLines), 0);
    EXPECT_EQ(UnregisterOnJobLinesSingle(ctrl, onJobLines), 0);
    commands.jobs->setLines({0x0101}, 1);
    ASSERT_EQ(GetJobLines(ctrl, node("usr.job.J0"), 0, 0), 0);
    EXPECT_EQ(linesLog.calls().size(), 1u);
    EXPECT_EQ(UnregisterOnJobLinesSingle(ctrl, onJobLines), 0);
    // Both registrations are used up by now, and removing a callback that is not registered gives
    // -12. The same code after UnregisterOnJobLines shows that it really emptied the list.
    EXPECT_EQ(UnregisterOnJobLinesSingle(ctrl, onJobLines), -12);
    ASSERT_EQ(RegisterOnJobLines(ctrl, onJobLines), 0);
    EXPECT_EQ(UnregisterOnJobLines(ctrl), 0);
    EXPECT_EQ(UnregisterOnJobLinesSingle(ctrl, onJobLines), -12);
}

TEST_F(JobApiTest, AbortFromAnotherThreadNamesEveryTransferInProgress)
{
    // The answers come late, so both transfers are in progress when aborted.
    simulator.setAnswerFault("JobGetLines", QorSim::CAnswerFault::delayed(600ms));
    const HNodeObject first = node("usr.job.J0");
    const HNodeObject second = node("usr.job.J1");
    // Starting from 1 makes the zeros checked at the end proof that both calls returned and stored
    // their result.
    int results[2] = {1, 1};
    std::thread one([&]() { results[0] = GetJobLines(ctrl, first, 0, 1); });
    std::thread two([&]() { results[1] = GetJobLines(ctrl, second, 0, 2); });
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    // The abort names the transfers in progress at that moment, so it must not be sent before both
    // requests have reached the simulator. Polling ends as soon as they are logged, normally well
    // inside the 600 ms by which the answers are delayed.
    while (requests("JobGetLines").size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    ASSERT_EQ(requests("JobGetLines").size(), 2u);

    int aborted = 1;
    // The other two threads are blocked in their transfers, so the abort has to come from a third
    // one.
    std::thread aborter([&]() { aborted = GetJobLinesAbort(ctrl); });
    aborter.join();
    EXPECT_EQ(aborted, 0);
    ASSERT_TRUE(simulator.frames().waitForCommand("JobGetLinesAbort", 2s));
    // The threads write into the results by reference, so both must have ended before the values
    // are read. An aborted transfer still returns 0.
    one.join();
    two.join();
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 0);

    // The abort refers to transfers by the frame ids of their requests. Sets are compared because
    // the two threads may send in either order; the size check after it catches an id named twice,
    // which a set would hide.
    std::set<int32_t> sent;
    for (const auto& frame : requests("JobGetLines"))
        sent.insert(int32_t(frame.id));
    const auto abortedIds = commands.jobs->abortedLineRequests();
    EXPECT_EQ(std::set<int32_t>(abortedIds.begin(), abortedIds.end()), sent);
    EXPECT_EQ(abortedIds.size(), 2u);

    // With none in progress nothing is sent.
    EXPECT_EQ(GetJobLinesAbort(ctrl), 0);
    // There is no event to wait for when nothing is sent, so a stray frame gets a short time to
    // arrive. The one abort still counted is the earlier one.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(requests("JobGetLinesAbort").size(), 1u);
}

// The controller's node arrives 150 ms late, so BeginSpecialJob has to wait for it before it can
// give a handle. The handle must be the one the node cache holds for that path, not a separate
// object.
TEST_F(JobApiTest, SpecialJobHandleComesWithTheControllersNodeCreated)
{
    QorSim::CSpecialJobAnnouncer announcer(simulator, commands.jobs, nodes, 150ms);
    HNodeObject special = 0;
    ASSERT_EQ(BeginSpecialJob(ctrl, "Special", 1, &special), 0);
    EXPECT_GT(special, 0);
    EXPECT_EQ(special, GetNodeFromCache(ctrl, "usr.job.Special"));
    EXPECT_EQ(EndSpecialJob(ctrl), 0);
}

TEST_F(JobApiTest, SpecialJobWithoutItsNodeGivesMinus15AndNoHandle)
{
    QorSim::CSpecialJobAnnouncer silent(simulator, commands.jobs, nodes, 0ms, false);
    // The node never comes in this test, so the call runs through its whole wait; the small values
    // keep that short.
    TLV_Kovlink::Api::setSpecialJobWait(4, 10ms);
    // The handle starts at 0 and is set back to 0 before the second call, so that the -1 checked
    // each time must have been written by the failing call itself.
    HNodeObject special = 0;
    EXPECT_EQ(BeginSpecialJob(ctrl, "Lost", 0, &special), -15);
    EXPECT_EQ(special, -1);
    special = 0;
    EXPECT_EQ(BeginSpecialJob(ctrl + 100, "Lost", 0, &special), -15);
    EXPECT_EQ(special, -1);
}

// Follows special jobs through begin, replacement, refused end and accepted end. Two views are
// checked: the simulator's own tree, which can be read directly, and the library's node cache,
// which catches up later and has to be polled.
TEST_F(JobApiTest, CorrectionSpecialJobsComeWithTheirVariablesAndGoWithTheirEnd)
{
    QorSim::CSpecialJobAnnouncer jobs(simulator, commands.jobs, nodes, 0ms, true, QorSim::makeCorrectionSpecialJob);
    const auto cached = [this](const char* path) { return GetNodeFromCache(ctrl, path) > 0; };
    // Works in both directions: it waits for a path to appear or to disappear. The last line looks
    // once more, so running into the time limit gives false and fails the expectation instead of
    // hanging.
    const auto waitCached = [&cached](const char* path, bool present) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (cached(path) != present && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(5ms);
        return cached(path) == present;
    };

    HNodeObject special = 0;
    ASSERT_EQ(BeginSpecialJob(ctrl, "Testmark3D", 0, &special), 0);
    EXPECT_EQ(special, GetNodeFromCache(ctrl, "usr.job.SpecialJob.Testmark3D"));
    std::string type;
    QorSim::CSimValue value;
    // The type and the value are filled in by this call, so the two checks after it depend on its
    // success.
    EXPECT_TRUE(nodes->tree().nodeInfo("usr.job.SpecialJob.Testmark3D..mode", type, value));
    EXPECT_EQ(type, "VAR:SELECT");
    EXPECT_EQ(value.text, "Z Circles");
    EXPECT_TRUE(nodes->tree().exists("usr.job.SpecialJob.Testmark3D..zVolume.continue"));
    EXPECT_EQ(jobs.currentJob(), "usr.job.SpecialJob.Testmark3D");

    // The controller holds one special job: the next begin replaces it.
    ASSERT_EQ(BeginSpecialJob(ctrl, "Pincushion", 0, &special), 0);
    EXPECT_TRUE(waitCached("usr.job.SpecialJob.Testmark3D", false));
    EXPECT_TRUE(waitCached("usr.job.SpecialJob.Pincushion", true));
    EXPECT_TRUE(nodes->tree().exists("usr.job.SpecialJob.Pincushion..mode"));
    // The two kinds of job have different variables: both have a mode, but only the first has a
    // volume setting. This shows that the new job was built from its own name and did not inherit
    // the old one's nodes.
    EXPECT_FALSE(nodes->tree().exists("usr.job.SpecialJob.Pincushion..zVolume"));

    // A refused end keeps the job; an accepted one deletes it.
    jobs.setRefuseEnd(true);
    // The refusal has to reach the caller as a result other than 0; its exact value is left open.
    EXPECT_NE(EndSpecialJob(ctrl), 0);
    EXPECT_TRUE(nodes->tree().exists("usr.job.SpecialJob.Pincushion"));
    jobs.setRefuseEnd(false);
    EXPECT_EQ(EndSpecialJob(ctrl), 0);
    EXPECT_TRUE(waitCached("usr.job.SpecialJob.Pincushion", false));
    EXPECT_FALSE(nodes->tree().exists("usr.job.SpecialJob.Pincushion"));
    // Its folder, empty now, goes with it; the jobs' container stays.
    EXPECT_TRUE(waitCached("usr.job.SpecialJob", false));
    EXPECT_FALSE(nodes->tree().exists("usr.job.SpecialJob"));
    EXPECT_TRUE(nodes->tree().exists("usr.job"));
    EXPECT_EQ(jobs.ended(), 2);

    // Names the firmware does not know, and refused begins, make nothing.
    special = 0;
    EXPECT_NE(BeginSpecialJob(ctrl, "Unknown", 0, &special), 0);
    jobs.setRefuseBegin(true);
    EXPECT_NE(BeginSpecialJob(ctrl, "TestmarkImprove", 0, &special), 0);
    EXPECT_FALSE(nodes->tree().exists("usr.job.SpecialJob.TestmarkImprove"));
    // The list records the names asked for, including refused and unknown ones. It holds four
    // entries although two jobs were made, which proves that the last two requests did reach the
    // controller.
    EXPECT_EQ(jobs.begun(), (std::vector<std::string>{"Testmark3D", "Pincushion", "Unknown", "TestmarkImprove"}));
}

// The tree holds three jobs, J0, J1 and Default, yet the count is 2 because Default is left out.
// Each path is paired by index with its name, which is the path without "usr.job.".
TEST_F(JobApiTest, JobInfoNamesTheJobsWithoutPrefixAndTheSelectedJob)
{
    TLV_JOBINFO* info = GetJobInfo(ctrl);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->count, 2);
    EXPECT_STREQ(info->paths[0], "usr.job.J0");
    EXPECT_STREQ(info->names[0], "J0");
    EXPECT_STREQ(info->paths[1], "usr.job.J1");
    EXPECT_STREQ(info->names[1], "J1");
    EXPECT_STREQ(info->selected, "usr.job.J0");
    DestroyJobInfo(info);

    // An unknown controller gives an empty structure, not a null pointer. Its path array is null
    // but the selected name is a readable empty string, and it is released like any other.
    TLV_JOBINFO* unknown = GetJobInfo(ctrl + 100);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->count, 0);
    EXPECT_EQ(unknown->paths, nullptr);
    EXPECT_STREQ(unknown->selected, "");
    DestroyJobInfo(unknown);
}

// A bare name such as "J1" must be completed to "usr.job.J1" before it is sent, so both calls
// request the same dump and write the same bytes.
TEST_F(JobApiTest, SaveJobDumpsTheSameNodeByNameOrPath)
{
    const std::string byPath = folder.file("path.qor");
    const std::string byName = folder.file("name.qor");
    ASSERT_EQ(SaveJob(ctrl, "usr.job.J1", byPath.c_str()), 0);
    ASSERT_EQ(SaveJob(ctrl, "J1", byName.c_str()), 0);
    const auto dumps = requests("ND_QorDump");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(firstName(dumps[0]), "usr.job.J1");
    EXPECT_EQ(firstName(dumps[1]), "usr.job.J1");
    // Two empty files would also compare equal, so the content is checked first.
    EXPECT_FALSE(fileBytes(byName).empty());
    EXPECT_EQ(fileBytes(byName), fileBytes(byPath));
    EXPECT_EQ(SaveJob(ctrl + 100, "J1", byName.c_str()), -15);
}

TEST_F(JobApiTest, SavePenDumpsThePensSubtree)
{
    ASSERT_EQ(SavePen(ctrl, "Fine", folder.file("pen.qor").c_str()), 0);
    const auto dumps = requests("ND_QorDump");
    ASSERT_EQ(dumps.size(), 1u);
    // The dump asks for what lies below the pen: the name "Fine" becomes "usr.pens.Fine.*".
    EXPECT_EQ(firstName(dumps[0]), "usr.pens.Fine.*");
}

// A pen is built between JobBeginModification and JobEndModification. The end must be sent even
// when the build is refused, or the controller would be left inside an open modification.
TEST_F(JobApiTest, LoadPenBuildsInsideTheBracketAndReportsARefusal)
{
    const std::string pen = folder.file("fine.pen");
    std::ofstream(pen) << "Power = 10\n";
    ASSERT_EQ(LoadPen(ctrl, "Fine", pen.c_str()), 0);
    std::vector<std::string> sequence;
    // Other commands may come in between, so just those beginning with "Job" or "ND_" are kept, in
    // the order they were sent.
    for (const auto& frame : simulator.frames().frames())
        if (frame.isRequest() && (frame.command.compare(0, 3, "Job") == 0 || frame.command.compare(0, 3, "ND_") == 0))
            sequence.push_back(frame.command);
    const std::vector<std::string> expected{"JobBeginModification", "ND_CreateEmptySet", "ND_QorBuild",
                                            "JobEndModification"};
    // The next line steps back four entries from the end; with fewer recorded that would leave the
    // vector. The end is compared, not the whole, because the setup may have sent node commands
    // earlier.
    ASSERT_GE(sequence.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(sequence.end() - long(expected.size()), sequence.end()), expected);

    // Replaces the simulator's handler for the rest of this test, so the next load passes the
    // begin and the empty set and fails at the build.
    simulator.setCommandHandler("ND_QorBuild", [](const QorSim::CCommandContext& context) {
        return QorSim::CAnswer::nak(context.requestId());
    });
    EXPECT_EQ(LoadPen(ctrl, "Fine", pen.c_str()), -15);
    // The bracket is closed after the refusal too.
    EXPECT_EQ(requests("JobEndModification").size(), 2u);

    // A pen file that cannot be read gives -17, apart from the -15 for a refusal or an unknown
    // controller.
    EXPECT_EQ(LoadPen(ctrl, "Fine", folder.file("missing.pen").c_str()), -17);
    EXPECT_EQ(LoadPen(ctrl + 100, "Fine", pen.c_str()), -15);
}

TEST_F(JobApiTest, JobNodeTypesAnswerTheirFlags)
{
    int count = 0;
    ASSERT_EQ(GetJobNodeTypesCount(ctrl, &count), 0);
    ASSERT_EQ(count, 3);
    // The order of the types is not fixed by the test, so it searches by name. Without this flag a
    // missing "RawLines" would skip the three checks unnoticed.
    bool sawRawLines = false;
    for (int i = 0; i < count; ++i) {
        TLV_JOBNODETYPEINFO* info = GetJobNodeTypeInfo(ctrl, i);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(std::string("JOB:") + info->name, info->typeText);
        if (std::string(info->name) == "RawLines") {
            sawRawLines = true;
            EXPECT_EQ(info->userCreatable, 1);
            EXPECT_EQ(info->canMakeLines, 1);
            EXPECT_EQ(info->acceptsSubnodes, 0);
        }
        DestroyJobNodeTypeInfo(info);
    }
    EXPECT_TRUE(sawRawLines);
    // Valid indices run from 0 to count - 1, here 0 to 2. The values just outside both ends give
    // null.
    EXPECT_EQ(GetJobNodeTypeInfo(ctrl, count), nullptr);
    EXPECT_EQ(GetJobNodeTypeInfo(ctrl, -1), nullptr);

    // Starting from 7 shows that the output is set to 0 even though the call fails for this node.
    int out = 7;
    EXPECT_EQ(UserCreatable(ctrl, node("usr.job.J0.Rect.Width"), &out), -15);
    EXPECT_EQ(out, 0);
}

// The font folder must exist on the machine running the test, with both DejaVu fonts in it. One of
// them is also a controller font, and a count of 1 proves that the two sources are merged.
TEST_F(JobApiTest, FontListJoinsOutlineFontsAndControllerFontsOnce)
{
    ASSERT_EQ(SetFontPath(ctrl, "/usr/share/fonts/truetype/dejavu"), 0);
    TLV_FONTLIST* list = GetAllAvailableFontnames(ctrl);
    ASSERT_NE(list, nullptr);
    // The names are copied before the list is destroyed, because the strings belong to it.
    std::vector<std::string> names(list->names, list->names + list->count);
    DestroyFontInfo(list);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::count(names.begin(), names.end(), "DejaVu Sans"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Plotter"), 1);
    // Outline fonts only in the font path are listed as well.
    EXPECT_EQ(std::count(names.begin(), names.end(), "DejaVu Sans Mono"), 1);
    EXPECT_EQ(GetAllAvailableFontnames(ctrl + 100), nullptr);
}

TEST_F(JobApiTest, LoadFontUploadsTheFileBytes)
{
    const std::string font = folder.file("plotter.fdt");
    // The zero in the middle matters: code that treated the content as text would stop after three
    // bytes.
    const std::vector<uint8_t> bytes{'F', 'D', 'T', 0, 1, 2, 3, 4};
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadFont opens the file.
    std::ofstream(font, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    ASSERT_EQ(LoadFont(ctrl, font.c_str()), 0);
    const auto uploads = commands.data->fonts();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0], bytes);

    std::ofstream(folder.file("empty.fdt"));
    // An empty file is refused with the same -12 as a missing one, so the code alone does not tell
    // them apart.
    EXPECT_EQ(LoadFont(ctrl, folder.file("empty.fdt").c_str()), -12);
    EXPECT_EQ(LoadFont(ctrl, folder.file("missing.fdt").c_str()), -12);
    EXPECT_EQ(LoadFont(ctrl + 100, font.c_str()), -15);
}

} // namespace

namespace {

// Handle and name variants must produce the same frame. JobSelect carries a flag and then the path
// as a name; TeachInSetCurrent has no flag and carries the path as a string in the first place.
TEST_F(JobApiTest, SelectionAndTeachInNameTheNodesPath)
{
    const HNodeObject job = node("usr.job.J1");
    struct Case {
        std::function<int()> call;
        const char* command;
        int selectFlag; // -1: no select flag
    };
    const Case cases[] = {
        {[&]() { return SelectNode(ctrl, job); }, "JobSelect", 1},
        {[&]() { return DeselectNode(ctrl, job); }, "JobSelect", 0},
        {[&]() { return SelectNodeByName(ctrl, "usr.job.J1"); }, "JobSelect", 1},
        {[&]() { return DeselectNodeByName(ctrl, "usr.job.J1"); }, "JobSelect", 0},
        {[&]() { return TeachInSetCurrent(ctrl, job); }, "TeachInSetCurrent", -1},
        {[&]() { return TeachInSetCurrentByName(ctrl, "usr.job.J1"); }, "TeachInSetCurrent", -1},
    };
    for (const Case& c : cases) {
        // The size of the log before the call is the index of the first frame recorded after it,
        // which has to be the command under test.
        const size_t before = simulator.frames().frames().size();
        ASSERT_EQ(c.call(), 0) << c.command;
        const auto frames = simulator.frames().frames();
        ASSERT_GT(frames.size(), before);
        const auto& frame = frames[before];
        EXPECT_EQ(frame.command, c.command);
        if (c.selectFlag >= 0) {
            const auto* flag = tagCast<TLV_Kovlink::TOBJ_BOOLEAN>(frame.child(1));
            ASSERT_NE(flag, nullptr);
            EXPECT_EQ(flag->value ? 1 : 0, c.selectFlag);
            const auto* path = tagCast<TLV_Kovlink::TOBJ_NAME>(frame.child(2));
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(path->text(), "usr.job.J1");
        } else {
            const auto* path = tagCast<TLV_Kovlink::TOBJ_STRING>(frame.child(1));
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(path->text(), "usr.job.J1");
        }
    }
    EXPECT_EQ(SelectNode(ctrl, job + 100000), -15);
    EXPECT_EQ(SelectNodeByName(ctrl + 100, "usr.job.J1"), -15);
    EXPECT_GT(JobPilot(ctrl), 0);

    // Both outputs receive the state word, the second of the answer's two.
    commands.session->setPlcState(3, 9);
    int value = 0;
    int reserved = 0;
    ASSERT_EQ(GetPLCState(ctrl, &value, &reserved), 0);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(reserved, 9);
}

// The frame lists the controller's ids, then the mode text, then the parameters. The job comes
// first although it is not in the collection, followed by the entries in the order they were
// added.
TEST_F(JobApiTest, TransformsNameTheJobAndTheCollectionsNodes)
{
    const HNodeObject job = node("usr.job.J0");
    const HNodeObject rect = node("usr.job.J0.Rect");
    const HNodeObject label = node("usr.job.J0.Label");
    const HNodeObjectCollection collection = CreateNodeObjectCollection(ctrl);
    ASSERT_GT(collection, 0);
    ASSERT_EQ(AddNodeObject(ctrl, collection, rect), 0);
    ASSERT_EQ(AddNodeObject(ctrl, collection, label), 0);

    ASSERT_EQ(JobNodesScale(ctrl, job, collection, 1.0f, 2.0f, 3.0f, 4.0f), 0);
    const auto frame = simulator.frames().waitForCommand("JobTransform", 1s);
    ASSERT_TRUE(frame);
    std::vector<int64_t> ids;
    int index = 1;
    // The loop ends at the first child that is not a 64-bit integer. The index is declared outside
    // so that it then points at the mode text.
    for (; const auto* id = tagCast<TLV_Kovlink::TOBJ_INT64>(frame->child(index)); ++index)
        ids.push_back(id->value);
    EXPECT_EQ(ids, (std::vector<int64_t>{GetNodeID(ctrl, job), GetNodeID(ctrl, rect), GetNodeID(ctrl, label)}));
    const auto* mode = tagCast<TLV_Kovlink::TOBJ_STRING>(frame->child(index));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->text(), "Scale");
    std::vector<float> values;
    // Steps over the mode text first, then reads the reals until the cast fails at the end of the
    // frame.
    for (++index; const auto* value = tagCast<TLV_Kovlink::TOBJ_REAL32>(frame->child(index)); ++index)
        values.push_back(value->value);
    EXPECT_EQ(values, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));

    EXPECT_EQ(JobNodesOffset(ctrl, job + 100000, collection, 1.0f, 1.0f), -15);
    EXPECT_EQ(JobNodesOffset(ctrl, job, collection + 100000, 1.0f, 1.0f), -15);
    EXPECT_EQ(DestroyNodeObjectCollection(ctrl, collection), 0);
}

} // namespace

namespace {

// The controller node ids a recorded "JobTransform" names before its mode text.
std::vector<int64_t> transformedIds(const QorSim::CRecordedFrame& frame)
{
    std::vector<int64_t> ids;
    // The mode text is the first child of another type, so the cast gives null there and ends the
    // loop.
    for (int index = 1; const auto* id = tagCast<TLV_Kovlink::TOBJ_INT64>(frame.child(index)); ++index)
        ids.push_back(id->value);
    return ids;
}

// Width lies below Rect and both are in the collection. Offset sends three ids, without Width; the
// other transforms send all four. The job itself stays in front in both lists, although the
// entries lie below it.
TEST_F(JobApiTest, OffsetLeavesOutEntriesBelowAnotherEntryWhileTheOtherTransformsTakeThemAll)
{
    const HNodeObject job = node("usr.job.J0");
    const HNodeObject rect = node("usr.job.J0.Rect");
    const HNodeObject width = node("usr.job.J0.Rect.Width");
    const HNodeObject label = node("usr.job.J0.Label");
    const HNodeObjectCollection collection = CreateNodeObjectCollection(ctrl);
    ASSERT_GT(collection, 0);
    for (HNodeObject entry : {rect, width, label})
        ASSERT_EQ(AddNodeObject(ctrl, collection, entry), 0);
    const auto id = [&](HNodeObject h) { return GetNodeID(ctrl, h); };
    const std::vector<int64_t> outer{id(job), id(rect), id(label)};
    const std::vector<int64_t> every{id(job), id(rect), id(width), id(label)};

    struct Case {
        const char* mode;
        std::function<int()> call;
        std::vector<int64_t> ids;
    };
    const Case cases[] = {
        // The controller moves a node with its parent: listing both would move it twice.
        {"Offset", [&]() { return JobNodesOffset(ctrl, job, collection, 1.0f, 2.0f); }, outer},
        {"Rotate", [&]() { return JobNodesRotate(ctrl, job, collection, 1.0f, 2.0f, 3.0f); }, every},
        {"Scale", [&]() { return JobNodesScale(ctrl, job, collection, 1.0f, 2.0f, 3.0f, 4.0f); }, every},
        {"Matrix", [&]() { return JobNodesTransform(ctrl, job, collection, 1, 0, 0, 0, 1, 0); }, every},
    };
    for (const Case& c : cases) {
        // The log keeps the transforms of earlier cases, so each case checks that exactly one was
        // added and looks at the last.
        const size_t before = requests("JobTransform").size();
        ASSERT_EQ(c.call(), 0) << c.mode;
        const auto sent = requests("JobTransform");
        ASSERT_EQ(sent.size(), before + 1) << c.mode;
        const auto& frame = sent.back();
        EXPECT_EQ(transformedIds(frame), c.ids) << c.mode;
        // The mode comes right after the ids, which start at child 1: with three ids it is child
        // 4, with four it is child 5.
        const auto* mode = tagCast<TLV_Kovlink::TOBJ_STRING>(frame.child(int(c.ids.size()) + 1));
        ASSERT_NE(mode, nullptr) << c.mode;
        EXPECT_EQ(mode->text(), c.mode);
    }
    EXPECT_EQ(DestroyNodeObjectCollection(ctrl, collection), 0);
}

TEST_F(JobApiTest, JobLinesOfANodeWithoutControllerIdSendAnEmptyPath)
{
    // A node object made by name only, which the controller has not described.
    const HNodeObjectCollection collection = CreateNodeObjectCollection(ctrl);
    ASSERT_EQ(AddNodeObjectByName(ctrl, collection, "usr.job.J0.Unlisted"), 0);
    int unlisted = -1;
    ASSERT_EQ(GetNodeObjectAtIndex(ctrl, collection, 0, &unlisted), 0);
    // The case depends on this: a handle that exists while its controller id is -1.
    ASSERT_EQ(GetNodeID(ctrl, unlisted), -1);

    // The missing id is no error for the library: the request goes out with an empty path and its
    // flag still in second place, and the call returns 0.
    ASSERT_EQ(GetJobLines(ctrl, unlisted, 0, 0), 0);
    const auto sent = requests("JobGetLines");
    ASSERT_EQ(sent.size(), 1u);
    const auto* path = tagCast<TLV_Kovlink::TOBJ_NAME>(sent[0].child(1));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->text(), "");
    EXPECT_NE(tagCast<TLV_Kovlink::TOBJ_BOOLEAN>(sent[0].child(2)), nullptr);
}

} // namespace
