#pragma once

#include "TLV_Kovlink/receive/RequestHandler.h"

#include <string>
#include <vector>

namespace TLV_Kovlink {

// "UploadFont" (NAME font name, optional NAME folder): the controller asks for
// a font it lacks. A compiled font "<name>.fdt" from the request's folder and
// the "font" path is uploaded as it is; failing that, an outline font of that
// name in the same folders is converted first. The request's folder must lie
// inside the "font" folders (else NAK and a refusal message). ACK when the controller took
// the font, NAK otherwise (also for missing or mistyped arguments).
class CRequestUploadFontHandler : public CRequestHandlerBase {
public:
    using CRequestHandlerBase::CRequestHandlerBase;
    void handle() override;

    // The font name names a file inside the font folders and nothing else.
    static bool isPlainFontName(const std::string& fontName);

private:
    bool upload();
    std::vector<std::string> searchFolders() const;

    // Of the request being served; reset for every request.
    int32_t m_requestId = 0;
    std::string m_fontName;
    std::string m_extraFolder;
};

} // namespace TLV_Kovlink
