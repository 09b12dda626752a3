#include "TLV_Kovlink/codec/TagTypes.h"

#include "TLV_Kovlink/codec/ShortStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

namespace TLV_Kovlink {

namespace {

// Header words of an object: the tag word, and the two size words of a long form.
uint32_t headerWords(uint16_t tagWord)
{
    return isShortFormTag(tagWord) ? 1 : 3;
}

} // namespace

template <class Value, uint16_t TagWordValue>
int TagNumber<Value, TagWordValue>::writePayload(SHORT_STREAM& stream) const
{
    if constexpr (std::is_same_v<Value, bool>) {
        return stream.writeWord(value ? 1 : 0);
    } else if constexpr (sizeof(Value) == 2) {
        uint16_t word;
        std::memcpy(&word, &value, sizeof word);
        return stream.writeWord(word);
    } else if constexpr (sizeof(Value) == 4) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        const uint16_t words[2] = {uint16_t(bits >> 16), uint16_t(bits)};
        return stream.writeWords(words, 2);
    } else {
        static_assert(sizeof(Value) == 8, "numbers are one, two or four words");
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        const uint16_t words[4] = {uint16_t(bits >> 48), uint16_t(bits >> 32), uint16_t(bits >> 16), uint16_t(bits)};
        return stream.writeWords(words, 4);
    }
}

template class TagNumber<bool, 0x2004>;
template class TagNumber<int16_t, 0x2005>;
template class TagNumber<uint16_t, 0x2006>;
template class TagNumber<int32_t, 0x3007>;
template class TagNumber<uint32_t, 0x3008>;
template class TagNumber<float, 0x3009>;
template class TagNumber<int64_t, 0x5018>;
template class TagNumber<uint64_t, 0x5019>;
template class TagNumber<double, 0x501D>;

template <uint16_t TypeValue>
int TagWordValue<TypeValue>::writePayload(SHORT_STREAM& stream) const
{
    return stream.writeWord(value);
}

template class TagWordValue<TAG_BUTTON>;
template class TagWordValue<TAG_ICON>;

TOBJ_TABLE::TOBJ_TABLE(uint16_t word0, uint16_t word1, uint16_t word2)
    : TAGOBJECT(TagWord, Type, 6)
    , words{word0, word1, word2}
{
}

int TOBJ_TABLE::writePayload(SHORT_STREAM& stream) const
{
    return stream.writeWords(words, 3);
}

TOBJ_DIALOG::TOBJ_DIALOG(uint16_t word0, uint16_t word1)
    : TAGOBJECT(TagWord, Type, 5)
    , words{word0, word1}
{
}

int TOBJ_DIALOG::writePayload(SHORT_STREAM& stream) const
{
    return stream.writeWords(words, 2);
}

template <uint16_t TypeValue>
TagText<TypeValue>::TagText(const char* text)
    : TAGOBJECT(TagWord, Type, 3)
    , m_text(text ? text : "")
{
}

template <uint16_t TypeValue>
TagText<TypeValue>::TagText(const std::string& text)
    : TAGOBJECT(TagWord, Type, 3)
    , m_text(text.substr(0, text.find('\0')))
{
}

template <uint16_t TypeValue>
void TagText<TypeValue>::setText(std::string text)
{
    m_text = std::move(text);
    m_text.resize(std::strlen(m_text.c_str()));
}

template <uint16_t TypeValue>
uint32_t TagText<TypeValue>::ownSize() const
{
    return 3 + textWords(m_text.size());
}

template <uint16_t TypeValue>
int TagText<TypeValue>::writePayload(SHORT_STREAM& stream) const
{
    // c_str() supplies the NUL at index size(); the pad byte after it is 0.
    const char* bytes = m_text.c_str();
    const size_t length = m_text.size();
    const uint32_t wordCount = textWords(length);
    uint16_t chunk[64];
    uint32_t word = 0;
    while (word < wordCount) {
        const uint32_t count = std::min<uint32_t>(wordCount - word, 64);
        for (uint32_t i = 0; i < count; ++i, ++word) {
            const size_t index = size_t(word) * 2;
            const uint8_t high = uint8_t(bytes[index]);
            const uint8_t low = index + 1 <= length ? uint8_t(bytes[index + 1]) : 0;
            chunk[i] = uint16_t(high << 8 | low);
        }
        const int result = stream.writeWords(chunk, int32_t(count));
        if (result != CODEC_OK)
            return result;
    }
    return CODEC_OK;
}

template class TagText<TAG_NAME>;
template class TagText<TAG_STRING>;

TOBJ_BIN::TOBJ_BIN()
    : TAGOBJECT(TagWord, Type, 6)
{
}

TOBJ_BIN::TOBJ_BIN(uint16_t* data, uint32_t wordCount, uint16_t flags)
    : TAGOBJECT(TagWord, Type, 6)
    , m_data(data)
    , m_wordCount(data ? wordCount : 0)
    , m_odd((flags & FLAG_ODD) && m_wordCount > 0)
    , m_borrowed(flags & FLAG_BORROWED)
{
}

TOBJ_BIN::TOBJ_BIN(std::unique_ptr<uint16_t[]> data, uint32_t wordCount, bool odd)
    : TAGOBJECT(TagWord, Type, 6)
    , m_data(data.release())
    , m_wordCount(m_data ? wordCount : 0)
    , m_odd(odd && m_wordCount > 0)
{
}

TOBJ_BIN::~TOBJ_BIN()
{
    if (!m_borrowed)
        delete[] m_data;
}

std::unique_ptr<TOBJ_BIN> TOBJ_BIN::fromBytes(const void* bytes, size_t byteCount)
{
    // The whole frame, with its head, must stay addressable by 32-bit sizes.
    const size_t wordCount = (byteCount + 1) / 2;
    if (wordCount > size_t(std::numeric_limits<int32_t>::max()) - 64)
        return nullptr;
    std::unique_ptr<uint16_t[]> data(new uint16_t[wordCount]);
    const auto* source = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < byteCount / 2; ++i)
        data[i] = uint16_t(source[2 * i] << 8 | source[2 * i + 1]);
    if (byteCount & 1)
        data[wordCount - 1] = uint16_t(source[byteCount - 1] << 8);
    return std::make_unique<TOBJ_BIN>(std::move(data), uint32_t(wordCount), (byteCount & 1) != 0);
}

uint32_t TOBJ_BIN::ownSize() const
{
    return 6 + m_wordCount;
}

uint16_t TOBJ_BIN::flags() const
{
    return uint16_t((m_odd ? FLAG_ODD : 0) | (m_borrowed ? FLAG_BORROWED : 0));
}

int TOBJ_BIN::writePayload(SHORT_STREAM& stream) const
{
    if (m_wordCount > uint32_t(std::numeric_limits<int32_t>::max()))
        return CODEC_END_OF_STREAM;
    const uint16_t head[3] = {uint16_t(m_wordCount >> 16), uint16_t(m_wordCount), flags()};
    const int result = stream.writeWords(head, 3);
    if (result != CODEC_OK || m_wordCount == 0)
        return result;
    return stream.writeWords(m_data, int32_t(m_wordCount));
}

size_t TOBJ_BIN::byteCount() const
{
    if (m_wordCount == 0)
        return 0;
    return size_t(m_wordCount) * 2 - (m_odd ? 1 : 0);
}

std::vector<uint8_t> TOBJ_BIN::bytes() const
{
    std::vector<uint8_t> result(byteCount());
    // Word by word, which the compiler vectorises: values reach megabytes.
    const size_t whole = result.size() / 2;
    for (size_t i = 0; i < whole; ++i) {
        result[2 * i] = uint8_t(m_data[i] >> 8);
        result[2 * i + 1] = uint8_t(m_data[i]);
    }
    if (result.size() & 1)
        result.back() = uint8_t(m_data[whole] >> 8);
    return result;
}

TOBJ_REQUEST::TOBJ_REQUEST(uint16_t flagsWord)
    : TAGOBJECT(TagWord, Type, 8)
    , flags(flagsWord)
{
}

void TOBJ_REQUEST::walk(void*)
{
}

int TOBJ_REQUEST::writePayload(SHORT_STREAM& stream) const
{
    const uint16_t head[5] = {uint16_t(requestId >> 16), uint16_t(requestId), partWord1, partWord2, flags};
    return stream.writeWords(head, 5);
}

TOBJ_RESPONSE::TOBJ_RESPONSE(uint16_t flagsWord)
    : TAGOBJECT(TagWord, Type, 9)
    , flags(flagsWord)
{
}

void TOBJ_RESPONSE::walk(void*)
{
}

int TOBJ_RESPONSE::writePayload(SHORT_STREAM& stream) const
{
    const uint16_t head[6] = {uint16_t(requestId >> 16), uint16_t(requestId), partWord1, partWord2, flags, status};
    return stream.writeWords(head, 6);
}

TOBJ_UNKNOWN::TOBJ_UNKNOWN(uint16_t tagWord, uint32_t announcedSize)
    : TAGOBJECT(tagWord, Type, 0)
    , m_announcedSize(isShortFormTag(tagWord) ? uint32_t(tagWord >> 12) : std::max(announcedSize, headerWords(tagWord)))
{
}

uint32_t TOBJ_UNKNOWN::totalSize() const
{
    return m_announcedSize;
}

uint32_t TOBJ_UNKNOWN::ownSize() const
{
    return m_announcedSize;
}

int TOBJ_UNKNOWN::writePayload(SHORT_STREAM& stream) const
{
    // The payload was never kept; zeros keep the announced size and so the
    // alignment of everything behind the object.
    uint32_t left = m_announcedSize - headerWords(tagWord());
    static const uint16_t zeros[64] = {};
    while (left > 0) {
        const uint32_t count = std::min<uint32_t>(left, 64);
        const int result = stream.writeWords(zeros, int32_t(count));
        if (result != CODEC_OK)
            return result;
        left -= count;
    }
    return CODEC_OK;
}

} // namespace TLV_Kovlink
