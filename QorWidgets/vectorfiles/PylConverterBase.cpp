/*
 * Turns curves into line points by repeated halving, and gives converters shared file saving and
 * report texts. The entry methods check their input for finite values and start a recursion at
 * depth 0, which either accepts the chord and appends its end or splits the interval in two.
 * Points are appended through appendCurvePoint(), which draws on one budget for all curves since
 * the last reset. A false result passes up through the recursion and ends it, so points already
 * appended remain in the list for the caller to drop.
 */
#include "QorWidgets/vectorfiles/PylConverterBase.h"

#include "QorWidgets/vectorfiles/FloatEpsilon.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Bad end points or a flatness of 0 may never meet the chord test; halving
// stops here or when the interval no longer splits in float precision.
constexpr int maximumDepth = 40;
constexpr float precisionLimit = 8 * floatEpsilon;

// False when the middle has rounded onto one of the ends, or the ends are equal, so that halving
// would repeat the same interval.
bool splits(float from, float middle, float to)
{
    return middle != from && middle != to && std::isfinite(middle);
}

bool finite(const QVector3D& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z());
}

bool finite(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

} // namespace

CPylConverterBase::CPylConverterBase(int byteOrder, QObject* parent)
    : QObject(parent)
    , m_byteOrder(byteOrder)
{
}

CPylConverterBase::~CPylConverterBase() = default;

void CPylConverterBase::setFlatness(float flatness)
{
    if (flatness != m_flatness)
        m_flatness = flatness;
}

QStringList CPylConverterBase::getMessages() const
{
    return m_messages;
}

QString CPylConverterBase::fileNameLine(const QString& fileName)
{
    return QStringLiteral("   %1:").arg(QFileInfo(fileName).fileName());
}

bool CPylConverterBase::saveFile(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as a failure too. The data goes to a temporary file, and the target is
    // replaced only by commit().
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CPylConverterBase::withinFlatness(const QVector3D& reference, const QVector3D& middle,
                                       const QVector3D& start, const QVector3D& end) const
{
    // Below a few float steps of the coordinates the test cannot be decided:
    // it counts as met, so a flatness of 0 still ends in bounded time.
    float scale = 0.0f;
    for (const QVector3D& p : {start, end, middle})
        for (int i = 0; i < 3; ++i)
            scale = std::max(scale, std::fabs(p[i]));
    // The larger limit decides. precisionLimit is 2^-20, so at the default flatness of 0.01
    // coordinates near 1000 give about 0.00095 and the flatness rules, while near 100000 they give
    // about 0.095, which takes over.
    return (middle - reference).length() <= std::max(m_flatness, scale * precisionLimit);
}

QString CPylConverterBase::curvePointBudgetMessage()
{
    return QStringLiteral("   Import refused. %1").arg(curvePointBoundText(maximumCurvePoints));
}

QString CPylConverterBase::curvePointBoundText(qint64 points)
{
    return QStringLiteral("The curves need more than %1 points at this flatness, more than raw-lines data can "
                          "hold; a larger flatness gives fewer.")
        .arg(points);
}

bool CPylConverterBase::appendCurvePoint(const QVector3D& point, QList<QVector3D>& points)
{
    // Counting down before the test lets exactly maximumCurvePoints points through. Only the next
    // one makes the counter negative, which is what curvePointBudgetExhausted() looks for.
    if (--m_curvePointsLeft < 0)
        return false;
    points.append(point);
    return true;
}

// Overflowing values used to make every chord test fail (NaN), so that each
// branch ran to the full depth: up to 2^40 points. They are refused at once.
bool CPylConverterBase::flattenNurbsCurve(const QVector3D& start, const QVector3D& end, CNurbsCurve curve, float t0,
                                          float t1, QList<QVector3D>& points)
{
    if (!finite(start) || !finite(end) || !finite({t0, t1}))
        return false;
    return flattenNurbs(start, end, curve, t0, t1, points, 0);
}

bool CPylConverterBase::flattenNurbs(const QVector3D& start, const QVector3D& end, const CNurbsCurve& curve,
                                     float t0, float t1, QList<QVector3D>& points, int depth)
{
    const float tm = t0 + (t1 - t0) * 0.5f;
    // An interval that cannot be cut further is accepted as a line and is not an error.
    if (depth >= maximumDepth || !splits(t0, tm, t1))
        return appendCurvePoint(end, points);
    const QVector3D middle = curve.pointAt(tm);
    if (!finite(middle))
        return false;
    // Long spans are always cut, so closed curves are not taken for points.
    if (std::fabs(t1 - t0) <= 0.25f) {
        // In a short span, coinciding ends add nothing, as the point is already there. A parameter
        // range of 0 to 1 is cut into quarters before this or the chord test applies.
        if ((end - start).length() < floatEpsilon)
            return true;
        const QVector3D reference = (start + end) * 0.5f;
        if (!finite(reference) || !finite(middle - reference))
            return false;
        if (withinFlatness(reference, middle, start, end))
            return appendCurvePoint(end, points);
    }
    // The first half goes first, so the points follow the curve from start to end. When it fails,
    // && skips the second half.
    return flattenNurbs(start, middle, curve, t0, tm, points, depth + 1) &&
           flattenNurbs(middle, end, curve, tm, t1, points, depth + 1);
}

// start and end must be the curve's points at t0 and t1; this is not checked, and the end is
// appended as given.
bool CPylConverterBase::flattenHyperbolaX(const QVector3D& start, const QVector3D& end, float t0, float t1, float a,
                                          float b, QList<QVector3D>& points)
{
    if (!finite(start) || !finite(end) || !finite({t0, t1, a, b}))
        return false;
    return flattenHyperbola(true, start, end, t0, t1, a, b, points, 0);
}

bool CPylConverterBase::flattenHyperbolaY(const QVector3D& start, const QVector3D& end, float t0, float t1, float a,
                                          float b, QList<QVector3D>& points)
{
    if (!finite(start) || !finite(end) || !finite({t0, t1, a, b}))
        return false;
    return flattenHyperbola(false, start, end, t0, t1, a, b, points, 0);
}

bool CPylConverterBase::flattenHyperbola(bool alongX, const QVector3D& start, const QVector3D& end, float t0,
                                         float t1, float a, float b, QList<QVector3D>& points, int depth)
{
    const float tm = (t0 + t1) * 0.5f;
    if (depth >= maximumDepth || !splits(t0, tm, t1))
        return appendCurvePoint(end, points);
    // The range must not cross an odd multiple of pi/2: the secant changes sign there, and the
    // lines would join the two branches.
    const float secant = 1.0f / std::cos(tm);
    const float tangent = std::tan(tm);
    const QVector3D middle = alongX ? QVector3D(a * secant, b * tangent, start.z())
                                    : QVector3D(a * tangent, b * secant, start.z());
    const QVector3D reference = (start + end) * 0.5f;
    // The difference is tested as well, because two finite floats can still overflow when
    // subtracted.
    if (!finite(middle) || !finite(reference) || !finite(middle - reference))
        return false;
    if (withinFlatness(reference, middle, start, end))
        return appendCurvePoint(end, points);
    return flattenHyperbola(alongX, start, middle, t0, tm, a, b, points, depth + 1) &&
           flattenHyperbola(alongX, middle, end, tm, t1, a, b, points, depth + 1);
}

bool CPylConverterBase::flattenParabolaX(const QVector3D& start, const QVector3D& end, float k,
                                         QList<QVector3D>& points)
{
    if (!finite(start) || !finite(end) || !finite({k}))
        return false;
    return flattenParabola(true, start, end, k, points, 0);
}

bool CPylConverterBase::flattenParabolaY(const QVector3D& start, const QVector3D& end, float k,
                                         QList<QVector3D>& points)
{
    if (!finite(start) || !finite(end) || !finite({k}))
        return false;
    return flattenParabola(false, start, end, k, points, 0);
}

// For k = 1 from (0, 0) to (2, 4), m is 1, the curve's middle (1, 1) and the chord's (1, 2), so
// the distance is 1. Each halving quarters it: 0.25, 0.0625, 0.0156, 0.0039. At flatness 0.01 that
// makes four halvings and 16 points.
bool CPylConverterBase::flattenParabola(bool alongX, const QVector3D& start, const QVector3D& end, float k,
                                        QList<QVector3D>& points, int depth)
{
    // The coordinate along the axis serves as the parameter, so ends that share it cannot be split
    // and give a single line.
    const float from = alongX ? start.x() : start.y();
    const float to = alongX ? end.x() : end.y();
    const float m = (from + to) * 0.5f;
    if (depth >= maximumDepth || !splits(from, m, to))
        return appendCurvePoint(end, points);
    const QVector3D chordMiddle = (start + end) * 0.5f;
    // The new point takes its z from start, so the curve is treated as lying in a plane of
    // constant z.
    const QVector3D middle = alongX ? QVector3D(m, k * m * m, start.z()) : QVector3D(k * m * m, m, start.z());
    // Compare with the chord's middle at the same coordinate, as halving does.
    const QVector3D reference = alongX ? QVector3D(m, chordMiddle.y(), chordMiddle.z())
                                       : QVector3D(chordMiddle.x(), m, chordMiddle.z());
    if (!finite(middle) || !finite(chordMiddle) || !finite(middle - reference))
        return false;
    if (withinFlatness(reference, middle, start, end))
        return appendCurvePoint(end, points);
    return flattenParabola(alongX, start, middle, k, points, depth + 1) &&
           flattenParabola(alongX, middle, end, k, points, depth + 1);
}
