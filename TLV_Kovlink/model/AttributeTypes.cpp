#include "TLV_Kovlink/model/AttributeTypes.h"

namespace TLV_Kovlink {

const CAttributeType* CAttributeTypes::find(int32_t id) const
{
    const auto found = m_types.find(id);
    return found == m_types.end() ? nullptr : &found->second;
}

const CAttributeType* CAttributeTypes::findByName(const std::string& name) const
{
    for (const auto& entry : m_types)
        if (entry.second.name == name)
            return &entry.second;
    return nullptr;
}

} // namespace TLV_Kovlink
