#include "QorSim/NodeEditingCommands.h"

#include "QorSim/DumpFormat.h"
#include "QorSim/NodeTree.h"

using namespace TLV_Kovlink;

namespace QorSim {

namespace {

std::pair<std::string, std::string> parentAndName(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return {std::string(), path};
    return {path.substr(0, dot), path.substr(dot + 1)};
}

std::string text(const TAGOBJECT* tag)
{
    if (const auto* name = tagCast<TOBJ_NAME>(tag))
        return name->text();
    if (const auto* string = tagCast<TOBJ_STRING>(tag))
        return string->text();
    return std::string();
}

int32_t number(const TAGOBJECT* tag, int32_t fallback)
{
    const auto* value = tagCast<TOBJ_INT32>(tag);
    return value ? value->value : fallback;
}

// The paths below the node, in tree order (a parent before its children).
void appendSubtree(const CNodeTree& tree, const std::string& path, std::vector<std::string>& paths)
{
    for (const std::string& child : tree.childNames(path)) {
        const std::string childPath = path + "." + child;
        paths.push_back(childPath);
        appendSubtree(tree, childPath, paths);
    }
}

CAnswer nameAnswer(uint32_t requestId, const std::string& name)
{
    CAnswer answer;
    answer.addPiece(requestId).addChild<TOBJ_NAME>(name);
    return answer;
}

} // namespace

namespace {

// A pen map names the pen of each pen number 1 to 32.
std::vector<std::pair<std::string, std::string>> penMapParameters()
{
    std::vector<std::pair<std::string, std::string>> parameters;
    for (int pen = 1; pen <= 32; ++pen)
        parameters.emplace_back("Pen" + std::to_string(pen), "VAR:STRING");
    return parameters;
}

} // namespace

CNodeEditingCommands::CNodeEditingCommands(CSimulator& simulator, std::shared_ptr<CNodeTreeCommands> nodes)
    : m_simulator(simulator)
    , m_nodes(std::move(nodes))
    , m_dumps(installDumpCommands(simulator, m_nodes))
    , m_jobParameters{{"JOB:UsePen", {{"p_name", "VAR:STRING"}}}, {"JOB:PenMap", penMapParameters()}}
    , m_thread([this]() { run(); })
{
    m_nodes->setNotifyDeletes(true);
}

CNodeEditingCommands::~CNodeEditingCommands()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stopping = true;
        m_changed.notify_all();
    }
    m_thread.join();
}

void CNodeEditingCommands::setAnnouncement(const std::string& command, Announce when, std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_timings[command] = CTiming{when, delay};
}

void CNodeEditingCommands::setJobParameters(const std::string& typeText,
                                            std::vector<std::pair<std::string, std::string>> parameters)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_jobParameters[typeText] = std::move(parameters);
}

void CNodeEditingCommands::setJobNodeMaker(JobNodeMaker maker)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_jobNodeMaker = std::move(maker);
}

int CNodeEditingCommands::rawIndex(const std::string& parentPath, int visibleIndex) const
{
    if (visibleIndex < 0)
        return -1;
    const std::vector<std::string> children = m_nodes->tree().childNames(parentPath);
    const bool hiddenSet = !children.empty() && children.front().empty();
    return visibleIndex + (hiddenSet ? 1 : 0);
}

void CNodeEditingCommands::announceCreated(const std::string& command, std::vector<std::string> paths)
{
    CTiming timing;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        const auto found = m_timings.find(command);
        if (found != m_timings.end())
            timing = found->second;
        if (timing.when == Announce::AfterAnswer) {
            // The handler's answer goes out when it returns; this follows.
            m_due.emplace_back(std::chrono::steady_clock::now() + timing.delay, std::move(paths));
            m_changed.notify_all();
            return;
        }
    }
    m_nodes->notifyCreated(paths);
    if (timing.delay.count() > 0)
        std::this_thread::sleep_for(timing.delay);
}

void CNodeEditingCommands::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        if (m_due.empty()) {
            m_changed.wait(lock);
            continue;
        }
        const auto next = m_due.front().first;
        if (std::chrono::steady_clock::now() < next) {
            m_changed.wait_until(lock, next);
            continue;
        }
        std::vector<std::string> paths = std::move(m_due.front().second);
        m_due.erase(m_due.begin());
        lock.unlock();
        m_nodes->notifyCreated(paths);
        lock.lock();
    }
}

void CNodeEditingCommands::setRefuseNew(bool refuse)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_refuseNew = refuse;
}

std::vector<std::pair<std::string, std::string>> CNodeEditingCommands::newRequests()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_newRequests;
}

namespace {

// A new variable holds its type's empty value, as on a controller: a client
// learns the type of numbers, booleans and strings from the value.
CSimValue initialValue(const std::string& type)
{
    if (type == "VAR:STRING")
        return CSimValue::string("");
    if (type == "VAR:INT32")
        return CSimValue::int32(0);
    if (type == "VAR:INT64")
        return CSimValue::int64(0);
    if (type == "VAR:REAL32")
        return CSimValue::real32(0.0f);
    if (type == "VAR:REAL64")
        return CSimValue::real64(0.0);
    if (type == "VAR:BOOLEAN")
        return CSimValue::boolean(false);
    return CSimValue();
}

} // namespace

CAnswer CNodeEditingCommands::answerNew(const CCommandContext& context)
{
    const std::string path = text(context.argument(0));
    const std::string type = text(context.argument(1));
    const auto parts = parentAndName(path);
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_newRequests.emplace_back(path, type);
        if (m_refuseNew)
            return CAnswer::nak(context.requestId());
    }
    CNodeTree& tree = m_nodes->tree();
    if (parts.second.empty() || type.empty() || !tree.exists(parts.first))
        return CAnswer::nak(context.requestId());
    const bool job = type.compare(0, 4, "JOB:") == 0;
    std::string name = parts.second;
    for (int suffix = 1; job && tree.exists(parts.first + "." + name); ++suffix)
        name = parts.second + "_" + std::to_string(suffix);
    const std::string created = parts.first + "." + name;
    if (tree.add(parts.first, name, type, initialValue(type), rawIndex(parts.first, number(context.argument(2), -1)))
        < 0)
        return CAnswer::nak(context.requestId());
    std::vector<std::string> announced{created};
    if (job) {
        std::vector<std::pair<std::string, std::string>> parameters;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            const auto found = m_jobParameters.find(type);
            if (found != m_jobParameters.end())
                parameters = found->second;
        }
        tree.addUnnamedSet(created);
        announced.push_back(created + ".");
        for (const auto& parameter : parameters) {
            const CSimValue value = parameter.second == "VAR:STRING" ? CSimValue::string("") : CSimValue();
            if (tree.add(created + ".", parameter.first, parameter.second, value) >= 0)
                announced.push_back(created + ".." + parameter.first);
        }
        JobNodeMaker maker;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            maker = m_jobNodeMaker;
        }
        if (maker) {
            maker(tree, created, type);
            announced.resize(1);
            appendSubtree(tree, created, announced);
        }
    }
    announceCreated("ND_New", std::move(announced));
    return nameAnswer(context.requestId(), name);
}

CAnswer CNodeEditingCommands::answerBuild(const CCommandContext& context)
{
    const std::string target = text(context.argument(0));
    // A file (a job or pen loaded) is added after the nodes there; a text
    // goes to the visible index given as the mode.
    const bool fromFile = !text(context.argument(2)).empty();
    const int index = fromFile ? -1 : rawIndex(target, number(context.argument(1), -1));
    std::string createdName;
    std::vector<std::string> created;
    CNodeTree& tree = m_nodes->tree();
    if (!buildSubtree(tree, target, text(context.argument(3)), createdName, created))
        return CAnswer::nak(context.requestId());
    // Built last; placed before anyone is told of it.
    const std::string root = target + "." + createdName;
    if (index >= 0)
        tree.move(root, root, index);
    announceCreated("ND_QorBuild", created);
    return nameAnswer(context.requestId(), createdName);
}

CAnswer CNodeEditingCommands::answerMove(const CCommandContext& context)
{
    const std::string path = text(context.argument(0));
    const std::string parent = text(context.argument(1));
    CNodeTree& tree = m_nodes->tree();
    if (!tree.exists(path) || !tree.exists(parent))
        return CAnswer::nak(context.requestId());
    const std::string newPath = parent + "." + parentAndName(path).second;
    if (newPath != path && tree.exists(newPath))
        return CAnswer::nak(context.requestId());
    // The node's final place; within its own parent there is one place less.
    int index = rawIndex(parent, number(context.argument(2), -1));
    const std::vector<std::string> siblings = tree.childNames(parent);
    if (index < 0 || size_t(index) >= siblings.size() + (newPath == path ? 0 : 1))
        index = int(siblings.size()) - (newPath == path ? 1 : 0);
    m_nodes->notifyMoved(path, newPath, uint16_t(index));
    return CAnswer::ack(context.requestId());
}

CAnswer CNodeEditingCommands::answerRename(const CCommandContext& context)
{
    const auto* id = tagCast<TOBJ_INT64>(context.argument(0));
    const std::string name = text(context.argument(1));
    CNodeTree& tree = m_nodes->tree();
    if (!id || name.empty())
        return CAnswer::nak(context.requestId());
    const std::string path = tree.pathOf(id->value);
    if (path.empty() || tree.exists(parentAndName(path).first + "." + name))
        return CAnswer::nak(context.requestId());
    m_nodes->notifyRenamed(id->value, name);
    return CAnswer::ack(context.requestId());
}

std::shared_ptr<CNodeEditingCommands> installNodeEditingCommands(CSimulator& simulator,
                                                                 std::shared_ptr<CNodeTreeCommands> nodes)
{
    auto commands = std::make_shared<CNodeEditingCommands>(simulator, std::move(nodes));
    CNodeEditingCommands* self = commands.get();
    simulator.setCommandHandler("ND_New", [commands, self](const CCommandContext& c) { return self->answerNew(c); });
    simulator.setCommandHandler("ND_QorBuild",
                                [commands, self](const CCommandContext& c) { return self->answerBuild(c); });
    simulator.setCommandHandler("JobMoveSubtree",
                                [commands, self](const CCommandContext& c) { return self->answerMove(c); });
    simulator.setCommandHandler("ND_Rename",
                                [commands, self](const CCommandContext& c) { return self->answerRename(c); });
    return commands;
}

} // namespace QorSim
