#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"
#include "TLV_Kovlink/model/NodeValue.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace TLV_Kovlink {

class CController;

// A cached node of a controller: what the set requests need of it so far, its
// identity, type, flag word and the pending value the client wants written.
class CNodeObject : public CTELVORObject {
public:
    CNodeObject(CController* controller, std::string fullName);
    ~CNodeObject() override;

    CController* controller() const { return m_controller; }
    const std::string& fullName() const { return m_fullName; }

    // The controller's id of the node; -1 until the controller told it.
    int64_t nodeId() const { return m_nodeId; }
    void setNodeId(int64_t id) { m_nodeId = id; }
    int32_t varType() const { return m_varType; }
    void setVarType(int32_t type);
    uint32_t flags() const { return m_flags; }
    void setFlags(uint32_t flags) { m_flags = flags; }

    // Pending value, each setter under the value lock.
    void setPendingInteger(int64_t value);
    void setPendingReal(double value);
    void setPendingBool(bool value);
    // None empties the slot of a text node.
    void setPendingText(const char* text);
    void setPendingBinary(const void* bytes, size_t byteCount);

    int64_t pendingInteger() const;
    double pendingReal() const;
    bool hasPendingText() const;
    // The pending text into the caller's buffer, fetched in two calls: with a
    // length not above the text length the length is set to the text length and
    // -3 is returned; -4 when the node has no text value; else 0.
    int32_t getPendingValueAsString(char* buffer, uint32_t& length) const;
    // A copy of the pending binary value: bytes (whole words) and the odd flag.
    void pendingBinary(std::vector<uint8_t>& bytes, int32_t& words, bool& odd) const;

private:
    CController* m_controller;
    std::string m_fullName;
    int64_t m_nodeId = -1;
    int32_t m_varType = VAR_TYPE_UNKNOWN;
    uint32_t m_flags = 0;
    CNodeValueSlot m_pending;
};

} // namespace TLV_Kovlink
