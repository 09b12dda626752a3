// The demo controller as a client meets it over loopback: its PLC state word
// follows the selected job, the devices and a run; it hands out its GUI
// resource file.
#include "api/ApiFixture.h"

#include "QorSim/DemoController.h"
#include "QorSim/JobCommands.h"
#include "QorSim/JobRun.h"
#include "QorSim/NodeTree.h"
#include "QorSim/PlcStateCommands.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>

using namespace ApiTesting;

namespace {

constexpr uint32_t kJobReady = QorSim::CPlcStateCommands::kJobReady;
constexpr uint32_t kJobActive = QorSim::CPlcStateCommands::kJobActive;
constexpr uint32_t kJobCompleted = QorSim::CJobRun::kJobCompleted;
constexpr uint32_t kJobFailed = QorSim::CJobRun::kJobFailed;
constexpr uint32_t kDevicesReady = QorSim::CDemoController::kDevicesReady;
// Devices awake and ready, the system ready.
constexpr uint32_t kIdle =
    QorSim::CDemoController::kDevicesAwake | kDevicesReady | QorSim::CDemoController::kSystemReady;

class DemoControllerTest : public ApiTest
{
protected:
    DemoControllerTest() : demo(simulator, commands) {}

    void SetUp() override
    {
        ApiTest::SetUp();
        ctrl = detect();
        ASSERT_GT(ctrl, 0);
        ASSERT_EQ(RegisterOnPLCChangedExt(ctrl, &DemoControllerTest::onPlc, this), 0);
    }

    // The controller goes before the log its callback writes to.
    void TearDown() override { TLV_Kovlink::CControllerCollection::destroyInstance(); }

    static void onPlc(HController, int value, int, void* user)
    {
        static_cast<DemoControllerTest*>(user)->words.add(uint32_t(value));
    }

    // Waits until a state word the client receives after those looked at
    // before satisfies `wanted`; the words received so far are kept in `seen`.
    bool waitForWord(const std::function<bool(uint32_t)>& wanted,
                     std::chrono::milliseconds timeout = TestSupport::WaitBound)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !words.waitFor(looked + 1, left))
                return false;
            seen = words.calls();
            if (wanted(seen[looked++]))
                return true;
        }
    }

    // The word the last wait accepted.
    uint32_t accepted() const { return seen[looked - 1]; }

    int32_t treeInteger(const std::string& path)
    {
        std::string type;
        QorSim::CSimValue value;
        return demo.tree().nodeInfo(path, type, value) ? int32_t(value.integer) : -1;
    }

    QorSim::CDemoController demo;
    HController ctrl = 0;
    CallLog<uint32_t> words;
    std::vector<uint32_t> seen;
    size_t looked = 0;
};

// The "Logo" job's drawing elements make lines, each its own outline, and the
// job's lines with its subnodes are the whole logo.
TEST_F(DemoControllerTest, TheLogosElementsMakeTheirOwnLines)
{
    const struct
    {
        const char* path;
        std::vector<uint16_t> lines;
    } elements[] = {{"usr.job.Logo.Frame", QorSim::CDemoController::frameLines(1, 50.0f)},
                    {"usr.job.Logo.Ring", QorSim::CDemoController::ringLines()},
                    {"usr.job.Logo.Star", QorSim::CDemoController::starLines()}};
    const std::vector<std::string> makers = commands.jobs->jobNodeTypes(16);
    for (const char* type : {"Rectangle", "Circle", "Line"})
        EXPECT_NE(std::find(makers.begin(), makers.end(), type), makers.end()) << type;
    for (const auto& element : elements) {
        // A client asks by the node's id.
        QorSim::CJobState::CLineRequest byId;
        byId.nodeId = demo.tree().idOf(element.path);
        ASSERT_GE(byId.nodeId, 0) << element.path;
        const auto plan = commands.jobs->planLineRequest(byId);
        EXPECT_FALSE(plan.words.empty()) << element.path;
        EXPECT_EQ(plan.words, element.lines) << element.path;
    }
    QorSim::CJobState::CLineRequest job;
    job.path = "usr.job.Logo";
    job.includeSubnodes = true;
    EXPECT_EQ(commands.jobs->planLineRequest(job).words, QorSim::CDemoController::logoLines());
}

// The other jobs' drawing elements draw their own outlines too, never the
// logo that answers a request for a node without lines of its own.
TEST_F(DemoControllerTest, TheOtherJobsElementsDrawTheirOwnOutlines)
{
    const struct
    {
        const char* element;
        const char* job;
        std::vector<uint16_t> lines;
    } elements[] = {{"usr.job.Grid.Cells", "usr.job.Grid", QorSim::CDemoController::frameLines(1, 100.0f)},
                    {"usr.job.SerialNumber.Number", "usr.job.SerialNumber", QorSim::CDemoController::textLines()}};
    for (const auto& element : elements) {
        QorSim::CJobState::CLineRequest byId;
        byId.nodeId = demo.tree().idOf(element.element);
        ASSERT_GE(byId.nodeId, 0) << element.element;
        EXPECT_EQ(commands.jobs->planLineRequest(byId).words, element.lines) << element.element;
        QorSim::CJobState::CLineRequest job;
        job.path = element.job;
        job.includeSubnodes = true;
        EXPECT_EQ(commands.jobs->planLineRequest(job).words, element.lines) << element.job;
    }
    EXPECT_NE(QorSim::CDemoController::textLines(), QorSim::CDemoController::logoLines());
}

// Every job node, the jobs and their elements, has an execution mode to
// choose from, as a real controller's: without one, a client counts the node
// as skipped and never asks for its lines.
TEST_F(DemoControllerTest, EveryJobNodeHasAnExecutionModeToChooseFrom)
{
    std::vector<std::string> jobNodes;
    std::vector<std::string> pending{"usr.job"};
    while (!pending.empty()) {
        const std::string parent = pending.back();
        pending.pop_back();
        for (const std::string& name : demo.tree().childNames(parent)) {
            std::string type;
            QorSim::CSimValue value;
            const std::string path = parent + "." + name;
            if (!name.empty() && demo.tree().nodeInfo(path, type, value) && type.compare(0, 4, "JOB:") == 0) {
                jobNodes.push_back(path);
                pending.push_back(path);
            }
        }
    }
    for (const char* expected : {"usr.job.Logo", "usr.job.Logo.Frame", "usr.job.Lines.Part1"})
        EXPECT_NE(std::find(jobNodes.begin(), jobNodes.end(), expected), jobNodes.end()) << expected;
    for (const std::string& path : jobNodes) {
        // As a client looks it up: in the node's unnamed variable set.
        const HNodeObject exec = GetNode(ctrl, (path + "..exec").c_str());
        ASSERT_GT(exec, 0) << path;
        ASSERT_EQ(ReadNode(ctrl, exec), 0) << path;
        char type[32] = {};
        EXPECT_EQ(GetNodeTypeString(ctrl, exec, type, int(sizeof type)), 0);
        EXPECT_STREQ(type, "VAR:SELECT") << path;
        char value[32] = {};
        EXPECT_EQ(GetNodeValueString(ctrl, exec, value, int(sizeof value)), 0);
        EXPECT_TRUE(std::strcmp(value, "normal") == 0 || std::strcmp(value, "view only") == 0)
            << path << ": " << value;
        int entries = 0;
        EXPECT_EQ(GetSelectEntriesCount(ctrl, exec, &entries), 0);
        EXPECT_EQ(entries, 4) << path;
    }
}

TEST_F(DemoControllerTest, ASelectedJobOnReadyDevicesIsReadyAndOnlyThen)
{
    int value = 0;
    int reserved = 0;
    ASSERT_EQ(GetPLCState(ctrl, &value, &reserved), 0);
    EXPECT_EQ(uint32_t(value), kIdle | kJobReady);

    ASSERT_EQ(DeselectNodeByName(ctrl, "usr.job.Logo"), 0);
    ASSERT_TRUE(waitForWord([](uint32_t word) { return word == kIdle; }));
    ASSERT_EQ(SelectNodeByName(ctrl, "usr.job.Lines"), 0);
    ASSERT_TRUE(waitForWord([](uint32_t word) { return word == (kIdle | kJobReady); }));

    // A device that goes inactive takes the devices' and the job's readiness with it.
    ASSERT_EQ(EnableVariableCache(ctrl), 0);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    int result = -1;
    while ((result = DeactivateDeviceByName(ctrl, "Laser1")) != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_EQ(result, 0);
    ASSERT_TRUE(waitForWord([](uint32_t word) { return (word & (kDevicesReady | kJobReady)) == 0; }));
    EXPECT_EQ(JobStart(ctrl), 0);
    ASSERT_EQ(ActivateDeviceByName(ctrl, "Laser1"), 0);
    ASSERT_TRUE(waitForWord([](uint32_t word) { return word == (kIdle | kJobReady); }));
    // The start asked for while nothing was ready did not run the job.
    for (const uint32_t word : seen)
        EXPECT_EQ(word & kJobActive, 0u) << std::hex << word;
}

// A controller selects nothing rather than a job it no longer has: deleting
// the selected job (or the node above it) empties the selection, and no job
// is ready to start.
TEST_F(DemoControllerTest, DeletingTheSelectedJobLeavesNoneSelectedAndNoneReady)
{
    const auto selected = [this] {
        std::string type;
        QorSim::CSimValue value;
        return demo.tree().nodeInfo("stat.job.SelectedNode", type, value) ? value.text : std::string("?");
    };
    ASSERT_EQ(SelectNodeByName(ctrl, "usr.job.SerialNumber"), 0);
    ASSERT_EQ(selected(), "usr.job.SerialNumber");
    // Another job's deletion leaves the selection alone.
    ASSERT_EQ(DeleteNodeOnControllerByName(ctrl, "usr.job.Lines"), 0);
    EXPECT_EQ(selected(), "usr.job.SerialNumber");

    ASSERT_EQ(DeleteNodeOnControllerByName(ctrl, "usr.job.SerialNumber"), 0);
    EXPECT_EQ(selected(), "");
    ASSERT_TRUE(waitForWord([](uint32_t word) { return word == kIdle; }));
    int value = 0;
    int reserved = 0;
    ASSERT_EQ(GetPLCState(ctrl, &value, &reserved), 0);
    EXPECT_EQ(uint32_t(value) & kJobReady, 0u);
}

TEST_F(DemoControllerTest, AStartedJobRunsCountingItsTimeThenCompletesAndIsReadyAgain)
{
    demo.setRunDuration(600ms);
    ASSERT_EQ(JobStart(ctrl), 0);
    ASSERT_TRUE(waitForWord([](uint32_t word) { return word & kJobActive; }));
    EXPECT_EQ(accepted() & kJobReady, 0u) << "no second start while a job runs";
    ASSERT_TRUE(waitForWord([](uint32_t word) { return !(word & kJobActive); }));
    EXPECT_EQ(accepted(), kIdle | kJobCompleted | kJobReady);
    EXPECT_GE(treeInteger("stat.job.MarkTime"), 600);
    EXPECT_EQ(treeInteger("stat.job.LastMarkTime"), treeInteger("stat.job.MarkTime"));

    // The next run clears the last one's result.
    ASSERT_EQ(JobStart(ctrl), 0);
    ASSERT_TRUE(waitForWord([](uint32_t word) { return word & kJobActive; }));
    EXPECT_EQ(accepted() & kJobCompleted, 0u);
}

TEST_F(DemoControllerTest, AbortEndsARunAtOnceAsFailed)
{
    demo.setRunDuration(60s);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(JobStart(ctrl), 0);
    ASSERT_TRUE(waitForWord([](uint32_t word) { return word & kJobActive; }));
    ASSERT_EQ(JobAbort(ctrl), 0);
    ASSERT_TRUE(waitForWord([](uint32_t word) { return !(word & kJobActive); }));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
    EXPECT_EQ(accepted(), kIdle | kJobFailed | kJobReady);
}

// A run is idle again before it announces its end, so that a start sent as
// soon as the job is ready again is taken: the ready check, asked right before
// the announcement, finds the run over.
class JobRunTest : public ApiTest
{
};

TEST_F(JobRunTest, ARunIsOverBeforeItSaysTheJobIsReadyAgain)
{
    auto tree = std::make_shared<QorSim::CNodeTree>();
    tree->add("", "stat", "VAR:SET");
    tree->add("stat", "job", "VAR:SET");
    QorSim::CJobRun::addDurationNodes(*tree);
    auto plc = QorSim::installPlcStateCommands(simulator, commands);
    QorSim::CJobRun run(simulator, commands, QorSim::installNodeTreeCommands(simulator, tree), plc);
    run.setDuration(20ms);
    std::promise<bool> runningAtTheEnd;
    run.setReadyCheck([&] {
        runningAtTheEnd.set_value(run.isRunning());
        return true;
    });
    plc->announce(kJobReady);
    const HController ctrl = detect();
    ASSERT_GT(ctrl, 0);
    ASSERT_EQ(JobStart(ctrl), 0);
    std::future<bool> ended = runningAtTheEnd.get_future();
    ASSERT_EQ(ended.wait_for(TestSupport::WaitBound), std::future_status::ready);
    EXPECT_FALSE(ended.get());
}

struct CBlock
{
    int32_t connectionId;
    int32_t integerTimeStamps;
    int32_t dataSize;
};

void onBlock(HController, const TLV_TSS_DATA* data, void* user)
{
    static_cast<CallLog<CBlock>*>(user)->add({data->connectionId, data->hasIntegerTimeStamps, data->dataSize});
}

TEST_F(DemoControllerTest, EveryChannelStreamsLiveData)
{
    CallLog<CBlock> blocks;
    ASSERT_EQ(RegisterOnTssData(ctrl, &onBlock, &blocks), 0);
    // Blocks already on their way arrive after the cancels: the callback goes
    // before the log it writes to.
    struct Unregistered
    {
        HController ctrl;
        ~Unregistered() { UnregisterOnTssDataSingle(ctrl, &onBlock); }
    } unregistered{ctrl};
    TLV_TSSINFO* info = GetTssInfo(ctrl);
    ASSERT_NE(info, nullptr);
    ASSERT_GE(info->count, 2);
    std::map<int, std::string> connections;
    for (int i = 0; i < info->count; ++i) {
        int id = -1;
        const char* name = info->channels[i]->name;
        ASSERT_EQ(RequestTssDataConnection(ctrl, name, nullptr, &id), 0) << name;
        connections[id] = name;
    }
    DestroyTssInfo(info);

    // A few blocks with data from every connection, with the time stamps the controller announced.
    std::map<int, int> received;
    const auto complete = [&] {
        for (const auto& connection : connections)
            if (received[connection.first] < 3)
                return false;
        return true;
    };
    for (size_t count = 1; !complete() && blocks.waitFor(count, 10s); ++count) {
        const CBlock block = blocks.calls()[count - 1];
        EXPECT_EQ(block.integerTimeStamps, 1);
        if (block.dataSize > 0)
            ++received[block.connectionId];
    }
    for (const auto& [id, name] : connections) {
        EXPECT_GE(received[id], 3) << name;
        EXPECT_EQ(CancelTssDataConnection(ctrl, id), 0);
    }
}

TEST_F(DemoControllerTest, HandsOutItsGuiResourceFile)
{
    if (QorSim::CDemoController::guiResourcePath().empty())
        GTEST_SKIP() << "built without Qt's resource compiler";
    void* data = nullptr;
    int length = 0;
    ASSERT_EQ(GetControllerRCCFile(ctrl, &data, &length), 0);
    ASSERT_GE(length, 4);
    const std::string bytes(static_cast<const char*>(data), size_t(length));
    FreeRCCFile(data);
    EXPECT_EQ(bytes.substr(0, 4), "qres");
    // The program finds the forms below the firmware build name, and caches
    // the file by that name: the name carries the digest of the demo's
    // sources, so that a changed demo never meets a copy an earlier one left.
    const std::string build = QorSim::CDemoController::kFirmwareBuild;
    EXPECT_EQ(build.rfind("demo-1.0-", 0), 0u) << build;
    std::string utf16; // rcc stores its names as UTF-16, big-endian
    for (char c : build)
        utf16 += std::string{'\0', c};
    EXPECT_NE(bytes.find(utf16), std::string::npos) << build;
}

} // namespace
