#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/sysmsg/SystemMessageParameter.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TLV_Kovlink {

// A node of a system-message tree: a message or a context, with a nesting
// level, an id from the library-wide counter and the controller it came from.
class CSystemMessageBase : public CTELVORObject {
public:
    static constexpr int32_t NO_PENDING_CALLBACKS = 2147483647;

    ~CSystemMessageBase() override;

    // The XML declaration and the opening SYSMESSAGE tag, and its closing tag.
    virtual std::string getXmlHeader() const;
    virtual std::string getXmlFooter() const;
    // The text made safe for an XML attribute value: the five special
    // characters escaped, characters that XML 1.0 forbids dropped.
    virtual std::string escapeXml(const std::string& text) const;
    // Places `message` by its level below the nearest object above it: below
    // the last child when that child's level is higher, else as a child of
    // this object, so that no level the controller sends loses the message.
    virtual void addChild(std::unique_ptr<CSystemMessageBase> message);
    virtual const std::string& getName() const { return m_name; }
    virtual int32_t getLevel() const { return m_level; }
    virtual void setLevel(int32_t level) { m_level = level; }
    virtual uint32_t getId() const { return m_id; }
    virtual void setPendingCount(int32_t count) { m_pendingCount = count; }
    virtual int32_t getPendingCount() const { return m_pendingCount; }
    virtual std::string toRawText() const;
    virtual std::string toXml() const;

    // A deep copy that keeps the message id.
    virtual std::unique_ptr<CSystemMessageBase> clone() const = 0;

    int32_t controllerHandle() const { return m_controllerHandle; }
    const std::vector<std::unique_ptr<CSystemMessageBase>>& children() const { return m_children; }

    // The forms of the object as if its level were `level`; children follow
    // with the levels their parent gives them. The XML form is the element
    // alone: toXml() puts it in a document.
    virtual std::string rawTextAtLevel(int32_t level) const = 0;
    virtual std::string xmlAtLevel(int32_t level) const = 0;

protected:
    CSystemMessageBase(std::string name, int32_t controllerHandle);
    CSystemMessageBase(const CSystemMessageBase& other);

    // No level makes a negative width: a message placed by hand below 0 gets none.
    std::string indent(int32_t level) const { return std::string(size_t(2 * std::max(level + 1, 0)), ' '); }
    void copyChildrenFrom(const CSystemMessageBase& other);

private:
    std::string m_name;
    int32_t m_level = 0;
    int32_t m_pendingCount = NO_PENDING_CALLBACKS;
    uint32_t m_id;
    int32_t m_controllerHandle;
    std::vector<std::unique_ptr<CSystemMessageBase>> m_children;
};

// A message: symbolic name, parameters in the order added, caller and facility.
class CSystemMessage : public CSystemMessageBase {
public:
    // Level 0, no parameters, empty caller, facility "Kovlink".
    CSystemMessage(std::string name, int32_t controllerHandle);

    void addParameter(const CSystemMessageParameter& parameter);
    void addParameter(std::string name, std::string value);
    void addParameter(std::string name, const char* value);
    void addParameter(std::string name, int64_t value);
    void addParameter(std::string name, uint64_t value);
    void addParameter(std::string name, double value);
    void addParameter(std::string name, bool value);
    void setCaller(std::string caller) { m_caller = std::move(caller); }
    void setFacility(std::string facility) { m_facility = std::move(facility); }

    const std::vector<CSystemMessageParameter>& parameters() const { return m_parameters; }
    const std::string& caller() const { return m_caller; }
    const std::string& facility() const { return m_facility; }

    std::unique_ptr<CSystemMessageBase> clone() const override;
    std::string rawTextAtLevel(int32_t level) const override;
    std::string xmlAtLevel(int32_t level) const override;

private:
    std::vector<CSystemMessageParameter> m_parameters;
    std::string m_caller;
    std::string m_facility = "Kovlink";
};

// Groups the messages below it under a name.
class CSystemMessageContext : public CSystemMessageBase {
public:
    CSystemMessageContext(std::string name, int32_t controllerHandle);

    std::unique_ptr<CSystemMessageBase> clone() const override;
    std::string rawTextAtLevel(int32_t level) const override;
    std::string xmlAtLevel(int32_t level) const override;
};

} // namespace TLV_Kovlink
