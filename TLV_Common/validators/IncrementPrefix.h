#pragma once

#include <QString>

namespace TLV_Common {

// A number typed as "++5" or "--5" steps the value and reads as "+5" or "-5".
inline QString withoutIncrementPrefix(const QString& text)
{
    const bool increment = text.startsWith(QLatin1String("++")) || text.startsWith(QLatin1String("--"));
    return increment ? text.mid(1) : text;
}

} // namespace TLV_Common
