/*
 * Keeps the answers a simulated controller gives to session commands, along with a record of what
 * clients sent, and registers the handlers that serve both. Tests change the state through setters
 * while handlers read it, so one mutex guards the fields and getters return copies instead of
 * references. That mutex is not recursive: a method holding it must not call another locking
 * method. installSessionCommands creates the state, and the handlers that need it capture the
 * shared pointer, which keeps it alive even if the caller drops its own. Setters therefore take
 * effect on the next request without registering anything again.
 */
#include "QorSim/SessionCommands.h"

#include "QorSim/Simulator.h"

namespace QorSim {

using namespace TLV_Kovlink;
using Guard = std::lock_guard<std::mutex>;

void CSessionState::setFeatures(std::vector<CSimFeature> features)
{
    Guard guard(m_mutex);
    m_features = std::move(features);
}

std::vector<CSimFeature> CSessionState::features() const
{
    Guard guard(m_mutex);
    return m_features;
}

void CSessionState::setBootAfter(int requests)
{
    Guard guard(m_mutex);
    m_bootAfter = requests;
}

int CSessionState::bootStatusRequests() const
{
    Guard guard(m_mutex);
    return m_bootStatusRequests;
}

void CSessionState::setBootDelay(std::chrono::milliseconds delay)
{
    Guard guard(m_mutex);
    m_bootDelay = delay;
}

// Counts the request as well as judging it, so it must be called once per GetBootStatus. Returns 1
// for booted and 0 otherwise.
int CSessionState::takeBootStatusRequest()
{
    Guard guard(m_mutex);
    const auto now = std::chrono::steady_clock::now();
    // The old count is compared, so the delay runs from the first request and not from the moment
    // the delay was set.
    if (m_bootStatusRequests++ == 0)
        m_firstBootStatusRequest = now;
    // With m_bootAfter 2 and a delay of 500 ms, requests 1 and 2 give 0 however late they come,
    // and request 3 gives 1 if it arrives at least 500 ms after the first. With both at zero the
    // first request already gives 1. setNeverBoots works because an int count cannot exceed the
    // int maximum.
    return m_bootStatusRequests > m_bootAfter && now - m_firstBootStatusRequest >= m_bootDelay;
}

void CSessionState::setAttributes(std::vector<std::pair<int32_t, std::string>> attributes)
{
    Guard guard(m_mutex);
    m_attributes = std::move(attributes);
}

std::vector<std::pair<int32_t, std::string>> CSessionState::attributes() const
{
    Guard guard(m_mutex);
    return m_attributes;
}

void CSessionState::setAttributeKind(int32_t id, int32_t kind)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_attributeKinds[id] = kind;
}

int32_t CSessionState::attributeKind(int32_t id) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_attributeKinds.find(id);
    // Looks up with find because operator[] would insert an entry and cannot be used in a const
    // method.
    return found == m_attributeKinds.end() ? 0 : found->second;
}

void CSessionState::setOperationPermissions(std::vector<std::pair<std::string, std::vector<int32_t>>> permissions)
{
    Guard guard(m_mutex);
    m_operationPermissions = std::move(permissions);
}

std::vector<std::pair<std::string, std::vector<int32_t>>> CSessionState::operationPermissions() const
{
    Guard guard(m_mutex);
    return m_operationPermissions;
}

void CSessionState::setRefuseOperationPermissions(bool refuse)
{
    Guard guard(m_mutex);
    m_refuseOperationPermissions = refuse;
}

bool CSessionState::refusesOperationPermissions() const
{
    Guard guard(m_mutex);
    return m_refuseOperationPermissions;
}

void CSessionState::setPlcState(uint32_t first, uint32_t second)
{
    Guard guard(m_mutex);
    m_plcState = {first, second};
}

std::pair<uint32_t, uint32_t> CSessionState::plcState() const
{
    Guard guard(m_mutex);
    return m_plcState;
}

void CSessionState::setGuiResource(const std::string& kind, const std::string& name, std::vector<uint8_t> bytes)
{
    Guard guard(m_mutex);
    // One resource is kept per kind: a second call for the same kind replaces both name and bytes.
    m_guiResources[kind] = {name, std::move(bytes)};
}

// Name and bytes are copied under one lock, so they belong to the same setGuiResource call. When
// the kind is not set, both output arguments stay untouched.
bool CSessionState::guiResource(const std::string& kind, std::string& name, std::vector<uint8_t>& bytes) const
{
    Guard guard(m_mutex);
    const auto found = m_guiResources.find(kind);
    if (found == m_guiResources.end())
        return false;
    name = found->second.first;
    bytes = found->second.second;
    return true;
}

void CSessionState::recordAppEnter(const std::string& name, const std::string& clientId)
{
    Guard guard(m_mutex);
    // Holds just the latest application, whereas recordScript appends and so keeps the order of
    // arrival.
    m_enteredApplication = name;
    (void)clientId;
}

std::string CSessionState::enteredApplication() const
{
    Guard guard(m_mutex);
    return m_enteredApplication;
}

void CSessionState::recordScript(const std::string& script)
{
    Guard guard(m_mutex);
    m_scripts.push_back(script);
}

std::vector<std::string> CSessionState::scripts() const
{
    Guard guard(m_mutex);
    return m_scripts;
}

namespace {

CommandHandler acknowledge()
{
    return [](const CCommandContext& context) { return CAnswer::ack(context.requestId()); };
}

} // namespace

std::shared_ptr<CSessionState> installSessionCommands(CSimulator& simulator)
{
    auto state = std::make_shared<CSessionState>();

    simulator.setCommandHandler("AppEnter", [state](const CCommandContext& context) {
        state->recordAppEnter(context.textArgument(0), context.textArgument(1));
        // A controller tells its features before it lets the application in.
        auto features = CSimulator::makeRequest("FeatureList");
        features->addChild<TOBJ_INT32>(0);
        features->addChild<TOBJ_INT32>(0);
        // The wire order is name, flags, version, although CSimFeature declares version before
        // flags. The default XMLJobFileFormat entry goes out as its name, then 0, then 2.
        for (const CSimFeature& feature : state->features()) {
            features->addChild<TOBJ_NAME>(feature.name);
            features->addChild<TOBJ_INT32>(feature.flags);
            features->addChild<TOBJ_INT32>(feature.version);
        }
        context.simulator.sendRequest(*features);
        return CAnswer::ack(context.requestId());
    });
    simulator.setCommandHandler("AppLeave", acknowledge());
    simulator.setCommandHandler("CheckVersionNumber", acknowledge());
    simulator.setCommandHandler("CheckFpgaCompatibility", acknowledge());
    simulator.setCommandHandler("GetFilesystem", acknowledge());
    simulator.setCommandHandler("PilotStart", acknowledge());
    // The library's own feature list is sent without waiting for an answer.
    simulator.setCommandHandler("FeatureList", [](const CCommandContext&) { return CAnswer::none(); });

    simulator.setCommandHandler("GetBootStatus", [state](const CCommandContext& context) {
        CAnswer answer;
        auto& piece = answer.addPiece(context.requestId());
        piece.addChild<TOBJ_BOOLEAN>(state->takeBootStatusRequest() != 0);
        piece.addChild<TOBJ_INT16>(int16_t(0));
        piece.addChild<TOBJ_INT16>(int16_t(0));
        return answer;
    });
    simulator.setCommandHandler("GetAttributeList", [state](const CCommandContext& context) {
        CAnswer answer;
        auto& piece = answer.addPiece(context.requestId());
        // Loops over a copy, so the lock is free again when attributeKind takes it for each id.
        // The defaults give 1, "Visible", 0, 2, "Comment", 0.
        for (const auto& attribute : state->attributes()) {
            piece.addChild<TOBJ_INT32>(attribute.first);
            piece.addChild<TOBJ_NAME>(attribute.second);
            piece.addChild<TOBJ_INT32>(state->attributeKind(attribute.first));
        }
        return answer;
    });
    simulator.setCommandHandler("ND_OpPerms", [state](const CCommandContext& context) {
        if (state->refusesOperationPermissions())
            return CAnswer::nak(context.requestId());
        CAnswer answer;
        auto& piece = answer.addPiece(context.requestId());
        for (const auto& permission : state->operationPermissions()) {
            piece.addChild<TOBJ_NAME>(permission.first);
            // The count goes ahead of the values so that a reader can find the next operation's
            // name; the default "modify" entry becomes "modify", 2, 0, 0.
            piece.addChild<TOBJ_INT32>(int32_t(permission.second.size()));
            for (const int32_t value : permission.second)
                piece.addChild<TOBJ_INT32>(value);
        }
        return answer;
    });
    simulator.setCommandHandler("PLC_GetState", [state](const CCommandContext& context) {
        CAnswer answer;
        auto& piece = answer.addPiece(context.requestId());
        // Both words come from one call, so a concurrent setPlcState cannot leave an old first
        // word beside a new second one.
        const auto words = state->plcState();
        piece.addChild<TOBJ_UINT32>(words.first);
        piece.addChild<TOBJ_UINT32>(words.second);
        return answer;
    });
    simulator.setCommandHandler("ProvideGuiResource", [state](const CCommandContext& context) {
        std::string name;
        std::vector<uint8_t> bytes;
        if (!state->guiResource(context.textArgument(0), name, bytes))
            return CAnswer::nak(context.requestId());
        CAnswer answer;
        auto& piece = answer.addPiece(context.requestId());
        piece.addChild<TOBJ_STRING>(name);
        piece.addChild(TOBJ_BIN::fromBytes(bytes.data(), bytes.size()));
        return answer;
    });
    simulator.setCommandHandler("ExecScript", [state](const CCommandContext& context) {
        state->recordScript(context.textArgument(0));
        return CAnswer::ack(context.requestId());
    });
    return state;
}

} // namespace QorSim
