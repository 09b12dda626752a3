/*
 * Stores a NURBS curve as control vertices and knots in double precision and evaluates points on
 * it. create() has to come first, since it fixes the sizes of both arrays against which the
 * setters check their indices. Knots may be set in any order and are judged together by isValid(),
 * which pointAt() calls before it indexes anything.
 */
#include "QorWidgets/vectorfiles/NurbsCurve.h"

#include <cmath>

namespace {

bool allFinite(double a, double b = 0.0, double c = 0.0, double d = 0.0)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

} // namespace

// Refused arguments leave the existing curve as it was. Success discards the old contents:
// vertices become the origin with weight 1 and all knots 0, so the curve stays invalid until knots
// are set. Order 4 with 7 vertices gives 9 knots.
bool CNurbsCurve::create(bool isRational, int order, int cvCount)
{
    if (order < 2 || cvCount < order)
        return false;
    m_rational = isRational;
    m_order = order;
    m_cvCount = cvCount;
    m_cvs.assign(size_t(cvCount), SVertex());
    m_knots.assign(size_t(knotCount(order, cvCount)), 0.0);
    return true;
}

bool CNurbsCurve::isValid() const
{
    // This test must come first, as it keeps the indices in the last line within the array.
    if (m_order < 2 || m_cvCount < m_order)
        return false;
    for (size_t i = 1; i < m_knots.size(); ++i)
        if (m_knots[i] < m_knots[i - 1])
            return false;
    // The domain must not be empty: for order 4 and 7 vertices, knot[2] has to be less than
    // knot[6].
    return m_knots[size_t(m_order - 2)] < m_knots[size_t(m_cvCount - 1)];
}

bool CNurbsCurve::setCV(int index, const QVector3D& point)
{
    if (index < 0 || index >= m_cvCount || !allFinite(point.x(), point.y(), point.z()))
        return false;
    m_cvs[size_t(index)] = SVertex{point.x(), point.y(), point.z(), 1.0};
    return true;
}

bool CNurbsCurve::setCV(int index, const QVector4D& homogeneous)
{
    if (index < 0 || index >= m_cvCount || !allFinite(homogeneous.x(), homogeneous.y(), homogeneous.z(), homogeneous.w()))
        return false;
    SVertex v{homogeneous.x(), homogeneous.y(), homogeneous.z(), homogeneous.w()};
    if (!m_rational) {
        // A non-rational curve keeps the Euclidean point.
        if (v.w == 0.0)
            return false;
        // Homogeneous (2, 4, 6, 2) is stored as (1, 2, 3, 1).
        v = SVertex{v.x / v.w, v.y / v.w, v.z / v.w, 1.0};
    }
    m_cvs[size_t(index)] = v;
    return true;
}

// The stored coordinates count as already multiplied by the weight: (2, 4, 6) evaluates as (1, 2,
// 3) once its weight is 2. A non-rational curve accepts only 1, which changes nothing.
bool CNurbsCurve::setWeight(int index, double weight)
{
    if (index < 0 || index >= m_cvCount || !allFinite(weight))
        return false;
    if (!m_rational)
        return weight == 1.0;
    m_cvs[size_t(index)].w = weight;
    return true;
}

bool CNurbsCurve::setKnot(int index, double value)
{
    if (index < 0 || index >= int(m_knots.size()) || !allFinite(value))
        return false;
    m_knots[size_t(index)] = value;
    return true;
}

QVector4D CNurbsCurve::cv(int index) const
{
    if (index < 0 || index >= m_cvCount)
        return QVector4D();
    const SVertex& v = m_cvs[size_t(index)];
    return QVector4D(float(v.x), float(v.y), float(v.z), float(v.w));
}

double CNurbsCurve::knot(int index) const
{
    return index >= 0 && index < int(m_knots.size()) ? m_knots[size_t(index)] : 0.0;
}

void CNurbsCurve::domain(double& t0, double& t1) const
{
    if (m_order < 2 || m_cvCount < m_order) {
        t0 = t1 = 0.0;
        return;
    }
    t0 = m_knots[size_t(m_order - 2)];
    t1 = m_knots[size_t(m_cvCount - 1)];
}

QVector3D CNurbsCurve::pointAt(double t) const
{
    if (!isValid())
        return QVector3D();
    const int p = m_order - 1;
    // With the full knot vector U (one more knot at each end) knot[i] = U[i + 1].
    // Span k (p <= k <= n - 1) holds U[k] <= t < U[k + 1], i.e. knot[k - 1] <= t < knot[k];
    // the last non-empty span takes the domain end and beyond.
    int k = p;
    // With order 4, 7 vertices and knots 0 0 0 1 2 3 4 4 4, t = 2.5 moves k from 3 to 5, the span
    // from knot[4] = 2 to knot[5] = 3. The bound stops k at 6, so t = 4 and beyond use the span
    // from 3 to 4.
    while (k < m_cvCount - 1 && t >= m_knots[size_t(k)])
        ++k;
    while (k > p && m_knots[size_t(k - 1)] >= m_knots[size_t(k)])
        --k; // skip empty spans at the domain end
    SVertex d[32];
    std::vector<SVertex> large;
    SVertex* work = d;
    // Up to order 32 the stack array is enough; only higher orders allocate memory.
    if (p + 1 > 32) {
        large.resize(size_t(p + 1));
        work = large.data();
    }
    // Only vertices k - p to k affect this span, for example 2 to 5 when k = 5 and p = 3.
    for (int j = 0; j <= p; ++j)
        work[j] = m_cvs[size_t(j + k - p)];
    for (int r = 1; r <= p; ++r) {
        // j runs downwards because work[j] needs work[j - 1] from the previous round; running
        // upwards would read a value already overwritten.
        for (int j = p; j >= r; --j) {
            const int i = j + k - p;
            const double left = m_knots[size_t(i - 1)];
            const double right = m_knots[size_t(i + p - r)];
            // In the example above, the last round (r = 3, j = 3) has i = 5, left = 2 and right =
            // 3, so alpha is 0.5. Equal knots take 0 to avoid dividing by zero.
            const double alpha = right > left ? (t - left) / (right - left) : 0.0;
            SVertex& a = work[j];
            const SVertex& b = work[j - 1];
            a.x = (1.0 - alpha) * b.x + alpha * a.x;
            a.y = (1.0 - alpha) * b.y + alpha * a.y;
            a.z = (1.0 - alpha) * b.z + alpha * a.z;
            a.w = (1.0 - alpha) * b.w + alpha * a.w;
        }
    }
    const SVertex& r = work[p];
    if (m_rational) {
        if (r.w == 0.0 || !allFinite(r.w))
            return QVector3D();
        return QVector3D(float(r.x / r.w), float(r.y / r.w), float(r.z / r.w));
    }
    return QVector3D(float(r.x), float(r.y), float(r.z));
}

bool CNurbsCurve::makeClampedUniformKnotVector(int order, int cvCount, double spacing, std::vector<double>& knots)
{
    // Writing the test as !(spacing > 0.0) also refuses NaN, which fails every comparison.
    if (order < 2 || cvCount < order || !(spacing > 0.0) || !allFinite(spacing))
        return false;
    knots.assign(size_t(knotCount(order, cvCount)), 0.0);
    const double last = (cvCount - order + 1) * spacing;
    // The first order - 1 knots keep the 0 from assign(). Order 4, 7 vertices and spacing 1 give
    // 1, 2, 3, 4 for indices 3 to 6, then 4 for the remaining two.
    for (int i = order - 1; i < int(knots.size()); ++i)
        knots[size_t(i)] = i <= cvCount - 1 ? (i - order + 2) * spacing : last;
    return true;
}

bool CNurbsCurve::makeClampedUniformKnotVector(double spacing)
{
    // Built in a local vector, so that a refusal leaves the curve's knots untouched.
    std::vector<double> knots;
    if (!makeClampedUniformKnotVector(m_order, m_cvCount, spacing, knots))
        return false;
    m_knots = knots;
    return true;
}
