/*
 * Keeps a box as its lowest and highest corner, grows it by points or other boxes, and tests it
 * against rays. A null box takes the first point as both corners, so the corners at the origin
 * never count as content.
 */
#include "TLV_Common/graphics3d/Box3D.h"

#include "TLV_Common/graphics3d/Ray3D.h"

#include <QMatrix4x4>

#include <cmath>
#include <limits>

CBox3D::CBox3D(const QVector3D& a, const QVector3D& b)
{
    setExtents(a, b);
}

void CBox3D::setExtents(const QVector3D& a, const QVector3D& b)
{
    // Sorting by axis lets the caller pass any two opposite corners.
    m_minimum = QVector3D(qMin(a.x(), b.x()), qMin(a.y(), b.y()), qMin(a.z(), b.z()));
    m_maximum = QVector3D(qMax(a.x(), b.x()), qMax(a.y(), b.y()), qMax(a.z(), b.z()));
    m_valid = true;
}

QRectF CBox3D::toRectF() const
{
    return QRectF(m_minimum.x(), m_minimum.y(), m_maximum.x() - m_minimum.x(), m_maximum.y() - m_minimum.y());
}

void CBox3D::unite(const QVector3D& point)
{
    if (!m_valid) {
        m_minimum = point;
        m_maximum = point;
        m_valid = true;
        return;
    }
    // One corner change per axis is enough, because the minimum never exceeds the maximum once the
    // box is valid.
    for (int axis = 0; axis < 3; ++axis) {
        if (m_minimum[axis] > point[axis])
            m_minimum[axis] = point[axis];
        else if (m_maximum[axis] < point[axis])
            m_maximum[axis] = point[axis];
    }
}

void CBox3D::unite(const CBox3D& box)
{
    if (box.isNull())
        return;
    // The two extreme corners stand for the whole box, as its sides follow the axes.
    unite(box.m_minimum);
    unite(box.m_maximum);
}

void CBox3D::transform(const QMatrix4x4& matrix)
{
    if (!m_valid)
        return;
    const QVector3D low = m_minimum;
    const QVector3D high = m_maximum;
    CBox3D result;
    // All eight corners are needed: turned by 45 degrees about z, the corners (-1,-1) and (1,1)
    // alone would give a box of no width. The bits of the counter choose low or high per axis.
    for (int corner = 0; corner < 8; ++corner) {
        const QVector3D point((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                              (corner & 4) ? high.z() : low.z());
        result.unite(matrix * point);
    }
    *this = result;
}

bool CBox3D::intersection(const CRay3D& ray, float* tmin, float* tmax) const
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float low = nan;
    float high = nan;
    bool hit = false;
    if (m_valid) {
        const QVector3D origin = ray.origin();
        const QVector3D direction = ray.direction();
        for (int axis = 0; axis < 3; ++axis) {
            // A parallel ray never crosses these two faces; it is caught by the faces of another
            // axis.
            if (direction[axis] == 0.0f)
                continue;
            const float inverse = 1.0f / direction[axis];
            const int first = (axis + 1) % 3;
            const int second = (axis + 2) % 3;
            for (const float face : {m_minimum[axis], m_maximum[axis]}) {
                const float t = (face - origin[axis]) * inverse;
                const QVector3D p = ray.point(t);
                // The crossing counts only inside the face, edges included. From (-1,1,1) along
                // +x, a box from 0 to 2 gives 1 and 3.
                if (p[first] < m_minimum[first] || p[first] > m_maximum[first] || p[second] < m_minimum[second]
                    || p[second] > m_maximum[second])
                    continue;
                if (!hit) {
                    low = high = t;
                    hit = true;
                } else if (t < low) {
                    low = t;
                } else if (t > high) {
                    high = t;
                }
            }
        }
    }
    if (tmin)
        *tmin = low;
    if (tmax)
        *tmax = high;
    return hit;
}

bool CBox3D::intersects(const CRay3D& ray) const
{
    float tmin;
    float tmax;
    return intersection(ray, &tmin, &tmax);
}
