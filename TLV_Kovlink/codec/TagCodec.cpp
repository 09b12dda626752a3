#include "TLV_Kovlink/codec/TagCodec.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace TLV_Kovlink {

namespace {

constexpr uint32_t ScratchWords = 64;

// Parses one object from a stream whose sizes come from the network. Every
// size is checked against `limit`, the words the enclosing object (or the
// frame) still holds, before anything is read or allocated, so a frame can
// neither make the parser leave its words nor allocate more than it holds.
class CTagParser {
public:
    explicit CTagParser(SHORT_STREAM& stream) : m_stream(stream) {}

    int parse(uint32_t limit, int depth, std::unique_ptr<TAGOBJECT>& object, uint32_t& consumed)
    {
        if (depth > TAG_MAX_DEPTH)
            return CODEC_TOO_DEEP;

        uint16_t tag = 0;
        int result = m_stream.readWord(tag);
        if (result != CODEC_OK)
            return result;

        uint32_t total = 0;
        uint32_t used = 1;
        if (isShortFormTag(tag)) {
            total = tag >> 12;
        } else {
            if (limit < 3)
                return CODEC_SIZE_PAST_END;
            uint16_t size[2];
            result = m_stream.readWords(size, 2);
            if (result != CODEC_OK)
                return result;
            total = uint32_t(size[0]) << 16 | size[1];
            used = 3;
        }
        if (total > limit)
            return CODEC_SIZE_PAST_END;
        if (total < used)
            return CODEC_SIZE_BELOW_OWN;

        result = readPayload(tag, total, used, object);
        if (result != CODEC_OK)
            return result;

        // What the payload left of the announced size belongs to the children.
        uint32_t left = total - used;
        while (left > 0) {
            std::unique_ptr<TAGOBJECT> child;
            uint32_t childSize = 0;
            result = parse(left, depth + 1, child, childSize);
            if (result != CODEC_OK)
                return result;
            appendChild(object.get(), child.release());
            left -= childSize;
        }
        consumed = total;
        return CODEC_OK;
    }

private:
    // Reads `count` payload words, first checking that the object holds them.
    int readPayloadWords(uint16_t* words, uint32_t count, uint32_t total, uint32_t& used)
    {
        if (count > total - used)
            return CODEC_SIZE_BELOW_OWN;
        used += count;
        return m_stream.readWords(words, int32_t(count));
    }

    template <class T>
    int readNumber(uint32_t total, uint32_t& used, std::unique_ptr<TAGOBJECT>& object)
    {
        using Value = decltype(T::value);
        uint16_t words[4] = {};
        const int result = readPayloadWords(words, T::ValueWords, total, used);
        if (result != CODEC_OK)
            return result;
        uint64_t bits = 0;
        for (uint16_t i = 0; i < T::ValueWords; ++i)
            bits = bits << 16 | words[i];
        auto number = std::make_unique<T>();
        if constexpr (std::is_same_v<Value, bool>) {
            number->value = bits != 0;
        } else if constexpr (sizeof(Value) == 2) {
            const uint16_t word = uint16_t(bits);
            std::memcpy(&number->value, &word, sizeof word);
        } else if constexpr (sizeof(Value) == 4) {
            const uint32_t word = uint32_t(bits);
            std::memcpy(&number->value, &word, sizeof word);
        } else {
            std::memcpy(&number->value, &bits, sizeof bits);
        }
        object = std::move(number);
        return CODEC_OK;
    }

    template <class T>
    int readText(uint32_t total, uint32_t& used, std::unique_ptr<TAGOBJECT>& object)
    {
        // Every word after the head is text; the text ends at its first NUL.
        const uint32_t wordCount = total - used;
        std::string text(size_t(wordCount) * 2, '\0');
        uint16_t scratch[ScratchWords];
        size_t byte = 0;
        for (uint32_t done = 0; done < wordCount;) {
            const uint32_t count = std::min(wordCount - done, ScratchWords);
            const int result = readPayloadWords(scratch, count, total, used);
            if (result != CODEC_OK)
                return result;
            for (uint32_t i = 0; i < count; ++i) {
                text[byte++] = char(scratch[i] >> 8);
                text[byte++] = char(scratch[i] & 0xFF);
            }
            done += count;
        }
        text.resize(std::strlen(text.c_str()));
        auto name = std::make_unique<T>();
        name->setText(std::move(text));
        object = std::move(name);
        return CODEC_OK;
    }

    int readBin(uint32_t total, uint32_t& used, std::unique_ptr<TAGOBJECT>& object)
    {
        uint16_t head[3];
        int result = readPayloadWords(head, 3, total, used);
        if (result != CODEC_OK)
            return result;
        // A count that reads as negative is as wrong as one beyond the object.
        const uint32_t wordCount = uint32_t(head[0]) << 16 | head[1];
        if (wordCount > total - used)
            return CODEC_BIN_COUNT;
        std::unique_ptr<uint16_t[]> data;
        if (wordCount > 0) {
            data.reset(new uint16_t[wordCount]);
            result = readPayloadWords(data.get(), wordCount, total, used);
            if (result != CODEC_OK)
                return result;
        }
        // Only the odd flag is taken: what we received is ours to free.
        object = std::make_unique<TOBJ_BIN>(std::move(data), wordCount, (head[2] & TOBJ_BIN::FLAG_ODD) != 0);
        return CODEC_OK;
    }

    int skipUnknown(uint16_t tag, uint32_t total, uint32_t& used, std::unique_ptr<TAGOBJECT>& object)
    {
        uint16_t scratch[ScratchWords];
        while (used < total) {
            const uint32_t count = std::min(total - used, ScratchWords);
            const int result = readPayloadWords(scratch, count, total, used);
            if (result != CODEC_OK)
                return result;
        }
        object = std::make_unique<TOBJ_UNKNOWN>(tag, total);
        return CODEC_OK;
    }

    int readPayload(uint16_t tag, uint32_t total, uint32_t& used, std::unique_ptr<TAGOBJECT>& object)
    {
        uint16_t words[6];
        int result = CODEC_OK;
        switch (tag) {
        case TOBJ_NAME::TagWord:
            return readText<TOBJ_NAME>(total, used, object);
        case TOBJ_STRING::TagWord:
            return readText<TOBJ_STRING>(total, used, object);
        case TOBJ_TABLE::TagWord:
            result = readPayloadWords(words, 3, total, used);
            if (result == CODEC_OK)
                object = std::make_unique<TOBJ_TABLE>(words[0], words[1], words[2]);
            return result;
        case TOBJ_DIALOG::TagWord:
            result = readPayloadWords(words, 2, total, used);
            if (result == CODEC_OK)
                object = std::make_unique<TOBJ_DIALOG>(words[0], words[1]);
            return result;
        case TOBJ_BUTTON::TagWord:
            result = readPayloadWords(words, 1, total, used);
            if (result == CODEC_OK)
                object = std::make_unique<TOBJ_BUTTON>(words[0]);
            return result;
        case TOBJ_ICON::TagWord:
            result = readPayloadWords(words, 1, total, used);
            if (result == CODEC_OK)
                object = std::make_unique<TOBJ_ICON>(words[0]);
            return result;
        case TOBJ_REQUEST::TagWord: {
            result = readPayloadWords(words, 5, total, used);
            if (result != CODEC_OK)
                return result;
            auto request = std::make_unique<TOBJ_REQUEST>(words[4]);
            request->requestId = uint32_t(words[0]) << 16 | words[1];
            request->partWord1 = words[2];
            request->partWord2 = words[3];
            object = std::move(request);
            return CODEC_OK;
        }
        case TOBJ_RESPONSE::TagWord: {
            result = readPayloadWords(words, 6, total, used);
            if (result != CODEC_OK)
                return result;
            auto response = std::make_unique<TOBJ_RESPONSE>(words[4]);
            response->requestId = uint32_t(words[0]) << 16 | words[1];
            response->partWord1 = words[2];
            response->partWord2 = words[3];
            response->status = words[5];
            object = std::move(response);
            return CODEC_OK;
        }
        case TOBJ_BIN::TagWord:
            return readBin(total, used, object);
        case TOBJ_BOOLEAN::TagWord:
            return readNumber<TOBJ_BOOLEAN>(total, used, object);
        case TOBJ_INT16::TagWord:
            return readNumber<TOBJ_INT16>(total, used, object);
        case TOBJ_UINT16::TagWord:
            return readNumber<TOBJ_UINT16>(total, used, object);
        case TOBJ_INT32::TagWord:
            return readNumber<TOBJ_INT32>(total, used, object);
        case TOBJ_UINT32::TagWord:
            return readNumber<TOBJ_UINT32>(total, used, object);
        case TOBJ_REAL32::TagWord:
            return readNumber<TOBJ_REAL32>(total, used, object);
        case TOBJ_INT64::TagWord:
            return readNumber<TOBJ_INT64>(total, used, object);
        case TOBJ_UINT64::TagWord:
            return readNumber<TOBJ_UINT64>(total, used, object);
        case TOBJ_REAL64::TagWord:
            return readNumber<TOBJ_REAL64>(total, used, object);
        case TOBJ_BEGINOBJECT::TagWord:
            object = std::make_unique<TOBJ_BEGINOBJECT>();
            return CODEC_OK;
        case TOBJ_TBLENTRY::TagWord:
            object = std::make_unique<TOBJ_TBLENTRY>();
            return CODEC_OK;
        case TOBJ_SYS_MSG::TagWord:
            object = std::make_unique<TOBJ_SYS_MSG>();
            return CODEC_OK;
        case TOBJ_ENDOBJECT::TagWord:
            object = std::make_unique<TOBJ_ENDOBJECT>();
            return CODEC_OK;
        case TOBJ_ACK::TagWord:
            object = std::make_unique<TOBJ_ACK>();
            return CODEC_OK;
        case TOBJ_NAK::TagWord:
            object = std::make_unique<TOBJ_NAK>();
            return CODEC_OK;
        case TOBJ_EOF::TagWord:
            object = std::make_unique<TOBJ_EOF>();
            return CODEC_OK;
        default:
            return skipUnknown(tag, total, used, object);
        }
    }

    SHORT_STREAM& m_stream;
};

} // namespace

int parseTagObject(TAGOBJECT* parent, SHORT_STREAM& stream, TAGOBJECT*& tree, uint32_t& consumed)
{
    tree = nullptr;
    consumed = 0;
    int depth = 1;
    for (const TAGOBJECT* ancestor = parent; ancestor; ancestor = ancestor->parent())
        ++depth;

    std::unique_ptr<TAGOBJECT> object;
    uint32_t size = 0;
    CTagParser parser(stream);
    const int result = parser.parse(uint32_t(std::max(stream.wordsLeft(), 0)), depth, object, size);
    if (result != CODEC_OK)
        return result;
    // Appended only once whole, so a failed parse leaves the parent as it was.
    if (parent)
        appendChild(parent, object.get());
    tree = object.release();
    consumed = size;
    return CODEC_OK;
}

void swapWordBytes(void* buffer, size_t wordCount)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < wordCount; ++i) {
        uint16_t word;
        std::memcpy(&word, bytes + 2 * i, sizeof word);
        word = uint16_t(word << 8 | word >> 8);
        std::memcpy(bytes + 2 * i, &word, sizeof word);
    }
}

namespace {

template <typename TWords>
TWords serializeInto(const TAGOBJECT& root)
{
    const uint32_t total = root.totalSize();
    if (total > uint32_t(std::numeric_limits<int32_t>::max()))
        return {};
    TWords words(total);
    MEM_SHORT_STREAM stream(words.data(), int32_t(total), int32_t(total));
    if (root.serialize(stream) != CODEC_OK || stream.position() != int32_t(total))
        return {};
    return words;
}

} // namespace

std::vector<uint16_t> serializeFrame(const TAGOBJECT& root)
{
    return serializeInto<std::vector<uint16_t>>(root);
}

TFrameWords serializeFrameWords(const TAGOBJECT& root)
{
    return serializeInto<TFrameWords>(root);
}

std::vector<uint8_t> serializeFrameBigEndian(const TAGOBJECT& root)
{
    TFrameWords words = serializeFrameWords(root);
    swapWordBytes(words.data(), words.size());
    const auto* first = reinterpret_cast<const uint8_t*>(words.data());
    return std::vector<uint8_t>(first, first + words.size() * 2);
}

int parseFrame(const uint16_t* words, size_t wordCount, std::unique_ptr<TAGOBJECT>& tree)
{
    tree.reset();
    if (wordCount > size_t(std::numeric_limits<int32_t>::max()))
        return CODEC_FRAME_LENGTH;
    MEM_SHORT_STREAM stream(words, int32_t(wordCount));
    TAGOBJECT* root = nullptr;
    uint32_t consumed = 0;
    const int result = parseTagObject(nullptr, stream, root, consumed);
    std::unique_ptr<TAGOBJECT> owned(root);
    if (result != CODEC_OK)
        return result;
    if (consumed != wordCount)
        return CODEC_FRAME_LENGTH;
    tree = std::move(owned);
    return CODEC_OK;
}

int parseFrameBigEndian(const void* bytes, size_t byteCount, std::unique_ptr<TAGOBJECT>& tree)
{
    tree.reset();
    if (byteCount % 2 != 0)
        return CODEC_FRAME_LENGTH;
    std::vector<uint16_t> words(byteCount / 2);
    if (!words.empty())
        std::memcpy(words.data(), bytes, byteCount);
    swapWordBytes(words.data(), words.size());
    return parseFrame(words.data(), words.size(), tree);
}

} // namespace TLV_Kovlink
