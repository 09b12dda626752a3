/*
 * Writes the kept words as one raw element and stores the index returned.
 */
#include "Vectane/elements/UnsupportedElement.h"

#include "Vectane/serialization/SerializationState.h"

namespace Vectane {

void CUnsupportedElement::serialize(CSerializationState& state)
{
    m_opcodeIndex = state.addRawElement(m_words, m_opcodeIndex);
}

} // namespace Vectane
