#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace TLV_Kovlink {

// The search folders of a controller by kind ("pen", "font"): each kind keeps
// one text that may list several folders separated by ';'. Thread-safe.
class CPathHandler {
public:
    static constexpr char SEPARATOR = ';';

    void setPath(const std::string& key, const std::string& path);
    // The stored text, empty when none was set.
    std::string path(const std::string& key) const;
    // The stored text split at every ';', in order; empty when the key is absent.
    std::vector<std::string> getPathList(const std::string& key) const;

    // Where a path a controller named (a folder or a file) really lies, when
    // that is inside one of the folders, every link followed; a relative
    // name is taken inside each folder in turn. Empty when it lies outside
    // all of them, does not exist or holds a "..".
    static std::string resolveInside(const std::string& named, const std::vector<std::string>& folders);
    // Reports the system message that refuses a controller's request for a
    // path outside the folders configured for it.
    static void reportRefusedPath(int controllerHandle, const std::string& request, const std::string& named);

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_paths;
};

} // namespace TLV_Kovlink
