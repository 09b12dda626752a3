#include "QorSim/GuiResourceFeature.h"

#include "QorSim/NodeTree.h"
#include "QorSim/SessionCommands.h"

#include <algorithm>
#include <vector>

namespace QorSim {

void setGuiResourceFeatureVersion(CSessionState& session, int version)
{
    const std::string name = "ProvidesGuiResource";
    std::vector<CSimFeature> features = session.features();
    features.erase(std::remove_if(features.begin(), features.end(),
                                  [&name](const CSimFeature& feature) { return feature.name == name; }),
                   features.end());
    if (version > 0)
        features.push_back({name, version, 0});
    session.setFeatures(std::move(features));
}

bool setFirmwareBuildName(CNodeTreeCommands& nodes, const std::string& name)
{
    return nodes.tree().setValue("stat.firmware.BuildName", CSimValue::string(name));
}

} // namespace QorSim
