#pragma once

#include "TLV_Kovlink/codec/TagObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TLV_Kovlink {

// Base of the tag types without payload; children may follow the long forms.
template <uint16_t TagWordValue, uint16_t OwnWords>
class TagPlain : public TAGOBJECT {
public:
    static constexpr uint16_t TagWord = TagWordValue;
    static constexpr uint16_t Type = TagWordValue & 0x0FFF;
    TagPlain() : TAGOBJECT(TagWord, Type, OwnWords) {}
};

// Base of the tag types that hold one number: one word, a 32-bit value as two
// words (high half first) or a 64-bit value as four words (most significant
// first). Floating-point values travel as their IEEE-754 bit patterns.
template <class Value, uint16_t TagWordValue>
class TagNumber : public TAGOBJECT {
public:
    static constexpr uint16_t TagWord = TagWordValue;
    static constexpr uint16_t Type = TagWordValue & 0x0FFF;
    static constexpr uint16_t ValueWords = sizeof(Value) <= 2 ? 1 : uint16_t(sizeof(Value) / 2);

    explicit TagNumber(Value number = Value()) : TAGOBJECT(TagWord, Type, uint16_t(1 + ValueWords)), value(number) {}

    int writePayload(SHORT_STREAM& stream) const override;

    Value value;
};

class TOBJ_ENDOBJECT final : public TagPlain<0x1000, 1> {};
class TOBJ_BEGINOBJECT final : public TagPlain<TAG_BEGINOBJECT, 3> {};
class TOBJ_TBLENTRY final : public TagPlain<TAG_TBLENTRY, 3> {};
class TOBJ_SYS_MSG final : public TagPlain<TAG_SYS_MSG, 3> {};
class TOBJ_ACK final : public TagPlain<0x1016, 1> {};
class TOBJ_NAK final : public TagPlain<0x1017, 1> {};
class TOBJ_EOF final : public TagPlain<0x1FFF, 1> {};

// BOOLEAN reads any non-zero word as true and writes 0 or 1.
class TOBJ_BOOLEAN final : public TagNumber<bool, 0x2004> { using TagNumber::TagNumber; };
class TOBJ_INT16 final : public TagNumber<int16_t, 0x2005> { using TagNumber::TagNumber; };
class TOBJ_UINT16 final : public TagNumber<uint16_t, 0x2006> { using TagNumber::TagNumber; };
class TOBJ_INT32 final : public TagNumber<int32_t, 0x3007> { using TagNumber::TagNumber; };
class TOBJ_UINT32 final : public TagNumber<uint32_t, 0x3008> { using TagNumber::TagNumber; };
class TOBJ_REAL32 final : public TagNumber<float, 0x3009> { using TagNumber::TagNumber; };
class TOBJ_INT64 final : public TagNumber<int64_t, 0x5018> { using TagNumber::TagNumber; };
class TOBJ_UINT64 final : public TagNumber<uint64_t, 0x5019> { using TagNumber::TagNumber; };
class TOBJ_REAL64 final : public TagNumber<double, 0x501D> { using TagNumber::TagNumber; };

// Long-form objects with one word (BUTTON, ICON).
template <uint16_t TypeValue>
class TagWordValue : public TAGOBJECT {
public:
    static constexpr uint16_t TagWord = TypeValue;
    static constexpr uint16_t Type = TypeValue;
    explicit TagWordValue(uint16_t word = 0) : TAGOBJECT(TagWord, Type, 4), value(word) {}
    int writePayload(SHORT_STREAM& stream) const override;
    uint16_t value;
};

class TOBJ_BUTTON final : public TagWordValue<TAG_BUTTON> { using TagWordValue::TagWordValue; };
class TOBJ_ICON final : public TagWordValue<TAG_ICON> { using TagWordValue::TagWordValue; };

class TOBJ_TABLE final : public TAGOBJECT {
public:
    static constexpr uint16_t TagWord = TAG_TABLE;
    static constexpr uint16_t Type = TAG_TABLE;
    TOBJ_TABLE(uint16_t word0 = 0, uint16_t word1 = 0, uint16_t word2 = 0);
    int writePayload(SHORT_STREAM& stream) const override;
    uint16_t words[3];
};

class TOBJ_DIALOG final : public TAGOBJECT {
public:
    static constexpr uint16_t TagWord = TAG_DIALOG;
    static constexpr uint16_t Type = TAG_DIALOG;
    TOBJ_DIALOG(uint16_t word0 = 0, uint16_t word1 = 0);
    int writePayload(SHORT_STREAM& stream) const override;
    uint16_t words[2];
};

// NAME and STRING: a text packed two characters per word, first character in
// the high byte, always followed by a NUL; (length + 2) / 2 text words.
template <uint16_t TypeValue>
class TagText : public TAGOBJECT {
public:
    static constexpr uint16_t TagWord = TypeValue;
    static constexpr uint16_t Type = TypeValue;
    explicit TagText(const char* text = "");
    // The text up to its first NUL.
    explicit TagText(const std::string& text);

    uint32_t ownSize() const override;
    int writePayload(SHORT_STREAM& stream) const override;

    const std::string& text() const { return m_text; }
    const char* c_str() const { return m_text.c_str(); }
    void setText(std::string text);

    // Number of words a text of `length` characters occupies.
    static uint32_t textWords(size_t length) { return uint32_t((length + 2) / 2); }

private:
    std::string m_text;
};

class TOBJ_NAME final : public TagText<TAG_NAME> { using TagText::TagText; };
class TOBJ_STRING final : public TagText<TAG_STRING> { using TagText::TagText; };

// Binary data as n words. `odd`: the data is an odd number of bytes and the
// last word's low byte is padding. `borrowed`: the data belongs to someone
// else and is not freed.
class TOBJ_BIN final : public TAGOBJECT {
public:
    static constexpr uint16_t TagWord = TAG_BIN;
    static constexpr uint16_t Type = TAG_BIN;
    static constexpr uint16_t FLAG_ODD = 0x0001;
    static constexpr uint16_t FLAG_BORROWED = 0x8000;

    TOBJ_BIN();
    // Takes `data` (allocated with new[]) unless `flags` has FLAG_BORROWED.
    TOBJ_BIN(uint16_t* data, uint32_t wordCount, uint16_t flags);
    TOBJ_BIN(std::unique_ptr<uint16_t[]> data, uint32_t wordCount, bool odd);
    ~TOBJ_BIN() override;

    // A BIN holding a copy of `byteCount` bytes, packed high byte first; none
    // when the bytes do not fit in a frame.
    static std::unique_ptr<TOBJ_BIN> fromBytes(const void* bytes, size_t byteCount);

    uint32_t ownSize() const override;
    int writePayload(SHORT_STREAM& stream) const override;

    const uint16_t* data() const { return m_data; }
    uint16_t* data() { return m_data; }
    uint32_t wordCount() const { return m_wordCount; }
    bool isOdd() const { return m_odd; }
    bool isBorrowed() const { return m_borrowed; }
    // The flags word as written: odd in bit 0, borrowed in bit 15.
    uint16_t flags() const;
    // The data bytes, high byte of each word first, without the pad byte.
    size_t byteCount() const;
    std::vector<uint8_t> bytes() const;

private:
    uint16_t* m_data = nullptr;
    uint32_t m_wordCount = 0;
    bool m_odd = false;
    bool m_borrowed = false;
};

// Head of a REQUEST frame. The library always sends both part words 1 and flags 0.
class TOBJ_REQUEST final : public TAGOBJECT {
public:
    static constexpr uint16_t TagWord = TAG_REQUEST;
    static constexpr uint16_t Type = TAG_REQUEST;
    explicit TOBJ_REQUEST(uint16_t flags = 0);
    void walk(void* argument) override;
    int writePayload(SHORT_STREAM& stream) const override;

    uint32_t requestId = 0;
    uint16_t partWord1 = 1; // number of pieces
    uint16_t partWord2 = 1; // number of this piece, from 1
    uint16_t flags;
};

// Head of a RESPONSE frame: the id of the request answered, part words, flags, status.
class TOBJ_RESPONSE final : public TAGOBJECT {
public:
    static constexpr uint16_t TagWord = TAG_RESPONSE;
    static constexpr uint16_t Type = TAG_RESPONSE;
    explicit TOBJ_RESPONSE(uint16_t flags = 0);
    void walk(void* argument) override;
    int writePayload(SHORT_STREAM& stream) const override;

    uint32_t requestId = 0;
    uint16_t partWord1 = 1;
    uint16_t partWord2 = 1;
    uint16_t flags;
    uint16_t status = 0;
};

// An object the parser did not recognise: it keeps the received tag word and
// the announced size and skipped the payload. Written back as its tag word,
// size words for a long form, and zero words up to the announced size.
class TOBJ_UNKNOWN final : public TAGOBJECT {
public:
    static constexpr uint16_t Type = TAG_UNKNOWN;
    TOBJ_UNKNOWN(uint16_t tagWord, uint32_t announcedSize);
    uint32_t totalSize() const override;
    uint32_t ownSize() const override;
    int writePayload(SHORT_STREAM& stream) const override;

private:
    uint32_t m_announcedSize;
};

} // namespace TLV_Kovlink
