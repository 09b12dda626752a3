#include "TLV_Kovlink/bitmaps/BitmapHandlers.h"

#include "TLV_Kovlink/bitmaps/GreyImage.h"
#include "TLV_Kovlink/bitmaps/OpenBitmapTable.h"
#include "TLV_Kovlink/bitmaps/RasterImage.h"
#include "TLV_Kovlink/bitmaps/UploadRGHandler.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/PathHandler.h"
#include "TLV_Kovlink/receive/RequestHandlerManager.h"
#include "TLV_Kovlink/requests/LibraryRequest.h"

#include <new>
#include <string>
#include <vector>

namespace TLV_Kovlink {

namespace {

// Bounds of an opened picture: its grey levels stay in memory until closed.
constexpr size_t MAXIMUM_IMAGE_SIDE = 65535;
constexpr size_t MAXIMUM_IMAGE_PIXELS = size_t(1) << 28;

std::unique_ptr<TOBJ_RESPONSE> makeAnswer(int32_t requestId)
{
    auto answer = std::make_unique<TOBJ_RESPONSE>();
    answer->requestId = uint32_t(requestId);
    return answer;
}

// The INT32 values of `count` arguments from `first` on; false when one is
// missing or of another type.
bool readIntegers(const TAGOBJECT* first, int32_t* values, int count)
{
    const TAGOBJECT* argument = first;
    for (int i = 0; i < count; ++i) {
        const auto* number = tagCast<TOBJ_INT32>(argument);
        if (!number)
            return false;
        values[i] = number->value;
        argument = number->nextSibling();
    }
    return true;
}

} // namespace

std::string CBitmapHandlerBase::insideBitmapFolders(const std::string& request, const std::string& named) const
{
    const std::string inside =
        CPathHandler::resolveInside(named, getController()->pathHandler().getPathList("bitmap"));
    if (inside.empty())
        CPathHandler::reportRefusedPath(getController()->handle(), request, named);
    return inside;
}

CBitmapHandlerBase::CBitmapHandlerBase(CController* controller, std::shared_ptr<COpenBitmapTable> table)
    : CRequestHandlerBase(controller), m_table(std::move(table))
{
}

void CBitmapHandlerBase::answerNak() const
{
    if (getController())
        getController()->sendNak(requestId());
}

void CRequestBitmapOpenHandler::handle()
{
    CController* controller = getController();
    if (!controller)
        return;
    try {
        const auto* file = tagCast<TOBJ_NAME>(firstArgument());
        int32_t unused[2] = {0, 0};
        if (!file || !readIntegers(file->nextSibling(), unused, 2)) {
            answerNak();
            return;
        }
        // Optional size: both above 0, or both 0 for the picture's own size.
        CGreyDecoding decoding;
        decoding.maximumSide = MAXIMUM_IMAGE_SIDE;
        decoding.maximumPixels = MAXIMUM_IMAGE_PIXELS;
        const TAGOBJECT* sizeArgument = file->nextSibling()->nextSibling()->nextSibling();
        if (sizeArgument) {
            int32_t size[2] = {0, 0};
            if (!readIntegers(sizeArgument, size, 2)) {
                answerNak();
                return;
            }
            const bool ownSize = size[0] == 0 && size[1] == 0;
            if (!ownSize && (size[0] <= 0 || size[1] <= 0 || size_t(size[0]) > MAXIMUM_IMAGE_SIDE ||
                             size_t(size[1]) > MAXIMUM_IMAGE_SIDE)) {
                answerNak();
                return;
            }
            decoding.fitWidth = size[0];
            decoding.fitHeight = size[1];
        }
        const std::string path = insideBitmapFolders("BitmapOpen", file->text());
        if (path.empty()) {
            answerNak();
            return;
        }
        const int32_t imageId = COpenBitmapTable::takeImageId();
        auto image = std::make_shared<CGreyImage>();
        std::vector<uint8_t> data;
        if (!readRegularFile(path, data) ||
            decodeGreyLevels(data.data(), data.size(), decoding, image->width, image->height, image->levels) !=
                REQUEST_OK) {
            answerNak();
            return;
        }
        data = std::vector<uint8_t>();
        auto answer = makeAnswer(requestId());
        answer->addChild<TOBJ_INT32>(imageId);
        answer->addChild<TOBJ_INT32>(image->width);
        answer->addChild<TOBJ_INT32>(image->height);
        // Entered before the answer leaves: the controller may ask for it at once.
        table().add(imageId, std::move(image));
        controller->sendTagObject(std::move(answer));
    } catch (const std::exception&) {
        answerNak();
    }
}

void CRequestBitmapInfoHandler::handle()
{
    CController* controller = getController();
    if (!controller)
        return;
    try {
        const auto* file = tagCast<TOBJ_NAME>(firstArgument());
        if (!file) {
            answerNak();
            return;
        }
        const std::string path = insideBitmapFolders("BitmapInfo", file->text());
        std::vector<uint8_t> data;
        CRasterInfo info;
        if (path.empty() || !readRegularFile(path, data) ||
            readRasterInfo(data.data(), data.size(), info) != REQUEST_OK) {
            answerNak();
            return;
        }
        auto answer = makeAnswer(requestId());
        answer->addChild<TOBJ_INT32>(info.width);
        answer->addChild<TOBJ_INT32>(info.height);
        answer->addChild<TOBJ_INT32>(info.depth);
        answer->addChild<TOBJ_REAL32>(0.0f);
        answer->addChild<TOBJ_REAL32>(0.0f);
        controller->sendTagObject(std::move(answer));
    } catch (const std::exception&) {
        answerNak();
    }
}

void CRequestBitmapGetHandler::handle()
{
    CController* controller = getController();
    if (!controller)
        return;
    try {
        int32_t values[5] = {0, 0, 0, 0, 0};
        if (!readIntegers(firstArgument(), values, 5)) {
            answerNak();
            return;
        }
        // Shared: the picture outlives a close while its rectangle is copied.
        const std::shared_ptr<const CGreyImage> image = table().find(values[0]);
        std::unique_ptr<TOBJ_BIN> bin;
        if (!image || copyRectangle(*image, values[1], values[2], values[3], values[4], bin) != RECTANGLE_OK) {
            answerNak();
            return;
        }
        auto answer = makeAnswer(requestId());
        answer->addChild(std::move(bin));
        controller->sendTagObject(std::move(answer));
    } catch (const std::exception&) {
        // Memory ran out: the controller must not wait for nothing.
        answerNak();
    }
}

void CRequestBitmapCloseHandler::handle()
{
    int32_t imageId = 0;
    if (!readIntegers(firstArgument(), &imageId, 1)) {
        answerNak();
        return;
    }
    table().remove(imageId);
}

void registerBitmapHandlers(CRequestHandlerManager& manager, CController* controller)
{
    manager.registerHandler("UploadRG", std::make_unique<CRequestUploadRGHandler>(controller));
    auto table = std::make_shared<COpenBitmapTable>();
    manager.registerHandler("BitmapInfo", std::make_unique<CRequestBitmapInfoHandler>(controller, table));
    manager.registerHandler("BitmapOpen", std::make_unique<CRequestBitmapOpenHandler>(controller, table));
    manager.registerHandler("BitmapGet", std::make_unique<CRequestBitmapGetHandler>(controller, table));
    manager.registerHandler("BitmapClose", std::make_unique<CRequestBitmapCloseHandler>(controller, table));
}

} // namespace TLV_Kovlink
