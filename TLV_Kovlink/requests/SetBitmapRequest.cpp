#include "TLV_Kovlink/requests/SetBitmapRequest.h"

#include "TLV_Kovlink/codec/TagCodec.h"

#include <Magick++.h>

#include <cerrno>
#include <cstring>
#include <memory>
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

// The coder for the data's signature; none for anything but the raster
// formats we accept.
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

void initialiseMagick()
{
    static std::once_flag once;
    std::call_once(once, []() { Magick::InitializeMagick(nullptr); });
}

} // namespace

int32_t decodeGreyBitmap(const uint8_t* data, size_t size, CGreyBitmap& bitmap)
{
    const char* coder = data ? rasterCoder(data, size) : nullptr;
    if (!coder)
        return REQUEST_REFUSED;
    try {
        initialiseMagick();
        Magick::Image image;
        // An explicit coder: the data cannot pick another one.
        image.magick(coder);
        image.read(Magick::Blob(data, size));
        image.type(Magick::GrayscaleType);
        const size_t width = image.columns();
        const size_t height = image.rows();
        if (width == 0 || height == 0 || width > 32767 || height > 32767)
            return REQUEST_REFUSED;
        const size_t rowBytes = width + (width % 2);
        std::vector<uint8_t> bytes(rowBytes * height, 0);
        const Magick::PixelPacket* pixels = image.getConstPixels(0, 0, width, height);
        if (!pixels)
            return REQUEST_REFUSED;
        for (size_t y = 0; y < height; ++y)
            for (size_t x = 0; x < width; ++x) {
                // The grey level reduced to 8 bits: the high byte of 16 bits.
                const double level = double(pixels[y * width + x].red) / double(QuantumRange);
                bytes[y * rowBytes + x] = uint8_t(unsigned(level * 65535.0 + 0.5) >> 8);
            }
        bitmap.width = int32_t(width);
        bitmap.height = int32_t(height);
        bitmap.bytes = std::move(bytes);
        return REQUEST_OK;
    } catch (const std::bad_alloc&) {
        return REQUEST_REFUSED;
    } catch (const std::exception&) {
        return REQUEST_REFUSED;
    }
}

int32_t readGreyBitmapFile(const std::string& path, CGreyBitmap& bitmap)
{
    // Not following a FIFO or device into a blocking read: only regular files.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return REQUEST_REFUSED;
    std::vector<uint8_t> data;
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
