#include "TLV_Kovlink/bitmaps/RasterDecoder.h"

#include "TLV_Kovlink/requests/LibraryRequest.h"

// Magick++ includes <assert.h> inside its own namespace: take it first.
#include <cassert>

#include <Magick++.h>

#include <mutex>
#include <new>

namespace TLV_Kovlink {

namespace {

using MagickCore::Quantum;

void initialiseMagick()
{
    static std::once_flag once;
    std::call_once(once, []() { Magick::InitializeMagick(nullptr); });
}

// Reads or pings the data with the given coder: the data cannot pick another one.
void loadImage(const uint8_t* data, size_t size, const char* coder, Magick::Image& image, bool attributesOnly)
{
    initialiseMagick();
    image.magick(coder);
    if (attributesOnly)
        image.ping(Magick::Blob(data, size));
    else
        image.read(Magick::Blob(data, size));
}

bool withinLimits(size_t columns, size_t rows, const CGreyDecoding& decoding)
{
    return columns > 0 && rows > 0 && columns <= decoding.maximumSide && rows <= decoding.maximumSide &&
           columns <= size_t(INT32_MAX) && rows <= size_t(INT32_MAX) && columns <= decoding.maximumPixels / rows;
}

int32_t decodeGreyLevels(const uint8_t* data, size_t size, const char* coder, const CGreyDecoding& decoding,
                         int32_t& width, int32_t& height, std::vector<uint8_t>& levels)
{
    if (!data || !coder)
        return REQUEST_REFUSED;
    try {
        // The size the file gives is checked before its pixels are decoded:
        // ImageMagick holds a picture whole, at eight bytes a pixel, and a
        // small file can announce gigapixels.
        {
            Magick::Image header;
            loadImage(data, size, coder, header, true);
            if (!withinLimits(header.columns(), header.rows(), decoding))
                return REQUEST_REFUSED;
        }
        Magick::Image image;
        loadImage(data, size, coder, image, false);
        image.type(Magick::GrayscaleType);
        if (decoding.fitWidth > 0 && decoding.fitHeight > 0 &&
            (image.columns() != size_t(decoding.fitWidth) || image.rows() != size_t(decoding.fitHeight)))
            image.sample(Magick::Geometry(size_t(decoding.fitWidth), size_t(decoding.fitHeight)));
        const size_t columns = image.columns();
        const size_t rows = image.rows();
        if (!withinLimits(columns, rows, decoding))
            return REQUEST_REFUSED;
        const size_t rowBytes = columns + (decoding.padOddRows ? columns % 2 : 0);
        std::vector<uint8_t> bytes(rowBytes * rows, 0);
        // Row by row: a large picture's pixels need not fit in memory at once.
        for (size_t y = 0; y < rows; ++y) {
            const Magick::PixelPacket* pixels = image.getConstPixels(0, ssize_t(y), columns, 1);
            if (!pixels)
                return REQUEST_REFUSED;
            uint8_t* row = bytes.data() + y * rowBytes;
            for (size_t x = 0; x < columns; ++x) {
                // The grey level reduced to 8 bits: the high byte of 16 bits.
                const double level = double(pixels[x].red) / double(QuantumRange);
                row[x] = uint8_t(unsigned(level * 65535.0 + 0.5) >> 8);
            }
        }
        width = int32_t(columns);
        height = int32_t(rows);
        levels = std::move(bytes);
        return REQUEST_OK;
    } catch (...) {
        // ImageMagick's errors and warnings, and memory running out.
        return REQUEST_REFUSED;
    }
}

int32_t readRasterInfo(const uint8_t* data, size_t size, const char* coder, CRasterInfo& info)
{
    if (!data || !coder)
        return REQUEST_REFUSED;
    try {
        Magick::Image image;
        loadImage(data, size, coder, image, true);
        if (image.columns() == 0 || image.rows() == 0 || image.columns() > size_t(INT32_MAX) ||
            image.rows() > size_t(INT32_MAX))
            return REQUEST_REFUSED;
        info.width = int32_t(image.columns());
        info.height = int32_t(image.rows());
        info.depth = int32_t(image.depth());
        return REQUEST_OK;
    } catch (...) {
        return REQUEST_REFUSED;
    }
}

const CRasterDecoder decoder = {RasterDecoderLayoutVersion, &decodeGreyLevels, &readRasterInfo};

} // namespace

} // namespace TLV_Kovlink

extern "C" __attribute__((visibility("default"))) const TLV_Kovlink::CRasterDecoder* kovlinkRasterDecoder()
{
    return &TLV_Kovlink::decoder;
}
