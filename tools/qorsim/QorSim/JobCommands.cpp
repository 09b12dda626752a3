#include "QorSim/JobCommands.h"

#include "QorSim/ClientSession.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace QorSim {

using namespace TLV_Kovlink;
using Guard = std::lock_guard<std::mutex>;

void CJobState::setLines(std::vector<uint16_t> words, uint16_t pieces)
{
    Guard guard(m_mutex);
    m_lines = std::move(words);
    m_pieces = pieces > 0 ? pieces : 1;
}

std::vector<uint16_t> CJobState::lines() const
{
    Guard guard(m_mutex);
    return m_lines;
}

uint16_t CJobState::pieces() const
{
    Guard guard(m_mutex);
    return m_pieces;
}

void CJobState::setLinesAnswer(LinesAnswer kind)
{
    Guard guard(m_mutex);
    m_linesAnswer = kind;
}

CJobState::LinesAnswer CJobState::linesAnswer() const
{
    Guard guard(m_mutex);
    return m_linesAnswer;
}

bool CJobState::loadLinesFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() % 2 != 0)
        return false;
    std::vector<uint16_t> words(bytes.size() / 2);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = uint16_t(bytes[2 * i] << 8 | bytes[2 * i + 1]);
    Guard guard(m_mutex);
    m_lines = std::move(words);
    return true;
}

void CJobState::setNodeLines(const std::string& path, std::vector<uint16_t> words, uint16_t pieces,
                             LinesAnswer kind)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nodeLines[path] = CLinesAnswerPlan{std::move(words), std::max<uint16_t>(pieces, 1), kind};
}

void CJobState::setLineSource(LineSource source)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lineSource = std::move(source);
}

void CJobState::setNodePathLookup(std::function<std::string(int64_t id)> lookup)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pathLookup = std::move(lookup);
}

std::vector<CJobState::CLineRequest> CJobState::lineRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lineRequests;
}

void CJobState::setPiecePause(std::chrono::milliseconds pause)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_piecePause = pause;
}

std::chrono::milliseconds CJobState::piecePause() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_piecePause;
}

CJobState::CLinesAnswerPlan CJobState::planLineRequest(CLineRequest request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (request.path.empty() && request.nodeId >= 0 && m_pathLookup)
        request.path = m_pathLookup(request.nodeId);
    m_lineRequests.push_back(request);
    if (m_lineSource && !request.path.empty()) {
        CLinesAnswerPlan made;
        if (m_lineSource(request.path, request.includeSubnodes, made.words))
            return made;
    }
    const auto found = m_nodeLines.find(request.path);
    if (request.includeSubnodes && !request.path.empty()) {
        // Subtree lines: the node's own, then every node's below it.
        CLinesAnswerPlan subtree;
        bool any = false;
        if (found != m_nodeLines.end()) {
            if (found->second.kind != LinesAnswer::Lines)
                return found->second;
            subtree = found->second;
            any = true;
        }
        const std::string prefix = request.path + ".";
        for (auto below = m_nodeLines.lower_bound(prefix);
             below != m_nodeLines.end() && below->first.compare(0, prefix.size(), prefix) == 0; ++below) {
            if (below->second.kind != LinesAnswer::Lines)
                continue;
            subtree.words.insert(subtree.words.end(), below->second.words.begin(), below->second.words.end());
            any = true;
        }
        if (any)
            return subtree;
    }
    if (found != m_nodeLines.end())
        return found->second;
    return CLinesAnswerPlan{m_lines, m_pieces, m_linesAnswer};
}

void CJobState::addLineJobNodeTypes()
{
    auto add = [this](int32_t category, const std::vector<std::string>& names) {
        std::vector<std::string>& list = m_jobNodeTypes[category];
        for (const std::string& name : names)
            if (std::find(list.begin(), list.end(), name) == list.end())
                list.push_back(name);
    };
    std::lock_guard<std::mutex> lock(m_mutex);
    add(0, {"Polyline", "RawLines", "Testmark", "Group", "UsePen", "PenMap", "Tile"});
    add(16, {"Polyline", "RawLines", "Testmark"});
    add(256, {"Group", "UsePen", "PenMap", "Tile"});
    add(4096, {"Group", "UsePen", "PenMap", "Tile"});
}

void CJobState::setJobNodeTypes(int32_t category, std::vector<std::string> names)
{
    Guard guard(m_mutex);
    m_jobNodeTypes[category] = std::move(names);
}

std::vector<std::string> CJobState::jobNodeTypes(int32_t category) const
{
    Guard guard(m_mutex);
    const auto found = m_jobNodeTypes.find(category);
    return found == m_jobNodeTypes.end() ? std::vector<std::string>() : found->second;
}

void CJobState::recordCommand(const std::string& command)
{
    Guard guard(m_mutex);
    m_commands.push_back(command);
}

std::vector<std::string> CJobState::commands() const
{
    Guard guard(m_mutex);
    return m_commands;
}

void CJobState::recordAbortedLineRequests(std::vector<int32_t> ids)
{
    Guard guard(m_mutex);
    m_abortedLineRequests.insert(m_abortedLineRequests.end(), ids.begin(), ids.end());
}

std::vector<int32_t> CJobState::abortedLineRequests() const
{
    Guard guard(m_mutex);
    return m_abortedLineRequests;
}

void CJobState::recordTransform(CTransform transform)
{
    Guard guard(m_mutex);
    m_transforms.push_back(std::move(transform));
}

std::vector<CJobState::CTransform> CJobState::transforms() const
{
    Guard guard(m_mutex);
    return m_transforms;
}

namespace {

using PointMap = std::function<void(float& x, float& y)>;

// The point map of a transform, or none for an unknown mode or too few values.
PointMap pointMapOf(const CJobState::CTransform& transform)
{
    const std::vector<float>& v = transform.values;
    if (transform.mode == "Offset" && v.size() >= 2)
        return [dx = v[0], dy = v[1]](float& x, float& y) {
            x += dx;
            y += dy;
        };
    if (transform.mode == "Rotate" && v.size() >= 3) {
        const double radians = double(v[2]) * M_PI / 180.0;
        return [cx = double(v[0]), cy = double(v[1]), c = std::cos(radians), s = std::sin(radians)](float& x,
                                                                                                    float& y) {
            const double rx = double(x) - cx;
            const double ry = double(y) - cy;
            x = float(cx + c * rx - s * ry);
            y = float(cy + s * rx + c * ry);
        };
    }
    if (transform.mode == "Scale" && v.size() >= 4)
        return [ox = double(v[0]), oy = double(v[1]), sx = double(v[2]), sy = double(v[3])](float& x, float& y) {
            x = float(ox + (double(x) - ox) * sx);
            y = float(oy + (double(y) - oy) * sy);
        };
    if (transform.mode == "Matrix" && v.size() >= 6)
        return [m = std::vector<double>(v.begin(), v.begin() + 6)](float& x, float& y) {
            const double px = double(x);
            const double py = double(y);
            x = float(m[0] * px + m[1] * py + m[2]);
            y = float(m[3] * px + m[4] * py + m[5]);
        };
    return {};
}

float wordsToFloat(uint16_t high, uint16_t low)
{
    const uint32_t bits = (uint32_t(high) << 16) | low;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void floatToWords(float value, uint16_t& high, uint16_t& low)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    high = uint16_t(bits >> 16);
    low = uint16_t(bits & 0xFFFF);
}

// Maps the points of the raw-lines words; the top four bits of each command
// word give its length in words. True when a point was mapped.
bool mapLinePoints(std::vector<uint16_t>& words, const PointMap& map)
{
    bool mapped = false;
    size_t i = 0;
    while (i < words.size()) {
        const uint16_t command = words[i];
        const size_t length = std::max<size_t>(1, command >> 12);
        const bool point = command == 0x5416 || command == 0x5417 || command == 0x541A || command == 0x7426 ||
                           command == 0x7427 || command == 0x742A;
        if (point && i + 4 < words.size()) {
            float x = wordsToFloat(words[i + 1], words[i + 2]);
            float y = wordsToFloat(words[i + 3], words[i + 4]);
            map(x, y);
            floatToWords(x, words[i + 1], words[i + 2]);
            floatToWords(y, words[i + 3], words[i + 4]);
            mapped = true;
        }
        i += length;
    }
    return mapped;
}

} // namespace

std::vector<std::string> CJobState::applyTransform(const CTransform& transform)
{
    const PointMap map = pointMapOf(transform);
    std::vector<std::string> changed;
    if (!map)
        return changed;
    Guard guard(m_mutex);
    if (!m_pathLookup)
        return changed;
    std::set<std::string> done;
    for (size_t i = 1; i < transform.nodeIds.size(); ++i) {
        const std::string path = m_pathLookup(transform.nodeIds[i]);
        if (path.empty())
            continue;
        const std::string prefix = path + ".";
        for (auto& entry : m_nodeLines) {
            const bool inSubtree = entry.first == path || entry.first.compare(0, prefix.size(), prefix) == 0;
            if (!inSubtree || !done.insert(entry.first).second)
                continue;
            if (mapLinePoints(entry.second.words, map))
                changed.push_back(entry.first);
        }
    }
    return changed;
}

void CJobState::announceTransform(const std::vector<std::string>& paths)
{
    std::function<void(const std::vector<std::string>&)> announcer;
    {
        Guard guard(m_mutex);
        announcer = m_transformAnnouncer;
    }
    if (announcer)
        announcer(paths);
}

void CJobState::setTransformAnnouncer(std::function<void(const std::vector<std::string>&)> announcer)
{
    Guard guard(m_mutex);
    m_transformAnnouncer = std::move(announcer);
}

namespace {

// Names a node id no tree holds and announces nothing.
CommandHandler plainSpecialJob(std::shared_ptr<CJobState> state)
{
    return [state](const CCommandContext& context) {
        state->recordCommand(context.frame.command);
        CAnswer answer;
        answer.addPiece(context.requestId()).addChild<TOBJ_INT64>(int64_t(9001));
        return answer;
    };
}

// Records the command and acknowledges it.
CommandHandler acknowledgedJobCommand(std::shared_ptr<CJobState> state)
{
    return [state](const CCommandContext& context) {
        state->recordCommand(context.frame.command);
        return CAnswer::ack(context.requestId());
    };
}

} // namespace

CSpecialJobAnnouncer::CSpecialJobAnnouncer(CSimulator& simulator, std::shared_ptr<CJobState> state,
                                           std::shared_ptr<CNodeTreeCommands> nodes, std::chrono::milliseconds delay,
                                           bool announce, JobMaker maker)
    : m_simulator(simulator), m_state(std::move(state)), m_nodes(std::move(nodes)), m_delay(delay),
      m_announce(announce), m_maker(std::move(maker)), m_thread([this]() { run(); })
{
    m_simulator.setCommandHandler("BeginSpecialJob", [this](const CCommandContext& context) {
        m_state->recordCommand(context.frame.command);
        const auto* name = tagCast<TOBJ_NAME>(context.argument(0));
        {
            Guard guard(m_mutex);
            m_begun.push_back(name ? name->text() : std::string());
        }
        if (!name || name->text().empty() || m_refuseBegin)
            return CAnswer::nak(context.requestId());
        std::string path = "usr.job." + name->text();
        int64_t id = -1;
        if (m_maker) {
            std::string previous;
            {
                Guard guard(m_mutex);
                previous.swap(m_current);
            }
            if (!previous.empty())
                m_nodes->notifyDeleted({previous});
            path = m_maker(m_nodes->tree(), name->text());
            id = path.empty() ? -1 : m_nodes->tree().idOf(path);
        } else {
            id = m_nodes->tree().idOf(path);
            if (id < 0)
                id = m_nodes->tree().add("usr.job", name->text(), "JOB:Job");
        }
        if (id < 0)
            return CAnswer::nak(context.requestId());
        {
            Guard guard(m_mutex);
            if (m_maker)
                m_current = path;
            if (m_announce) {
                m_due.emplace_back(std::chrono::steady_clock::now() + m_delay, path);
                m_changed.notify_all();
            }
        }
        CAnswer answer;
        answer.addPiece(context.requestId()).addChild<TOBJ_INT64>(id);
        return answer;
    });
    if (!m_maker)
        return;
    m_simulator.setCommandHandler("EndSpecialJob", [this](const CCommandContext& context) {
        m_state->recordCommand(context.frame.command);
        std::string current;
        {
            Guard guard(m_mutex);
            ++m_ended;
            if (m_refuseEnd)
                return CAnswer::nak(context.requestId());
            current.swap(m_current);
        }
        if (!current.empty()) {
            m_nodes->notifyDeleted({current});
            // The folder the job was made in goes with its last job.
            const std::string folder = current.substr(0, current.rfind('.'));
            if (folder != "usr.job" && m_nodes->tree().exists(folder) && m_nodes->tree().childNames(folder).empty())
                m_nodes->notifyDeleted({folder});
        }
        return CAnswer::ack(context.requestId());
    });
}

CSpecialJobAnnouncer::~CSpecialJobAnnouncer()
{
    m_simulator.setCommandHandler("BeginSpecialJob", plainSpecialJob(m_state));
    if (m_maker)
        m_simulator.setCommandHandler("EndSpecialJob", acknowledgedJobCommand(m_state));
    {
        Guard guard(m_mutex);
        m_stopping = true;
        m_changed.notify_all();
    }
    m_thread.join();
}

std::vector<std::string> CSpecialJobAnnouncer::begun() const
{
    Guard guard(m_mutex);
    return m_begun;
}

int CSpecialJobAnnouncer::ended() const
{
    Guard guard(m_mutex);
    return m_ended;
}

std::string CSpecialJobAnnouncer::currentJob() const
{
    Guard guard(m_mutex);
    return m_current;
}

void CSpecialJobAnnouncer::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        if (m_due.empty()) {
            m_changed.wait(lock);
            continue;
        }
        const auto due = m_due.front();
        if (std::chrono::steady_clock::now() < due.first) {
            m_changed.wait_until(lock, due.first);
            continue;
        }
        m_due.erase(m_due.begin());
        lock.unlock();
        // The answer went out when the handler returned; the announcement
        // follows, for a made job its variables too, top down.
        std::vector<std::string> paths = {due.second};
        for (size_t i = 0; m_maker && i < paths.size(); ++i)
            for (const std::string& child : m_nodes->tree().childNames(paths[i]))
                paths.push_back(paths[i] + "." + child);
        for (const std::string& path : paths)
            m_nodes->notifyCreated({path});
        lock.lock();
    }
}

std::string jobLinesFixturePath()
{
    return std::string(QORSIM_FIXTURE_DIR) + "/JobLines.pyl";
}

std::shared_ptr<CJobState> installJobCommands(CSimulator& simulator)
{
    auto state = std::make_shared<CJobState>();
    state->loadLinesFile(jobLinesFixturePath());
    state->setJobNodeTypes(0, {"RawLines", "Text", "Group"});
    state->setJobNodeTypes(1, {"RawLines", "Text"});
    state->setJobNodeTypes(16, {"RawLines", "Text"});
    state->setJobNodeTypes(4096, {"Group"});

    const CommandHandler acknowledged = acknowledgedJobCommand(state);
    for (const char* command : {"JobSelect", "JobBeginModification", "JobEndModification", "JobClearAll",
                                "JobMoveSubtree", "JobTransform", "CheckJobDeps", "EndSpecialJob",
                                "TeachInSetCurrent"})
        simulator.setCommandHandler(command, acknowledged);
    // The marking commands are not answered.
    for (const char* command : {"MarkStart", "MarkStop", "MarkAbort"})
        simulator.setCommandHandler(command, [state](const CCommandContext& context) {
            state->recordCommand(context.frame.command);
            return CAnswer::none();
        });

    simulator.setCommandHandler("JobNodeTypeList", [state](const CCommandContext& context) {
        const auto* category = tagCast<TOBJ_INT32>(context.argument(1));
        CAnswer answer;
        auto& piece = answer.addPiece(context.requestId());
        for (const std::string& name : state->jobNodeTypes(category ? category->value : -1))
            piece.addChild<TOBJ_NAME>(name);
        return answer;
    });
    simulator.setCommandHandler("BeginSpecialJob", plainSpecialJob(state));
    simulator.setCommandHandler("JobGetLines", [state](const CCommandContext& context) {
        CJobState::CLineRequest request;
        if (const auto* id = tagCast<TOBJ_INT64>(context.argument(0)))
            request.nodeId = id->value;
        else if (const auto* path = tagCast<TOBJ_NAME>(context.argument(0)))
            request.path = path->text();
        if (const auto* flag = tagCast<TOBJ_BOOLEAN>(context.argument(1)))
            request.includeSubnodes = flag->value;
        const CJobState::CLinesAnswerPlan plan = state->planLineRequest(request);
        const std::vector<uint16_t>& words = plan.words;
        const uint16_t pieces = plan.pieces;
        const CJobState::LinesAnswer kind = plan.kind;
        if (kind == CJobState::LinesAnswer::Never)
            return CAnswer::none();
        if (kind == CJobState::LinesAnswer::Nak)
            return CAnswer::nak(context.requestId());
        CAnswer answer;
        const std::chrono::milliseconds pause = state->piecePause();
        const size_t perPiece = (words.size() + pieces - 1) / pieces;
        for (uint16_t part = 1; part <= pieces; ++part) {
            auto& piece = answer.addPiece(context.requestId());
            piece.partWord1 = pieces;
            piece.partWord2 = part;
            if (kind == CJobState::LinesAnswer::Integer) {
                piece.addChild<TOBJ_INT32>(int32_t(part));
                continue;
            }
            const size_t begin = std::min(words.size(), (part - 1) * perPiece);
            const size_t end = std::min(words.size(), begin + perPiece);
            std::unique_ptr<uint16_t[]> data(new uint16_t[end - begin + 1]);
            std::copy(words.begin() + long(begin), words.begin() + long(end), data.get());
            piece.addChild<TOBJ_BIN>(std::move(data), uint32_t(end - begin), false);
        }
        if (pause.count() > 0 && answer.pieces.size() > 1) {
            // Piece pause: the first piece now, each further one a pause later.
            CClientSession& session = context.session;
            for (size_t part = 1; part < answer.pieces.size(); ++part) {
                auto piece = std::shared_ptr<TOBJ_RESPONSE>(std::move(answer.pieces[part]));
                session.sendLater(pause * int(part), [&session, piece] { session.sendFrame(*piece); });
            }
            answer.pieces.resize(1);
        }
        return answer;
    });
    simulator.setCommandHandler("JobTransform", [state](const CCommandContext& context) {
        state->recordCommand(context.frame.command);
        CJobState::CTransform transform;
        int i = 0;
        for (; const auto* id = tagCast<TOBJ_INT64>(context.argument(i)); ++i)
            transform.nodeIds.push_back(id->value);
        if (const auto* mode = tagCast<TOBJ_STRING>(context.argument(i)))
            transform.mode = mode->text();
        for (++i; const auto* value = tagCast<TOBJ_REAL32>(context.argument(i)); ++i)
            transform.values.push_back(value->value);
        const std::vector<std::string> changed = state->applyTransform(transform);
        state->recordTransform(std::move(transform));
        if (!changed.empty())
            state->announceTransform(changed);
        return CAnswer::ack(context.requestId());
    });
    simulator.setCommandHandler("JobGetLinesAbort", [state](const CCommandContext& context) {
        std::vector<int32_t> ids;
        for (int i = 0; const auto* id = tagCast<TOBJ_INT32>(context.argument(i)); ++i)
            ids.push_back(id->value);
        state->recordAbortedLineRequests(std::move(ids));
        return CAnswer::none();
    });
    return state;
}

void announceJobTransforms(const std::shared_ptr<CJobState>& state, const std::shared_ptr<CNodeTreeCommands>& nodes)
{
    std::weak_ptr<CNodeTreeCommands> weakNodes = nodes;
    state->setNodePathLookup([weakNodes](int64_t id) {
        const auto held = weakNodes.lock();
        return held ? held->tree().pathOf(id) : std::string();
    });
    state->setTransformAnnouncer([weakNodes](const std::vector<std::string>& paths) {
        const auto held = weakNodes.lock();
        if (!held)
            return;
        CNodeTree& tree = held->tree();
        for (const std::string& path : paths) {
            std::vector<std::string> variables;
            std::vector<std::string> pending{path};
            while (!pending.empty()) {
                const std::string current = pending.back();
                pending.pop_back();
                uint32_t flags = 0;
                if (current != path && tree.nodeFlags(current, flags) && (flags & CNodeTree::kLineDataModifyingFlag))
                    variables.push_back(current);
                for (const std::string& child : tree.childNames(current))
                    pending.push_back(current + "." + child);
            }
            if (variables.empty()) {
                held->notifyModified(path);
                continue;
            }
            for (const std::string& variable : variables) {
                std::string type;
                CSimValue value;
                if (tree.nodeInfo(variable, type, value) && value.kind == CSimValue::Kind::Int32)
                    tree.setValue(variable, CSimValue::int32(int32_t(value.integer + 1)));
                held->notifyModified(variable);
            }
        }
    });
}

} // namespace QorSim
