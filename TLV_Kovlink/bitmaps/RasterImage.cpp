#include "TLV_Kovlink/bitmaps/RasterImage.h"

#include "TLV_Kovlink/requests/LibraryRequest.h"

// Magick++ includes <assert.h> inside its own namespace; taken first here, assert
// stays global for the sources compiled after this one in the same batch.
#include <cassert>

#include <Magick++.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TLV_Kovlink {

namespace {

using MagickCore::Quantum;

bool startsWith(const uint8_t* data, size_t size, const char* signature, size_t length)
{
    return size >= length && std::memcmp(data, signature, length) == 0;
}

void initialiseMagick()
{
    static std::once_flag once;
    std::call_once(once, []() { Magick::InitializeMagick(nullptr); });
}

// Reads or pings the data with the coder of their signature; false when there is none.
bool loadImage(const uint8_t* data, size_t size, Magick::Image& image, bool attributesOnly)
{
    const char* coder = data ? rasterCoder(data, size) : nullptr;
    if (!coder)
        return false;
    initialiseMagick();
    // An explicit coder: the data cannot pick another one.
    image.magick(coder);
    if (attributesOnly)
        image.ping(Magick::Blob(data, size));
    else
        image.read(Magick::Blob(data, size));
    return true;
}

} // namespace

const char* rasterCoder(const uint8_t* data, size_t size)
{
    if (startsWith(data, size, "\x89PNG\r\n\x1a\n", 8))
        return "PNG";
    if (startsWith(data, size, "\xff\xd8\xff", 3))
        return "JPEG";
    if (startsWith(data, size, "GIF87a", 6) || startsWith(data, size, "GIF89a", 6))
        return "GIF";
    if (startsWith(data, size, "BM", 2))
        return "BMP";
    if (startsWith(data, size, "II*\0", 4) || startsWith(data, size, "MM\0*", 4))
        return "TIFF";
    if (size >= 2 && data[0] == 'P' && data[1] >= '1' && data[1] <= '6')
        return "PNM";
    return nullptr;
}

bool readRegularFile(const std::string& path, std::vector<uint8_t>& data)
{
    data.clear();
    // Not following a FIFO or device into a blocking read: only regular files.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status {};
    bool ok = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (ok) {
        try {
            data.resize(size_t(status.st_size));
        } catch (const std::exception&) {
            ok = false;
        }
    }
    size_t done = 0;
    while (ok && done < data.size()) {
        const ssize_t got = ::read(descriptor, data.data() + done, data.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            ok = false;
        else
            done += size_t(got);
    }
    ::close(descriptor);
    if (!ok)
        data.clear();
    return ok;
}

int32_t decodeGreyLevels(const uint8_t* data, size_t size, const CGreyDecoding& decoding, int32_t& width,
                         int32_t& height, std::vector<uint8_t>& levels)
{
    try {
        Magick::Image image;
        if (!loadImage(data, size, image, false))
            return REQUEST_REFUSED;
        image.type(Magick::GrayscaleType);
        if (decoding.fitWidth > 0 && decoding.fitHeight > 0 &&
            (image.columns() != size_t(decoding.fitWidth) || image.rows() != size_t(decoding.fitHeight)))
            image.sample(Magick::Geometry(size_t(decoding.fitWidth), size_t(decoding.fitHeight)));
        const size_t columns = image.columns();
        const size_t rows = image.rows();
        if (columns == 0 || rows == 0 || columns > decoding.maximumSide || rows > decoding.maximumSide ||
            columns > size_t(INT32_MAX) || rows > size_t(INT32_MAX) || columns > decoding.maximumPixels / rows)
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
    } catch (const std::exception&) {
        // ImageMagick's errors and warnings, and memory running out.
        return REQUEST_REFUSED;
    }
}

int32_t readRasterInfo(const uint8_t* data, size_t size, CRasterInfo& info)
{
    try {
        Magick::Image image;
        if (!loadImage(data, size, image, true))
            return REQUEST_REFUSED;
        if (image.columns() == 0 || image.rows() == 0 || image.columns() > size_t(INT32_MAX) ||
            image.rows() > size_t(INT32_MAX))
            return REQUEST_REFUSED;
        info.width = int32_t(image.columns());
        info.height = int32_t(image.rows());
        info.depth = int32_t(image.depth());
        return REQUEST_OK;
    } catch (const std::exception&) {
        return REQUEST_REFUSED;
    }
}

} // namespace TLV_Kovlink
