#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QVector3D>

class CRay3D;

// A plane through an origin point. The two-vector constructor keeps the normal
// as given; setNormal and the three-point constructor normalise it.
class TLV_COMMON_EXPORT CPlane3D
{
public:
    CPlane3D() = default;
    CPlane3D(const QVector3D& origin, const QVector3D& normal);
    CPlane3D(const QVector3D& p0, const QVector3D& p1, const QVector3D& p2);

    QVector3D origin() const { return m_origin; }
    void setOrigin(const QVector3D& origin) { m_origin = origin; }
    QVector3D normal() const { return m_normal; }
    void setNormal(const QVector3D& normal) { m_normal = normal.normalized(); }

    // Ray parameter of the hit; NaN when the ray runs parallel to the plane.
    float intersection(const CRay3D& ray) const;
    // Whether the segment a-b meets the plane (inclusive ends).
    bool intersectsLine(const QVector3D& a, const QVector3D& b) const;

private:
    QVector3D m_origin{0.0f, 0.0f, 0.0f};
    QVector3D m_normal{0.0f, 0.0f, 1.0f};
};
