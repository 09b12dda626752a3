#pragma once

#include <QString>

#include <limits>

namespace QorWidgets {

// A whole number within the 32-bit range: values beyond it stop at its ends,
// not-a-number gives the lowest.
inline int clampedToInt(double whole)
{
    if (!(whole > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (whole >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(whole);
}

// A node's value text as a 32-bit base-10 integer; 0 when it is none (as for
// INT64 values beyond 32 bits).
inline int integerOf(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace QorWidgets
