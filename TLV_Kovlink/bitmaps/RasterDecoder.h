#pragma once

#include "TLV_Kovlink/bitmaps/RasterImage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TLV_Kovlink {

// ImageMagick and the score of libraries it brings live in a module of their
// own, opened at the first picture to decode: a program that links Kovlink
// does not load them at every start. The module lies beside the library.

#define KOVLINK_RASTER_DECODER_LIBRARY "libKovlinkRasterDecoder.so"
#define KOVLINK_RASTER_DECODER_FUNCTION "kovlinkRasterDecoder"

// The module's functions; the coder is the one rasterCoder chose for the
// data. No exception leaves them: a picture that cannot be decoded gives -15.
struct CRasterDecoder {
    // Changes whenever the layout of the structures below changes.
    uint32_t layoutVersion;
    int32_t (*decodeGreyLevels)(const uint8_t* data, size_t size, const char* coder, const CGreyDecoding& decoding,
                                int32_t& width, int32_t& height, std::vector<uint8_t>& levels);
    int32_t (*readRasterInfo)(const uint8_t* data, size_t size, const char* coder, CRasterInfo& info);
};

constexpr uint32_t RasterDecoderLayoutVersion = 1;

using RasterDecoderFunction = const CRasterDecoder* (*)();

} // namespace TLV_Kovlink
