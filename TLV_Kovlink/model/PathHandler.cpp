#include "TLV_Kovlink/model/PathHandler.h"

namespace TLV_Kovlink {

void CPathHandler::setPath(const std::string& key, const std::string& path)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_paths[key] = path;
}

std::string CPathHandler::path(const std::string& key) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_paths.find(key);
    return found == m_paths.end() ? std::string() : found->second;
}

std::vector<std::string> CPathHandler::getPathList(const std::string& key) const
{
    const std::string text = path(key);
    std::vector<std::string> folders;
    if (text.empty())
        return folders;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(SEPARATOR, start);
        folders.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return folders;
}

} // namespace TLV_Kovlink
