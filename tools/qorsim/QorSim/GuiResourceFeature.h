#pragma once

#include <string>

namespace QorSim {

class CNodeTreeCommands;
class CSessionState;

// Announces "ProvidesGuiResource" in `version` from the next connection on;
// 0 takes the feature away.
void setGuiResourceFeatureVersion(CSessionState& session, int version);

// The firmware build name the controller shows in "stat.firmware.BuildName".
bool setFirmwareBuildName(CNodeTreeCommands& nodes, const std::string& name);

} // namespace QorSim
