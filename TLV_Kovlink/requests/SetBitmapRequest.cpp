#include "TLV_Kovlink/requests/SetBitmapRequest.h"

#include "TLV_Kovlink/bitmaps/RasterImage.h"
#include "TLV_Kovlink/codec/TagCodec.h"

#include <memory>
#include <new>

namespace TLV_Kovlink {

int32_t decodeGreyBitmap(const uint8_t* data, size_t size, CGreyBitmap& bitmap)
{
    // The controller takes rows of an even length and sizes of 16 bits.
    CGreyDecoding decoding;
    decoding.padOddRows = true;
    decoding.maximumSide = 32767;
    return decodeGreyLevels(data, size, decoding, bitmap.width, bitmap.height, bitmap.bytes);
}

int32_t readGreyBitmapFile(const std::string& path, CGreyBitmap& bitmap)
{
    std::vector<uint8_t> data;
    if (!readRegularFile(path, data))
        return REQUEST_REFUSED;
    return decodeGreyBitmap(data.data(), data.size(), bitmap);
}

int32_t CLibraryRequestSetBitmap::execute()
{
    CGreyBitmap bitmap;
    if (readGreyBitmapFile(path, bitmap) != REQUEST_OK)
        return REQUEST_REFUSED;
    auto tree = makeRequest("SetBitmap");
    tree->addChild<TOBJ_NAME>(path);
    tree->addChild<TOBJ_INT16>(int16_t(8));
    tree->addChild<TOBJ_INT16>(int16_t(bitmap.width));
    tree->addChild<TOBJ_INT16>(int16_t(bitmap.height));
    std::unique_ptr<TOBJ_BIN> pixels;
    try {
        pixels = TOBJ_BIN::fromBytes(bitmap.bytes.data(), bitmap.bytes.size());
    } catch (const std::bad_alloc&) {
        pixels.reset();
    }
    if (!pixels)
        return REQUEST_REFUSED;
    bitmap.bytes.clear();
    bitmap.bytes.shrink_to_fit();
    tree->addChild(std::move(pixels));
    return answerResult(sendAndWait(std::move(tree)).get());
}

} // namespace TLV_Kovlink
