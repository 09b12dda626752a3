#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QorSim {

class CSimulator;
class CNodeTree;
class CNodeTreeCommands;

// What the job commands answer, set by tests, and what they received.
class CJobState
{
public:
    // The raw-lines words every "JobGetLines" streams, and in how many pieces.
    void setLines(std::vector<uint16_t> words, uint16_t pieces);
    std::vector<uint16_t> lines() const;
    uint16_t pieces() const;
    // What every piece of the "JobGetLines" answer holds: the lines as BIN,
    // an INT32 instead of them, or a single NAK piece.
    // Never: the request stays unanswered.
    enum class LinesAnswer { Lines, Integer, Nak, Never };
    void setLinesAnswer(LinesAnswer kind);
    LinesAnswer linesAnswer() const;
    // The answer for one node, asked for by path or by node id; other nodes
    // get the answer above. Ids are mapped to paths by the lookup, when set.
    void setNodeLines(const std::string& path, std::vector<uint16_t> words, uint16_t pieces,
                      LinesAnswer kind = LinesAnswer::Lines);
    void setNodePathLookup(std::function<std::string(int64_t id)> lookup);
    // Lines made from the node tree: asked first for every request (path,
    // include-subnodes); when it returns true its words are the answer, in
    // one piece. Called with this object's lock held.
    using LineSource = std::function<bool(const std::string& path, bool includeSubnodes, std::vector<uint16_t>& words)>;
    void setLineSource(LineSource source);
    // Subtree lines: a request with include-subnodes true gets the node's own
    // lines followed by those set for every node below it (by path), in path
    // order, as one answer in the node's pieces (1 without lines of its own).
    // Piece pause: the pieces of every answer after the first follow this far
    // apart (0: all at once), so that pieces of a request arrive after the
    // client asked again.
    void setPiecePause(std::chrono::milliseconds pause);
    std::chrono::milliseconds piecePause() const;
    // A "JobGetLines" received: the node by path (or the id's path) and id
    // (-1 when asked by path), and the include-subnodes flag.
    struct CLineRequest
    {
        std::string path;
        int64_t nodeId = -1;
        bool includeSubnodes = false;
    };
    std::vector<CLineRequest> lineRequests() const;
    // Adds the job-node types of line jobs to "JobNodeTypeList": "Polyline",
    // "RawLines" and "Testmark" make lines (16); "Group", "UsePen", "PenMap"
    // and "Tile" pass lines (256) and take subnodes (4096); all are listed
    // in category 0.
    void addLineJobNodeTypes();
    // Reads a Pyl file (big-endian words); false when it cannot be read.
    bool loadLinesFile(const std::string& path);

    // The type names "JobNodeTypeList" gives for a category.
    void setJobNodeTypes(int32_t category, std::vector<std::string> names);
    std::vector<std::string> jobNodeTypes(int32_t category) const;

    void recordCommand(const std::string& command);
    // The job-side commands received, in order (marking, selection, edits).
    std::vector<std::string> commands() const;
    void recordAbortedLineRequests(std::vector<int32_t> ids);
    std::vector<int32_t> abortedLineRequests() const;
    // A "JobTransform" received: the node ids, the mode ("Offset", "Rotate",
    // "Scale", "Matrix") and its REAL32 values.
    struct CTransform
    {
        std::vector<int64_t> nodeIds;
        std::string mode;
        std::vector<float> values;
    };
    void recordTransform(CTransform transform);
    std::vector<CTransform> transforms() const;
    // Applies a "JobTransform" to the lines set with setNodeLines. The model:
    // the first id names the job the request is about; every further id names
    // a node whose own lines and the lines of every node below it (by path)
    // are mapped, each path once per request. Only the points of the 2D and
    // 3D move, line and dot commands change (their x and y; z stays):
    // "Offset" (dx, dy) adds; "Rotate" (cx, cy, degrees) turns counter-
    // clockwise about the centre; "Scale" (ox, oy, sx, sy) scales from the
    // origin; "Matrix" (a, b, c, d, e, f) maps to (a*x + b*y + c, d*x + e*y + f).
    // Unknown modes, missing values and ids without a path change nothing.
    // The paths whose lines changed.
    std::vector<std::string> applyTransform(const CTransform& transform);
    // Called (on the simulator's thread) with the paths a "JobTransform"
    // changed, so that the client hears of them.
    void setTransformAnnouncer(std::function<void(const std::vector<std::string>& paths)> announcer);
    void announceTransform(const std::vector<std::string>& paths);

    // The pieces of the answer to one "JobGetLines": the node's own answer
    // when it has one, else the common one.
    struct CLinesAnswerPlan
    {
        std::vector<uint16_t> words;
        uint16_t pieces = 1;
        LinesAnswer kind = LinesAnswer::Lines;
    };
    CLinesAnswerPlan planLineRequest(CLineRequest request);

private:
    mutable std::mutex m_mutex;
    std::vector<uint16_t> m_lines;
    uint16_t m_pieces = 1;
    LinesAnswer m_linesAnswer = LinesAnswer::Lines;
    std::map<int32_t, std::vector<std::string>> m_jobNodeTypes;
    std::vector<std::string> m_commands;
    std::vector<int32_t> m_abortedLineRequests;
    std::vector<CTransform> m_transforms;
    std::map<std::string, CLinesAnswerPlan> m_nodeLines;
    std::function<std::string(int64_t)> m_pathLookup;
    LineSource m_lineSource;
    std::function<void(const std::vector<std::string>&)> m_transformAnnouncer;
    std::vector<CLineRequest> m_lineRequests;
    std::chrono::milliseconds m_piecePause{0};
};

// "BeginSpecialJob" as the controller makes a special job: the job "usr.job."
// + name is added to the tree, the answer names its node id, and its
// "NodeCreated" follows `delay` later (never when `announce` is false). The
// announcement runs on a thread of this object; it ends with the object, which
// must go before the simulator. Destroying it restores the plain handlers.
class CSpecialJobAnnouncer
{
public:
    // Makes the job of a name in the tree; its path, or empty to refuse the name.
    using JobMaker = std::function<std::string(CNodeTree& tree, const std::string& name)>;

    // With a maker the controller holds one special job at a time, as the
    // firmware does: a begin first removes the job made before, and
    // "EndSpecialJob" deletes the job and announces its deletion.
    CSpecialJobAnnouncer(CSimulator& simulator, std::shared_ptr<CJobState> state,
                         std::shared_ptr<CNodeTreeCommands> nodes, std::chrono::milliseconds delay,
                         bool announce = true, JobMaker maker = {});
    ~CSpecialJobAnnouncer();
    CSpecialJobAnnouncer(const CSpecialJobAnnouncer&) = delete;
    CSpecialJobAnnouncer& operator=(const CSpecialJobAnnouncer&) = delete;

    // The controller NAKs the next begins or ends (a job it cannot make or end).
    void setRefuseBegin(bool refuse) { m_refuseBegin = refuse; }
    void setRefuseEnd(bool refuse) { m_refuseEnd = refuse; }
    // The names of the begins received and the number of ends, in order.
    std::vector<std::string> begun() const;
    int ended() const;
    // The path of the special job the controller holds now (with a maker), or empty.
    std::string currentJob() const;

private:
    void run();

    CSimulator& m_simulator;
    std::shared_ptr<CJobState> m_state;
    std::shared_ptr<CNodeTreeCommands> m_nodes;
    const std::chrono::milliseconds m_delay;
    const bool m_announce;
    const JobMaker m_maker;
    std::atomic<bool> m_refuseBegin{false};
    std::atomic<bool> m_refuseEnd{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> m_due;
    std::vector<std::string> m_begun;
    int m_ended = 0;
    std::string m_current;
    bool m_stopping = false;
    std::thread m_thread;
};

// Connects "JobTransform" with the node tree: ids are looked up there, and
// every changed node is announced with "NodeModified" of each line-data
// modifying variable below it (an INT32 counted up by one), or of the node
// itself when it has none, so that the client asks for its lines again.
void announceJobTransforms(const std::shared_ptr<CJobState>& state, const std::shared_ptr<CNodeTreeCommands>& nodes);

// The small raw-lines fixture shipped with the simulator: a square and a dot.
std::string jobLinesFixturePath();

// Registers the job commands: JobSelect, MarkStart, MarkStop, MarkAbort,
// JobBeginModification, JobEndModification, JobClearAll, JobMoveSubtree,
// JobTransform (recorded with its values and applied to the lines), JobNodeTypeList, CheckJobDeps, BeginSpecialJob, EndSpecialJob,
// TeachInSetCurrent, JobGetLines (streamed in pieces of raw-lines words) and
// JobGetLinesAbort.
std::shared_ptr<CJobState> installJobCommands(CSimulator& simulator);

} // namespace QorSim
