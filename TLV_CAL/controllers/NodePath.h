#pragma once

#include <QString>

namespace TLV_CAL {

// The text before the last "."; a name without one is its own parent path.
inline QString parentPathOf(const QString& nodeName)
{
    const int dot = nodeName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? nodeName : nodeName.left(dot);
}

} // namespace TLV_CAL
