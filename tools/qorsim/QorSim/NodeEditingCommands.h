#pragma once

#include "QorSim/Simulator.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace QorSim {

class CDumpCommands;
class CNodeTree;
class CNodeTreeCommands;

// Editing of the node tree as a controller does it, over the node-tree
// commands:
// - "ND_New" at the request's visible index (a job's unnamed parameter set
//   not counted); a job node whose name is taken gets the first free name
//   "<name>_1", "<name>_2", ... and the answer names it; a new job node gets
//   its unnamed "VAR:SET" with the parameters of its type ("p_name" for
//   "JOB:UsePen", "Pen1" … "Pen32" for "JOB:PenMap"). Every new node is
//   announced by "NodeCreated".
// - "ND_QorBuild" builds the dump (renaming a taken root, see DumpFormat.h)
//   at the visible index given as its mode (after the nodes there when it
//   names a source file, as a job file's load does), announces the built nodes and
//   answers the root's name; "ND_QorDump" answers the dump.
// - "JobMoveSubtree" moves the node to the visible index of its new parent
//   and announces "NodeMoved"; "ND_Rename" renames and announces "NodeRenamed";
//   "ND_Del" announces "NodeDeleted".
// Per command, the "NodeCreated" goes out before the answer or after it,
// optionally a delay later. Late announcements run on a thread of this object.
class CNodeEditingCommands
{
public:
    enum class Announce { BeforeAnswer, AfterAnswer };

    CNodeEditingCommands(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes);
    ~CNodeEditingCommands();
    CNodeEditingCommands(const CNodeEditingCommands&) = delete;
    CNodeEditingCommands& operator=(const CNodeEditingCommands&) = delete;

    // "ND_New" or "ND_QorBuild": when their "NodeCreated" goes out. Before the
    // answer the delay holds the answer back; after it, the announcement.
    void setAnnouncement(const std::string& command, Announce when,
                         std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Refuses every "ND_New" (a NAK, nothing created), as a controller does
    // when the client's permissions do not allow creating nodes.
    void setRefuseNew(bool refuse);
    // "ND_New" requests received so far, refused ones included: path and type.
    std::vector<std::pair<std::string, std::string>> newRequests();

    // The parameters (name, type text) of a new job node of the type.
    void setJobParameters(const std::string& typeText, std::vector<std::pair<std::string, std::string>> parameters);
    // Gives a new job node (path, type text) the variables of its kind, in
    // its unnamed set, after the parameters above; every node it adds is
    // announced with the new node.
    using JobNodeMaker = std::function<void(CNodeTree& tree, const std::string& path, const std::string& typeText)>;
    void setJobNodeMaker(JobNodeMaker maker);

    CAnswer answerNew(const CCommandContext& context);
    CAnswer answerBuild(const CCommandContext& context);
    CAnswer answerMove(const CCommandContext& context);
    CAnswer answerRename(const CCommandContext& context);

private:
    struct CTiming
    {
        Announce when = Announce::BeforeAnswer;
        std::chrono::milliseconds delay{0};
    };
    // The raw child index of a visible one below the parent (-1: last).
    int rawIndex(const std::string& parentPath, int visibleIndex) const;
    void announceCreated(const std::string& command, std::vector<std::string> paths);
    void run();

    CSimulator& m_simulator;
    std::shared_ptr<CNodeTreeCommands> m_nodes;
    std::shared_ptr<CDumpCommands> m_dumps;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, CTiming> m_timings;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> m_jobParameters;
    JobNodeMaker m_jobNodeMaker;
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::vector<std::string>>> m_due;
    bool m_refuseNew = false;
    std::vector<std::pair<std::string, std::string>> m_newRequests;
    bool m_stopping = false;
    std::thread m_thread;
};

// Registers the commands above; the handlers keep the object alive.
std::shared_ptr<CNodeEditingCommands> installNodeEditingCommands(CSimulator& simulator,
                                                                 std::shared_ptr<CNodeTreeCommands> nodes);

} // namespace QorSim
