#pragma once

#include "Vectane/elements/DrawingElement.h"

namespace Vectane {

class CSerializationState;

// One dot command.
class VECTANE_EXPORT CDot : public CDrawingElement
{
public:
    CDot(const TPoint& position, uint16_t pen, uint32_t index)
        : CDrawingElement(position, pen, index)
    {
    }

    // Writes the dot and takes the new opcode index.
    void serialize(CSerializationState& state);
    // Writes the same words without touching the dot or the index map.
    void copy(CSerializationState& state) const;
};

} // namespace Vectane
