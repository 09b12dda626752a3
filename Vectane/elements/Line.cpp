/*
 * Writes the two ends of a line as move-to or line-to commands, through one helper that puts out
 * pen, command word and coordinates. The serialize methods store the new opcode indices in the
 * line; the copy methods pass no old index and drop the new one.
 */
#include "Vectane/elements/Line.h"

#include "Vectane/elements/Opcodes.h"
#include "Vectane/serialization/SerializationState.h"

#include <utility>

namespace Vectane {

namespace {
uint32_t writePoint(const TPoint& p, uint16_t pen, uint32_t oldIndex, uint16_t word2D, uint16_t word3D,
                    CSerializationState& state)
{
    state.addPenSelect(pen);
    const bool threeD = p.z() != 0.0f;
    const uint32_t index = state.addOpcode(threeD ? word3D : word2D, oldIndex);
    state.addFloat(p.x());
    state.addFloat(p.y());
    if (threeD)
        state.addFloat(p.z());
    return index;
}
} // namespace

void CLine::reverse()
{
    // The end pen draws the segment, so swapping the pens too would change how it is drawn.
    std::swap(m_position, m_endPosition);
    std::swap(m_opcodeIndex, m_endOpcodeIndex);
}

void CLine::serializeStartPointAsMoveTo(CSerializationState& state)
{
    m_opcodeIndex = writePoint(m_position, m_penNumber, m_opcodeIndex, Opcode::MOVE_TO_2D, Opcode::MOVE_TO_3D, state);
}

void CLine::serializeStartPointAsLineTo(CSerializationState& state)
{
    m_opcodeIndex = writePoint(m_position, m_penNumber, m_opcodeIndex, Opcode::LINE_TO_2D, Opcode::LINE_TO_3D, state);
}

void CLine::serializeEndPointAsLineTo(CSerializationState& state)
{
    // Must run before the end is written, while the last command is still the start point: with
    // next index 8 the start gets 7 and the end 8.
    m_opcodeIndex = state.getNextIndex() - 1;
    m_endOpcodeIndex =
        writePoint(m_endPosition, m_endPenNumber, m_endOpcodeIndex, Opcode::LINE_TO_2D, Opcode::LINE_TO_3D, state);
}

void CLine::copyMoveTo(CSerializationState& state) const
{
    writePoint(m_position, m_penNumber, UNASSIGNED_OPCODE_INDEX, Opcode::MOVE_TO_2D, Opcode::MOVE_TO_3D, state);
}

void CLine::copyLineTo(CSerializationState& state) const
{
    writePoint(m_endPosition, m_endPenNumber, UNASSIGNED_OPCODE_INDEX, Opcode::LINE_TO_2D, Opcode::LINE_TO_3D, state);
}

} // namespace Vectane
