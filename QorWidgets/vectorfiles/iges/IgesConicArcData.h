#pragma once

#include <QString>

// The values of a conic arc: A x² + B x y + C y² + D x + E y + F = 0 from
// (X1, Y1, Z1) to (X2, Y2, Z2).
struct CIgesConicArcData
{
    float A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
    float X1 = 0, Y1 = 0, Z1 = 0;
    float X2 = 0, Y2 = 0, Z2 = 0;

    // One debug line per value.
    void dump(const QString& prefix) const;
};
