/*
 * Appends commands to a word vector owned by the caller and gives each command the next opcode
 * index. The counter moves by one per command, not per word, and stays put for pen selections and
 * float words. mapIndex runs before the append and the increment, so its throw leaves output and
 * counter untouched.
 */
#include "Vectane/serialization/SerializationState.h"

#include <cstring>

namespace Vectane {

namespace {
constexpr uint16_t PEN_SELECT_WORD = 0x240A;
}

CSerializationState::CSerializationState(TWords& output, TIndexMap* indexMap)
    : m_output(output)
    , m_indexMap(indexMap)
{
}

void CSerializationState::addPenSelect(uint16_t pen)
{
    if (pen == NO_PEN || pen == m_currentPen)
        return;
    m_output.push_back(PEN_SELECT_WORD);
    m_output.push_back(pen);
    m_currentPen = pen;
}

void CSerializationState::mapIndex(uint32_t oldIndex)
{
    if (m_indexMap == nullptr || oldIndex == UNASSIGNED_OPCODE_INDEX)
        return;
    if (oldIndex >= m_indexMap->size())
        throw "memory corruption";
    (*m_indexMap)[oldIndex] = m_nextIndex;
}

uint32_t CSerializationState::addOpcode(uint16_t word, uint32_t oldIndex)
{
    mapIndex(oldIndex);
    m_output.push_back(word);
    return m_nextIndex++;
}

void CSerializationState::addFloat(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // 1.0f has the bits 0x3F800000 and becomes 0x3F80, 0x0000.
    m_output.push_back(static_cast<uint16_t>(bits >> 16));
    m_output.push_back(static_cast<uint16_t>(bits & 0xFFFFu));
}

uint32_t CSerializationState::addRawElement(const TWords& words, uint32_t oldIndex)
{
    mapIndex(oldIndex);
    m_output.insert(m_output.end(), words.begin(), words.end());
    return m_nextIndex++;
}

} // namespace Vectane
