#include "TLV_Kovlink/codec/TagObject.h"

#include "TLV_Kovlink/codec/ShortStream.h"

namespace TLV_Kovlink {

TAGOBJECT::TAGOBJECT(uint16_t tagWord, uint16_t type, uint16_t ownSize)
    : m_ownSize(ownSize)
    , m_tagWord(tagWord)
    , m_type(type)
{
}

TAGOBJECT::~TAGOBJECT()
{
    // Each child unlinks itself from this object as it goes.
    while (m_firstChild)
        delete m_firstChild;

    if (m_previousSibling)
        m_previousSibling->m_nextSibling = m_nextSibling;
    if (m_nextSibling)
        m_nextSibling->m_previousSibling = m_previousSibling;
    if (m_parent) {
        if (m_parent->m_firstChild == this)
            m_parent->m_firstChild = m_nextSibling;
        if (m_parent->m_lastChild == this)
            m_parent->m_lastChild = m_previousSibling;
    }
}

void TAGOBJECT::walk(void* argument)
{
    for (TAGOBJECT* child = m_firstChild; child; child = child->m_nextSibling)
        child->walk(argument);
}

uint32_t TAGOBJECT::totalSize() const
{
    if (isShortFormTag(m_tagWord))
        return m_tagWord >> 12;
    uint32_t total = ownSize();
    for (const TAGOBJECT* child = m_firstChild; child; child = child->m_nextSibling)
        total += child->totalSize();
    return total;
}

uint32_t TAGOBJECT::ownSize() const
{
    return m_ownSize;
}

int TAGOBJECT::writePayload(SHORT_STREAM&) const
{
    return CODEC_OK;
}

int TAGOBJECT::serialize(SHORT_STREAM& stream) const
{
    int result = stream.writeWord(m_tagWord);
    if (result != CODEC_OK)
        return result;
    if (!isShortFormTag(m_tagWord)) {
        const uint32_t total = totalSize();
        const uint16_t sizeWords[2] = {uint16_t(total >> 16), uint16_t(total & 0xFFFF)};
        result = stream.writeWords(sizeWords, 2);
        if (result != CODEC_OK)
            return result;
    }
    result = writePayload(stream);
    if (result != CODEC_OK)
        return result;
    for (const TAGOBJECT* child = m_firstChild; child; child = child->m_nextSibling) {
        result = child->serialize(stream);
        if (result != CODEC_OK)
            return result;
    }
    return CODEC_OK;
}

int TAGOBJECT::childCount() const
{
    int count = 0;
    for (const TAGOBJECT* child = m_firstChild; child; child = child->m_nextSibling)
        ++count;
    return count;
}

TAGOBJECT* TAGOBJECT::child(int index) const
{
    if (index < 0)
        return nullptr;
    TAGOBJECT* child = m_firstChild;
    while (child && index-- > 0)
        child = child->m_nextSibling;
    return child;
}

int appendChild(TAGOBJECT* parent, TAGOBJECT* child)
{
    // A child that already sits in a tree belongs to that tree; taking it here
    // would leave its old parent with dangling links.
    if (!parent || !child || child->m_parent || child->m_previousSibling)
        return CODEC_NO_CHILD;
    for (const TAGOBJECT* ancestor = parent; ancestor; ancestor = ancestor->m_parent) {
        if (ancestor == child)
            return CODEC_NO_CHILD;
    }

    TAGOBJECT* last = child;
    for (;;) {
        // A chain of siblings linked behind the child comes along.
        last->m_parent = parent;
        if (!last->m_nextSibling)
            break;
        last = last->m_nextSibling;
    }
    if (parent->m_lastChild) {
        parent->m_lastChild->m_nextSibling = child;
        child->m_previousSibling = parent->m_lastChild;
    } else {
        parent->m_firstChild = child;
    }
    parent->m_lastChild = last;
    return CODEC_OK;
}

} // namespace TLV_Kovlink
