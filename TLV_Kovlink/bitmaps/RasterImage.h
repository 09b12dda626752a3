#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TLV_Kovlink {

// Image files named by the controller are read here and never by ImageMagick:
// its file-name syntax can run commands ("|cmd") or pick special coders
// ("msl:", "ephemeral:"). We read a regular file's bytes ourselves and decode
// them from memory with the coder of their signature, raster formats only.

// Reads a regular file's bytes; false when the path names anything else (a
// FIFO, a device, a folder) or the file cannot be read.
bool readRegularFile(const std::string& path, std::vector<uint8_t>& data);

// The ImageMagick coder of the data's signature (PNG, JPEG, GIF, BMP, TIFF or
// PNM); none for anything else.
const char* rasterCoder(const uint8_t* data, size_t size);

// How raster data become grey levels.
struct CGreyDecoding {
    // When both are above 0 and differ from the picture's size, the picture is
    // sampled down or up to fit inside this size, keeping its aspect ratio.
    int32_t fitWidth = 0;
    int32_t fitHeight = 0;
    // Ends each row of an odd width with a zero pad byte.
    bool padOddRows = false;
    // Pictures wider or higher than this, or with more pixels, are refused.
    size_t maximumSide = 32767;
    size_t maximumPixels = SIZE_MAX;
};

// Decodes raster data into 8-bit grey levels, one byte per pixel row by row
// from the top: the high byte of the 16-bit grey level, so that a 16-bit
// picture gives the same levels as its 8-bit twin. 0, or -15 when the data are
// no raster picture we accept or cannot be decoded or held in memory.
int32_t decodeGreyLevels(const uint8_t* data, size_t size, const CGreyDecoding& decoding, int32_t& width,
                         int32_t& height, std::vector<uint8_t>& levels);

// Size and bits per sample of a raster picture.
struct CRasterInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
};

// Reads the picture's size and depth from its data; 0 or -15 as above.
int32_t readRasterInfo(const uint8_t* data, size_t size, CRasterInfo& info);

} // namespace TLV_Kovlink
