/*
 * Writes a dot as a pen select and a dot command through one helper, which serialize and copy
 * share so that both give the same words.
 */
#include "Vectane/elements/Dot.h"

#include "Vectane/elements/Opcodes.h"
#include "Vectane/serialization/SerializationState.h"

namespace Vectane {

namespace {
void writeDot(const CDot& dot, uint32_t oldIndex, CSerializationState& state, uint32_t* newIndex)
{
    state.addPenSelect(dot.getPenNumber());
    const bool threeD = dot.is3D();
    // The old index goes in with the command, so the state can relate it to the new one.
    const uint32_t index = state.addOpcode(threeD ? Opcode::DOT_3D : Opcode::DOT_2D, oldIndex);
    if (newIndex)
        *newIndex = index;
    state.addFloat(dot.getPosition().x());
    state.addFloat(dot.getPosition().y());
    if (threeD)
        state.addFloat(dot.getPosition().z());
}
} // namespace

void CDot::serialize(CSerializationState& state)
{
    uint32_t index = m_opcodeIndex;
    writeDot(*this, m_opcodeIndex, state, &index);
    m_opcodeIndex = index;
}

void CDot::copy(CSerializationState& state) const
{
    // Passing no old index and no place for the new one keeps the dot unchanged.
    writeDot(*this, UNASSIGNED_OPCODE_INDEX, state, nullptr);
}

} // namespace Vectane
