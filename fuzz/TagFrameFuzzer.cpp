// A frame as received: parsed, written back and parsed again must give the
// same words. Malformed frames must be refused without leaving a tree.
#include "FuzzCheck.h"

#include "TLV_Kovlink/codec/TagCodec.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace TLV_Kovlink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<TAGOBJECT> tree;
    const int result = parseFrameBigEndian(data, size, tree);
    if (result != CODEC_OK) {
        FUZZ_CHECK(!tree);
        return 0;
    }
    FUZZ_CHECK(tree);

    // Values may be normalised by the first trip (a boolean becomes 0 or 1),
    // so the fixed point is the written form.
    const std::vector<uint8_t> written = serializeFrameBigEndian(*tree);
    FUZZ_CHECK(written.size() == size_t(tree->totalSize()) * 2);
    std::unique_ptr<TAGOBJECT> again;
    FUZZ_CHECK(parseFrameBigEndian(written.data(), written.size(), again) == CODEC_OK);
    FUZZ_CHECK(serializeFrameBigEndian(*again) == written);
    FUZZ_CHECK(serializeFrame(*again) == serializeFrame(*tree));
    return 0;
}
