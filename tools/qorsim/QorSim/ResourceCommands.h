#pragma once

#include <string>

namespace QorSim {

class CSessionState;

// Serves a real file as the resource of a kind ("" the GUI resource file,
// "qch", "qhc") under `name`; false when the file cannot be read.
bool serveGuiResourceFile(CSessionState& session, const std::string& kind, const std::string& name,
                          const std::string& path);

} // namespace QorSim
