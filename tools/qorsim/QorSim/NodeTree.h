#pragma once

#include "QorSim/Simulator.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace QorSim {

// A node value of the simulated controller.
struct CSimValue
{
    enum class Kind { None, Int32, Int64, Real32, Real64, Boolean, String, Bin };
    Kind kind = Kind::None;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
    std::vector<uint8_t> bytes;

    static CSimValue int32(int32_t v) { return {Kind::Int32, v, 0.0, {}, {}}; }
    static CSimValue int64(int64_t v) { return {Kind::Int64, v, 0.0, {}, {}}; }
    static CSimValue real32(float v) { return {Kind::Real32, 0, v, {}, {}}; }
    static CSimValue real64(double v) { return {Kind::Real64, 0, v, {}, {}}; }
    static CSimValue boolean(bool v) { return {Kind::Boolean, v ? 1 : 0, 0.0, {}, {}}; }
    static CSimValue string(std::string v) { return {Kind::String, 0, 0.0, std::move(v), {}}; }
    static CSimValue bin(std::vector<uint8_t> v) { return {Kind::Bin, 0, 0.0, {}, std::move(v)}; }
    // The value's tag, or none.
    std::unique_ptr<TLV_Kovlink::TAGOBJECT> toTag() const;
};

// The flags a node is made with.
constexpr uint32_t kNewNodeFlags = 0x2;

// One node of the simulated tree.
struct CSimNode
{
    std::string name;     // last name
    std::string typeText; // "VAR:INT32", "VAR:SET", "JOB:Rectangle", ...
    int64_t id = -1;
    uint32_t flags = kNewNodeFlags;
    CSimValue value;
    std::string unit;
    float minimum = 0.0f;
    float maximum = 0.0f;
    std::string selectText;
    CSimNode* parent = nullptr;
    std::vector<std::unique_ptr<CSimNode>> children; // in index order

    std::string path() const;
    int index() const;
    bool isContainer() const { return typeText == "VAR:SET" || typeText.compare(0, 4, "JOB:") == 0; }
};

// The simulated controller's node tree with its subscriptions. Thread-safe.
class CNodeTree
{
public:
    CNodeTree();

    // The fixture: a few hundred nodes below "usr", "dev", "stat", "sys",
    // "drv" and "dbg" with jobs, pens and variables of every type.
    void loadFixture();
    // `count` more INT32 variables, spread over SETs of 100 below "usr.bulk".
    void addBulkVariables(int count);
    // A driver "Laser1" with the devices "L1" and "L2" (L2 depends on L1):
    // their "active", "managed" and "reset" nodes, the "currentState" nodes
    // of the four state machines (inactive, ok, idle, ready) and the
    // controller's state-name lists below "sys.devices.infoStates".
    void loadDeviceFixture();
    // A device of the driver "drv.<driver>" (made when absent): its "active"
    // and "managed" BOOLEANs and its activation "currentState" ("active" or
    // "inactive"); below "dev.<device>" its "reset", "deps" and the
    // "currentState" of the error (ok), parameter (idle) and power (ready) machines.
    void addDevice(const std::string& driver, const std::string& device, bool active);
    // The controller's state-name lists below "sys.devices.infoStates".
    void addDeviceStateNames();
    // The controller's network address "sys.IpEth1" (VAR:STRING), made when absent.
    void setIpEth1(const std::string& address);
    // A measuring device of the driver "drv.QMDBase" (made with the non-SET
    // first child "Version" when absent), as addDevice makes it, with the
    // state-name lists, and its CCD scaling below
    // "dev.<device>.measurement.CCDScaling": "Calibration" when given and
    // "Offset<i>" for each offset given (REAL32; an empty entry leaves its node out).
    void addQmdDevice(const std::string& device, bool active, std::optional<float> calibration,
                      const std::vector<std::optional<float>>& offsets);
    // A tree shaped like a real controller's, besides loadFixture's: the job
    // "usr.job.Marking" ("modified", "exec") with text, circular text,
    // transform, pen and path elements, one holding its variables in an
    // unnamed set, one ("Both") with "exec" in an unnamed set and directly; typed variables with units, limits and entries below
    // "usr.typed"; the devices of loadDeviceFixture with "Classification"
    // and a device "L3" without its "dev." node; an INT32 "stat.cpu.load", a
    // REAL32 "stat.memory.fw", "stat.clienttime", "sys.BoardType", job-node
    // types below "sys.jobnodes" and classifications below
    // "sys.job.classifications". Node flags carry the
    // permission bits of kControllerPermissions.
    void loadControllerFixture();
    // Permission masks for CSessionState::setOperationPermissions: a node
    // with kNoModify, kNoDelete or kNoRename set may not be so changed; only
    // nodes with kMayCreate accept children, only kMayExtend may extend a range.
    static constexpr uint32_t kNoModify = 0x10000;
    static constexpr uint32_t kNoDelete = 0x20000;
    static constexpr uint32_t kNoRename = 0x40000;
    static constexpr uint32_t kMayCreate = 0x80000;
    static constexpr uint32_t kMayExtend = 0x100000;
    // For a controller whose rule is "create {kNoChildren, 0}": a node that
    // holds no children (a drawing element) carries it.
    static constexpr uint32_t kNoChildren = 0x200000;
    static std::vector<std::pair<std::string, std::vector<int32_t>>> controllerPermissions();

    // A job whose element holds an unnamed variable set:
    // "usr.job.SpecialJob.Testmark3D..zVolume.continue".
    void loadSpecialJobFixture();
    // Two jobs for scripts: "usr.job.JobA" holding the STRING
    // "usr.job.JobA..Script" in its unnamed set, and "usr.job.JobB" with the
    // REAL32 "usr.job.JobB.speed".
    void loadScriptFixture();

    // Raw-lines jobs: "usr.job.Lines" (JOB:RawLines) whose unnamed VAR:SET
    // child holds the BIN node "data" ("usr.job.Lines..data") with `data`;
    // "usr.job.LinesLocked" alike, its data node carrying kWriteProtectFlag;
    // "usr.job.LinesNoData" without a data node; "usr.job.PlainLines", a
    // "JOB:Job" that has a "..data" node.
    void loadRawLinesJobFixture(const std::vector<uint8_t>& data);
    // A job's unnamed variable set ("<job>."), for raw-lines job fixtures.
    int64_t addUnnamedSet(const std::string& jobPath);
    // A raw-lines job's option set "<job>..opt" (VAR:SET), with or without
    // the selection variable "selectedOpcodeIndices" (VAR:STRING) holding
    // `selection`. -1 when the job's unnamed set is missing.
    int64_t addRawLinesOptionSet(const std::string& jobPath, bool withSelection,
                                 const std::string& selection = std::string());
    // The flag bit of a variable whose change changes its job's lines.
    static constexpr uint32_t kLineDataModifyingFlag = 0x4000;
    // A job node "<parent>.<name>" of `typeText` ("JOB:Job", "JOB:Group",
    // ...) whose child 0 is its unnamed set holding the STRING "exec" (none
    // when `exec` is empty) and one INT32 per name of `lineDataVariables`
    // that carries kLineDataModifyingFlag. Its id; -1 when the parent is
    // missing or the name taken.
    int64_t addExecJobNode(const std::string& parentPath, const std::string& name, const std::string& typeText,
                           const std::string& exec, const std::vector<std::string>& lineDataVariables = {});
    // The raster line parameters of the pen "usr.pens.<pen>" below its
    // "linepar.raster" sets: "fg_color" (INT32, RGBA with red in the top
    // byte), "width" (REAL32) and "width_unit" (STRING). The pen and the sets
    // are made when absent; a value not given is not made.
    void addPenRasterParameters(const std::string& pen, std::optional<int32_t> fgColor,
                                std::optional<float> width = std::nullopt,
                                std::optional<std::string> widthUnit = std::nullopt);

    // A job's variable container (the unnamed SET, the job's child 0) with
    // its STRING "UI" holding a designer form: "<job>..UI". Made when absent,
    // else the text is replaced. False when there is no such job.
    bool setJobForm(const std::string& jobPath, const std::string& formText);

    // The nodes of the classic node widgets below "usr.var": "bool" (BOOLEAN
    // false), "select" (SELECT A, B, C at "A"), "string" (STRING "text") and
    // "text" (TEXT), and the same four read-only as "roBool", "roSelect",
    // "roString" and "roText" (flag kWriteProtectFlag set).
    void loadClassicWidgetFixture();
    // The numeric nodes of the classic sliders and spin boxes below "usr.var":
    // "real" (REAL64 12.5, range -1000..1000, unit "mm"), "real32" (REAL32 1,
    // range 0..10), "realFree" (REAL64 3, no range), "realTiny" (REAL64 1e-7,
    // no range), "realLimited" (REAL64 2.5, range -10..10), "int" (INT32 42,
    // range 0..100), "intFree" (INT32 7, no range) and "int64Big" (INT64
    // 5,000,000,000).
    void loadNumericWidgetFixture();
    // The jobs of a job list: "usr.job.Default" (which job lists leave out),
    // "usr.job.A" and "usr.job.B" in place of the fixture's J0 and J1, and no
    // selected job.
    void loadJobSelectionFixture();
    // A look-up-table editor's nodes below "usr.lut": "Table2" (TEXT, 64 lines
    // of 64 values, cell r,c = 1000 r + c), "Table2Name" (STRING "Power
    // Table"), "DAC.LUT.GUI.editableMatrix" (SELECT of the seven grid sizes
    // and "7x7", at "64x64"), "DAC.LUT.GUI.hideNotEditableFields" (BOOLEAN
    // false) and "Int" (INT32).
    void loadLutFixture();
    // The flag bit that the session's "modify" permission is told to test.
    static constexpr uint32_t kWriteProtectFlag = 0x1000;

    // The navigator's folder kinds: "usr.data" with "hpgl" (holding the SET
    // "Logo"), "bitmap" and "fonts"; the SET "usr.pens.Pen0.Section"; a
    // "JOB:RepeatXY" inside a job ("usr.job.J0.Repeat") and one outside "usr"
    // ("dbg.Repeat"). Parts already present are kept.
    void loadFolderFixture();

    // Fonts the controller holds: children of "usr.data.fonts" (made when absent).
    void addControllerFonts(const std::vector<std::string>& names);
    // The special pens "usr.pens.default" and "usr.pens.bitmap", each with
    // sections named after the devices "Laser0" and "Scanner0".
    void addSpecialPens();

    // The nodes of the frame-proxy widgets below "usr.var" (kept when present):
    // "bool" (BOOLEAN false), "int" (INT32 7), "real" (REAL32 1.5 "mm"), "bin"
    // (BIN ff ff; store values with CNodeSetCommands::setValueStore to keep
    // what arrives, odd lengths included), "font" (STRING "Courier"), "ip"
    // (STRING "10.0.0.5"), "mac" (STRING "00:00:00:00:00:01") and "mac2"
    // (STRING ""); the controller fonts "arial" and "Courier".
    void loadFrameWidgetFixture();

    // The navigator's tree: below "usr.job" the jobs "A" (elements "x", "y"),
    // "Single" (nothing but its set), "J" (view only, modified) and "S"
    // (skipped, holding the job "c"), each job's first child an unnamed
    // "VAR:SET" with "exec" (SELECT normal/skip/neutral/view only), "modified"
    // and "description"; below "usr.pens" only the pens "zeta", "Alpha",
    // "default", "bitmap", "beta" (variant 1: "default", "BITMAP", "Default",
    // "b"), each with the sections "s2" and "s1"; the "JOB:DFONT" fonts
    // "arial" and "courier"; the devices of loadDeviceFixture; and
    // "stat.job.SelectedNode". Parts already present are kept.
    void loadNavigatorFixture(int variant = 0);
    // `count` job elements: half in the job "usr.job.Big", the rest in jobs
    // "usr.job.Bulk<k>" of 100 elements; every job starts with its unnamed set.
    void addBulkJobNodes(int count);

    // Adds a node below an existing container at `index` (-1: last); its id.
    int64_t add(const std::string& parentPath, const std::string& name, const std::string& typeText,
                CSimValue value = CSimValue(), int index = -1);
    bool remove(const std::string& path);
    bool rename(int64_t id, const std::string& newName);
    // Moves to the new path's parent at `index`.
    bool move(const std::string& oldPath, const std::string& newPath, int index);
    bool setValue(const std::string& path, CSimValue value);
    bool setRange(const std::string& path, float minimum, float maximum);
    // The node's unit text ("mm/s").
    bool setUnit(const std::string& path, const std::string& unit);
    // A SELECT node's entries, separated by '\r'.
    bool setSelectEntries(const std::string& path, const std::string& entries);
    // The node's flags word (bit 9: the variable may be added to pens).
    bool setFlags(const std::string& path, uint32_t flags);

    bool exists(const std::string& path) const;
    int64_t idOf(const std::string& path) const;
    // The path of the node with that id, empty when there is none.
    std::string pathOf(int64_t id) const;
    // A node's type text and value; false when there is no such node.
    bool nodeInfo(const std::string& path, std::string& typeText, CSimValue& value) const;
    // A node's flags word; false when there is no such node.
    bool nodeFlags(const std::string& path, uint32_t& flags) const;
    // What a node holds besides its children; false when there is no such node.
    struct CFields
    {
        std::string typeText;
        uint32_t flags = 0;
        CSimValue value;
        std::string unit;
        float minimum = 0.0f;
        float maximum = 0.0f;
        std::string selectText;
    };
    bool nodeFields(const std::string& path, CFields& fields) const;
    size_t nodeCount() const;
    std::vector<std::string> childNames(const std::string& path) const;

    // Appends the description of a node (mask, then the fields it selects).
    bool describe(const std::string& path, uint32_t mask, TLV_Kovlink::TAGOBJECT& out) const;
    // Appends the descriptions of the node's descendants down to `depth` levels.
    bool describeSubtree(const std::string& path, uint32_t mask, int depth, TLV_Kovlink::TAGOBJECT& out) const;

    // Subscriptions the clients asked for.
    void subscribeTree(const std::string& path);
    void unsubscribeTree(const std::string& path);
    void subscribeNode(const std::string& pathOrId);
    std::vector<std::string> subscribedTrees() const;
    std::vector<std::string> subscribedNodes() const;

    // The job selector's jobs: those of loadJobSelectionFixture and
    // "usr.job.Weld", each with its unnamed VAR:SET holding the TEXT "UI"
    // (a designer form, "<job>..UI"); "usr.job.B..UI" carries kWriteProtectFlag.
    void loadJobFormFixture();
    // The job's "..description" STRING, with the job's unnamed VAR:SET when it is missing.
    void addJobDescription(const std::string& jobPath, const std::string& text);

private:
    // add() without the name check.
    int64_t addNode(const std::string& parentPath, const std::string& name, const std::string& typeText,
                    CSimValue value, int index);
    CSimNode* find(const std::string& path) const;
    CSimNode* findById(int64_t id) const;
    // `index` is the node's place among its siblings where the caller knows
    // it (-1: looked up), so that describing a large job stays linear.
    void describeNode(const CSimNode& node, uint32_t mask, TLV_Kovlink::TAGOBJECT& out, int index = -1) const;
    void describeChildren(const CSimNode& node, uint32_t mask, int depth, TLV_Kovlink::TAGOBJECT& out) const;
    void countNodes(const CSimNode& node, size_t& count) const;

    mutable std::recursive_mutex m_mutex;
    std::unique_ptr<CSimNode> m_root;
    int64_t m_nextId = 1;
    std::multiset<std::string> m_subscribedTrees;
    std::vector<std::string> m_subscribedNodes;
};

// The node commands of the simulated controller and its node notifications.
class CNodeTreeCommands
{
public:
    explicit CNodeTreeCommands(CSimulator& simulator, std::shared_ptr<CNodeTree> tree)
        : m_simulator(simulator), m_tree(std::move(tree)) {}
    ~CNodeTreeCommands();

    CNodeTree& tree() { return *m_tree; }

    // Notifications to the current client; each returns the request id sent.
    // "NodeCreated" with the descriptions of the nodes (already in the tree);
    // `mask` picks their fields (without 0x8000 the index is not told).
    uint32_t notifyCreated(const std::vector<std::string>& paths, uint32_t mask = 0xFFFF);
    // "NodeDeleted" of the paths (taken out of the tree when present).
    uint32_t notifyDeleted(const std::vector<std::string>& paths);
    // "NodeModified" of one node: its id, and the value tag given (or its own).
    uint32_t notifyModified(const std::string& path, const TLV_Kovlink::TAGOBJECT* value = nullptr);
    uint32_t notifyModifiedById(int64_t id, std::unique_ptr<TLV_Kovlink::TAGOBJECT> value);
    // Sets the node's flags at run time (e.g. taking "modify" away) and sends
    // "NodeModified" with its name and the new flags.
    uint32_t notifyFlags(const std::string& path, uint32_t flags);
    // "NodeModified" with the node's fields of `mask` (name, flags, value, select entries ...).
    uint32_t notifyFields(const std::string& path, uint32_t mask);
    uint32_t notifyRenamed(int64_t id, const std::string& newName);
    uint32_t notifyMoved(const std::string& oldPath, const std::string& newPath, uint16_t index);
    // Expects an ACK or NAK from the client.
    uint32_t notifyWillBeDeleted(const std::string& path);
    uint32_t sendPlcState(uint32_t first, uint32_t second);
    // `count` new nodes appended below `parent` ("JOB:Line" in a job, else
    // "VAR:SET"), one "NodeCreated" each, as fast as the socket takes them;
    // the number sent.
    int sendCreatedBurst(const std::string& parent, int count);

    // ND_Del answers after sending "NodeDeleted" of the node (off: silently).
    void setNotifyDeletes(bool notify) { m_notifyDeletes = notify; }
    bool notifiesDeletes() const { return m_notifyDeletes; }
    // "DrvCreatePenVar" (driver, path): makes the REAL32 variable and the SETs
    // above it that are missing, then sends "NodeCreated" of each, top down.
    void answerCreatePenVar(const CCommandContext& context);

    // Sends "NodeModified" of the paths in turn, `perSecond` in all, with
    // INT32 values counting up, until `count` are sent or stopFlood.
    void startModifiedFlood(const std::vector<std::string>& paths, int perSecond, int count);
    void stopFlood();
    int floodSent() const { return m_floodSent.load(); }

    // ND_New of a node with the last name `requested` creates it as `given`
    // instead (the answer names the node as created).
    void renameOnCreate(const std::string& requested, const std::string& given);

    CAnswer answerGet(const CCommandContext& context);
    CAnswer answerGetSubtrees(const CCommandContext& context);
    CAnswer answerNew(const CCommandContext& context);

    // The selected job is gone with the node at `path` (itself or a node above
    // it): "stat.job.SelectedNode" is emptied and announced, as a controller
    // selects nothing rather than a job it no longer has.
    void dropSelectionWithin(const std::string& path);
    // Called after the selection followed a rename, a move or a delete. Set
    // it before clients connect.
    void setSelectionObserver(std::function<void()> observer) { m_selectionObserver = std::move(observer); }

private:
    // `newPath` empty: the selected job is gone.
    void followSelection(const std::string& oldPath, const std::string& newPath);
    std::function<void()> m_selectionObserver;
    CSimulator& m_simulator;
    std::shared_ptr<CNodeTree> m_tree;
    std::atomic<bool> m_notifyDeletes{false};
    std::mutex m_renamesMutex;
    std::map<std::string, std::string> m_renamesOnCreate;
    std::thread m_flood;
    std::atomic<bool> m_floodStop{false};
    std::atomic<int> m_floodSent{0};
};

// Whether a node path ends with that tail ("..clear", ".active").
bool pathEndsWith(const std::string& path, const std::string& tail);

// Registers ND_Get, ND_GetSubtrees, ND_New, ND_Del, ND_Rename,
// ND_CreateEmptySet, DrvCreatePenVar, ND_IncNotify, ND_IncNotifyTree and
// ND_DecNotifyTree over a tree (the fixture when none is given). ND_Rename
// and ND_CreateEmptySet change the tree without notifying; ND_Del too unless
// told otherwise.
std::shared_ptr<CNodeTreeCommands> installNodeTreeCommands(CSimulator& simulator,
                                                           std::shared_ptr<CNodeTree> tree = nullptr);

} // namespace QorSim
