#pragma once

#include <QVector4D>

// The kind a custom vertex holds in y, truncated to an integer; comparing
// first keeps odd values (NaN among them) away from the conversion.
inline int kindOf(const QVector4D& custom)
{
    const float kind = custom.y();
    return (kind >= 0.0f && kind < 16.0f) ? int(kind) : -1;
}
