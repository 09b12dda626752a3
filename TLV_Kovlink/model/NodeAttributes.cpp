/*
 * Stores a node's attributes by id and ignores a null one. A lookup returns a reference, which
 * ends when that id is set again.
 */
#include "TLV_Kovlink/model/NodeAttributes.h"

namespace TLV_Kovlink {

void CAttributesMap::setAttribute(std::unique_ptr<CAttribute> attribute)
{
    if (!attribute)
        return;
    const int32_t id = attribute->id();
    m_attributes[id] = std::move(attribute);
}

const CAttribute& CAttributesMap::findAttribute(int32_t id) const
{
    const auto found = m_attributes.find(id);
    return found != m_attributes.end() ? *found->second : m_default;
}

} // namespace TLV_Kovlink
