#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QString>

namespace TLV_CAL {

// A node handle as the messages show it: "$" and eight hex digits.
inline QString nodeHandleText(HNodeObject handle)
{
    return QStringLiteral("$%1").arg(quint32(handle), 8, 16, QLatin1Char('0'));
}

} // namespace TLV_CAL
