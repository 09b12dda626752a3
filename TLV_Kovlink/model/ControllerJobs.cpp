// The controller's content beyond single nodes: job names, job files, pen
// files and text subtrees.
#include "TLV_Kovlink/model/Controller.h"

#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/DataRequests.h"
#include "TLV_Kovlink/requests/JobRequests.h"
#include "TLV_Kovlink/requests/LibraryRequest.h"
#include "TLV_Kovlink/requests/NodeRequests.h"
#include "TLV_Kovlink/sysmsg/MessageManager.h"
#include "TLV_Kovlink/sysmsg/SystemMessage.h"
#include "TLV_Kovlink/util/LibraryUtilities.h"

#include <cstring>

namespace TLV_Kovlink {

namespace {

constexpr const char* JOB_ROOT = "usr.job";
constexpr size_t PEN_ANSWER_LIMIT = 2048;

bool isListedJob(const std::string& name)
{
    return name != "usr.job." && name != "usr.job.Default";
}

std::string joinJobNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names) {
        if (!isListedJob(name))
            continue;
        if (!joined.empty())
            joined += ';';
        joined += name;
    }
    return joined;
}

// The folder the controller resolves a job's references against: the path up
// to its last "/" ("/" for a file in the root, "." without any "/").
std::string jobFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A pen name from the controller names a file inside the search folders and
// never reaches outside them.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

} // namespace

std::vector<std::string> CController::getJobList()
{
    std::vector<std::string> names;
    if (isVariableCacheEnabled()) {
        if (const auto jobs = holdNodeObjectByName(JOB_ROOT)) {
            for (const auto& child : jobs->children())
                names.push_back(child->fullName());
        }
        return names;
    }
    CLibraryRequestNDGetSubnodes request(JOB_ROOT);
    request.setController(this);
    if (request.execute() == REQUEST_OK)
        names = request.names;
    return names;
}

std::string CController::jobNamesText()
{
    if (!isVariableCacheEnabled()) {
        CLibraryRequestNDGetSubnodes request(JOB_ROOT);
        request.setController(this);
        if (request.execute() == REQUEST_OK)
            return joinJobNames(request.names);
    }
    // With the cache on, and when the controller does not answer, the cached
    // "usr.job" knows the jobs.
    std::vector<std::string> names;
    if (const auto jobs = holdNodeObjectByName(JOB_ROOT)) {
        for (const auto& child : jobs->children())
            names.push_back(child->fullName());
    }
    return joinJobNames(names);
}

int32_t CController::getJobNames(char* buffer, uint32_t& length)
{
    const std::string text = jobNamesText();
    const uint32_t available = length;
    length = uint32_t(text.size());
    if (!buffer || text.size() >= available)
        return -3;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return REQUEST_OK;
}

bool CController::mayReadJobFile(const char* file, const char* caller) const
{
    const int64_t size = regularFileSize(file);
    if (size > 0 && size <= MaxJobFileBytes)
        return true;
    if (size > MaxJobFileBytes) {
        CSystemMessage message("CL_JOB_FILE_TOO_LARGE", handle());
        message.addParameter("FILE", file);
        message.addParameter("SIZE", size);
        message.addParameter("LIMIT", MaxJobFileBytes);
        message.setCaller(caller);
        message.setFacility("Kovlink");
        CMessageManager::instance().addMessage(message);
    } else {
        CSystemMessage message("CL_JOB_FILE_NOT_READ", handle());
        message.addParameter("FILE", file);
        message.setCaller(caller);
        message.setFacility("Kovlink");
        CMessageManager::instance().addMessage(message);
    }
    return false;
}

bool CController::fileWithinBound(const char* file, int64_t limit, const char* caller) const
{
    const int64_t size = regularFileSize(file);
    if (size <= limit)
        return true;
    CSystemMessage message("CL_FILE_TOO_LARGE", handle());
    message.addParameter("FILE", file);
    message.addParameter("SIZE", size);
    message.addParameter("LIMIT", limit);
    message.setCaller(caller);
    message.setFacility("Kovlink");
    CMessageManager::instance().addMessage(message);
    return false;
}

int32_t CController::loadJob(const char* file, bool clearFirst, int32_t dependencyFlag, std::string* jobName)
{
    if (!file)
        return REQUEST_REFUSED;
    // A missing, empty or oversized file is refused before anything is sent:
    // building an empty job would only clear or disturb the controller's job
    // tree, and an oversized one is not even read.
    if (!mayReadJobFile(file, "CController::loadJob"))
        return -17;
    const std::string text = readWholeFile(file, MaxJobFileBytes);
    if (text.empty())
        return -17;
    if (clearFirst)
        jobClearAll(this);
    std::string name;
    const int32_t built = buildTreeFromText(this, JOB_ROOT, file, text, name);
    if (built != REQUEST_OK)
        return built;
    if (jobName)
        *jobName = name;
    CLibraryRequestCheckJobDeps check(dependencyFlag != 0, std::string(JOB_ROOT) + "." + name, jobFolder(file));
    check.setController(this);
    return check.execute();
}

bool CController::buildPen(const std::string& penName, const std::string& filePath, const std::string& text,
                           std::string& answer)
{
    std::string reported;
    const int32_t result = buildTreeFromText(this, "usr.pens." + penName, filePath, text, reported);
    if (reported.size() > PEN_ANSWER_LIMIT)
        return false;
    answer = reported;
    return result == REQUEST_OK;
}

int32_t CController::loadPen(const TAGOBJECT* request)
{
    const TAGOBJECT* command = request ? request->firstChild() : nullptr;
    const auto* nameTag = command ? tagCast<TOBJ_NAME>(command->nextSibling()) : nullptr;
    if (!nameTag)
        return REQUEST_REFUSED;
    const std::string penName = nameTag->text();
    if (!isPlainFileName(penName))
        return REQUEST_REFUSED;
    std::vector<std::string> folders = m_pathHandler.getPathList("pen");
    if (const auto* folderTag = tagCast<TOBJ_NAME>(nameTag->nextSibling())) {
        if (!folderTag->text().empty()) {
            // The controller's folder is searched only inside the pen folders.
            const std::string inside = CPathHandler::resolveInside(folderTag->text(), folders);
            if (inside.empty()) {
                CPathHandler::reportRefusedPath(handle(), "UploadPen", folderTag->text());
                return REQUEST_REFUSED;
            }
            folders.insert(folders.begin(), inside);
        }
    }

    std::string chosen;
    for (const std::string& folder : folders) {
        // An empty entry (";;" or a trailing ';') would name the root folder.
        if (folder.empty())
            continue;
        const std::string extended = folder + "/" + penName + ".penx";
        const std::string plain = folder + "/" + penName + ".pen";
        const bool hasExtended = getFileSize(extended.c_str()) > 0;
        const bool hasPlain = getFileSize(plain.c_str()) > 0;
        if (hasExtended && hasPlain)
            return REQUEST_REFUSED; // ambiguous: the controller cannot tell which one is meant
        if (hasExtended || hasPlain) {
            chosen = hasExtended ? extended : plain;
            break;
        }
    }
    if (chosen.empty()) {
        CSystemMessage message("CL_PEN_FILE_NOT_FOUND", handle());
        message.addParameter("NAME", penName);
        message.setCaller("CController::LoadPen");
        message.setFacility("Firmware");
        CMessageManager::instance().addMessage(message);
        return -17;
    }

    // Nothing is built from a pen file beyond the bound, nor from one that grew past it.
    if (!fileWithinBound(chosen.c_str(), MaxPenFileBytes, "CController::LoadPen"))
        return -17;
    const std::string text = readWholeFile(chosen.c_str(), MaxPenFileBytes);
    if (text.empty())
        return -17;
    CLibraryRequestCreateEmptySet createSet("usr.pens." + penName);
    createSet.setController(this);
    const int32_t created = createSet.execute();
    if (created != REQUEST_OK)
        return created;
    std::string answer;
    return buildPen(penName, chosen, text, answer) ? REQUEST_OK : REQUEST_REFUSED;
}

std::vector<std::string> CController::controllerFontNames() const
{
    std::vector<std::string> names;
    if (const auto fonts = holdNodeObjectByName("usr.data.fonts"))
        for (const auto& child : fonts->children())
            names.push_back(child->getLastName());
    return names;
}

int32_t CController::loadSubtreeFromTextFile(const char* nodePath, const char* filePath)
{
    if (!nodePath || !filePath)
        return REQUEST_REFUSED;
    // Read line by line so that every line ends in a line break, the form the
    // controller's text parser expects.
    if (!fileWithinBound(filePath, MaxJobFileBytes, "CController::loadSubtreeFromTextFile"))
        return -17;
    const std::string bytes = readWholeFile(filePath, MaxJobFileBytes);
    if (bytes.empty())
        return -17;
    std::string text;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        text.append(bytes, start, end - start);
        text += '\n';
        start = end + 1;
    }
    std::string reported;
    return buildTreeFromText(this, nodePath, filePath, text, reported);
}

} // namespace TLV_Kovlink
