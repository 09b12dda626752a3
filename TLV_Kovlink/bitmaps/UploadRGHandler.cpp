/*
 * Serves a controller's upload request by running a request of our own against the same
 * controller, then sends one ACK or NAK for the outcome. Each failure inside the try block leaves
 * `uploaded` false and so ends in the NAK.
 */
#include "TLV_Kovlink/bitmaps/UploadRGHandler.h"

#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/PathHandler.h"
#include "TLV_Kovlink/requests/SetBitmapRequest.h"

namespace TLV_Kovlink {

void CRequestUploadRGHandler::handle()
{
    CController* controller = getController();
    if (!controller)
        return;
    // Read before the try block because the answer below needs it even after an exception.
    const int32_t id = requestId();
    bool uploaded = false;
    try {
        const auto* file = tagCast<TOBJ_NAME>(firstArgument());
        // The second NAME is required but not used.
        if (file && tagCast<TOBJ_NAME>(file->nextSibling())) {
            // Only pictures inside the bitmap folders go to the controller.
            const std::string path =
                CPathHandler::resolveInside(file->text(), controller->pathHandler().getPathList("bitmap"));
            // An empty path means refused: it is reported and nothing is sent to the controller
            // but the NAK.
            if (path.empty()) {
                CPathHandler::reportRefusedPath(controller->handle(), "UploadRG", file->text());
            } else {
                CLibraryRequestSetBitmap setBitmap(path);
                setBitmap.setController(controller);
                uploaded = setBitmap.execute() == REQUEST_OK;
            }
        }
    } catch (...) {
        uploaded = false;
    }
    if (uploaded)
        controller->sendAck(id);
    else
        controller->sendNak(id);
}

} // namespace TLV_Kovlink
