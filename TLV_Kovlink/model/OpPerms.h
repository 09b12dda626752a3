#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TLV_Kovlink {

// What the controller permits for one operation: the node flag bits it looks
// at and the values those bits may have.
class COpPerm : public CTELVORObject {
public:
    COpPerm() = default;
    COpPerm(uint32_t mask, std::vector<int32_t> allowedValues) : mask(mask), allowedValues(std::move(allowedValues)) {}

    uint32_t mask = 0;
    std::vector<int32_t> allowedValues;
};

// The controller's operation permissions by operation name ("ND_OpPerms").
class COpPerms : public CTELVORObject {
public:
    void set(const std::string& operation, COpPerm permission) { m_permissions[operation] = std::move(permission); }
    void clear() { m_permissions.clear(); }
    size_t size() const { return m_permissions.size(); }
    // True when the operation is known, has an allowed value and the node's
    // flag word under the mask equals one of them.
    bool isAllowed(const std::string& operation, uint32_t nodeFlags) const;

private:
    std::map<std::string, COpPerm> m_permissions;
};

} // namespace TLV_Kovlink
