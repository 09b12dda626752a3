// A compressed image from the measuring device: whatever its bytes and the
// size the stream announced, the codec reads only those bytes and writes only
// the image.
#include "FuzzCheck.h"

#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdImageCodec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Width and height from the first four bytes, big-endian; the height kept
    // small so that an input costs little.
    if (size < 4)
        return 0;
    const quint32 width = (quint32(data[0]) << 8 | data[1]) % (CQmdImageCodec::MaximumWidth + 16);
    const quint32 height = (quint32(data[2]) << 8 | data[3]) % 64;
    // A private copy of exactly the payload: a read behind it is caught.
    const std::vector<unsigned char> payload(data + 4, data + size);
    std::vector<unsigned char> image(size_t(width) * height + 1, 0xA5);
    CQmdImageCodec codec(payload.data(), payload.size(), width, height);
    const bool decoded = codec.decode(image.data());
    FUZZ_CHECK(image.back() == 0xA5);
    if (!decoded) {
        FUZZ_CHECK(width < CQmdImageCodec::MinimumWidth || width > CQmdImageCodec::MaximumWidth);
        return 0;
    }
    // The same bytes decode the same way.
    std::vector<unsigned char> again(image.size(), 0xA5);
    CQmdImageCodec second(payload.data(), payload.size(), width, height);
    FUZZ_CHECK(second.decode(again.data()));
    FUZZ_CHECK(again == image);
    FUZZ_CHECK(second.wasCutShort() == codec.wasCutShort());
    return 0;
}
