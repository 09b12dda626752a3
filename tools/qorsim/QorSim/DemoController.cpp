#include "QorSim/DemoController.h"
#include "QorSim/CorrectionFixture.h"

#include "QorSim/DataCommands.h"
#include "QorSim/DemoCorrection.h"
#include "QorSim/DemoDeviceSettings.h"
#include "QorSim/DemoGeometry.h"
#include "QorSim/DemoSampleRate.h"
#include "QorSim/DeviceCommands.h"
#include "QorSim/GuiResourceFeature.h"
#include "QorSim/JobCommands.h"
#include "QorSim/JobRun.h"
#include "QorSim/JobSelection.h"
#include "QorSim/NodeEditingCommands.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/PlcStateCommands.h"
#include "QorSim/RawLinesTriggers.h"
#include "QorSim/ResourceCommands.h"
#include "QorSim/SessionCommands.h"
#include "QorSim/SignalStreamCommands.h"
#include "QorSim/Simulator.h"
#include "QorSim/XmlDumpFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <tuple>
#include <utility>

namespace QorSim {

#ifdef QORSIM_DEMO_FIRMWARE_BUILD
const char* const CDemoController::kFirmwareBuild = QORSIM_DEMO_FIRMWARE_BUILD;
#else
const char* const CDemoController::kFirmwareBuild = "demo-1.0";
#endif

namespace {

const char* const g_SelectedNode = "stat.job.SelectedNode";
const char* const g_Devices[][2] = {{"FiberLaser", "Laser1"}, {"GalvoScanner", "ScanHead1"}};

constexpr uint16_t kPenSelect = 0x240A;
constexpr uint16_t kMoveTo = 0x5416;
constexpr uint16_t kLineTo = 0x5417;

void appendPoint(std::vector<uint16_t>& words, uint16_t opcode, float x, float y)
{
    words.push_back(opcode);
    for (const float value : {x, y}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        words.push_back(uint16_t(bits >> 16));
        words.push_back(uint16_t(bits & 0xFFFF));
    }
}

// A closed path through the points.
void appendPolygon(std::vector<uint16_t>& words, uint16_t pen, const std::vector<std::pair<float, float>>& points)
{
    words.push_back(kPenSelect);
    words.push_back(pen);
    appendPoint(words, kMoveTo, points.front().first, points.front().second);
    for (size_t i = 1; i <= points.size(); ++i)
        appendPoint(words, kLineTo, points[i % points.size()].first, points[i % points.size()].second);
}

std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Every job node, a job or one of its elements, has its execution mode: a
// client that meets none treats the node as skipped and asks for no lines.
void addExecVariable(CNodeTree& tree, const std::string& path, const std::string& exec)
{
    tree.add(path + ".", "exec", "VAR:SELECT", CSimValue::string(exec));
    tree.setSelectEntries(path + "..exec", "normal\rskip\rneutral\rview only");
}

// The job's own variables, in its unnamed set.
void addJobVariables(CNodeTree& tree, const std::string& path, const std::string& exec,
                     const std::string& description)
{
    addExecVariable(tree, path, exec);
    tree.add(path + ".", "modified", "VAR:BOOLEAN", CSimValue::boolean(false));
    tree.add(path + ".", "description", "VAR:STRING", CSimValue::string(description));
}

void addJob(CNodeTree& tree, const std::string& name, const std::string& type, const std::string& exec,
            const std::string& description)
{
    const std::string path = "usr.job." + name;
    tree.add("usr.job", name, type);
    // The job's variables come first, in its unnamed set.
    tree.addUnnamedSet(path);
    addJobVariables(tree, path, exec, description);
}

using ElementVariables = std::vector<std::tuple<std::string, CSimValue, std::string>>;

// A drawing element's variables in its unnamed set: (name, value, unit), then its placement.
// Like a real controller's, a drawing element holds no other job nodes.
void addElementVariables(CNodeTree& tree, const std::string& path, const ElementVariables& variables)
{
    uint32_t flags = 0;
    if (tree.nodeFlags(path, flags))
        tree.setFlags(path, flags | CNodeTree::kNoChildren);
    addExecVariable(tree, path, "normal");
    for (const auto& [variable, value, unit] : variables) {
        const bool text = value.kind == CSimValue::Kind::String;
        const char* type = text ? "VAR:STRING" : value.kind == CSimValue::Kind::Int32 ? "VAR:INT32" : "VAR:REAL32";
        tree.add(path + ".", variable, type, value);
        if (!unit.empty())
            tree.setUnit(path + ".." + variable, unit);
    }
    addElementPlacement(tree, path);
}

void addElement(CNodeTree& tree, const std::string& parent, const std::string& name, const std::string& type,
                const ElementVariables& variables)
{
    const std::string path = parent + "." + name;
    tree.add(parent, name, type);
    tree.addUnnamedSet(path);
    addElementVariables(tree, path, variables);
}

void addRawLinesVariables(CNodeTree& tree, const std::string& path, std::vector<uint8_t> data,
                          const std::string& description)
{
    addExecVariable(tree, path, "normal");
    tree.add(path + ".", "data", "VAR:BIN", CSimValue::bin(std::move(data)));
    tree.add(path + ".", "clear", "VAR:BOOLEAN", CSimValue::boolean(false));
    tree.add(path + ".", "create_from_subnodes", "VAR:BOOLEAN", CSimValue::boolean(false));
    tree.add(path + ".", "description", "VAR:STRING", CSimValue::string(description));
}

// A job node a client creates gets the variables of its kind, as the demo's
// own nodes of that kind have them, with the values of a new one.
void addNewJobNodeVariables(CNodeTree& tree, const std::string& path, const std::string& type)
{
    if (type == "JOB:Job")
        addJobVariables(tree, path, "normal", "");
    else if (type == "JOB:Rectangle")
        addElementVariables(tree, path,
                            {{"Width", CSimValue::real32(10.0f), "mm"}, {"Height", CSimValue::real32(10.0f), "mm"}});
    else if (type == "JOB:Circle")
        addElementVariables(tree, path, {{"Radius", CSimValue::real32(10.0f), "mm"}});
    else if (type == "JOB:Line")
        addElementVariables(tree, path,
                            {{"Corners", CSimValue::int32(5), ""}, {"Radius", CSimValue::real32(10.0f), "mm"}});
    else if (type == "JOB:Text")
        addElementVariables(tree, path,
                            {{"Content", CSimValue::string("Text"), ""}, {"Font", CSimValue::string("Sans"), ""},
                             {"Height", CSimValue::real32(5.0f), "mm"}});
    else if (type == "JOB:RawLines")
        addRawLinesVariables(tree, path, {}, "");
    else
        addExecVariable(tree, path, "normal");
}

} // namespace

struct CDemoController::State
{
    std::shared_ptr<CNodeTreeCommands> nodes;
    std::shared_ptr<CPlcStateCommands> plc;

    bool devicesReady() const
    {
        for (const auto& device : g_Devices) {
            std::string type;
            CSimValue state;
            const std::string path =
                std::string("drv.") + device[0] + "." + device[1] + ".states.activation.currentState";
            if (!nodes->tree().nodeInfo(path, type, state) || state.text != "active")
                return false;
        }
        return true;
    }

    bool jobSelected() const
    {
        std::string type;
        CSimValue selected;
        if (!nodes->tree().nodeInfo(g_SelectedNode, type, selected) || selected.text.empty())
            return false;
        CSimValue ignored;
        return nodes->tree().nodeInfo(selected.text, type, ignored) && type.compare(0, 4, "JOB:") == 0;
    }

    // A view-only job is shown, never marked.
    bool selectedJobIsViewOnly() const
    {
        std::string type;
        CSimValue selected;
        CSimValue exec;
        return nodes->tree().nodeInfo(g_SelectedNode, type, selected) &&
               nodes->tree().nodeInfo(selected.text + "..exec", type, exec) && exec.text == "view only";
    }

    bool readyForJob() const { return devicesReady() && jobSelected() && !selectedJobIsViewOnly(); }

    void update()
    {
        const bool devices = devicesReady();
        const bool ready = readyForJob();
        plc->modify([devices, ready](uint32_t current) {
            constexpr uint32_t kRunBits = CPlcStateCommands::kJobActive | CJobRun::kJobCompleted | CJobRun::kJobFailed;
            uint32_t next = (current & kRunBits) | kDevicesAwake | kSystemReady | (devices ? kDevicesReady : 0u);
            // While a job runs, the run owns the job bits.
            if (current & CPlcStateCommands::kJobActive)
                next |= current & CPlcStateCommands::kJobReady;
            else if (ready)
                next |= CPlcStateCommands::kJobReady;
            return next;
        });
    }
};

CDemoController::CDemoController(CSimulator& simulator, const CDefaultCommands& commands)
    : m_state(std::make_shared<State>()), m_commands(commands)
{
    auto tree = std::make_shared<CNodeTree>();
    loadTree(*tree);
    m_nodes = installNodeTreeCommands(simulator, tree);
    m_writes = installNodeSetCommands(simulator);
    // Writes stay, and every client hears of them as of a real controller's.
    m_writes->setValueStore(tree);
    m_writes->setEchoNodeModified(true);
    m_triggers = installRawLinesTriggers(m_nodes, m_writes);
    m_devices = installDeviceCommands(simulator, m_nodes, m_writes);

    m_state->nodes = m_nodes;
    m_state->plc = std::make_shared<CPlcStateCommands>(simulator, commands.session);
    m_plc = m_state->plc;
    std::shared_ptr<State> state = m_state;
    // A device (de)activated changes whether a job may start.
    // So does a job's execution mode, and the sample rate the streams' rate.
    std::shared_ptr<CDeviceCommands> devices = m_devices;
    std::shared_ptr<CSignalStreamState> streams = commands.data->signalStreams();
    for (const char* command : {"ND_Set", "ND_Set_Sync"})
        simulator.setCommandHandler(command, [devices, state, streams](const CCommandContext& context) {
            CAnswer answer = devices->answer(context);
            state->update();
            if (streams)
                followTssSampleRate(*streams, state->nodes->tree());
            return answer;
        });
    if (streams)
        followTssSampleRate(*streams, *tree);
    m_selection = std::make_unique<CJobSelection>(simulator, m_nodes, commands.jobs);
    m_selection->setObserver([state](const std::string&) { state->update(); });
    // A deleted selected job leaves none to start. The state holds the node
    // commands, so their observer holds the state only weakly.
    m_nodes->setSelectionObserver([weakState = std::weak_ptr<State>(state)] {
        if (const std::shared_ptr<State> current = weakState.lock())
            current->update();
    });
    m_run = std::make_unique<CJobRun>(simulator, commands, m_nodes, m_plc);
    m_run->setDuration(kRunDuration);
    m_run->setTick(std::chrono::milliseconds(100));
    m_run->setReadyCheck([state] { return state->readyForJob(); });
    state->update();

    commands.jobs->setLines(logoLines(), 1);
    // Each drawing element answers with its own outline, made from its
    // variables, so that a job shown in the vector editor draws each element
    // once and a transform moves it on the controller.
    installElementGeometry(simulator, commands.jobs, m_nodes);
    // Renames, new, deleted and moved nodes are announced; dumps are real.
    installNodeEditingCommands(simulator, m_nodes)->setJobNodeMaker(addNewJobNodeVariables);
    installXmlDump(simulator, m_nodes);
    // The controller's own containers keep their names and places: their
    // flags forbid a rename and a delete, and the permissions say so; a
    // drawing element's flags forbid children.
    std::vector<std::pair<std::string, std::vector<int32_t>>> permissions = CNodeTree::controllerPermissions();
    for (auto& [operation, rule] : permissions)
        if (operation == "create")
            rule = {int32_t(CNodeTree::kNoChildren), 0};
        else if (operation != "rename" && operation != "delete")
            rule = {0, 0};
    commands.session->setOperationPermissions(permissions);
    // Every type the Create tool bar offers is described, the transform
    // passing its children's lines on.
    commands.jobs->setJobNodeTypes(0, {"Job", "Group", "Rectangle", "Circle", "Line", "Text", "RawLines", "Transform2D"});
    commands.jobs->setJobNodeTypes(1, {"Rectangle", "Circle", "Line", "Text", "RawLines"});
    commands.jobs->setJobNodeTypes(16, {"Rectangle", "Circle", "Line", "Text", "RawLines", "Transform2D"});
    commands.jobs->setJobNodeTypes(4096, {"Job", "Group", "Transform2D"});

    // The streams carry integer time stamps, which a client expects when told so.
    std::vector<CSimFeature> features = commands.session->features();
    features.push_back({"TimedSignalStreamIntegerTimestamp", 1, 0});
    CCorrectionFeatures correction;
    correction.improve = true;
    correction.modeChangeWithoutRestart = true;
    for (const CSimFeature& feature : correction.list()) {
        if (std::none_of(features.begin(), features.end(),
                         [&feature](const CSimFeature& known) { return known.name == feature.name; }))
            features.push_back(feature);
    }
    commands.session->setFeatures(std::move(features));
    const std::string resource = guiResourcePath();
    const bool served = !resource.empty() && serveGuiResourceFile(*commands.session, "", "demo.rcc", resource);
    // Help files come with the resource feature's second version.
    bool help = !helpFilePath("qch").empty();
    for (const char* kind : {"qch", "qhc"})
        help = help && serveGuiResourceFile(*commands.session, kind, std::string("demo.") + kind, helpFilePath(kind));
    // The third, which includes the second, brings the icons of the demo's own
    // job-node types that its file holds.
    if (served)
        setGuiResourceFeatureVersion(*commands.session, help ? 3 : 1);
    else if (help)
        setGuiResourceFeatureVersion(*commands.session, 2);
    tree->setIpEth1(simulator.address());

    m_specialJobs = std::make_unique<CSpecialJobAnnouncer>(simulator, commands.jobs, m_nodes,
                                                           std::chrono::milliseconds(50), true,
                                                           makeCorrectionSpecialJob);
    m_correction = std::make_unique<CDemoCorrection>(simulator, m_nodes, m_writes, commands.data, commands.session);

    commands.data->setChannels({{"CommandedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}},
                                {"LaserHeadTemperature", "degreeCelsius", {}},
                                {"TrackedLaserSwitchingTime", "digital32bit", {}}});
}

CDemoController::~CDemoController() = default;

void CDemoController::setRunDuration(std::chrono::milliseconds duration)
{
    m_run->setDuration(duration);
}

CNodeTree& CDemoController::tree()
{
    return m_nodes->tree();
}

uint32_t CDemoController::plcWord() const
{
    return m_plc->word();
}

std::string CDemoController::guiResourcePath()
{
#ifdef QORSIM_DEMO_GUI_RESOURCE
    return QORSIM_DEMO_GUI_RESOURCE;
#else
    return std::string();
#endif
}

std::string CDemoController::guiResourceSources()
{
    return std::string(QORSIM_FIXTURE_DIR) + "/demo";
}

bool CDemoController::serveGuiResource(const std::string& path)
{
    if (!serveGuiResourceFile(*m_commands.session, "", "demo.rcc", path))
        return false;
    // Announced already when the demo's own file or its help was built.
    const std::vector<CSimFeature> features = m_commands.session->features();
    if (std::none_of(features.begin(), features.end(),
                     [](const CSimFeature& feature) { return feature.name == "ProvidesGuiResource"; }))
        setGuiResourceFeatureVersion(*m_commands.session, 1);
    return true;
}

bool CDemoController::serveHelpFiles(const std::string& folder)
{
    for (const char* kind : {"qch", "qhc"})
        if (!serveGuiResourceFile(*m_commands.session, kind, std::string("demo.") + kind,
                                  folder + "/demo." + kind))
            return false;
    // The help comes with the resource feature's second version, which the third includes.
    const std::vector<CSimFeature> features = m_commands.session->features();
    const auto announced = std::find_if(features.begin(), features.end(), [](const CSimFeature& feature) {
        return feature.name == "ProvidesGuiResource";
    });
    if (announced == features.end() || announced->version < 2)
        setGuiResourceFeatureVersion(*m_commands.session, 2);
    return true;
}

std::string CDemoController::helpFilePath(const std::string& kind)
{
#ifdef QORSIM_DEMO_HELP_DIR
    if (kind == "qch" || kind == "qhc")
        return std::string(QORSIM_DEMO_HELP_DIR) + "/demo." + kind;
#endif
    (void)kind;
    return std::string();
}

std::vector<uint16_t> CDemoController::frameLines(uint16_t pen, float side)
{
    const float half = side / 2.0f;
    std::vector<uint16_t> words;
    appendPolygon(words, pen, {{-half, -half}, {half, -half}, {half, half}, {-half, half}});
    return words;
}

std::vector<uint16_t> CDemoController::ringLines()
{
    const float pi = 3.14159265f;
    std::vector<std::pair<float, float>> ring;
    for (int i = 0; i < 48; ++i) {
        const float angle = 2.0f * pi * float(i) / 48.0f;
        ring.emplace_back(20.0f * std::cos(angle), 20.0f * std::sin(angle));
    }
    std::vector<uint16_t> words;
    appendPolygon(words, 2, ring);
    return words;
}

std::vector<uint16_t> CDemoController::starLines()
{
    const float pi = 3.14159265f;
    // Every second corner of a pentagon gives the star's outline.
    std::vector<std::pair<float, float>> star;
    for (int i = 0; i < 5; ++i) {
        const float angle = pi / 2.0f + 2.0f * pi * float(2 * i % 5) / 5.0f;
        star.emplace_back(18.0f * std::cos(angle), 18.0f * std::sin(angle));
    }
    std::vector<uint16_t> words;
    appendPolygon(words, 3, star);
    return words;
}

std::vector<uint16_t> CDemoController::textLines()
{
    std::vector<uint16_t> words;
    appendPolygon(words, 1, {{-22.5f, 0.0f}, {22.5f, 0.0f}, {22.5f, 5.0f}, {-22.5f, 5.0f}});
    return words;
}

std::vector<uint16_t> CDemoController::logoLines()
{
    std::vector<uint16_t> words = frameLines(1, 50.0f);
    for (const std::vector<uint16_t>& part : {ringLines(), starLines()})
        words.insert(words.end(), part.begin(), part.end());
    return words;
}

void CDemoController::loadTree(CNodeTree& tree)
{
    for (const char* top : {"dev", "drv", "sys", "usr", "stat", "dbg"})
        tree.add("", top, "VAR:SET");

    // Jobs of different kinds.
    tree.add("usr", "job", "VAR:SET");
    addJob(tree, "Logo", "JOB:Job", "normal", "Ring, star and frame");
    addElement(tree, "usr.job.Logo", "Frame", "JOB:Rectangle",
               {{"Width", CSimValue::real32(50.0f), "mm"}, {"Height", CSimValue::real32(50.0f), "mm"}});
    addElement(tree, "usr.job.Logo", "Ring", "JOB:Circle", {{"Radius", CSimValue::real32(20.0f), "mm"}});
    addElement(tree, "usr.job.Logo", "Star", "JOB:Line",
               {{"Corners", CSimValue::int32(5), ""}, {"Radius", CSimValue::real32(18.0f), "mm"}});
    addJob(tree, "SerialNumber", "JOB:Job", "normal", "A serial number in one line of text");
    addElement(tree, "usr.job.SerialNumber", "Number", "JOB:Text",
               {{"Content", CSimValue::string("SN 000123"), ""}, {"Font", CSimValue::string("Sans"), ""},
                {"Height", CSimValue::real32(5.0f), "mm"}});
    addJob(tree, "Grid", "JOB:Job", "view only", "A test grid, shown but not marked");
    // A job that carries a form of its own, which the user may load from a file.
    tree.add("usr.job.Grid.", "userInterface", "VAR:TEXT", CSimValue::string(""));
    addElement(tree, "usr.job.Grid", "Cells", "JOB:Rectangle",
               {{"Width", CSimValue::real32(100.0f), "mm"}, {"Height", CSimValue::real32(100.0f), "mm"}});
    // The raw-lines job holds its lines itself; "clear" and
    // "create_from_subnodes" rebuild them on the controller.
    tree.add("usr.job", "Lines", "JOB:RawLines");
    tree.addUnnamedSet("usr.job.Lines");
    addRawLinesVariables(tree, "usr.job.Lines", readFile(jobLinesFixturePath()), "A square and a dot as raw lines");
    for (const char* part : {"Part1", "Part2"}) {
        tree.add("usr.job.Lines", part, "JOB:Line");
        tree.addUnnamedSet(std::string("usr.job.Lines.") + part);
        addExecVariable(tree, std::string("usr.job.Lines.") + part, "normal");
    }

    // Pens: colour and line width, and a section per device.
    tree.add("usr", "pens", "VAR:SET");
    const std::tuple<const char*, int32_t, float, float, double> pens[] = {
        {"default", 0xFFFFFF, 0.05f, 50.0f, 1000.0},
        {"Marking", 0x0000CD, 0.05f, 80.0f, 800.0},
        {"Fine", 0xDC143C, 0.02f, 40.0f, 2000.0},
        {"Fill", 0x228B22, 0.1f, 100.0f, 500.0}};
    for (const auto& [name, colour, width, power, speed] : pens) {
        const std::string pen = std::string("usr.pens.") + name;
        tree.add("usr.pens", name, "VAR:SET");
        tree.add(pen, "Color", "VAR:INT32", CSimValue::int32(colour));
        tree.add(pen, "Width", "VAR:REAL32", CSimValue::real32(width));
        tree.setUnit(pen + ".Width", "mm");
        tree.add(pen, "Laser1", "VAR:SET");
        tree.add(pen + ".Laser1", "Power", "VAR:REAL32", CSimValue::real32(power));
        tree.setUnit(pen + ".Laser1.Power", "%");
        tree.setRange(pen + ".Laser1.Power", 0.0f, 100.0f);
        tree.add(pen + ".Laser1", "Frequency", "VAR:INT32", CSimValue::int32(20000));
        tree.setUnit(pen + ".Laser1.Frequency", "Hz");
        tree.add(pen, "ScanHead1", "VAR:SET");
        tree.add(pen + ".ScanHead1", "MarkSpeed", "VAR:REAL64", CSimValue::real64(speed));
        tree.setUnit(pen + ".ScanHead1.MarkSpeed", "mm/s");
        tree.add(pen + ".ScanHead1", "JumpSpeed", "VAR:REAL64", CSimValue::real64(4000.0));
        tree.setUnit(pen + ".ScanHead1.JumpSpeed", "mm/s");
    }

    tree.addControllerFonts({"Sans", "Serif", "Mono"});

    // A laser and a scan head, both active; the head needs the laser.
    const char* const classifications[] = {"Laser", "Scanhead"};
    for (size_t i = 0; i < std::size(g_Devices); ++i) {
        tree.addDevice(g_Devices[i][0], g_Devices[i][1], true);
        const std::string driver = std::string("drv.") + g_Devices[i][0];
        tree.add(driver, "Vendor", "VAR:STRING", CSimValue::string("QorSim"));
        tree.add(driver, "Version", "VAR:STRING", CSimValue::string("1.0"));
        tree.add(driver, "Classification", "VAR:STRING", CSimValue::string(classifications[i]));
    }
    tree.add("dev.ScanHead1.deps", "Laser1", "VAR:SET");
    addDemoDeviceSettings(tree);
    tree.addDeviceStateNames();
    tree.addQmdDevice(kMeasuringDevice, true, 0.05f, {0.0f, 0.0f});

    // Job-node types by classification, for the Create tool bar.
    tree.add("sys", "jobnodes", "VAR:SET");
    const std::tuple<const char*, const char*, int> types[] = {
        {"Job", "Job", 0},      {"Group", "Organizing", 1}, {"Rectangle", "Drawing", 1},
        {"Circle", "Drawing", 2}, {"Line", "Drawing", 3},     {"Text", "Drawing", 4},
        {"RawLines", "Drawing", 5}, {"Transform2D", "Transforming", 0}};
    for (const auto& [type, classification, index] : types) {
        const std::string path = std::string("sys.jobnodes.") + type;
        tree.add("sys.jobnodes", type, "VAR:SET");
        tree.add(path, "Classification", "VAR:STRING", CSimValue::string(classification));
        tree.add(path, "Index", "VAR:INT32", CSimValue::int32(index));
    }
    tree.add("sys", "job", "VAR:SET");
    tree.add("sys.job", "classifications", "VAR:SET");
    for (const auto& [name, index, preset] : {std::tuple<const char*, int, const char*>{"Job", 0, "Job"},
                                              {"Organizing", 2, "Group"},
                                              {"Drawing", 5, "Rectangle"},
                                              {"Transforming", 8, "Transform2D"}}) {
        const std::string path = std::string("sys.job.classifications.") + name;
        tree.add("sys.job.classifications", name, "VAR:SET");
        tree.add(path, "Index", "VAR:INT32", CSimValue::int32(index));
        tree.add(path, "Default", "VAR:SELECT", CSimValue::string(preset));
        tree.setSelectEntries(path + ".Default", preset);
    }
    tree.add("sys", "BoardName", "VAR:STRING", CSimValue::string("QorSim"));
    tree.add("sys", "BoardType", "VAR:STRING", CSimValue::string("Board Model C"));
    // The signal-stream sample rate that the recorder view offers.
    addTssSampleRateNode(tree, "1000");

    // Controller state as the program's monitors read it.
    tree.add("stat", "firmware", "VAR:SET");
    tree.add("stat.firmware", "BuildName", "VAR:STRING", CSimValue::string(kFirmwareBuild));
    tree.add("stat", "cpu", "VAR:SET");
    tree.add("stat.cpu", "load", "VAR:INT32", CSimValue::int32(12));
    tree.add("stat", "memory", "VAR:SET");
    tree.add("stat.memory", "fw", "VAR:REAL32", CSimValue::real32(21.5f));
    tree.add("stat", "clienttime", "VAR:SET");
    tree.add("stat.clienttime", "TimeStr", "VAR:STRING", CSimValue::string(""));
    tree.add("stat.clienttime", "DateStr", "VAR:STRING", CSimValue::string(""));
    tree.add("stat", "job", "VAR:SET");
    tree.add("stat.job", "SelectedNode", "VAR:STRING", CSimValue::string("usr.job.Logo"));
    CJobRun::addDurationNodes(tree);
    tree.add("dbg", "DebugLog", "VAR:BOOLEAN", CSimValue::boolean(false));

    // The scan-field correction: its type, its variables, and the default pen's line parameters.
    addCorrectionDevice(tree);
    tree.add("usr.pens.default", "linepar", "VAR:SET");
    // The pens' line-parameter section is served by a driver of its own,
    // whose form the pen's properties show; it drives no device.
    tree.add("drv", "LineParam", "VAR:SET");
    tree.add("drv.LineParam", "linepar", "VAR:SET");
    tree.add("usr.pens.default.linepar", "MarkSpeed", "VAR:REAL64", CSimValue::real64(1000.0));
    tree.setUnit("usr.pens.default.linepar.MarkSpeed", "mm/s");
    tree.add("usr.pens.default.linepar", "JumpSpeed", "VAR:REAL64", CSimValue::real64(4000.0));
    tree.setUnit("usr.pens.default.linepar.JumpSpeed", "mm/s");
    // What the 2D correction pages show and edit. The demo runs no Z-map
    // calculation, so it holds a Z map already and the focus pages let Next on.
    addCorrectionRoadNodes(tree);
    tree.setValue("dev.dist_xy.m_rtz2.hasZMap", CSimValue::boolean(true));
    // The light-path lengths of the focus test marks' circles (2D) and planes
    // (3D), whose angles the focus pages measure and the Z mapping follows.
    tree.setValue("dev.dist_xy.m_zmd.zmp_text",
                  CSimValue::string("[Common]\nCount=5\nZmin=-100\nZmax=100\n\n[Length]\n1=240.000\n2=243.500\n"
                                    "3=248.000\n4=253.500\n5=260.000\n\n[Angle]\n1=0.000\n2=0.000\n3=0.000\n"
                                    "4=0.000\n5=0.000\n"));
    tree.setValue("dev.dist_xy.m_zmd.zmv_text",
                  CSimValue::string("[Common]\nCount=4\nZmin=-100\nZmax=100\n\n[Length]\n1=230.000\n2=240.000\n"
                                    "3=250.000\n4=260.000\n\n[Angle]\n1=0.000\n2=0.000\n3=0.000\n4=0.000\n"));

    for (const char* fixed : {"dev", "drv", "sys", "usr", "stat", "dbg", "usr.job", "usr.pens"}) {
        uint32_t flags = 0;
        tree.nodeFlags(fixed, flags);
        tree.setFlags(fixed, flags | CNodeTree::kNoRename | CNodeTree::kNoDelete);
    }
}

} // namespace QorSim
