/*
 * Decides whether an operation is permitted on a node by masking the node's flags and looking for
 * the result among the operation's allowed values.
 */
#include "TLV_Kovlink/model/OpPerms.h"

#include <algorithm>

namespace TLV_Kovlink {

bool COpPerms::isAllowed(const std::string& operation, uint32_t nodeFlags) const
{
    const auto found = m_permissions.find(operation);
    if (found == m_permissions.end())
        return false;
    const COpPerm& permission = found->second;
    // With mask 6, flags 7 give 6, which must itself be listed; bits outside the mask never
    // matter.
    const auto masked = int32_t(nodeFlags & permission.mask);
    return std::find(permission.allowedValues.begin(), permission.allowedValues.end(), masked) !=
           permission.allowedValues.end();
}

} // namespace TLV_Kovlink
