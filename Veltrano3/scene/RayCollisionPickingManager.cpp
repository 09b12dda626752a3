/*
 * Decides which parts of a component a ray passes within a tolerance, in world coordinates given
 * by a matrix. Three queries share the work: one walks the index strips and answers near or not,
 * one walks the line vertices for a hit on the selection, and one collects the indices of hit
 * vertices and lines. Each query holds the component's geometry lock for reading while it walks.
 * Precomputed boxes, where the component has them, let a walk skip strips or vertex blocks far
 * from the ray; without them everything is measured, with the same result.
 */
#include "Veltrano3/scene/RayCollisionPickingManager.h"

#include "TLV_Common/graphics3d/Ray3D.h"
#include "Veltrano3/scene/ExtendedComponentSceneNode.h"
#include "Veltrano3/scene/VertexKind.h"

#include <QDebug>
#include <QReadLocker>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Lower limit for the denominators in rayDistanceToSegment; below it a division would give a
// meaningless result.
constexpr double Small = 2.220446049250313e-16;

bool isNear(double tolerance, double distance)
{
    // Strict: a distance equal to the tolerance is not near, and a tolerance of 0 finds nothing. A
    // NaN distance compares false and is not near either.
    return tolerance > distance;
}

// A point is measured by its distance from the ray's line; a segment of at
// most FLT_EPSILON as its first point.
double pointOrSegmentDistance(const CRay3D& ray, const QVector3D& from, const QVector3D& to, const QVector3D& point)
{
    // Such a segment has no usable direction. The caller chooses the point that replaces it: the
    // strip walk hands in the start, the selection walk the end.
    if ((to - from).length() <= FLT_EPSILON)
        return double(ray.distance(point));
    return CRayCollisionPickingManager::rayDistanceToSegment(ray, from, to);
}

// Tells whether the ray may come within the tolerance of a box. It answers
// "may" for everything it cannot bound: a projective matrix, a ray or
// tolerance that is not finite, a box marked unbounded. The box is widened by
// the tolerance and a slack far above the rounding of the walk's single
// precision measurements, so it never rejects a part the walk finds near.
class BoxTest
{
public:
    BoxTest(const CRay3D& ray, double tolerance, const QMatrix4x4& matrix, const CPickingBounds* bounds)
        : m_tolerance(tolerance)
    {
        // Each early return leaves m_usable false, and mayBeNear then rejects only boxes marked
        // empty.
        if (!bounds)
            return;
        const QVector3D origin = ray.origin();
        const QVector3D direction = ray.direction();
        for (int axis = 0; axis < 3; ++axis) {
            m_origin[axis] = double(origin[axis]);
            m_direction[axis] = double(direction[axis]);
            if (!std::isfinite(m_origin[axis]) || !std::isfinite(m_direction[axis]))
                return;
        }
        if (!std::isfinite(tolerance))
            return;
        // The last row must be 0 0 0 1. Only for such a matrix does the centre and extent mapping
        // in mayBeNear enclose the mapped box.
        if (matrix(3, 0) != 0.0f || matrix(3, 1) != 0.0f || matrix(3, 2) != 0.0f || matrix(3, 3) != 1.0f)
            return;
        m_identity = matrix.isIdentity();
        double norm = 0.0;
        for (int row = 0; row < 3; ++row) {
            // The largest row sum bounds how much the matrix can enlarge a coordinate. It scales
            // the slack, since rounding errors grow with the numbers involved.
            double rowSum = 0.0;
            for (int column = 0; column < 4; ++column) {
                m_matrix[row][column] = double(matrix(row, column));
                if (!std::isfinite(m_matrix[row][column]))
                    return;
                rowSum += std::fabs(m_matrix[row][column]);
            }
            norm = std::max(norm, rowSum);
        }
        m_matrixNorm = m_identity ? 1.0 : norm;
        m_baseScale = std::max({std::fabs(m_origin[0]), std::fabs(m_origin[1]), std::fabs(m_origin[2])})
                      + std::fabs(tolerance);
        // Set last, after all the checks, so a partly filled object is never used for rejecting.
        m_usable = true;
    }

    bool isUsable() const { return m_usable; }

    bool mayBeNear(const CPickingBounds::Box& box) const
    {
        // An empty box holds nothing to hit, so it is rejected even if the rest of the test is
        // unusable.
        if (box.state == CPickingBounds::Empty)
            return false;
        if (!m_usable || box.state == CPickingBounds::Unbounded)
            return true;
        double center[3];
        double extent[3];
        double raw = 0.0;
        for (int axis = 0; axis < 3; ++axis) {
            // Converted to double before adding, so two large float limits cannot overflow.
            center[axis] = (double(box.minimum[axis]) + double(box.maximum[axis])) * 0.5;
            extent[axis] = (double(box.maximum[axis]) - double(box.minimum[axis])) * 0.5;
            raw = std::max({raw, std::fabs(double(box.minimum[axis])), std::fabs(double(box.maximum[axis]))});
        }
        double mappedCenter[3];
        double mappedExtent[3];
        if (m_identity) {
            for (int axis = 0; axis < 3; ++axis) {
                mappedCenter[axis] = center[axis];
                mappedExtent[axis] = extent[axis];
            }
        } else {
            for (int row = 0; row < 3; ++row) {
                mappedCenter[row] = m_matrix[row][3];
                mappedExtent[row] = 0.0;
                for (int column = 0; column < 3; ++column) {
                    mappedCenter[row] += m_matrix[row][column] * center[column];
                    // Absolute values make the extent cover all eight mapped corners, whatever way
                    // the matrix turns the box. The result can be larger than the mapped box but
                    // not smaller.
                    mappedExtent[row] += std::fabs(m_matrix[row][column]) * extent[column];
                }
            }
        }
        double mapped = 0.0;
        for (int axis = 0; axis < 3; ++axis)
            mapped = std::max(mapped, std::fabs(mappedCenter[axis]) + mappedExtent[axis]);
        // Example with the identity: a box from 0 to 10 in x and 0 in y and z, a ray from (20, 0,
        // 0) along z and a tolerance of 2. The slack is 1e-4 * (22 + 10 + 10) = 0.0042, the upper
        // x limit 12.0042, and with 20 beyond it the box is rejected.
        const double slack = 1e-4 * (m_baseScale + raw * m_matrixNorm + mapped);
        const double grow = m_tolerance + slack;

        // Starts at minus infinity and not at 0: points are measured against the whole line of the
        // ray, so a box behind the origin must not be rejected.
        double low = -std::numeric_limits<double>::infinity();
        double high = std::numeric_limits<double>::infinity();
        for (int axis = 0; axis < 3; ++axis) {
            const double lower = mappedCenter[axis] - mappedExtent[axis] - grow;
            const double upper = mappedCenter[axis] + mappedExtent[axis] + grow;
            // Parallel to this pair of planes: the origin must lie between them, and the division
            // below would be by zero.
            if (m_direction[axis] == 0.0) {
                if (m_origin[axis] < lower || m_origin[axis] > upper)
                    return false;
                continue;
            }
            double t1 = (lower - m_origin[axis]) / m_direction[axis];
            double t2 = (upper - m_origin[axis]) / m_direction[axis];
            if (t1 > t2)
                std::swap(t1, t2);
            // Keeps the range of ray parameters that lies inside all slabs so far. Once it is
            // empty, the line misses the box.
            low = std::max(low, t1);
            high = std::min(high, t2);
            if (low > high)
                return false;
        }
        return true;
    }

private:
    double m_tolerance = 0.0;
    double m_origin[3] {};
    double m_direction[3] {};
    double m_matrix[3][4] {};
    double m_matrixNorm = 1.0;
    double m_baseScale = 0.0;
    bool m_identity = false;
    bool m_usable = false;
};

// Returns null if the test is switched off or the component is not an extended one; the walks then
// measure everything. The shared pointer keeps the bounds alive as long as the query holds it.
std::shared_ptr<const CPickingBounds> boundsOf(CGraphicComponentSceneNode* component, bool enabled)
{
    if (!enabled)
        return nullptr;
    const auto* extended = qobject_cast<const CExtendedComponentSceneNode*>(component);
    return extended ? extended->pickingBounds() : nullptr;
}

// The walk's state: the previous vertex of kind 2, 3 or 4 (mapped point,
// selection flag, whether it was hit, its index).
struct WalkState
{
    QVector3D point {0.0f, 0.0f, 0.0f};
    float flag = 0.0f;
    bool hit = false;
    // -1 until the walk has met a line vertex.
    int index = -1;
};

// Walks the vertices that have a position and a custom vertex in order and
// hands each of kind 2, 3 or 4 with its mapped point to 'visit', which returns
// true to stop. A vertex block whose box the ray passes far from is skipped:
// nothing in it can be near, so only the state after its last line vertex
// matters, and that is set as the walk would have left it.
template <typename Visit>
bool walkLineVertices(const CGraphicComponentSceneNode& component, const QMatrix4x4& matrix,
                      const CPickingBounds* bounds, const BoxTest& test, WalkState& state, Visit visit)
{
    const QVector<QVector3D>& positions = component.vertices();
    const QVector<QVector4D>& customs = component.customVertices();
    // The two lists may differ in length; vertices that lack either entry are left out.
    const int count = qMin(positions.size(), customs.size());
    const auto visitRange = [&](int first, int end) {
        for (int i = first; i < end; ++i) {
            const int kind = kindOf(customs.at(i));
            // The mapping is done only for line vertices, since the kind is tested first.
            if (kind >= 2 && kind <= 4 && visit(i, kind, matrix.map(positions.at(i)), customs.at(i).z()))
                return true;
        }
        return false;
    };
    // Blocks that do not end exactly at the vertex count do not fit the present lists. Walking
    // everything is slower but still correct.
    if (!bounds || !test.isUsable() || bounds->blocks.isEmpty() || bounds->blocks.constLast().end != count)
        return visitRange(0, count);
    for (const CPickingBounds::Box& block : bounds->blocks) {
        if (test.mayBeNear(block)) {
            if (visitRange(block.first, block.end))
                return true;
        } else if (block.lastLineVertex >= 0) {
            // The next block may begin with a line that starts at this vertex, so its point, flag
            // and index must be right. A block without a line vertex leaves the state untouched.
            state.point = matrix.map(positions.at(block.lastLineVertex));
            state.flag = customs.at(block.lastLineVertex).z();
            state.hit = false;
            state.index = block.lastLineVertex;
        }
    }
    return false;
}

} // namespace

CRayCollisionPickingManager::CRayCollisionPickingManager(QObject* parent)
    : CAbstractPickingManager(parent)
{
}

CRayCollisionPickingManager::~CRayCollisionPickingManager() = default;

// Shortest distance between a segment and the part of the ray from its origin onwards. It solves
// for the closest points on both lines, s along the ray and t along the segment, and clamps them
// to s >= 0 and 0 <= t <= 1. Numerators and denominators stay apart until the end, so clamping
// needs no division.
double CRayCollisionPickingManager::rayDistanceToSegment(const CRay3D& ray, const QVector3D& p0, const QVector3D& p1)
{
    try {
        const QVector3D origin = ray.origin();
        const QVector3D direction = ray.direction();
        const QVector3D u = p1 - p0;
        const QVector3D w = origin - p0;
        const double a = double(QVector3D::dotProduct(direction, direction));
        const double b = double(QVector3D::dotProduct(direction, u));
        const double c = double(QVector3D::dotProduct(u, u));
        const double d = double(QVector3D::dotProduct(direction, w));
        const double e = double(QVector3D::dotProduct(u, w));
        const double den = a * c - b * b;
        // The denominator vanishes if ray and segment are parallel or one has no length. FLT_MAX
        // then reads as not near for ordinary tolerances.
        if (den < Small)
            return double(FLT_MAX);
        double sN = b * e - c * d;
        double sD = den;
        double tN = a * e - b * d;
        double tD = den;
        // The closest point would lie behind the origin: s is fixed at 0, and t becomes the
        // projection of the origin on the segment, e / c.
        if (sN < 0.0) {
            sN = 0.0;
            tN = e;
            tD = c;
        }
        // Before the segment's start: t is fixed at 0 and s is computed anew for that point, again
        // not below 0.
        if (tN < 0.0) {
            tN = 0.0;
            sN = -d;
            if (sN < 0.0)
                sN = 0.0;
            else
                sD = a;
        } else if (tN > tD) {
            tN = tD;
            sN = b - d;
            if (sN < 0.0)
                sN = 0.0;
            else
                sD = a;
        }
        if (sD < Small || tD < Small)
            return double(FLT_MAX);
        const double s = sN / sD;
        const float t = float(tN / tD);
        const QVector3D onSegment = p0 + t * u;
        const double dx = double(origin.x()) + s * double(direction.x()) - double(onSegment.x());
        const double dy = double(origin.y()) + s * double(direction.y()) - double(onSegment.y());
        const double dz = double(origin.z()) + s * double(direction.z()) - double(onSegment.z());
        return double(float(std::sqrt(dx * dx + dy * dy + dz * dz)));
    } catch (...) {
        qDebug("CRayCollisionPickingManager::rayDistanceToSegment exception error !");
        return double(FLT_MAX);
    }
}

// Measures the lines between neighbouring entries of the index list. It takes no lock itself;
// isNearRay holds it during the call.
bool CRayCollisionPickingManager::isStripNearRay(const CRay3D& ray, double tolerance, const QMatrix4x4& matrix,
                                                 CGraphicComponentSceneNode* component, uint start, uint count)
{
    if (!component || count < 2)
        return false;
    const QVector<QVector3D>& positions = component->vertices();
    const QVector<uint>& list = component->indexList();
    const quint64 vertexCount = quint64(positions.size());
    const quint64 indexCount = quint64(list.size());
    // Last index that still has a successor in the strip: start 4 and count 3 give 5, so the pairs
    // 4-5 and 5-6 are measured. The 64-bit sum cannot wrap around for large values.
    const quint64 last = quint64(start) + count - 2;
    QVector3D previous;
    for (quint64 k = start; k <= last && k + 1 < indexCount; ++k) {
        if (k == start) {
            const uint first = list.at(int(k));
            if (quint64(first) >= vertexCount)
                return false;
            previous = matrix.map(positions.at(int(first)));
        }
        const uint next = list.at(int(k + 1));
        // A restart index ends the strip.
        if (quint64(next) >= vertexCount)
            return false;
        const QVector3D point = matrix.map(positions.at(int(next)));
        if (isNear(tolerance, pointOrSegmentDistance(ray, previous, point, previous)))
            return true;
        // Carried over, so each vertex is mapped only once.
        previous = point;
    }
    return false;
}

bool CRayCollisionPickingManager::isNearRay(const CRay3D& ray, double tolerance, const QMatrix4x4& matrix,
                                            CGraphicComponentSceneNode* component)
{
    if (!component || !component->geometryLock())
        return false;
    QReadLocker locker(component->geometryLock());
    // Without segments the whole index list counts as one strip, and the boxes are not used.
    if (!component->hasSegments()) {
        const int indexCount = component->indexCount();
        return indexCount > 0 && isStripNearRay(ray, tolerance, matrix, component, 0, uint(indexCount));
    }
    const std::shared_ptr<const CPickingBounds> bounds = boundsOf(component, m_boundsTestEnabled);
    const BoxTest test(ray, tolerance, matrix, bounds.get());
    const QVector<CSegmentData>& strips = component->segments();
    // Strip boxes are matched by position, so they are used only if there is one for each segment.
    const bool useStrips = bounds && bounds->strips.size() == strips.size();
    for (int s = 0; s < strips.size(); ++s) {
        if (useStrips && !test.mayBeNear(bounds->strips.at(s)))
            continue;
        if (isStripNearRay(ray, tolerance, matrix, component, strips.at(s).start(), strips.at(s).count()))
            return true;
    }
    return false;
}

bool CRayCollisionPickingManager::isOnSelection(const CRay3D& ray, double tolerance, const QMatrix4x4& matrix,
                                                CGraphicComponentSceneNode* component)
{
    if (!component || !component->geometryLock())
        return false;
    QReadLocker locker(component->geometryLock());
    const std::shared_ptr<const CPickingBounds> bounds = boundsOf(component, m_boundsTestEnabled);
    const BoxTest test(ray, tolerance, matrix, bounds.get());
    const QVector<QVector4D>& customs = component->customVertices();
    WalkState state;
    return walkLineVertices(
        *component, matrix, bounds.get(), test, state, [&](int i, int kind, const QVector3D& point, float flag) {
            bool near = false;
            // Unselected vertices cannot hit, but they still update the state below, since the
            // next line needs its start.
            if (flag > 0.5f) {
                if (kind == 4) {
                    near = isNear(tolerance, double(ray.distance(point)));
                } else if (kind == 3) {
                    // A line counts as selected only if both ends are. With only its end selected,
                    // that end is measured as a point.
                    if (state.flag > 0.5f)
                        near = isNear(tolerance, pointOrSegmentDistance(ray, state.point, point, point));
                    else if (state.flag < 0.5f)
                        near = isNear(tolerance, double(ray.distance(point)));
                } else if (i + 1 < customs.size() && customs.at(i + 1).z() < 0.5f) {
                    // A selected move whose line is not selected is a point of
                    // its own; otherwise its line is measured at the next vertex.
                    near = isNear(tolerance, double(ray.distance(point)));
                }
            }
            state.point = point;
            state.flag = flag;
            return near;
        });
}

QList<int> CRayCollisionPickingManager::getIndicesNearRay(const CRay3D& ray, double tolerance,
                                                          const QMatrix4x4& matrix,
                                                          CGraphicComponentSceneNode* component, bool* selectedHit)
{
    QList<int> result;
    if (!component || !component->geometryLock())
        return result;
    bool selected = false;
    {
        QReadLocker locker(component->geometryLock());
        const std::shared_ptr<const CPickingBounds> bounds = boundsOf(component, m_boundsTestEnabled);
        const BoxTest test(ray, tolerance, matrix, bounds.get());
        WalkState state;
        walkLineVertices(
            *component, matrix, bounds.get(), test, state, [&](int i, int kind, const QVector3D& point, float flag) {
                bool hit = false;
                // The vertex is tested before its line, so a ray close to a vertex yields that one
                // index and not the two of a line.
                if (isNear(tolerance, double(ray.distance(point)))) {
                    result.append(i);
                    hit = true;
                    if (flag > 0.5f)
                        selected = true;
                } else if (kind == 3 && !state.hit && (point - state.point).length() > FLT_EPSILON
                           && isNear(tolerance, rayDistanceToSegment(ray, state.point, point))) {
                    // The segment's start is the previous line vertex: hidden
                    // vertices may lie between the two.
                    if (state.index >= 0)
                        result.append(state.index);
                    result.append(i);
                    hit = true;
                    // A hit line counts as selected only if both its ends are; a hit vertex needs
                    // just its own flag.
                    if (flag > 0.5f && state.flag > 0.5f)
                        selected = true;
                }
                state.point = point;
                state.flag = flag;
                state.hit = hit;
                state.index = i;
                // Goes on to the end, as all hits are wanted, unlike isOnSelection, which stops at
                // the first.
                return false;
            });
    }
    // Optional output. It is left unwritten if the component or its lock is missing, so the caller
    // should initialise it.
    if (selectedHit)
        *selectedHit = selected;
    return result;
}
