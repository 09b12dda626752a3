/*
 * Provides guarded elementary functions, tolerant comparison, points on circles and ellipses,
 * flattening of curves into chords, polynomial regression and number text. The flattening
 * functions build on pointAtCircle and pointAtEllipse and append to the caller's list without
 * clearing it. Angles are in radians except where degrees are converted. The only state kept is
 * the constant inside pi(), so calls need no order. Failure is reported by calcRegression alone,
 * through its return value.
 */
#include "TLV_Common/util/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace TLV_Common {

namespace {

constexpr float FloatEpsilon = 1.1920929e-7f;
constexpr double DoubleEpsilon = 2.220446049250313e-16;
// The guarded functions snap within twice the float epsilon.
constexpr float FloatGuard = 2.3841858e-7f;

// Bounds that keep flattening finite for degenerate input (angles beyond the
// resolution of float, a tolerance of zero or below, not-a-number): more
// segments than these cannot be told apart in float coordinates anyway.
constexpr int MaxArcSegments = 1 << 20;
constexpr int MaxEllipseDepth = 16;

// The same relative test as the float isEqual, so 0 matches only 0. For 6.28318 and 6.28319 the
// scaled difference is about 1, well below 6.28, and they count as equal.
bool fuzzyEqualAngles(float a, float b)
{
    return std::fabs(a - b) * 100000.0f <= std::min(std::fabs(a), std::fabs(b));
}

// Halves the angle range until the chord of a piece is close enough to the curve, then appends the
// end of that piece. The first half is handled before the second, so the points come out in order
// along the arc. The end points are handed down instead of recomputed, so neighbouring pieces meet
// exactly and the caller's own end point is kept as given.
void flattenEllipse(const QVector3D& centre, float radiusX, float radiusY, float rotation,
                    float startAngle, float endAngle, const QVector3D& startPoint,
                    const QVector3D& endPoint, float tolerance, QList<QVector3D>& points, int depth)
{
    const float middleAngle = startAngle + (endAngle - startAngle) / 2.0f;
    const QVector3D middlePoint =
        CMathUtil::pointAtEllipse(centre, radiusX, radiusY, middleAngle, rotation);

    // The span is tested before the points, because a full ellipse starts and ends at the same
    // point and the length test would take it for an empty piece.
    if (!(double(std::fabs(endAngle - startAngle)) > CMathUtil::pi() / 4.0)) {
        if ((endPoint - startPoint).length() < FloatEpsilon)
            return;
        const QVector3D chordMiddle = (startPoint + endPoint) / 2.0f;
        // The gap at the middle angle stands for that of the whole piece.
        if ((middlePoint - chordMiddle).length() <= tolerance) {
            points.append(endPoint);
            return;
        }
    }
    // Depth 16 limits the output to 2^16 = 65536 points. A negative tolerance can get this far, as
    // no distance is small enough for it.
    if (depth >= MaxEllipseDepth) {
        points.append(endPoint);
        return;
    }
    flattenEllipse(centre, radiusX, radiusY, rotation, startAngle, middleAngle, startPoint,
                   middlePoint, tolerance, points, depth + 1);
    flattenEllipse(centre, radiusX, radiusY, rotation, middleAngle, endAngle, middlePoint, endPoint,
                   tolerance, points, depth + 1);
}

double stringToDoubleImpl(QString text, const QLocale& locale)
{
    // The text is a copy that is rewritten before parsing: ",5" becomes ".5" and then "0.5". The
    // zero is added only when the separator comes first, not behind a sign.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    return ok ? value : 0.0;
}

float stringToFloatImpl(QString text, const QLocale& locale)
{
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    bool ok = false;
    // A value beyond the range of float, such as 1e39, fails here as well and gives 0.
    const float value = locale.toFloat(text, &ok);
    return ok ? value : 0.0f;
}

} // namespace

template <>
int sgn<int>(int value)
{
    return value > 0 ? 1 : -1;
}

template <>
int sgn<float>(float value)
{
    // The bounds lie outside the dead zone: exactly FloatEpsilon gives 1. Not-a-number fails both
    // tests and gives 0.
    if (value <= -FloatEpsilon)
        return -1;
    if (value >= FloatEpsilon)
        return 1;
    return 0;
}

template <>
int sgn<double>(double value)
{
    if (value <= -DoubleEpsilon)
        return -1;
    if (value >= DoubleEpsilon)
        return 1;
    return 0;
}

double CMathUtil::pi()
{
    // The arctangent of 1 is pi/4. A local static is initialised once, even when several threads
    // make the first call together.
    static const double value = 4.0 * std::atan(1.0);
    return value;
}

float CMathUtil::degreeToRadian(float degrees)
{
    // Computed in double and rounded once at the end.
    return float(pi() / 180.0 * double(degrees));
}

float CMathUtil::radianToDegree(float radians)
{
    return float(180.0 / pi() * double(radians));
}

float CMathUtil::acos(float value)
{
    // Snaps arguments on both sides of the end: 1.0000001f gives 0 below, where std::acos would
    // give not-a-number. Arguments farther out still reach std::acos.
    if (std::fabs(value + 1.0f) < FloatGuard)
        return float(pi());
    if (std::fabs(value - 1.0f) < FloatGuard)
        return 0.0f;
    return std::acos(value);
}

double CMathUtil::acos(double value)
{
    if (std::fabs(value + 1.0) < DoubleEpsilon)
        return pi();
    if (std::fabs(value - 1.0) < DoubleEpsilon)
        return 0.0;
    return std::acos(value);
}

float CMathUtil::asin(float value)
{
    if (std::fabs(value + 1.0f) < FloatGuard)
        return float(-pi() / 2.0);
    if (std::fabs(value - 1.0f) < FloatGuard)
        return float(pi() / 2.0);
    return std::asin(value);
}

double CMathUtil::asin(double value)
{
    if (std::fabs(value + 1.0) < DoubleEpsilon)
        return -pi() / 2.0;
    if (std::fabs(value - 1.0) < DoubleEpsilon)
        return pi() / 2.0;
    return std::asin(value);
}

float CMathUtil::sqrt(float value)
{
    // Not-a-number fails the comparison too and gives 0.
    return value > FloatEpsilon ? std::sqrt(value) : 0.0f;
}

double CMathUtil::sqrt(double value)
{
    return value > DoubleEpsilon ? std::sqrt(value) : 0.0;
}

bool CMathUtil::isEqual(float a, float b)
{
    // The tolerance grows with the smaller magnitude: 1000 and 1000.005 give about 500, which is
    // below 1000, so they are equal; 1000 and 1000.02 give about 2000 and are not.
    return std::min(std::fabs(a), std::fabs(b)) >= std::fabs(a - b) * 100000.0f;
}

bool CMathUtil::isEqual(double a, double b)
{
    return std::min(std::fabs(a), std::fabs(b)) >= std::fabs(a - b) * 1e12;
}

bool CMathUtil::isNotEqual(float a, float b)
{
    return !isEqual(a, b);
}

bool CMathUtil::isNotEqual(double a, double b)
{
    return !isEqual(a, b);
}

QVector3D CMathUtil::pointAtCircle(const QVector3D& centre, float radius, float angle)
{
    // The circle lies in the plane of the centre's z.
    return QVector3D(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle),
                     centre.z());
}

QVector3D CMathUtil::pointAtEllipse(const QVector3D& centre, float radiusX, float radiusY,
                                    float angle, float rotation)
{
    // The angle is the parameter of the ellipse, not the direction seen from the centre: radii 2
    // and 1 with pi/4 give the offset (1.414, 0.707), which is seen at about 26.6 degrees. The
    // rotation then turns that offset about the centre.
    const float cosAngle = std::cos(angle);
    const float sinAngle = std::sin(angle);
    if (std::fabs(rotation) > FloatEpsilon) {
        const float cosRotation = std::cos(rotation);
        const float sinRotation = std::sin(rotation);
        return QVector3D(
            centre.x() + radiusX * cosAngle * cosRotation - radiusY * sinAngle * sinRotation,
            centre.y() + radiusX * cosAngle * sinRotation + radiusY * sinAngle * cosRotation,
            centre.z());
    }
    return QVector3D(centre.x() + radiusX * cosAngle, centre.y() + radiusY * sinAngle, centre.z());
}

float CMathUtil::getAngleForPointAtEllipse(const QVector3D& centre, float radiusX, float radiusY,
                                           const QVector3D& point)
{
    // Radii near zero would make the divisions below meaningless.
    if (std::fabs(radiusX) < 1.1920929e-6f || std::fabs(radiusY) < 1.1920929e-6f)
        return 0.0f;
    const float c = std::acos((point.x() - centre.x()) / radiusX);
    const float s = std::asin((point.y() - centre.y()) / radiusY);
    // The arccosine covers only 0 to pi, so the sign of the y offset selects the half, and the
    // lower one is mirrored. An offset of 0 counts as lower, so the rightmost point gives 2·pi and
    // not 0.
    if (s > 0.0f)
        return c;
    return float(2.0 * pi() - double(c));
}

float CMathUtil::angleBetweenVectors(const QVector3D& from, const QVector3D& to,
                                     const QVector3D& reference)
{
    // 'to' is not normalised: its length scales both arguments of atan2 alike and leaves the angle
    // unchanged.
    const QVector3D f = from.normalized();
    const QVector3D r = reference.normalized();
    const float d = QVector3D::dotProduct(f, to);
    const QVector3D c = QVector3D::crossProduct(f, to);
    const float s = QVector3D::dotProduct(r, to);
    // The length of the cross product is never negative, so atan2 alone gives 0 to pi and the side
    // has to come from the reference. With from = x, reference = y and to = -y, the angle pi/2
    // becomes -pi/2 and then 3·pi/2. For parallel vectors the side defaults to +1, so opposite
    // ones give pi.
    const float side = std::fabs(s) > FloatEpsilon ? s / std::fabs(s) : 1.0f;
    float angle = std::atan2(c.length(), d) * side;
    if (angle < 0.0f)
        angle = float(double(angle) + 2.0 * pi());
    return angle;
}

// Lowers the start angle below the end, finds a segment count by doubling and appends points at
// equal angle steps. All segments are alike, so measuring one against the tolerance is enough.
void CMathUtil::arcFlatten(const QVector3D& centre, float radius, float startAngle, float endAngle,
                           int direction, float tolerance, QList<QVector3D>& points)
{
    float a = startAngle;
    float b = endAngle;
    // Equal angles mean a full circle: pull the end just below the start.
    if (fuzzyEqualAngles(a, b)) {
        // This step matters near 0, where the end becomes about -1.2e-7. At an angle of 3 it is
        // lost in rounding, and the second test takes off 1e-5 instead.
        b -= FloatEpsilon;
        if (fuzzyEqualAngles(a, b))
            b -= 1e-5f;
    }
    const double twoPi = 2.0 * pi();
    // Takes whole turns off the start. For a full circle from 0, with the end just below 0, the
    // start becomes about -6.2832 and the sweep nearly 2·pi.
    while (a > b) {
        const float lowered = float(double(a) - twoPi);
        if (!(lowered < a))
            return; // angle beyond the resolution of float: no arc to draw
        a = lowered;
    }

    float sweep = std::fabs(b - a);
    // Clockwise covers the rest of the circle: from 0 to pi/2 the sweep is 3·pi/2 instead of pi/2.
    if (direction < 0)
        sweep = float(twoPi - double(sweep));

    // First limits each segment to a quarter circle: a sweep of 3·pi/2 goes from 1 to 2 segments
    // (3·pi/4 each) and on to 4 (3·pi/8 each).
    int segments = 1;
    while (double(sweep / float(segments)) > pi() / 2.0 && segments < MaxArcSegments)
        segments *= 2;

    // False for a tolerance of zero, below zero or not-a-number, which leaves the quarter-circle
    // limit as the only one.
    if (tolerance < tolerance + tolerance) {
        float distance = 0.0f;
        do {
            // Doubles before it measures, so the 4 segments of a 3·pi/2 sweep are first measured
            // as 8.
            segments *= 2;
            const float segmentAngle = sweep / float(segments);
            const QVector3D onArc = pointAtCircle(centre, radius, a + segmentAngle / 2.0f);
            const QVector3D chordMiddle =
                (pointAtCircle(centre, radius, a) + pointAtCircle(centre, radius, a + segmentAngle))
                / 2.0f;
            distance = (onArc - chordMiddle).length();
        } while (distance > tolerance && segments < MaxArcSegments);
    }

    const float segmentAngle = sweep / float(segments);
    const float step = segmentAngle * float(direction < 0 ? -1 : 1);
    // Runs up to and including 'segments', so both ends of the arc are appended. Each angle is
    // computed from the start instead of summed up, so rounding errors do not accumulate.
    for (int i = 0; i <= segments; ++i) {
        const float angle = a + float(i) * step;
        points.append(QVector3D(centre.x() + radius * std::cos(angle),
                                centre.y() + radius * std::sin(angle), centre.z()));
    }
}

void CMathUtil::ellipticalArcFlatten(const QVector3D& centre, float radiusX, float radiusY,
                                     float startAngle, float endAngle, float rotation,
                                     const QVector3D& startPoint, const QVector3D& endPoint,
                                     float tolerance, QList<QVector3D>& points)
{
    // The end points are used as given and must match the two angles, since the chords are
    // measured between them.
    flattenEllipse(centre, radiusX, radiusY, rotation, startAngle, endAngle, startPoint, endPoint,
                   tolerance, points, 0);
}

// Solves the normal equations of the least-squares problem: sums of powers fill a matrix,
// elimination makes it triangular and the coefficients follow from the last row upwards.
int CMathUtil::calcRegression(QVector<QPair<double, double>> points, int degree,
                              QVector<double>& coefficients, bool switchAxes)
{
    if (degree < 0 || points.size() <= degree)
        return -1;

    const int n = degree;
    std::vector<double> powerSums(size_t(2 * n + 1), 0.0);
    std::vector<double> rightSums(size_t(n + 1), 0.0);
    for (const QPair<double, double>& point : points) {
        const double u = switchAxes ? point.second : point.first;
        const double v = switchAxes ? point.first : point.second;
        // Powers up to 2n are needed, because a matrix entry uses the sum of its row and column
        // index.
        for (int k = 0; k <= 2 * n; ++k) {
            double power;
            if (k == 0)
                power = 1.0;
            else if (k == 2)
                power = u * u;
            else
                power = std::pow(u, k);
            powerSums[size_t(k)] += power;
            if (k <= n)
                rightSums[size_t(k)] += power * v;
        }
    }

    const int columns = n + 2;
    std::vector<std::vector<double>> matrix(size_t(n + 1), std::vector<double>(size_t(columns)));
    for (int row = 0; row <= n; ++row) {
        for (int column = 0; column <= n; ++column)
            matrix[size_t(row)][size_t(column)] = powerSums[size_t(row + column)];
        // The right-hand side is the last column, so that row swaps and eliminations carry it
        // along.
        matrix[size_t(row)][size_t(n + 1)] = rightSums[size_t(row)];
    }

    for (int i = 0; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (matrix[size_t(j)][size_t(i)] > matrix[size_t(i)][size_t(i)])
                std::swap(matrix[size_t(i)], matrix[size_t(j)]);

    // For (0,1), (1,3), (2,5) and degree 1 the rows are 3 3 | 9 and 3 5 | 13. Factor 1 turns the
    // second into 0 2 | 4, so c1 = 2 and c0 = (9 - 3·2) / 3 = 1.
    for (int i = 0; i < n; ++i) {
        for (int k = i + 1; k <= n; ++k) {
            const double factor = matrix[size_t(k)][size_t(i)] / matrix[size_t(i)][size_t(i)];
            for (int column = 0; column < columns; ++column)
                matrix[size_t(k)][size_t(column)] -= factor * matrix[size_t(i)][size_t(column)];
        }
    }

    QVector<double> result(n + 1, 0.0);
    // Must run downwards: row i needs the coefficients above i, while those below it are still 0
    // and add nothing to the sum.
    for (int i = n; i >= 0; --i) {
        double sum = matrix[size_t(i)][size_t(n + 1)];
        for (int j = 0; j <= n; ++j)
            if (j != i)
                sum -= result[j] * matrix[size_t(i)][size_t(j)];
        result[i] = sum / matrix[size_t(i)][size_t(i)];
    }

    // A singular system shows as a zero pivot, which leaves infinities or
    // not-a-number values behind; such coefficients must never reach a caller.
    for (double coefficient : result)
        if (!std::isfinite(coefficient))
            return -1;

    coefficients = result;
    return 0;
}

QString CMathUtil::doubleToString(double value, int decimals, QLocale locale)
{
    // The locale is a copy, so the caller's own keeps its options. In an English locale 1234.5
    // gives "1234.5" and not "1,234.5".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QString CMathUtil::floatToString(float value, int decimals, QLocale locale)
{
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(value), 'f', decimals);
}

double CMathUtil::stringToDouble(const QString& text, const QLocale& locale)
{
    return stringToDoubleImpl(text, locale);
}

double CMathUtil::stringToDouble(const QStringRef& text, const QLocale& locale)
{
    return stringToDoubleImpl(text.toString(), locale);
}

float CMathUtil::stringToFloat(const QString& text, const QLocale& locale)
{
    return stringToFloatImpl(text, locale);
}

float CMathUtil::stringToFloat(const QStringRef& text, const QLocale& locale)
{
    return stringToFloatImpl(text.toString(), locale);
}

} // namespace TLV_Common
