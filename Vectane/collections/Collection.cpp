#include "Vectane/collections/Collection.h"

#include <algorithm>

namespace Vectane {

void CCollection::addIndex(uint32_t index)
{
    if (index == UNASSIGNED_OPCODE_INDEX)
        return;
    m_minOpcodeIndex = std::min(m_minOpcodeIndex, index);
    m_maxOpcodeIndex = std::max(m_maxOpcodeIndex, index);
}

void CCollection::resetIndexRange()
{
    m_minOpcodeIndex = UNASSIGNED_OPCODE_INDEX;
    m_maxOpcodeIndex = 0;
}

bool CCollection::storeOpcodeType(std::vector<EOpcodeType>& types, uint32_t index, EOpcodeType type, bool& complete)
{
    if (index == UNASSIGNED_OPCODE_INDEX)
        return false;
    if (index < types.size())
        types[index] = type;
    else
        complete = false;
    return true;
}

uint16_t CCollection::getLastPenNumber() const
{
    return NO_PEN;
}

uint32_t CCollection::getUnsupportedOpcodeCount() const
{
    return 0;
}

} // namespace Vectane
