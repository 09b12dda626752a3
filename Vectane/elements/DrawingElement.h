#pragma once

#include "Vectane/elements/Element.h"

namespace Vectane {

// An element with a position and a pen. It is 3D exactly when z is not 0.0
// (so -0.0 counts as 2D); nothing else records the dimension.
class VECTANE_EXPORT CDrawingElement : public CElement
{
public:
    CDrawingElement(const TPoint& position, uint16_t pen, uint32_t index)
        : CElement(index)
        , m_position(position)
        , m_penNumber(pen)
    {
    }

    const TPoint& getPosition() const { return m_position; }
    uint16_t getPenNumber() const { return m_penNumber; }
    void setPenNumber(uint16_t pen) { m_penNumber = pen; }
    bool is3D() const { return m_position.z() != 0.0f; }

    // Stores the position; resetIndex makes the element unassigned. The pen is
    // never touched.
    void setPoint(const TPoint& position, bool resetIndex)
    {
        m_position = position;
        if (resetIndex)
            m_opcodeIndex = UNASSIGNED_OPCODE_INDEX;
    }

protected:
    TPoint m_position;
    uint16_t m_penNumber;
};

} // namespace Vectane
