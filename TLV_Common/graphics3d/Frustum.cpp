/*
 * Keeps a view volume in two forms: six planes and the eight corners they are built from. Both
 * camera paths compute corners and hand them to the eight-corner update(), which stores them and
 * rebuilds each plane. Point tests read only the planes, while line tests try both end points
 * against the planes first and then the six faces spanned by the corners. The order in which
 * corners are passed matters throughout, because the tests read sides and facing from signs.
 */
#include "TLV_Common/graphics3d/Frustum.h"

#include "TLV_Common/util/MathUtil.h"

#include <Qt3DRender/QCamera>

#include <QDebug>

#include <cmath>
#include <limits>

namespace {

// Qt's dotProduct and crossProduct are not inline; the line tests run millions
// of times while picking.
inline float dot(const QVector3D& a, const QVector3D& b)
{
    return a.x() * b.x() + a.y() * b.y() + a.z() * b.z();
}

inline QVector3D cross(const QVector3D& a, const QVector3D& b)
{
    return QVector3D(a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x());
}

// -1, 0 or +1: which side of the plane, with one float epsilon as dead zone.
int side(const CPlane3D& plane, const QVector3D& point)
{
    // QVector3D::distanceToPlane, written out so that it inlines.
    const float distance = dot(point - plane.origin(), plane.normal());
    const float epsilon = std::numeric_limits<float>::epsilon();
    // A NaN distance fails both comparisons and yields 0, so containsPoint() rejects a NaN point:
    // both planes of a pair report the same side.
    if (distance <= -epsilon)
        return -1;
    if (distance >= epsilon)
        return 1;
    return 0;
}

// QVector3D's own comparison is fuzzy; planes compare exactly.
bool exactlyEqual(const QVector3D& p, const QVector3D& q)
{
    return p.x() == q.x() && p.y() == q.y() && p.z() == q.z();
}

} // namespace

CFrustum::~CFrustum() = default;

void CFrustum::update(Qt3DRender::QCamera* camera, const QRect& viewport, const QRect& rect)
{
    // Without a camera the previous planes and corners stay in force.
    if (!camera)
        return;
    if (camera->projectionType() == Qt3DRender::QCameraLens::OrthographicProjection) {
        const QMatrix4x4 view = camera->viewMatrix();
        const QMatrix4x4 projection = camera->projectionMatrix();
        // Flips y, since rect counts downwards from the top while unproject() expects y to grow
        // upwards. QRect::bottom() is top + height - 1, so a viewport 600 high at top 0 gives 599:
        // rect row 0 becomes 599 and row 599 becomes 0.
        const float bottomEdge = float(viewport.bottom() - viewport.top());
        const float left = float(rect.left());
        const float right = float(rect.right());
        const float top = bottomEdge - float(rect.top());
        const float bottom = bottomEdge - float(rect.bottom());
        auto at = [&](float x, float y, float z) { return QVector3D(x, y, z).unproject(view, projection, viewport); };
        // Window depth 0 unprojects onto the near plane and depth 1 onto the far plane.
        update(at(left, top, 0), at(right, top, 0), at(right, bottom, 0), at(left, bottom, 0), at(left, top, 1),
               at(right, top, 1), at(right, bottom, 1), at(left, bottom, 1));
        return;
    }
    // Every projection type other than orthographic comes here. The volume follows from the camera
    // alone; viewport and rect play no part.
    const QVector3D view = camera->viewVector().normalized();
    const QVector3D up = camera->upVector().normalized();
    const QVector3D right = QVector3D::crossProduct(view, up);
    const QVector3D nearCenter = camera->position() + view * camera->nearPlane();
    const QVector3D farCenter = camera->position() + view * camera->farPlane();
    // Tangent of half the field of view, so the heights and widths below are half extents,
    // measured from the centre. At 90 degrees s is 1: a far plane at 100 gives farHeight 100, and
    // an aspect ratio of 1.5 gives farWidth 150.
    const float s = std::tan(TLV_Common::CMathUtil::degreeToRadian(camera->fieldOfView()) * 0.5f);
    const float nearHeight = camera->nearPlane() * s;
    const float farHeight = camera->farPlane() * s;
    const float nearWidth = camera->aspectRatio() * nearHeight;
    const float farWidth = camera->aspectRatio() * farHeight;
    update(nearCenter + up * nearHeight - right * nearWidth, nearCenter + up * nearHeight + right * nearWidth,
           nearCenter - up * nearHeight + right * nearWidth, nearCenter - up * nearHeight - right * nearWidth,
           farCenter + up * farHeight - right * farWidth, farCenter + up * farHeight + right * farWidth,
           farCenter - up * farHeight + right * farWidth, farCenter - up * farHeight - right * farWidth);
}

void CFrustum::update(QVector3D nearTopLeft, QVector3D nearTopRight, QVector3D nearBottomRight,
                      QVector3D nearBottomLeft, QVector3D farTopLeft, QVector3D farTopRight,
                      QVector3D farBottomRight, QVector3D farBottomLeft)
{
    m_nearTopLeft = nearTopLeft;
    m_nearTopRight = nearTopRight;
    m_nearBottomRight = nearBottomRight;
    m_nearBottomLeft = nearBottomLeft;
    m_farTopLeft = farTopLeft;
    m_farTopRight = farTopRight;
    m_farBottomRight = farBottomRight;
    m_farBottomLeft = farBottomLeft;

    // Opposite planes take their corners in matching order, so their normals point roughly the
    // same way instead of both inwards. containsPoint() depends on this; reversing one plane of a
    // pair would invert its result.
    setLeftPlane(nearTopLeft, nearBottomLeft, farBottomLeft);
    setRightPlane(nearTopRight, nearBottomRight, farBottomRight);
    setTopPlane(nearTopLeft, nearTopRight, farTopRight);
    setBottomPlane(nearBottomLeft, nearBottomRight, farBottomRight);
    setFrontPlane(nearTopLeft, nearTopRight, nearBottomRight);
    setBackPlane(farTopLeft, farTopRight, farBottomRight);
}

bool CFrustum::containsPoint(const QVector3D& point) const
{
    // Between two planes facing the same way, a point is in front of one and behind the other, so
    // the sides differ, e.g. +1 and -1. Outside, both are equal. A point on just one plane gives 0
    // against +1 or -1 and passes that pair.
    return side(m_left, point) != side(m_right, point) && side(m_top, point) != side(m_bottom, point)
        && side(m_front, point) != side(m_back, point);
}

bool CFrustum::containsLine(const QVector3D& a, const QVector3D& b) const
{
    if (containsPoint(a) || containsPoint(b))
        return true;
    // Each face lists its corners counter-clockwise as seen from outside. lineIntersectsQuad()
    // accepts one direction of crossing only, so a line through the volume is found at the face
    // where it enters; changing the winding of one face would lose lines entering there.
    return lineIntersectsQuad(a, b, m_nearBottomLeft, m_nearBottomRight, m_nearTopRight, m_nearTopLeft)
        || lineIntersectsQuad(a, b, m_farBottomRight, m_farBottomLeft, m_farTopLeft, m_farTopRight)
        || lineIntersectsQuad(a, b, m_nearBottomLeft, m_nearTopLeft, m_farTopLeft, m_farBottomLeft)
        || lineIntersectsQuad(a, b, m_nearBottomRight, m_farBottomRight, m_farTopRight, m_nearTopRight)
        || lineIntersectsQuad(a, b, m_nearBottomLeft, m_farBottomLeft, m_farBottomRight, m_nearBottomRight)
        || lineIntersectsQuad(a, b, m_nearTopLeft, m_nearTopRight, m_farTopRight, m_farTopLeft);
}

bool CFrustum::isValid() const
{
    const CPlane3D* pairs[3][2] = {{&m_left, &m_right}, {&m_top, &m_bottom}, {&m_front, &m_back}};
    for (const auto& pair : pairs) {
        // Written as !(length > 0) so that a NaN length is rejected along with a zero one.
        if (!(pair[0]->normal().length() > 0.0f) || !(pair[1]->normal().length() > 0.0f)
            || exactlyEqual(pair[0]->origin(), pair[1]->origin()))
            return false;
    }
    return true;
}

// Tests the endless line through p and q, directed from p to q; nothing limits the crossing to the
// stretch between them. Signs of triple products tell on which side of each edge the line passes.
bool CFrustum::lineIntersectsQuad(QVector3D p, QVector3D q, QVector3D a, QVector3D b, QVector3D c, QVector3D d)
{
    const QVector3D pq = q - p;
    const QVector3D pa = a - p;
    const QVector3D pc = c - p;
    const QVector3D m = cross(pc, pq);
    const float v = dot(pa, m);
    // The sign of v picks the half of the quad, split along the diagonal a-c: a, b, c here,
    // otherwise a, c, d. With a(-1,-1,0), b(1,-1,0), c(1,1,0), d(-1,1,0), p(0.5,0,1) and
    // q(0.5,0,-1), v is 2, the edge test gives 2 and the last product 4, so it hits.
    if (v >= 0.0f) {
        const QVector3D pb = b - p;
        if (-dot(pb, m) < 0.0f)
            return false;
        return scalarTriple(pq, pb, pa) >= 0.0f;
    }
    const QVector3D pd = d - p;
    if (dot(pd, m) < 0.0f)
        return false;
    return scalarTriple(pq, pa, pd) >= 0.0f;
}

// Only the sign matters to the caller; swapping v and w flips it.
float CFrustum::scalarTriple(QVector3D u, QVector3D v, QVector3D w)
{
    return dot(u, cross(v, w));
}

void CFrustum::showDebugInfo() const
{
    qDebug() << "CFrustum:";
    qDebug() << "   nearTopLeft    " << m_nearTopLeft;
    qDebug() << "   nearTopRight   " << m_nearTopRight;
    qDebug() << "   nearBottomRight" << m_nearBottomRight;
    qDebug() << "   nearBottomLeft " << m_nearBottomLeft;
    qDebug() << "   farTopLeft     " << m_farTopLeft;
    qDebug() << "   farTopRight    " << m_farTopRight;
    qDebug() << "   farBottomRight " << m_farBottomRight;
    qDebug() << "   farBottomLeft  " << m_farBottomLeft;
}

void CFrustum::setLeftPlane(const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    m_left = CPlane3D(a, b, c);
}

void CFrustum::setRightPlane(const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    m_right = CPlane3D(a, b, c);
}

void CFrustum::setTopPlane(const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    m_top = CPlane3D(a, b, c);
}

void CFrustum::setBottomPlane(const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    m_bottom = CPlane3D(a, b, c);
}

void CFrustum::setFrontPlane(const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    m_front = CPlane3D(a, b, c);
}

void CFrustum::setBackPlane(const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    m_back = CPlane3D(a, b, c);
}

// Writes only the parts that differ, so an unchanged origin or normal triggers no setter call.
void CFrustum::copyPlane(CPlane3D& target, const CPlane3D& source)
{
    if (!exactlyEqual(target.origin(), source.origin()))
        target.setOrigin(source.origin());
    if (!exactlyEqual(target.normal(), source.normal()))
        target.setNormal(source.normal());
}

// The overloads taking a finished plane leave the stored corners alone: containsPoint() and
// isValid() follow the new plane, while the face tests of containsLine() and showDebugInfo() still
// use the corners of the last update().
void CFrustum::setLeftPlane(CPlane3D& plane)
{
    copyPlane(m_left, plane);
}

void CFrustum::setRightPlane(CPlane3D& plane)
{
    copyPlane(m_right, plane);
}

void CFrustum::setTopPlane(CPlane3D& plane)
{
    copyPlane(m_top, plane);
}

void CFrustum::setBottomPlane(CPlane3D& plane)
{
    copyPlane(m_bottom, plane);
}

void CFrustum::setFrontPlane(CPlane3D& plane)
{
    copyPlane(m_front, plane);
}

void CFrustum::setBackPlane(CPlane3D& plane)
{
    copyPlane(m_back, plane);
}
