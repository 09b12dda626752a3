#pragma once

#include "Vectane/VectaneGlobal.h"
#include "Vectane/VectaneTypes.h"

namespace Vectane {

// The writer's state of one raw-lines word stream: every element and
// collection that writes itself appends its commands here and receives the new
// opcode index of each command. Refers to the output and the map, owns neither.
class VECTANE_EXPORT CSerializationState
{
public:
    // Words are appended to what output already holds; indexMap may be null.
    explicit CSerializationState(TWords& output, TIndexMap* indexMap = nullptr);

    // Writes 0x240A and the pen when the pen is a real pen and differs from
    // the one the output has selected so far ("no pen" at the start, so that a
    // first pen 0 survives a round trip).
    void addPenSelect(uint16_t pen);
    // Appends one command word, maps oldIndex -> the new index and returns the
    // new index. Throws the string "memory corruption" (const char*) when a map
    // is present and oldIndex is assigned but not below the map's size; nothing
    // is appended then.
    uint32_t addOpcode(uint16_t word, uint32_t oldIndex);
    // One float as two words, high word first.
    void addFloat(float value);
    // A whole uninterpreted command, mapped and numbered like addOpcode.
    uint32_t addRawElement(const TWords& words, uint32_t oldIndex);

    uint32_t getNextIndex() const { return m_nextIndex; }
    uint16_t getCurrentPen() const { return m_currentPen; }

private:
    void mapIndex(uint32_t oldIndex);

    uint32_t m_nextIndex = 0;
    TWords& m_output;
    uint16_t m_currentPen = NO_PEN;
    TIndexMap* m_indexMap = nullptr;
};

} // namespace Vectane
