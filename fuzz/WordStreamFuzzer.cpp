// A raw-lines word stream from a file or a controller: pasted, written and
// pasted again must give the same words; a few edits on whatever was read
// must leave a document that still writes and reads back the same way.
#include "FuzzCheck.h"

#include "Vectane/document/RawLines.h"

#include <cstddef>
#include <cstdint>

using namespace Vectane;

namespace {

TWords written(CRawLines& document)
{
    TWords words;
    document.serialize(words);
    return words;
}

// The written form is a fixed point: reading it and writing again changes nothing.
void checkFixedPoint(const TWords& words)
{
    CRawLines reread;
    FUZZ_CHECK(reread.paste(words));
    FUZZ_CHECK(written(reread) == words);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Big-endian words as in a Pyl file; an odd last byte is dropped.
    TWords words(size / 2);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = uint16_t((data[2 * i] << 8) | data[2 * i + 1]);

    CRawLines document;
    document.paste(words);
    const TWords first = written(document);
    checkFixedPoint(first);

    // The edits take their indices from the stream itself, so that the
    // fuzzer steers them too; failures are fine, corruption is not.
    const uint32_t count = document.getOpcodeCount() + 1;
    const auto pick = [&](size_t k) -> uint32_t { return words.empty() ? 0 : words[k % words.size()] % count; };
    const TPoint p(1.5f, -2.0f, 0.0f);
    document.deletePoint(pick(0));
    document.insertLinePoint(pick(1), p);
    document.setPenNumber(pick(2), 3);
    document.splitSubpath(pick(3));
    document.closeSubpath(pick(4));
    document.reverseSubpathDirection(pick(5));
    document.insertDot(pick(6), p);
    document.collectionMoveUp(pick(7));
    document.deletePoints({pick(8), pick(9)});
    checkFixedPoint(written(document));
    return 0;
}
