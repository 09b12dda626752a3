/*
 * Intersects planes with rays and segments; intersectsLine turns the segment into a ray and relies
 * on intersection for the hit.
 */
#include "TLV_Common/graphics3d/Plane3D.h"

#include "TLV_Common/graphics3d/Ray3D.h"

#include <cmath>
#include <limits>

CPlane3D::CPlane3D(const QVector3D& origin, const QVector3D& normal)
    : m_origin(origin)
    , m_normal(normal)
{
}

CPlane3D::CPlane3D(const QVector3D& p0, const QVector3D& p1, const QVector3D& p2)
    : m_origin(p0)
    , m_normal(QVector3D::crossProduct(p1 - p0, p2 - p0).normalized())
{
}

float CPlane3D::intersection(const CRay3D& ray) const
{
    const float d = QVector3D::dotProduct(m_normal, ray.direction());
    if (std::fabs(d) < std::numeric_limits<float>::epsilon())
        return std::numeric_limits<float>::quiet_NaN();
    // With normal (0, 0, 1), plane origin 0, ray origin z = 5 and direction z = -2, this gives -5
    // / -2 = 2.5.
    return QVector3D::dotProduct(m_normal, m_origin - ray.origin()) / d;
}

bool CPlane3D::intersectsLine(const QVector3D& a, const QVector3D& b) const
{
    const CRay3D ray = CRay3D::rayThroughPoints(a, b);
    const float t = intersection(ray);
    // NaN compares false with everything, so the range test below would accept it.
    if (std::isnan(t))
        return false;
    const QVector3D p = ray.point(t);
    for (int axis = 0; axis < 3; ++axis) {
        if (p[axis] < qMin(a[axis], b[axis]) || p[axis] > qMax(a[axis], b[axis]))
            return false;
    }
    return true;
}
