#pragma once

#include "Vectane/elements/DrawingElement.h"

namespace Vectane {

class CSerializationState;

// One straight segment of a sub-path. The inherited fields describe the start
// point; the end point has its own position, pen and opcode index. The end pen
// is the pen the segment is drawn with.
class VECTANE_EXPORT CLine : public CDrawingElement
{
public:
    CLine(const TPoint& start, const TPoint& end, uint16_t startPen, uint16_t endPen,
          uint32_t startIndex, uint32_t endIndex)
        : CDrawingElement(start, startPen, startIndex)
        , m_endPosition(end)
        , m_endPenNumber(endPen)
        , m_endOpcodeIndex(endIndex)
    {
    }

    const TPoint& getEndPosition() const { return m_endPosition; }
    uint16_t getEndPenNumber() const { return m_endPenNumber; }
    void setEndPenNumber(uint16_t pen) { m_endPenNumber = pen; }
    uint32_t getEndOpcodeIndex() const { return m_endOpcodeIndex; }
    void setEndOpcodeIndex(uint32_t index) { m_endOpcodeIndex = index; }
    bool isEnd3D() const { return m_endPosition.z() != 0.0f; }

    void setEndPoint(const TPoint& position) { m_endPosition = position; }
    void setEndPoint(const TPoint& position, uint32_t index)
    {
        m_endPosition = position;
        m_endOpcodeIndex = index;
    }

    // Swaps the positions and the opcode indices of start and end; the pens
    // stay where they are.
    void reverse();

    void serializeStartPointAsMoveTo(CSerializationState& state);
    void serializeStartPointAsLineTo(CSerializationState& state);
    // The start index becomes the index of the command written just before
    // (this line's start point), then the end is written as a line-to.
    void serializeEndPointAsLineTo(CSerializationState& state);
    void copyMoveTo(CSerializationState& state) const;
    void copyLineTo(CSerializationState& state) const;

private:
    TPoint m_endPosition;
    uint16_t m_endPenNumber;
    uint32_t m_endOpcodeIndex;
};

} // namespace Vectane
