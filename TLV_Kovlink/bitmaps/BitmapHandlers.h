#pragma once

#include "TLV_Kovlink/receive/RequestHandler.h"

#include <memory>
#include <string>

namespace TLV_Kovlink {

class COpenBitmapTable;
class CRequestHandlerManager;

// The controller reads raster pictures through the host: it opens a file on
// our side, reads rectangles of its grey levels and closes it again. The four
// handlers of one controller share its table of open pictures. Only files
// inside the controller's "bitmap" folders are opened.
class CBitmapHandlerBase : public CRequestHandlerBase {
public:
    CBitmapHandlerBase(CController* controller, std::shared_ptr<COpenBitmapTable> table);

protected:
    COpenBitmapTable& table() const { return *m_table; }
    void answerNak() const;
    // Where a file the controller named lies inside the "bitmap" folders;
    // empty, with the refusal reported, when it lies outside them.
    std::string insideBitmapFolders(const std::string& request, const std::string& named) const;

private:
    std::shared_ptr<COpenBitmapTable> m_table;
};

// "BitmapOpen" (NAME file, INT32, INT32[, INT32 width, INT32 height]): decodes
// the file once, in grey, sampled to fit the size when one is given; answers
// INT32 image id, width and height, or NAK.
class CRequestBitmapOpenHandler : public CBitmapHandlerBase {
public:
    using CBitmapHandlerBase::CBitmapHandlerBase;
    void handle() override;
};

// "BitmapInfo" (NAME file): answers INT32 width, height and bits per sample
// and two REAL32 0.0, or NAK. Nothing is kept.
class CRequestBitmapInfoHandler : public CBitmapHandlerBase {
public:
    using CBitmapHandlerBase::CBitmapHandlerBase;
    void handle() override;
};

// "BitmapGet" (INT32 image id, x, y, width, height): answers one BIN with the
// rectangle's grey levels, each odd row padded with a zero byte, or NAK.
class CRequestBitmapGetHandler : public CBitmapHandlerBase {
public:
    using CBitmapHandlerBase::CBitmapHandlerBase;
    void handle() override;
};

// "BitmapClose" (INT32 image id): frees the picture; no answer (NAK only for a
// missing or mistyped id).
class CRequestBitmapCloseHandler : public CBitmapHandlerBase {
public:
    using CBitmapHandlerBase::CBitmapHandlerBase;
    void handle() override;
};

// Registers "UploadRG" and the four bitmap requests for one controller.
void registerBitmapHandlers(CRequestHandlerManager& manager, CController* controller);

} // namespace TLV_Kovlink
