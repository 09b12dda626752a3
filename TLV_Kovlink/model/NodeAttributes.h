#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace TLV_Kovlink {

// One attribute of a node: the controller's attribute-type id and whether it
// is one of the node's internal attributes.
class CAttribute : public CTELVORObject {
public:
    CAttribute(int32_t id = 0, bool internal = false) : m_id(id), m_internal(internal) {}
    int32_t id() const { return m_id; }
    bool isInternal() const { return m_internal; }

private:
    int32_t m_id;
    bool m_internal;
};

class CIntAttribute : public CAttribute {
public:
    CIntAttribute(int32_t id, bool internal, int32_t value, bool boolean)
        : CAttribute(id, internal), m_value(value), m_boolean(boolean) {}
    int32_t value() const { return m_value; }
    bool isBoolean() const { return m_boolean; }

private:
    int32_t m_value;
    bool m_boolean;
};

class CStringAttribute : public CAttribute {
public:
    CStringAttribute(int32_t id, bool internal, std::string text)
        : CAttribute(id, internal), m_text(std::move(text)) {}
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// A node's attributes by id; owns them. A failed lookup gives the empty
// default attribute (id 0).
class CAttributesMap {
public:
    virtual ~CAttributesMap() = default;
    // An attribute with an id already present replaces the stored one.
    virtual void setAttribute(std::unique_ptr<CAttribute> attribute);
    virtual const CAttribute& findAttribute(int32_t id) const;
    size_t size() const { return m_attributes.size(); }

private:
    std::map<int32_t, std::unique_ptr<CAttribute>> m_attributes;
    CAttribute m_default;
};

} // namespace TLV_Kovlink
