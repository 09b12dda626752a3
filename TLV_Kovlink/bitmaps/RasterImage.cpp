#include "TLV_Kovlink/bitmaps/RasterImage.h"

#include "TLV_Kovlink/bitmaps/RasterDecoder.h"
#include "TLV_Kovlink/requests/LibraryRequest.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TLV_Kovlink {

namespace {

bool startsWith(const uint8_t* data, size_t size, const char* signature, size_t length)
{
    return size >= length && std::memcmp(data, signature, length) == 0;
}

// The folder of the shared object that holds this code, with its slash;
// empty in a program that links the code itself.
std::string folderOfThisCode()
{
    Dl_info info;
    link_map* object = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(&folderOfThisCode), &info, reinterpret_cast<void**>(&object),
                 RTLD_DL_LINKMAP)
        || !object || !object->l_name || object->l_name[0] == '\0')
        return std::string();
    const std::string path(object->l_name);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const CRasterDecoder* openDecoder()
{
    // Beside the library first; then by name, through the program's run path
    // (a program that links Kovlink's code itself).
    for (const std::string& candidate :
         {folderOfThisCode() + KOVLINK_RASTER_DECODER_LIBRARY, std::string(KOVLINK_RASTER_DECODER_LIBRARY)}) {
        if (candidate.find('/') != std::string::npos && ::access(candidate.c_str(), F_OK) != 0)
            continue;
        // Never closed: ImageMagick keeps its state until the process ends.
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            continue;
        const auto entry = reinterpret_cast<RasterDecoderFunction>(dlsym(handle, KOVLINK_RASTER_DECODER_FUNCTION));
        const CRasterDecoder* decoder = entry ? entry() : nullptr;
        if (decoder && decoder->layoutVersion == RasterDecoderLayoutVersion)
            return decoder;
    }
    return nullptr;
}

// Opened once, at the first picture; null when the module is missing, and
// then every picture is refused.
const CRasterDecoder* decoder()
{
    static const CRasterDecoder* const opened = openDecoder();
    return opened;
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
    const char* coder = data ? rasterCoder(data, size) : nullptr;
    const CRasterDecoder* module = coder ? decoder() : nullptr;
    if (!module)
        return REQUEST_REFUSED;
    return module->decodeGreyLevels(data, size, coder, decoding, width, height, levels);
}

int32_t readRasterInfo(const uint8_t* data, size_t size, CRasterInfo& info)
{
    const char* coder = data ? rasterCoder(data, size) : nullptr;
    const CRasterDecoder* module = coder ? decoder() : nullptr;
    if (!module)
        return REQUEST_REFUSED;
    return module->readRasterInfo(data, size, coder, info);
}

} // namespace TLV_Kovlink
