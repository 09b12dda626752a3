#pragma once

// Everything a peer needs to turn trees into words and back.
#include "TLV_Kovlink/codec/CodecResult.h"
#include "TLV_Kovlink/codec/MemShortStream.h"
#include "TLV_Kovlink/codec/ShortStream.h"
#include "TLV_Kovlink/codec/TagObject.h"
#include "TLV_Kovlink/codec/TagTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace TLV_Kovlink {

// Reads one object with its children from `stream`. On success appends it to
// `parent` when one is given (otherwise the caller owns it), stores it in
// `tree` and its total size in `consumed`, and returns 0. On failure returns a
// negative ECodecResult, leaves `tree` none, `consumed` 0 and parent unchanged.
// Every size read is checked against the words the stream still holds.
int parseTagObject(TAGOBJECT* parent, SHORT_STREAM& stream, TAGOBJECT*& tree, uint32_t& consumed);

// Exchanges the two bytes of each of the first `wordCount` words in place;
// turns host-order words into big-endian ones on this platform and back.
void swapWordBytes(void* buffer, size_t wordCount);

// Words left uninitialised when the vector grows: a frame is written over
// whole, and frames of large values reach megabytes.
template <typename T>
struct CUninitialisedAllocator : std::allocator<T>
{
    template <typename U>
    struct rebind
    {
        using other = CUninitialisedAllocator<U>;
    };
    CUninitialisedAllocator() = default;
    template <typename U>
    CUninitialisedAllocator(const CUninitialisedAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* place) noexcept
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};
using TFrameWords = std::vector<uint16_t, CUninitialisedAllocator<uint16_t>>;

// The tree as host-order words, exactly totalSize() of them.
std::vector<uint16_t> serializeFrame(const TAGOBJECT& root);
// The same in a buffer that is not cleared first, for frames on their way out.
TFrameWords serializeFrameWords(const TAGOBJECT& root);
// The tree as it goes on the wire: big-endian bytes.
std::vector<uint8_t> serializeFrameBigEndian(const TAGOBJECT& root);

// Parses host-order words that must hold exactly one object (a frame).
int parseFrame(const uint16_t* words, size_t wordCount, std::unique_ptr<TAGOBJECT>& tree);
// Parses a frame as received: big-endian bytes, exactly one object.
int parseFrameBigEndian(const void* bytes, size_t byteCount, std::unique_ptr<TAGOBJECT>& tree);

} // namespace TLV_Kovlink
