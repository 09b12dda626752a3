#include "TLV_Kovlink/notifications/UploadFontHandler.h"

#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/fonts/FontLoader.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/requests/DataRequests.h"
#include "TLV_Kovlink/requests/LibraryRequest.h"

namespace TLV_Kovlink {

bool CRequestUploadFontHandler::isPlainFontName(const std::string& fontName)
{
    // "." and ".." would name a folder, a separator another folder.
    return !fontName.empty() && fontName != "." && fontName != ".." &&
           fontName.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

void CRequestUploadFontHandler::handle()
{
    CController* controller = getController();
    if (!controller)
        return;
    m_requestId = requestId();
    m_fontName.clear();
    m_extraFolder.clear();
    bool uploaded = false;
    try {
        uploaded = upload();
    } catch (...) {
        uploaded = false;
    }
    if (uploaded)
        controller->sendAck(m_requestId);
    else
        controller->sendNak(m_requestId);
}

bool CRequestUploadFontHandler::upload()
{
    const auto* name = tagCast<TOBJ_NAME>(firstArgument());
    if (!name)
        return false;
    m_fontName = name->text();
    if (const auto* folder = tagCast<TOBJ_NAME>(name->nextSibling()))
        m_extraFolder = folder->text();
    if (!isPlainFontName(m_fontName))
        return false;

    std::vector<std::string> folders = searchFolders();
    if (!m_extraFolder.empty()) {
        // The controller's folder is searched only inside the font folders.
        folders.front() = CPathHandler::resolveInside(m_extraFolder, {folders.begin() + 1, folders.end()});
        if (folders.front().empty()) {
            CPathHandler::reportRefusedPath(getController()->handle(), "UploadFont", m_extraFolder);
            return false;
        }
    }
    const CFontLoader& loader = CFontLoader::instance();
    std::vector<uint8_t> font = loader.findFdtFile(m_fontName, folders);
    if (font.empty())
        font = loader.convertOutlineFont(m_fontName, folders);
    if (font.empty())
        return false;
    return uploadFont(getController(), font.data(), font.size()) == REQUEST_OK;
}

std::vector<std::string> CRequestUploadFontHandler::searchFolders() const
{
    std::vector<std::string> folders;
    if (!m_extraFolder.empty())
        folders.push_back(m_extraFolder);
    // An empty entry (";;" or a trailing ';') would mean the working folder.
    for (std::string& folder : getController()->pathHandler().getPathList("font"))
        if (!folder.empty())
            folders.push_back(std::move(folder));
    return folders;
}

} // namespace TLV_Kovlink
