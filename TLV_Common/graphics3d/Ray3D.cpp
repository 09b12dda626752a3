/*
 * Measures points against a line: projectedDistance finds the ray parameter of the nearest point,
 * and distance feeds it back into point().
 */
#include "TLV_Common/graphics3d/Ray3D.h"

#include <QMatrix4x4>

CRay3D::CRay3D(const QVector3D& origin, const QVector3D& direction)
    : m_origin(origin)
    , m_direction(direction)
{
}

void CRay3D::setDirection(const QVector3D& direction)
{
    if (direction.x() == 0.0f && direction.y() == 0.0f && direction.z() == 0.0f)
        return;
    m_direction = direction;
}

float CRay3D::projectedDistance(const QVector3D& point) const
{
    // Direction (2, 0, 0) and a point 6 along x give 12 / 4 = 3, a parameter, not a length.
    const float lengthSquared = m_direction.lengthSquared();
    if (lengthSquared == 0.0f)
        return 0.0f;
    return QVector3D::dotProduct(point - m_origin, m_direction) / lengthSquared;
}

float CRay3D::distance(const QVector3D& point) const
{
    return (point - this->point(projectedDistance(point))).length();
}

CRay3D CRay3D::rayThroughPoints(const QVector3D& a, const QVector3D& b)
{
    return CRay3D(a, b - a);
}

CRay3D CRay3D::transformed(const QMatrix4x4& matrix) const
{
    // mapVector leaves out the translation, which must not bend the direction.
    return CRay3D(matrix * m_origin, matrix.mapVector(m_direction));
}
