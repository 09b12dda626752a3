#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QRectF>
#include <QVector3D>

class QMatrix4x4;
class CRay3D;

// An axis-aligned box; the default box is null (not valid) with both corners
// at the origin.
class TLV_COMMON_EXPORT CBox3D
{
public:
    CBox3D() = default;
    CBox3D(const QVector3D& a, const QVector3D& b);

    void setExtents(const QVector3D& a, const QVector3D& b);

    QVector3D minimum() const { return m_minimum; }
    QVector3D maximum() const { return m_maximum; }
    bool isNull() const { return !m_valid; }
    bool isValid() const { return m_valid; }

    QVector3D center() const { return (m_minimum + m_maximum) * 0.5f; }
    QVector3D size() const { return m_maximum - m_minimum; }
    QRectF toRectF() const;

    void unite(const QVector3D& point);
    void unite(const CBox3D& box);
    void transform(const QMatrix4x4& matrix);

    // Slab test without tolerance; hits behind the ray's origin count. Both
    // parameters are NaN when nothing is hit.
    bool intersection(const CRay3D& ray, float* tmin, float* tmax) const;
    bool intersects(const CRay3D& ray) const;

private:
    QVector3D m_minimum;
    QVector3D m_maximum;
    bool m_valid = false;
};
