/*
 * Reads a file whole in binary mode and stores its bytes in the session state as one kind's
 * resource; when opening or reading fails, that kind keeps its earlier resource.
 */
#include "QorSim/ResourceCommands.h"

#include "QorSim/SessionCommands.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace QorSim {

bool serveGuiResourceFile(CSessionState& session, const std::string& kind, const std::string& name,
                          const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return false;
    session.setGuiResource(kind, name, std::move(bytes));
    return true;
}

} // namespace QorSim
