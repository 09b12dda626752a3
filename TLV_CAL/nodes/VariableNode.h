#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QString>

namespace TLV_CAL {

// The mirror of a controller variable.
class TLV_CAL_EXPORT CVariableNode
{
public:
    // The value type named by a type text such as "VAR:INT32"; 0 for every
    // text that names no variable type.
    static VAR_TYPE getVarType(const QString& typeText);
};

} // namespace TLV_CAL
