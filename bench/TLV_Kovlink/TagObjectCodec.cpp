// Parsing and serialising the two frame shapes that stress the codec: many
// small tags, and one large binary block.
#include "TLV_Kovlink/codec/TagCodec.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace TLV_Kovlink;

namespace {

// Builds a request with a name child and then count small children whose kind follows i % 5, so
// five types take turns. For the 100,000 used below, that gives 20,000 of each kind plus the
// leading name. Mixing the kinds keeps the codec switching between tag types instead of running
// down one path.
std::unique_ptr<TOBJ_REQUEST> frameOfSmallTags(int count)
{
    auto request = std::make_unique<TOBJ_REQUEST>();
    request->requestId = 1;
    request->addChild<TOBJ_NAME>("ND_Set");
    for (int i = 0; i < count; ++i) {
        switch (i % 5) {
        case 0:
            request->addChild<TOBJ_INT32>(i);
            break;
        case 1:
            request->addChild<TOBJ_UINT16>(uint16_t(i));
            break;
        case 2:
            request->addChild<TOBJ_BOOLEAN>(true);
            break;
        case 3:
            request->addChild<TOBJ_REAL32>(float(i));
            break;
        default:
            request->addChild<TOBJ_NAME>("usr.x");
            break;
        }
    }
    return request;
}

std::unique_ptr<TOBJ_REQUEST> frameWithBin(size_t byteCount)
{
    auto request = std::make_unique<TOBJ_REQUEST>();
    request->requestId = 2;
    request->addChild<TOBJ_NAME>("UploadFile");
    std::vector<uint8_t> bytes(byteCount);
    // 31 is odd, so the low byte runs through all 256 values before it repeats; index 9 gives 279,
    // stored as 23.
    for (size_t i = 0; i < byteCount; ++i)
        bytes[i] = uint8_t(i * 31);
    // release() ends the smart pointer's ownership, so after this call nothing in this function
    // frees the block.
    appendChild(request.get(), TOBJ_BIN::fromBytes(bytes.data(), bytes.size()).release());
    return request;
}

// As the sender does: one buffer of exactly totalSize words.
void serializeFrame(benchmark::State& state, const TAGOBJECT& root)
{
    for (auto _ : state) {
        // Sizing the tree and allocating the buffer are both inside the timed loop, so they count
        // towards the result.
        const uint32_t total = root.totalSize();
        // Plain new leaves the words uninitialised; std::make_unique would zero them first and add
        // that time to the measurement.
        std::unique_ptr<uint16_t[]> buffer(new uint16_t[total]);
        MEM_SHORT_STREAM stream(buffer.get(), int32_t(total), int32_t(total));
        if (root.serialize(stream) != CODEC_OK)
            state.SkipWithError("serialise failed");
        benchmark::DoNotOptimize(buffer.get());
    }
}

// As the receive side does: parse the frame's words, then destroy the tree.
void parseFrame(benchmark::State& state, const TAGOBJECT& root)
{
    // Serialised once, outside the loop, so that the timing covers parsing and destruction alone.
    // The qualified name selects the library's one-argument function, not the benchmark helper of
    // the same name above.
    const std::vector<uint16_t> words = TLV_Kovlink::serializeFrame(root);
    for (auto _ : state) {
        // A new stream in each pass starts again at the first word; the words themselves are
        // shared by all passes.
        MEM_SHORT_STREAM stream(words.data(), int32_t(words.size()));
        TAGOBJECT* tree = nullptr;
        uint32_t consumed = 0;
        if (parseTagObject(nullptr, stream, tree, consumed) != CODEC_OK)
            state.SkipWithError("parse failed");
        delete tree;
    }
    // A word is two bytes, hence the factor 2 for the byte rate.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(words.size() * 2));
}

void BM_Parse100000SmallTags(benchmark::State& state)
{
    // The temporary frame lives until the end of the full expression, so the reference stays valid
    // for the whole call.
    parseFrame(state, *frameOfSmallTags(100000));
}

void BM_Serialize100000SmallTags(benchmark::State& state)
{
    serializeFrame(state, *frameOfSmallTags(100000));
}

void BM_Parse1MiBBin(benchmark::State& state)
{
    parseFrame(state, *frameWithBin(1 << 20));
}

void BM_Serialize1MiBBin(benchmark::State& state)
{
    serializeFrame(state, *frameWithBin(1 << 20));
}

void BM_SwapWordBytes1MiB(benchmark::State& state)
{
    // 2^19 words of two bytes make 1 MiB. The two bytes of 0x1234 differ, so a swap gives a
    // different value. The buffer is not refilled, so each pass starts from the result of the one
    // before.
    std::vector<uint16_t> words(1 << 19, 0x1234);
    for (auto _ : state) {
        swapWordBytes(words.data(), words.size());
        benchmark::DoNotOptimize(words.data());
    }
}

} // namespace

BENCHMARK(BM_Parse100000SmallTags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Serialize100000SmallTags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse1MiBBin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Serialize1MiBBin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwapWordBytes1MiB)->Unit(benchmark::kMicrosecond);
