// The demo controller edits its jobs as a controller does, seen by a client
// over loopback: a transform changes the elements' placement variables and
// announces them, the elements' lines follow their variables, a rename is
// announced, and a job saved as XML and loaded again is the same job.
#include "api/ApiFixture.h"

#include "QorSim/DemoController.h"
#include "QorSim/DumpFormat.h"
#include "QorSim/JobCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/PlcStateCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "QorSim/XmlDumpFormat.h"
#include "TestSupport/TemporaryFolder.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <string>
#include <vector>

using namespace ApiTesting;

namespace {

constexpr int kLineDataModifying = 0x4000;

// The x and y of the first point command of the words.
std::pair<float, float> firstPoint(const std::vector<uint16_t>& words)
{
    for (size_t i = 0; i + 4 < words.size(); ++i)
        if (words[i] == 0x5416) {
            float xy[2];
            for (int k = 0; k < 2; ++k) {
                const uint32_t bits = (uint32_t(words[i + 1 + 2 * k]) << 16) | words[i + 2 + 2 * k];
                std::memcpy(&xy[k], &bits, sizeof(float));
            }
            return {xy[0], xy[1]};
        }
    return {NAN, NAN};
}

void onModified(HController ctrl, HNodeObject node, void* user, int)
{
    char name[256] = {};
    if (GetNodeName(ctrl, node, name, int(sizeof name)) == 0)
        static_cast<CallLog<std::string>*>(user)->add(name);
}

class DemoEditingTest : public ApiTest
{
protected:
    DemoEditingTest() : demo(simulator, commands) {}

    void SetUp() override
    {
        ApiTest::SetUp();
        ctrl = detect();
        ASSERT_GT(ctrl, 0);
        ASSERT_EQ(RegisterOnNodeModifiedGlobal(ctrl, &onModified, &modified), 0);
    }

    void TearDown() override { TLV_Kovlink::CControllerCollection::destroyInstance(); }

    // The client's node of the path, read from the controller.
    HNodeObject known(const char* path)
    {
        const HNodeObject node = GetNode(ctrl, path);
        return node > 0 && ReadNode(ctrl, node) == 0 ? node : -1;
    }

    double treeNumber(const std::string& path)
    {
        std::string type;
        QorSim::CSimValue value;
        return demo.tree().nodeInfo(path, type, value) ? value.real : NAN;
    }

    std::vector<uint16_t> linesOf(const std::string& path, bool subnodes = false)
    {
        QorSim::CJobState::CLineRequest request;
        request.path = path;
        request.includeSubnodes = subnodes;
        return commands.jobs->planLineRequest(request).words;
    }

    // Waits until the client heard of a change of the node.
    bool heardOf(const std::string& path)
    {
        for (size_t seen = 0;; ++seen) {
            if (!modified.waitFor(seen + 1))
                return false;
            if (modified.calls()[seen] == path)
                return true;
        }
    }

    QorSim::CDemoController demo;
    HController ctrl = 0;
    CallLog<std::string> modified;
};

TEST_F(DemoEditingTest, TheElementsGeometryVariablesAreLineDataModifyingWithUnits)
{
    const struct
    {
        const char* path;
        const char* unit;
    } variables[] = {{"usr.job.Logo.Ring..Radius", "mm"},     {"usr.job.Logo.Ring..PosX", "mm"},
                     {"usr.job.Logo.Star..Angle", "°"},       {"usr.job.Logo.Frame..Width", "mm"},
                     {"usr.job.Logo.Frame..ScaleY", ""},      {"usr.job.Grid.Cells..Slant", "°"},
                     {"usr.job.SerialNumber.Number..PosY", "mm"}};
    for (const auto& variable : variables) {
        const HNodeObject node = GetNode(ctrl, variable.path);
        ASSERT_GT(node, 0) << variable.path;
        ASSERT_EQ(ReadNode(ctrl, node), 0) << variable.path;
        int flags = 0;
        ASSERT_EQ(GetNodeFlags(ctrl, node, &flags), 0);
        EXPECT_NE(flags & kLineDataModifying, 0) << variable.path;
        char unit[32] = {};
        EXPECT_EQ(GetUnit(ctrl, node, unit, int(sizeof unit)), 0);
        EXPECT_STREQ(unit, variable.unit) << variable.path;
    }
    // The execution mode changes no lines.
    int flags = 0;
    const HNodeObject exec = GetNode(ctrl, "usr.job.Logo.Ring..exec");
    ASSERT_EQ(GetNodeFlags(ctrl, exec, &flags), 0);
    EXPECT_EQ(flags & kLineDataModifying, 0);
}

// Each transform mode, sent as the vector editor sends it, places the element
// anew on the controller: its changed variable is announced and its lines are
// drawn at the new place.
TEST_F(DemoEditingTest, ATransformPlacesTheElementAnewAnnouncesItAndItsLinesFollow)
{
    using Transform = std::function<int(HController, HNodeObject, HNodeObjectCollection)>;
    const struct
    {
        const char* name;
        const char* element;
        Transform transform;
        const char* variable;
        double value;
        std::pair<float, float> firstPoint;
    } cases[] = {
        {"offset", "usr.job.Logo.Ring",
         [](HController c, HNodeObject n, HNodeObjectCollection s) { return JobNodesOffset(c, n, s, 10.0f, 0.0f); },
         "PosX", 10.0, {30.0f, 0.0f}},
        // The star's first corner (0, 18) turns to (-18, 0).
        {"rotate", "usr.job.Logo.Star",
         [](HController c, HNodeObject n, HNodeObjectCollection s) { return JobNodesRotate(c, n, s, 0.0f, 0.0f, 90.0f); },
         "Angle", 90.0, {-18.0f, 0.0f}},
        {"scale", "usr.job.Logo.Frame",
         [](HController c, HNodeObject n, HNodeObjectCollection s) {
             return JobNodesScale(c, n, s, 0.0f, 0.0f, 2.0f, 3.0f);
         },
         "ScaleY", 3.0, {-50.0f, -75.0f}},
        // x' = x + y / 2: the frame's corner (-25, -25) slants to (-37.5, -25).
        {"slant", "usr.job.Grid.Cells",
         [](HController c, HNodeObject n, HNodeObjectCollection s) {
             return JobNodesTransform(c, n, s, 1.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f);
         },
         "Slant", std::atan(0.5) * 180.0 / M_PI, {-75.0f, -50.0f}},
    };
    for (const auto& c : cases) {
        const std::string element = c.element;
        const std::string job = element.substr(0, element.rfind('.'));
        const std::string variable = element + ".." + c.variable;
        const HNodeObject jobNode = known(job.c_str());
        ASSERT_GT(known(c.element), 0) << c.name;
        ASSERT_GT(known(variable.c_str()), 0) << c.name;
        const HNodeObjectCollection collection = CreateNodeObjectCollection(ctrl);
        ASSERT_EQ(AddNodeObjectByName(ctrl, collection, c.element), 0) << c.name;
        ASSERT_EQ(c.transform(ctrl, jobNode, collection), 0) << c.name;
        EXPECT_TRUE(heardOf(variable)) << c.name;
        EXPECT_NEAR(treeNumber(variable), c.value, 1e-4) << c.name;
        const std::pair<float, float> point = firstPoint(linesOf(element));
        EXPECT_NEAR(point.first, c.firstPoint.first, 1e-3) << c.name;
        EXPECT_NEAR(point.second, c.firstPoint.second, 1e-3) << c.name;
        DestroyNodeObjectCollection(ctrl, collection);
    }
    // The other elements stayed where they were, and the job draws the moved ring.
    EXPECT_EQ(linesOf("usr.job.SerialNumber.Number"), QorSim::CDemoController::textLines());
    const std::vector<uint16_t> logo = linesOf("usr.job.Logo", true);
    const std::vector<uint16_t> ring = linesOf("usr.job.Logo.Ring");
    EXPECT_NE(ring, QorSim::CDemoController::ringLines());
    EXPECT_NE(std::search(logo.begin(), logo.end(), ring.begin(), ring.end()), logo.end());

    // The inverse moves the ring back to the lines it had.
    const HNodeObjectCollection back = CreateNodeObjectCollection(ctrl);
    ASSERT_EQ(AddNodeObjectByName(ctrl, back, "usr.job.Logo.Ring"), 0);
    modified.clear();
    ASSERT_EQ(JobNodesOffset(ctrl, known("usr.job.Logo"), back, -10.0f, 0.0f), 0);
    ASSERT_TRUE(heardOf("usr.job.Logo.Ring..PosX"));
    EXPECT_EQ(linesOf("usr.job.Logo.Ring"), QorSim::CDemoController::ringLines());
}

TEST_F(DemoEditingTest, AWrittenRadiusRedrawsTheRing)
{
    const HNodeObject radius = known("usr.job.Logo.Ring..Radius");
    ASSERT_EQ(SetNodeValueReal32(ctrl, radius, 30.0f), 0);
    ASSERT_EQ(WriteNodeSync(ctrl, radius), 0);
    EXPECT_EQ(treeNumber("usr.job.Logo.Ring..Radius"), 30.0);
    const std::pair<float, float> point = firstPoint(linesOf("usr.job.Logo.Ring"));
    EXPECT_FLOAT_EQ(point.first, 30.0f);
    EXPECT_FLOAT_EQ(point.second, 0.0f);
}

TEST_F(DemoEditingTest, ARenameIsAnnouncedAndTheRenamedElementKeepsItsLines)
{
    const HNodeObject frame = known("usr.job.Logo.Frame");
    ASSERT_GT(frame, 0);
    ASSERT_EQ(RenameNode(ctrl, frame, "Border"), 0);
    // The client's own tree follows the announcement.
    char name[256] = {};
    ASSERT_EQ(GetNodeName(ctrl, frame, name, int(sizeof name)), 0);
    EXPECT_STREQ(name, "usr.job.Logo.Border");
    EXPECT_TRUE(demo.tree().exists("usr.job.Logo.Border"));
    EXPECT_EQ(linesOf("usr.job.Logo", true), QorSim::CDemoController::logoLines());
    // A taken name is refused and nothing changes.
    EXPECT_NE(RenameNode(ctrl, frame, "Ring"), 0);
    EXPECT_TRUE(demo.tree().exists("usr.job.Logo.Border"));
}

// The fields of every node below the path, values left out or not, by path below it.
std::map<std::string, std::string> fieldsBelow(const QorSim::CNodeTree& tree, const std::string& path, bool values)
{
    std::map<std::string, std::string> fields;
    std::vector<std::string> pending{path};
    while (!pending.empty()) {
        const std::string at = pending.back();
        pending.pop_back();
        QorSim::CNodeTree::CFields node;
        if (!tree.nodeFields(at, node))
            continue;
        std::string text = node.typeText + " flags " + std::to_string(node.flags) + " unit " + node.unit + " range " +
                           std::to_string(node.minimum) + ".." + std::to_string(node.maximum) + " entries " +
                           node.selectText;
        if (values)
            text += " value " + QorSim::dumpValueText(node.value).second;
        fields[at.substr(path.size())] = text;
        for (const std::string& child : tree.childNames(at))
            pending.push_back(at + "." + child);
    }
    return fields;
}

// A job and elements a client creates have the variables of their kind, with
// the types, units, flags and entries of the demo's own nodes of that kind
// (the client sees the execution modes to choose from); a job copied and
// pasted as the navigator does it is its original's equal.
TEST_F(DemoEditingTest, NewJobNodesHaveTheVariablesOfTheirKindAndAPasteCopiesThemWhole)
{
    const struct
    {
        const char* path;
        const char* type;
        const char* sameKind;
    } created[] = {{"usr.job.MyJob", "JOB:Job", "usr.job.Logo"},
                   {"usr.job.MyJob.R", "JOB:Rectangle", "usr.job.Logo.Frame"},
                   {"usr.job.MyJob.C", "JOB:Circle", "usr.job.Logo.Ring"},
                   {"usr.job.MyJob.S", "JOB:Line", "usr.job.Logo.Star"},
                   {"usr.job.MyJob.T", "JOB:Text", "usr.job.SerialNumber.Number"}};
    for (const auto& node : created) {
        char name[64] = {};
        ASSERT_EQ(CreateJobNodeOnControllerExt(ctrl, node.path, node.type, 0, name, int(sizeof name)), 0) << node.path;
        // The variables of the unnamed set, as of the demo's own node of the kind.
        EXPECT_EQ(fieldsBelow(demo.tree(), std::string(node.path) + ".", false),
                  fieldsBelow(demo.tree(), std::string(node.sameKind) + ".", false))
            << node.path;
        const HNodeObject exec = known((std::string(node.path) + "..exec").c_str());
        ASSERT_GT(exec, 0) << node.path;
        int entries = 0;
        EXPECT_EQ(GetSelectEntriesCount(ctrl, exec, &entries), 0);
        EXPECT_EQ(entries, 4) << node.path;
    }
    EXPECT_DOUBLE_EQ(treeNumber("usr.job.MyJob.R..Width"), 10.0);

    char* dump = SaveTreeAsString(ctrl, known("usr.job.Logo"));
    ASSERT_NE(dump, nullptr);
    char answer[64] = {};
    const int built = LoadTreeFromString(ctrl, known("usr.job"), dump, answer, sizeof answer);
    FreeSaveTreeString(dump);
    ASSERT_EQ(built, 0);
    EXPECT_STREQ(answer, "Logo_1");
    EXPECT_EQ(fieldsBelow(demo.tree(), "usr.job.Logo_1", true), fieldsBelow(demo.tree(), "usr.job.Logo", true));
    const HNodeObject pastedExec = known("usr.job.Logo_1..exec");
    ASSERT_GT(pastedExec, 0);
    int entries = 0;
    EXPECT_EQ(GetSelectEntriesCount(ctrl, pastedExec, &entries), 0);
    EXPECT_EQ(entries, 4);
}

// The selection names its job by path and follows the job's rename, so that
// the renamed job stays selected and ready to start.
TEST_F(DemoEditingTest, TheSelectionFollowsARenameOfTheSelectedJob)
{
    const auto selection = [this] {
        std::string type;
        QorSim::CSimValue selected;
        return demo.tree().nodeInfo("stat.job.SelectedNode", type, selected) ? selected.text : std::string();
    };
    ASSERT_EQ(SelectNodeByName(ctrl, "usr.job.Logo"), 0);
    ASSERT_EQ(selection(), "usr.job.Logo");
    const HNodeObject logo = known("usr.job.Logo");
    const HNodeObject selectedNode = known("stat.job.SelectedNode");
    ASSERT_GT(selectedNode, 0);
    ASSERT_EQ(RenameNode(ctrl, logo, "Emblem"), 0);
    EXPECT_EQ(selection(), "usr.job.Emblem");
    // The client hears of it as of any change of the variable.
    ASSERT_TRUE(heardOf("stat.job.SelectedNode"));
    char value[256] = {};
    ASSERT_EQ(GetNodeValueString(ctrl, selectedNode, value, int(sizeof value)), 0);
    EXPECT_STREQ(value, "usr.job.Emblem");
    EXPECT_NE(demo.plcWord() & QorSim::CPlcStateCommands::kJobReady, 0u);
    // A rename elsewhere leaves it alone.
    ASSERT_EQ(RenameNode(ctrl, known("usr.job.Grid"), "Raster"), 0);
    EXPECT_EQ(selection(), "usr.job.Emblem");
}

// The controller's own containers may be neither renamed nor deleted; the
// jobs and their elements may.
TEST_F(DemoEditingTest, TheControllersContainersKeepTheirNames)
{
    const struct
    {
        const char* path;
        int renamable;
        int deletable;
    } cases[] = {{"usr", 0, 0},          {"usr.job", 0, 0},          {"usr.pens", 0, 0},
                 {"dev", 0, 0},          {"usr.job.Logo", 1, 1},     {"usr.job.Logo.Ring", 1, 1},
                 {"usr.pens.Fine", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const HNodeObject node = known(c.path);
        ASSERT_GT(node, 0);
        int renamable = -1;
        int deletable = -1;
        ASSERT_EQ(RenameAllowed(ctrl, node, &renamable), 0);
        ASSERT_EQ(DeleteAllowed(ctrl, node, &deletable), 0);
        EXPECT_EQ(renamable, c.renamable);
        EXPECT_EQ(deletable, c.deletable);
    }
    EXPECT_NE(RenameNode(ctrl, known("usr.job"), "work"), 0);
    EXPECT_TRUE(demo.tree().exists("usr.job.Logo"));
    EXPECT_FALSE(demo.tree().exists("usr.work"));
}

TEST_F(DemoEditingTest, AJobSavedAsXmlAndLoadedAgainIsTheSameJob)
{
    TestSupport::TemporaryFolder folder;
    const std::string file = folder.file("Logo.jobx");
    // Moved first, so that the file carries a placement.
    ASSERT_GT(known("usr.job.Logo.Ring"), 0);
    ASSERT_GT(known("usr.job.Logo.Ring..PosY"), 0);
    const HNodeObjectCollection ring = CreateNodeObjectCollection(ctrl);
    ASSERT_EQ(AddNodeObjectByName(ctrl, ring, "usr.job.Logo.Ring"), 0);
    ASSERT_EQ(JobNodesOffset(ctrl, known("usr.job.Logo"), ring, 5.0f, 2.0f), 0);
    ASSERT_TRUE(heardOf("usr.job.Logo.Ring..PosY"));
    const std::vector<uint16_t> drawn = linesOf("usr.job.Logo", true);
    const std::string dump = QorSim::dumpSubtree(demo.tree(), "usr.job.Logo");

    ASSERT_EQ(SaveJobXML(ctrl, "Logo", file.c_str(), 0, 1), 0);
    std::ifstream saved(file);
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
    EXPECT_NE(text.find("Name=\"Ring\" Type=\"JOB:Circle\""), std::string::npos) << text;

    ASSERT_EQ(DeleteNodeOnControllerByName(ctrl, "usr.job.Logo"), 0);
    ASSERT_FALSE(demo.tree().exists("usr.job.Logo"));
    ASSERT_EQ(LoadJob(ctrl, file.c_str(), 0, 0), 0);
    ASSERT_TRUE(demo.tree().exists("usr.job.Logo.Ring..PosX"));
    // A loaded job comes after the jobs there.
    EXPECT_EQ(demo.tree().childNames("usr.job").back(), "Logo");
    EXPECT_EQ(QorSim::dumpSubtree(demo.tree(), "usr.job.Logo"), dump);
    EXPECT_EQ(linesOf("usr.job.Logo", true), drawn);
    // Flags, units and entries come back with the values; the client hears of the job.
    uint32_t flags = 0;
    ASSERT_TRUE(demo.tree().nodeFlags("usr.job.Logo.Ring..PosX", flags));
    EXPECT_NE(flags & kLineDataModifying, 0u);
    QorSim::CNodeTree::CFields fields;
    ASSERT_TRUE(demo.tree().nodeFields("usr.job.Logo.Ring..exec", fields));
    EXPECT_EQ(fields.selectText, "normal\rskip\rneutral\rview only");
    ASSERT_TRUE(demo.tree().nodeFields("usr.job.Logo.Ring..Radius", fields));
    EXPECT_EQ(fields.unit, "mm");
    EXPECT_GT(GetNode(ctrl, "usr.job.Logo.Star..Corners"), 0);
}

// A job's parameter set has no name: both dumps carry it, and malformed
// documents build nothing.
TEST_F(DemoEditingTest, DumpsOfAJobBuildBackAndMalformedOnesBuildNothing)
{
    QorSim::CNodeTree& tree = demo.tree();
    const std::string original = QorSim::dumpSubtree(tree, "usr.job.Grid");
    for (const std::string& text : {original, QorSim::dumpSubtreeXml(tree, "usr.job.Grid")}) {
        std::string name;
        std::vector<std::string> created;
        ASSERT_TRUE(QorSim::buildSubtree(tree, "usr.job", text, name, created)) << text;
        EXPECT_EQ(QorSim::dumpSubtree(tree, "usr.job." + name), "Name=\"" + name + "\"" + original.substr(11)) << text;
        EXPECT_TRUE(tree.remove("usr.job." + name));
    }
    const size_t nodes = tree.nodeCount();
    for (const char* bad : {"<Data/>",
                            "<Data><Node Name=\"\" Type=\"VAR:SET\"/></Data>",
                            "<Data><Node Name=\"A\" Type=\"JOB:Job\"><Node Name=\"\" Type=\"VAR:INT32\"/></Node></Data>",
                            "<Data><Node Name=\"A.B\" Type=\"JOB:Job\"/></Data>",
                            "<Data><Node Name=\"A\" Type=\"JOB:Job\"><Node Name=\"x\" Type=\"VAR:INT32\" "
                            "Kind=\"int32\" Value=\"many\"/></Node></Data>",
                            "<Data><Node Name=\"A\" Type=\"JOB:Job\" Flags=\"-1\"/></Data>",
                            "<Data><Node Name=\"A\" Type=\"JOB:Job\">",
                            "<Other><Node Name=\"A\" Type=\"JOB:Job\"/></Other>",
                            "Name=\"\" Type=\"VAR:SET\"\n"}) {
        std::string name;
        std::vector<std::string> created;
        EXPECT_FALSE(QorSim::buildSubtree(tree, "usr.job", bad, name, created)) << bad;
        EXPECT_TRUE(created.empty()) << bad;
        EXPECT_EQ(tree.nodeCount(), nodes) << bad;
    }
}

// The signal streams sample at the rate the rate variable reads.
TEST_F(DemoEditingTest, TheStreamsSampleAtTheRateOfTheRateVariable)
{
    const auto streams = commands.data->signalStreams();
    ASSERT_TRUE(streams);
    EXPECT_EQ(streams->settings().samplesPerSecond, 1000);
    const HNodeObject rate = known("sys.TssSampleRate");
    ASSERT_GT(rate, 0);
    ASSERT_EQ(SetNodeValueString(ctrl, rate, "5000"), 0);
    ASSERT_EQ(WriteNodeSync(ctrl, rate), 0);
    EXPECT_EQ(streams->settings().samplesPerSecond, 5000);
}

// A view-only job is shown, never marked: selected, it is not ready to start,
// and a start leaves it idle; set to normal it is ready.
TEST_F(DemoEditingTest, AViewOnlyJobIsNeverReadyToStart)
{
    constexpr uint32_t kJobReady = QorSim::CPlcStateCommands::kJobReady;
    const auto waitForPlc = [this](const std::function<bool(uint32_t)>& wanted) {
        const auto deadline = std::chrono::steady_clock::now() + TestSupport::WaitBound;
        while (!wanted(demo.plcWord()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        return wanted(demo.plcWord());
    };
    ASSERT_EQ(SelectNodeByName(ctrl, "usr.job.Grid"), 0);
    ASSERT_TRUE(waitForPlc([](uint32_t word) { return (word & kJobReady) == 0; })) << std::hex << demo.plcWord();
    EXPECT_EQ(JobStart(ctrl), 0);
    ASSERT_EQ(SelectNodeByName(ctrl, "usr.job.Logo"), 0);
    ASSERT_TRUE(waitForPlc([](uint32_t word) { return (word & kJobReady) != 0; })) << std::hex << demo.plcWord();
    EXPECT_EQ(demo.plcWord() & QorSim::CPlcStateCommands::kJobActive, 0u);

    const HNodeObject exec = known("usr.job.Grid..exec");
    ASSERT_EQ(SetNodeValueString(ctrl, exec, "normal"), 0);
    ASSERT_EQ(WriteNodeSync(ctrl, exec), 0);
    ASSERT_EQ(SelectNodeByName(ctrl, "usr.job.Grid"), 0);
    EXPECT_TRUE(waitForPlc([&](uint32_t) {
        std::string type;
        QorSim::CSimValue selected;
        return demo.tree().nodeInfo("stat.job.SelectedNode", type, selected) && selected.text == "usr.job.Grid" &&
               (demo.plcWord() & kJobReady) != 0;
    })) << std::hex << demo.plcWord();
}

} // namespace
