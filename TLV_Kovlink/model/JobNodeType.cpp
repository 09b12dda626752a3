/*
 * Turns a category number into the matching boolean of a job node type. Calls add up, as no
 * boolean is cleared here; category 0 is refused like an unknown number.
 */
#include "TLV_Kovlink/model/JobNodeType.h"

namespace TLV_Kovlink {

bool CJobNodeType::setCategory(int32_t category)
{
    switch (category) {
    case JOB_NODE_CATEGORY_SUBTYPE:
        isSubtype = true;
        return true;
    case JOB_NODE_CATEGORY_MAKES_LINES:
        canMakeLines = true;
        return true;
    case JOB_NODE_CATEGORY_PASSES_LINES:
        canPassLines = true;
        return true;
    case JOB_NODE_CATEGORY_ACCEPTS_SUBNODES:
        acceptsSubnodes = true;
        return true;
    default:
        return false;
    }
}

} // namespace TLV_Kovlink
