#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <cstdint>

// One row of a raw-drill table: a drill point with its place in a path.
class QORWIDGETS_EXPORT CRawDrillPoint
{
public:
    enum Type : int32_t { LineStart = 0, LineJoin = 1, LineEnd = 2 };

    CRawDrillPoint(int32_t type = LineStart, float x = 0, float y = 0, float z = 0, float a = 0, float px = 0,
                   float py = 0);

    CRawDrillPoint withType(int32_t newType) const;

    int32_t getType() const { return type; }
    float getX() const { return x; }
    float getY() const { return y; }
    float getZ() const { return z; }
    float getA() const { return a; }
    float getPx() const { return px; }
    float getPy() const { return py; }

    // Same type and every value equal by Qt's fuzzy comparison (0 equals only 0).
    bool operator==(const CRawDrillPoint& other) const;
    bool operator!=(const CRawDrillPoint& other) const { return !(*this == other); }

    int32_t type;
    float x;
    float y;
    float z;
    float a;
    float px;
    float py;
};
