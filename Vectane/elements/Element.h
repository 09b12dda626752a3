#pragma once

#include "Vectane/VectaneGlobal.h"
#include "Vectane/VectaneTypes.h"

namespace Vectane {

// Any element that stands for one or two opcodes of a word stream and
// remembers their opcode index.
class VECTANE_EXPORT CElement
{
public:
    CElement() = default;
    explicit CElement(uint32_t index)
        : m_opcodeIndex(index)
    {
    }

    uint32_t getOpcodeIndex() const { return m_opcodeIndex; }
    void setOpcodeIndex(uint32_t index) { m_opcodeIndex = index; }

protected:
    uint32_t m_opcodeIndex = UNASSIGNED_OPCODE_INDEX;
};

} // namespace Vectane
