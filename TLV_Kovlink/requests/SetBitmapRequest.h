#pragma once

#include "TLV_Kovlink/requests/LibraryRequest.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TLV_Kovlink {

// A grey-scale picture as the controller takes it: one byte per pixel, row by
// row from the top, each row of an odd width followed by a zero pad byte.
struct CGreyBitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;
};

// Decodes a raster image (PNG, JPEG, GIF, BMP, TIFF or PNM, told apart by their
// signatures) from memory into grey levels. 0, or -15 for anything else or a
// picture that cannot be decoded. The data never choose an ImageMagick coder
// of their own.
int32_t decodeGreyBitmap(const uint8_t* data, size_t size, CGreyBitmap& bitmap);
// Reads a regular file's bytes and decodes them as above; -15 when the path
// names anything but a readable regular file.
int32_t readGreyBitmapFile(const std::string& path, CGreyBitmap& bitmap);

// "SetBitmap": the picture of the image file, in 8-bit grey.
class CLibraryRequestSetBitmap : public CLibraryRequestBase {
public:
    explicit CLibraryRequestSetBitmap(std::string path) : path(std::move(path)) {}
    // 0 on ACK, -7 without answer, -15 when refused or when the file cannot be
    // read, decoded or held in memory (nothing is sent then).
    int32_t execute() override;
    std::string path;
};

} // namespace TLV_Kovlink
