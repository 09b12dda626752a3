#pragma once

#include "TLV_Kovlink/codec/CodecResult.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace TLV_Kovlink {

class SHORT_STREAM;

// Type codes of the tag objects (the low twelve bits of a tag word).
enum ETagType : uint16_t {
    TAG_ENDOBJECT = 0x000,
    TAG_BEGINOBJECT = 0x001,
    TAG_NAME = 0x002,
    TAG_STRING = 0x003,
    TAG_BOOLEAN = 0x004,
    TAG_INT16 = 0x005,
    TAG_UINT16 = 0x006,
    TAG_INT32 = 0x007,
    TAG_UINT32 = 0x008,
    TAG_REAL32 = 0x009,
    TAG_TABLE = 0x00A,
    TAG_TBLENTRY = 0x00B,
    TAG_DIALOG = 0x00C,
    TAG_BUTTON = 0x00D,
    TAG_ICON = 0x00E,
    TAG_REQUEST = 0x00F,
    TAG_ACK = 0x016,
    TAG_NAK = 0x017,
    TAG_INT64 = 0x018,
    TAG_UINT64 = 0x019,
    TAG_BIN = 0x01A,
    TAG_UNKNOWN = 0x01B,
    TAG_RESPONSE = 0x01C,
    TAG_REAL64 = 0x01D,
    TAG_SYS_MSG = 0xF80,
    TAG_EOF = 0xFFF
};

// A tag word at or above this value is a short form: its top four bits hold the
// object's total size in words. Below it, two size words follow the tag word.
constexpr uint16_t TAG_SHORT_FORM_LIMIT = 0x1000;
// Received frames nest no deeper than this; deeper frames are refused.
constexpr int TAG_MAX_DEPTH = 256;

inline bool isShortFormTag(uint16_t tagWord) { return tagWord >= TAG_SHORT_FORM_LIMIT; }

// One node of a tag-object tree. A parent owns its children: destroying an
// object destroys its subtree first, then unlinks it from its parent and
// siblings. Trees are used by one thread at a time.
class TAGOBJECT {
public:
    TAGOBJECT(const TAGOBJECT&) = delete;
    TAGOBJECT& operator=(const TAGOBJECT&) = delete;
    virtual ~TAGOBJECT();

    // Hands `argument` down the subtree; has no effect of its own. REQUEST and
    // RESPONSE end the walk at once.
    virtual void walk(void* argument);
    // Total size in words: the size nibble of a short form, otherwise the own
    // size plus the total sizes of all children.
    virtual uint32_t totalSize() const;
    // Words the object itself occupies: tag word, size words, payload.
    virtual uint32_t ownSize() const;
    // Writes the payload words only (no tag or size words); containers write nothing.
    virtual int writePayload(SHORT_STREAM& stream) const;

    // Writes the whole subtree: tag word, size words of a long form, payload,
    // children in order. 0 or the stream's error.
    int serialize(SHORT_STREAM& stream) const;

    // The tag word as written: the whole word for short forms, the bare type for
    // long forms (for TOBJ_UNKNOWN the word that was received).
    uint16_t tagWord() const { return m_tagWord; }
    // The type code of the object's class (TAG_UNKNOWN for TOBJ_UNKNOWN).
    uint16_t type() const { return m_type; }

    TAGOBJECT* parent() const { return m_parent; }
    TAGOBJECT* firstChild() const { return m_firstChild; }
    TAGOBJECT* lastChild() const { return m_lastChild; }
    TAGOBJECT* previousSibling() const { return m_previousSibling; }
    TAGOBJECT* nextSibling() const { return m_nextSibling; }
    // Number of children (walks the list).
    int childCount() const;
    // The child at `index`, or none.
    TAGOBJECT* child(int index) const;

    // Appends an owned child and returns it (none when `child` is none).
    template <class T>
    T* addChild(std::unique_ptr<T> child);
    // Creates a child in place: tree->addChild<TOBJ_NAME>("SetBitmap").
    template <class T, class... Args>
    T* addChild(Args&&... args);

protected:
    TAGOBJECT(uint16_t tagWord, uint16_t type, uint16_t ownSize);

private:
    friend int appendChild(TAGOBJECT* parent, TAGOBJECT* child);

    TAGOBJECT* m_parent = nullptr;
    TAGOBJECT* m_firstChild = nullptr;
    TAGOBJECT* m_lastChild = nullptr;
    TAGOBJECT* m_previousSibling = nullptr;
    TAGOBJECT* m_nextSibling = nullptr;
    uint16_t m_ownSize;
    uint16_t m_tagWord;
    uint16_t m_type;
};

// Appends `child` (and any siblings already linked behind it) at the end of
// parent's children; the parent takes ownership. 0, or CODEC_NO_CHILD (-6) and
// nothing changed when child or parent is none, or child already has a parent.
int appendChild(TAGOBJECT* parent, TAGOBJECT* child);

// The object as class T when its type matches, else none.
template <class T>
T* tagCast(TAGOBJECT* object)
{
    return object && object->type() == T::Type ? static_cast<T*>(object) : nullptr;
}

template <class T>
const T* tagCast(const TAGOBJECT* object)
{
    return object && object->type() == T::Type ? static_cast<const T*>(object) : nullptr;
}

template <class T>
T* TAGOBJECT::addChild(std::unique_ptr<T> child)
{
    T* raw = child.get();
    if (appendChild(this, raw) != CODEC_OK)
        return nullptr;
    child.release();
    return raw;
}

template <class T, class... Args>
T* TAGOBJECT::addChild(Args&&... args)
{
    return addChild(std::make_unique<T>(std::forward<Args>(args)...));
}

} // namespace TLV_Kovlink
