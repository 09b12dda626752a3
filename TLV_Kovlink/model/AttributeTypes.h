#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace TLV_Kovlink {

// One attribute type the controller announced ("GetAttributeList").
class CAttributeType : public CTELVORObject {
public:
    CAttributeType() = default;
    CAttributeType(int32_t id, std::string name, int32_t type) : id(id), name(std::move(name)), type(type) {}

    int32_t id = -1;
    std::string name;
    int32_t type = 0;
};

// The controller's attribute types by id; an id announced again replaces its entry.
class CAttributeTypes : public CTELVORObject {
public:
    void set(const CAttributeType& attributeType) { m_types[attributeType.id] = attributeType; }
    void clear() { m_types.clear(); }
    size_t size() const { return m_types.size(); }
    // The type of that id, or none.
    const CAttributeType* find(int32_t id) const;
    // The first type in id order with exactly that name, or none.
    const CAttributeType* findByName(const std::string& name) const;

private:
    std::map<int32_t, CAttributeType> m_types;
};

} // namespace TLV_Kovlink
