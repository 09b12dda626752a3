#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QVector3D>

class QMatrix4x4;

// A ray standing for the whole line through its origin; the direction is kept
// as given, so its length scales the ray parameter.
class TLV_COMMON_EXPORT CRay3D
{
public:
    CRay3D() = default;
    CRay3D(const QVector3D& origin, const QVector3D& direction);
    CRay3D(const CRay3D& other) = default;
    CRay3D& operator=(const CRay3D& other) = default;

    QVector3D origin() const { return m_origin; }
    void setOrigin(const QVector3D& origin) { m_origin = origin; }
    QVector3D direction() const { return m_direction; }
    // The zero vector is ignored: a ray always has a direction.
    void setDirection(const QVector3D& direction);

    QVector3D point(float t) const { return m_origin + t * m_direction; }
    float projectedDistance(const QVector3D& point) const;
    float distance(const QVector3D& point) const;

    static CRay3D rayThroughPoints(const QVector3D& a, const QVector3D& b);
    CRay3D transformed(const QMatrix4x4& matrix) const;

private:
    QVector3D m_origin{0.0f, 0.0f, 0.0f};
    QVector3D m_direction{0.0f, 0.0f, 1.0f};
};
