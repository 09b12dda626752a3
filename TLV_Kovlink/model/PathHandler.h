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

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_paths;
};

} // namespace TLV_Kovlink
