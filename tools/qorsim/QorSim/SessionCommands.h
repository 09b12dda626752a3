#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace QorSim {

class CSimulator;

// A feature the simulated controller announces.
struct CSimFeature
{
    std::string name;
    int32_t version = 1;
    int32_t flags = 0;
};

// What the session commands answer, set by tests, and what they received.
class CSessionState
{
public:
    // Sent as the controller's own "FeatureList" request before AppEnter is answered.
    void setFeatures(std::vector<CSimFeature> features);
    std::vector<CSimFeature> features() const;

    // "GetBootStatus" answers booted only after this many requests (0: at once).
    void setBootAfter(int requests);
    // ... and only once this much time has passed since the first request
    // (a controller that boots after N seconds). Both hold.
    void setBootDelay(std::chrono::milliseconds delay);
    // A controller that never answers booted.
    void setNeverBoots() { setBootAfter(std::numeric_limits<int>::max()); }
    int bootStatusRequests() const;

    void setAttributes(std::vector<std::pair<int32_t, std::string>> attributes);
    std::vector<std::pair<int32_t, std::string>> attributes() const;
    // The value kind "GetAttributeList" announces for an attribute id (1 text,
    // 3 or 7 number); 0 unless set. Node descriptions carry attribute texts.
    void setAttributeKind(int32_t id, int32_t kind);
    int32_t attributeKind(int32_t id) const;
    // The "ND_OpPerms" answer: per operation its mask and accepted values (by
    // default every operation is allowed for every node); `refuse` answers NAK.
    void setOperationPermissions(std::vector<std::pair<std::string, std::vector<int32_t>>> permissions);
    std::vector<std::pair<std::string, std::vector<int32_t>>> operationPermissions() const;
    void setRefuseOperationPermissions(bool refuse);
    bool refusesOperationPermissions() const;
    void setPlcState(uint32_t first, uint32_t second);
    std::pair<uint32_t, uint32_t> plcState() const;
    // The resource of a kind ("" the GUI resource file, "qch", "qhc").
    void setGuiResource(const std::string& kind, const std::string& name, std::vector<uint8_t> bytes);
    bool guiResource(const std::string& kind, std::string& name, std::vector<uint8_t>& bytes) const;

    // Received: the application that entered, scripts run.
    void recordAppEnter(const std::string& name, const std::string& clientId);
    std::string enteredApplication() const;
    void recordScript(const std::string& script);
    std::vector<std::string> scripts() const;
    int takeBootStatusRequest();

private:
    mutable std::mutex m_mutex;
    std::vector<CSimFeature> m_features{{"XMLJobFileFormat", 2, 0}, {"XMLDataLoad", 1, 0}, {"CorrectionGrid", 1, 0}};
    int m_bootAfter = 0;
    std::chrono::milliseconds m_bootDelay{0};
    std::chrono::steady_clock::time_point m_firstBootStatusRequest;
    int m_bootStatusRequests = 0;
    std::vector<std::pair<int32_t, std::string>> m_attributes{{1, "Visible"}, {2, "Comment"}};
    std::map<int32_t, int32_t> m_attributeKinds;
    std::pair<uint32_t, uint32_t> m_plcState{0, 1};
    std::vector<std::pair<std::string, std::vector<int32_t>>> m_operationPermissions{
        {"modify", {0, 0}},      {"rename", {0, 0}}, {"delete", {0, 0}},       {"create", {0, 0}},
        {"flags", {0, 0}},       {"extendrange", {0, 0}}, {"modifyminmax", {0, 0}}, {"modifyunit", {0, 0}}};
    bool m_refuseOperationPermissions = false;
    std::map<std::string, std::pair<std::string, std::vector<uint8_t>>> m_guiResources;
    std::string m_enteredApplication;
    std::vector<std::string> m_scripts;
};

// Registers the session commands: AppEnter, AppLeave, CheckVersionNumber,
// CheckFpgaCompatibility, GetBootStatus, GetFilesystem, GetAttributeList,
// ND_OpPerms, PLC_GetState, ProvideGuiResource, PilotStart, ExecScript and the library's
// own FeatureList.
std::shared_ptr<CSessionState> installSessionCommands(CSimulator& simulator);

} // namespace QorSim
