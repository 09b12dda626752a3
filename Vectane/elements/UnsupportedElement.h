#pragma once

#include "Vectane/elements/Element.h"

namespace Vectane {

class CSerializationState;

// One command that the library does not interpret, kept as its complete words
// (command word first) and written back unchanged.
class VECTANE_EXPORT CUnsupportedElement : public CElement
{
public:
    CUnsupportedElement(const TWords& words, uint32_t index)
        : CElement(index)
        , m_words(words)
    {
    }
    CUnsupportedElement(const CUnsupportedElement&) = default;
    CUnsupportedElement(CUnsupportedElement&&) = default;
    CUnsupportedElement& operator=(const CUnsupportedElement&) = default;
    CUnsupportedElement& operator=(CUnsupportedElement&&) = default;

    const TWords& getBinaryElementData() const { return m_words; }
    virtual void serialize(CSerializationState& state);

private:
    TWords m_words;
};

} // namespace Vectane
