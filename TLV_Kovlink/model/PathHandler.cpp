/*
 * Keeps the search folder texts by key and checks paths named by a controller against a list of
 * folders. getPathList turns a stored text into the list that resolveInside can take.
 * resolveInside reports nothing itself: it returns an empty string for a refusal, and the caller
 * calls reportRefusedPath to issue the message.
 */
#include "TLV_Kovlink/model/PathHandler.h"

#include "TLV_Kovlink/sysmsg/MessageManager.h"
#include "TLV_Kovlink/sysmsg/SystemMessage.h"

#include <filesystem>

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
    // path() takes the lock and returns a copy, so the splitting runs unlocked. The mutex is not
    // recursive, so holding it across this call would deadlock.
    const std::string text = path(key);
    std::vector<std::string> folders;
    if (text.empty())
        return folders;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(SEPARATOR, start);
        // Empty parts are kept: "a;;b" gives "a", "" and "b", and a trailing ';' adds a final
        // empty entry.
        folders.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return folders;
}

namespace {

bool liesWithin(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    // Comparing whole path parts keeps /data/pen2 out of /data/pen, which a plain text prefix test
    // would let in.
    auto inner = path.begin();
    for (auto part = folder.begin(); part != folder.end(); ++part, ++inner) {
        // A trailing separator gives an empty last part.
        if (part->empty() && std::next(part) == folder.end())
            break;
        if (inner == path.end() || *inner != *part)
            return false;
    }
    return true;
}

} // namespace

std::string CPathHandler::resolveInside(const std::string& named, const std::vector<std::string>& folders)
{
    namespace fs = std::filesystem;
    // System calls end a path at a zero character, so the path opened could differ from the one
    // checked here.
    if (named.empty() || named.find('\0') != std::string::npos)
        return std::string();
    const fs::path path(named);
    for (const fs::path& part : path)
        if (part == "..")
            return std::string();
    for (const std::string& folder : folders) {
        // An empty entry would mean the working folder.
        if (folder.empty())
            continue;
        std::error_code error;
        // The folder is resolved as well, since it may itself be reached through a link and would
        // then not match the resolved path. A folder that cannot be resolved is skipped and the
        // next one is tried.
        const fs::path root = fs::canonical(folder, error);
        if (error)
            continue;
        const fs::path real = fs::canonical(path.is_absolute() ? path : fs::path(folder) / path, error);
        // The resolved path is returned instead of the given name, so the caller works with the
        // location that was checked. The first matching folder wins.
        if (!error && liesWithin(real, root))
            return real.string();
    }
    return std::string();
}

void CPathHandler::reportRefusedPath(int controllerHandle, const std::string& request, const std::string& named)
{
    CSystemMessage message("CL_REQUEST_PATH_REFUSED", controllerHandle);
    message.addParameter("REQUEST", request);
    message.addParameter("PATH", named);
    message.setCaller("CPathHandler::resolveInside");
    message.setFacility("Kovlink");
    CMessageManager::instance().addMessage(message);
}

} // namespace TLV_Kovlink
