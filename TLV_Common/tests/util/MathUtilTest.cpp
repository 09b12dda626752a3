/*
 * Checks the numeric helpers: guarded functions, relative comparison, points on ellipses,
 * flattening of arcs into line segments, polynomial regression and number text. Expected values
 * come from closed formulas, except that one regression test compares with numpy in a separate
 * Python process. Several flattening tests use input that cannot be satisfied, and there the main
 * point is that the call returns at all. The flatteners append to the list they are given, while
 * the regression replaces its output on success and leaves it untouched on failure.
 */
#include "TLV_Common/util/MathUtil.h"

#include "util/Python3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using TLV_Common::CMathUtil;

// The integer overload has no zero result: 0 counts as negative. The floating-point overloads
// return 0 near zero, with a narrower zone for double than for float: 1e-8f is inside, while 1e-15
// as a double is already positive.
TEST(MathUtil, SignHasAnEpsilonDeadZoneButNoZeroForInt)
{
    EXPECT_EQ(TLV_Common::sgn(0), -1);
    EXPECT_EQ(TLV_Common::sgn(-3), -1);
    EXPECT_EQ(TLV_Common::sgn(7), 1);
    EXPECT_EQ(TLV_Common::sgn(1e-8f), 0);
    EXPECT_EQ(TLV_Common::sgn(-1e-6f), -1);
    EXPECT_EQ(TLV_Common::sgn(1e-17), 0);
    EXPECT_EQ(TLV_Common::sgn(1e-15), 1);
}

TEST(MathUtil, GuardedFunctionsSnapAtTheEndsOfTheirDomain)
{
    const double pi = CMathUtil::pi();
    EXPECT_EQ(pi, 4.0 * std::atan(1.0));
    EXPECT_EQ(CMathUtil::acos(-1.0), pi);
    EXPECT_EQ(CMathUtil::acos(1.0), 0.0);
    EXPECT_EQ(CMathUtil::asin(-1.0), -pi / 2);
    EXPECT_EQ(CMathUtil::asin(1.0), pi / 2);
    EXPECT_EQ(CMathUtil::asin(0.5), std::asin(0.5));
    // Slightly beyond 1 after rounding: the plain function gives NaN.
    EXPECT_EQ(CMathUtil::acos(1.0000001f), 0.0f);
    // Rounding can push a cosine just past either end of the domain, so both ends snap to the
    // exact angle.
    EXPECT_EQ(CMathUtil::acos(-1.0000001f), float(pi));
    EXPECT_EQ(CMathUtil::sqrt(-4.0), 0.0);
    // The true root would be 1e-4, but an input this small already counts as zero.
    EXPECT_EQ(CMathUtil::sqrt(1e-8f), 0.0f);
    EXPECT_EQ(CMathUtil::sqrt(4.0f), 2.0f);
    EXPECT_FLOAT_EQ(CMathUtil::degreeToRadian(180.0f), float(pi));
    EXPECT_FLOAT_EQ(CMathUtil::radianToDegree(float(pi / 2)), 90.0f);
}

TEST(MathUtil, EqualityIsRelative)
{
    EXPECT_TRUE(CMathUtil::isEqual(1.0f, 1.000001f));
    EXPECT_FALSE(CMathUtil::isEqual(1.0f, 1.0001f));
    // The allowed difference scales with the operands, so nothing but zero equals zero, however
    // small the other value is.
    EXPECT_FALSE(CMathUtil::isEqual(0.0f, 1e-30f));
    EXPECT_TRUE(CMathUtil::isEqual(0.0, 0.0));
    EXPECT_TRUE(CMathUtil::isEqual(1.0, 1.0 + 1e-13));
    EXPECT_TRUE(CMathUtil::isNotEqual(0.0, 1e-300));
    // Not-a-number is unequal even to itself.
    EXPECT_TRUE(CMathUtil::isNotEqual(std::nan(""), std::nan("")));
}

TEST(MathUtil, PointsAndAnglesOnEllipses)
{
    const QVector3D centre(1.0f, 2.0f, 3.0f);
    const QVector3D p = CMathUtil::pointAtEllipse(centre, 2.0f, 1.0f, float(CMathUtil::pi() / 2), 0.0f);
    EXPECT_NEAR(p.x(), 1.0f, 1e-6f);
    // At a quarter turn the point lies one minor radius above the centre: 2 + 1 = 3. The z of the
    // centre is passed through.
    EXPECT_NEAR(p.y(), 3.0f, 1e-6f);
    EXPECT_EQ(p.z(), 3.0f);
    const QVector3D rotated =
        CMathUtil::pointAtEllipse(centre, 2.0f, 1.0f, 0.0f, float(CMathUtil::pi() / 2));
    EXPECT_NEAR(rotated.x(), 1.0f, 1e-6f);
    // At angle 0 the point lies 2 along the major axis. The rotation of a quarter turn moves that
    // offset onto y: 2 + 2 = 4.
    EXPECT_NEAR(rotated.y(), 4.0f, 1e-6f);

    // A point on the positive major axis yields a full turn, not 0. Code that uses the angle as
    // the start of a sweep has to expect this.
    EXPECT_FLOAT_EQ(CMathUtil::getAngleForPointAtEllipse(centre, 2.0f, 1.0f, centre + QVector3D(2, 0, 0)),
                    float(2 * CMathUtil::pi()));
    EXPECT_FLOAT_EQ(CMathUtil::getAngleForPointAtEllipse(centre, 2.0f, 1.0f, p), float(CMathUtil::pi() / 2));
    // A radius close to zero has no meaningful angle, and the result is 0.
    EXPECT_EQ(CMathUtil::getAngleForPointAtEllipse(centre, 1e-7f, 1.0f, p), 0.0f);

    const QVector3D xAxis(1, 0, 0), yAxis(0, 1, 0);
    // The third vector tells which side counts as the first half turn. A vector pointing away from
    // it gets the larger angle, so (0, -1, 0) gives three quarters of a turn. The vector lengths
    // do not matter.
    EXPECT_NEAR(CMathUtil::angleBetweenVectors(xAxis, QVector3D(0, 2, 0), yAxis), CMathUtil::pi() / 2, 1e-6);
    EXPECT_NEAR(CMathUtil::angleBetweenVectors(xAxis, QVector3D(0, -1, 0), yAxis), 1.5 * CMathUtil::pi(), 1e-6);
    EXPECT_NEAR(CMathUtil::angleBetweenVectors(xAxis, QVector3D(1, 0, 0), yAxis), 0.0, 1e-6);
}

TEST(MathUtil, ArcFlattenSegmentCounts)
{
    // At tolerance 0 only the quarter-turn limit applies: a sweep of 1 needs one segment, while
    // the way round clockwise, 1 - 2 pi = -5.28, needs four. In the last row 8 segments would
    // stray 10 x (1 - cos(1/16)) = 0.0195 from the arc, and 16 stray about 0.005, which is within
    // 0.01.
    struct Case
    {
        float radius, start, end;
        int direction;
        float tolerance;
        // Points appended, both ends of the arc included, so one more than the segments.
        int points;
        // Where the arc ends after the sweep has been brought into the given direction.
        float lastAngle;
    } cases[] = {
        {1.0f, 0.0f, 1.0f, 1, 0.0f, 2, 1.0f},
        {1.0f, 0.0f, 1.0f, -1, 0.0f, 5, float(1.0 - 2 * CMathUtil::pi())},
        {1.0f, 0.0f, 0.0f, 1, 0.0f, 9, 0.0f}, // full circle, quarter rule in float gives 8 segments
        {10.0f, 0.0f, 1.0f, 1, 0.01f, 17, 1.0f},
    };
    for (const Case& c : cases) {
        // The marker takes index 0, so the points of the arc begin at index 1.
        QList<QVector3D> points{QVector3D(9, 9, 9)};
        CMathUtil::arcFlatten(QVector3D(0, 0, 0), c.radius, c.start, c.end, c.direction, c.tolerance, points);
        ASSERT_EQ(points.size(), c.points + 1) << "appends without clearing";
        EXPECT_EQ(points.first(), QVector3D(9, 9, 9));
        EXPECT_NEAR(points.at(1).x(), c.radius, 1e-5f);
        EXPECT_NEAR(points.at(1).y(), 0.0f, 1e-5f);
        const QVector3D last = points.last();
        // The tolerance grows with the radius, as float rounding does.
        EXPECT_NEAR(last.x(), c.radius * std::cos(c.lastAngle), 1e-4f * c.radius);
        EXPECT_NEAR(last.y(), c.radius * std::sin(c.lastAngle), 1e-4f * c.radius);
    }
}

TEST(MathUtil, ArcFlattenRunsClockwiseForNegativeDirection)
{
    QList<QVector3D> points;
    CMathUtil::arcFlatten(QVector3D(0, 0, 5), 1.0f, 0.0f, 1.0f, -1, 0.0f, points);
    ASSERT_EQ(points.size(), 5);
    EXPECT_LT(points.at(1).y(), 0.0f); // first step goes below the x axis
    for (const QVector3D& point : points)
        EXPECT_EQ(point.z(), 5.0f);
}

// Near 1e10 neighbouring floats are 1024 apart, so adding a full turn changes nothing, and a loop
// that normalizes the angle by such steps would not end. A tolerance of 1e-30 is likewise far
// below what floats can resolve at radius 1. The points themselves are not checked.
TEST(MathUtil, ArcFlattenWithAnglesBeyondFloatResolutionEnds)
{
    QList<QVector3D> points;
    CMathUtil::arcFlatten(QVector3D(), 1.0f, 1e10f, 0.0f, 1, 0.01f, points);
    CMathUtil::arcFlatten(QVector3D(), 1.0f, 0.0f, 1e30f, 1, 1e-30f, points);
    SUCCEED();
}

TEST(MathUtil, EllipticalArcFlattenAppendsSegmentEndsOnly)
{
    const QVector3D centre;
    QList<QVector3D> points;
    const QVector3D end = CMathUtil::pointAtEllipse(centre, 1.0f, 1.0f, 0.5f, 0.0f);
    CMathUtil::ellipticalArcFlatten(centre, 1.0f, 1.0f, 0.0f, 0.5f, 0.0f, QVector3D(1, 0, 0), end, 0.1f,
                                    points);
    // The start point is left to the caller, unlike in arcFlatten. One chord over 0.5 radian
    // strays 1 - cos(0.25) = 0.03 from the unit circle, within the tolerance of 0.1.
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points.first(), end);

    // A sweep beyond pi/4 is always halved.
    points.clear();
    const QVector3D quarter = CMathUtil::pointAtEllipse(centre, 3.0f, 1.0f, 1.0f, 0.3f);
    CMathUtil::ellipticalArcFlatten(centre, 3.0f, 1.0f, 0.0f, 1.0f, 0.3f,
                                    CMathUtil::pointAtEllipse(centre, 3.0f, 1.0f, 0.0f, 0.3f), quarter,
                                    10.0f, points);
    // The sweep of 1.0 is split once, into two of 0.5 that are below pi/4. The tolerance of 10
    // exceeds the ellipse itself and asks for no further split.
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points.last(), quarter);
}

TEST(MathUtil, EllipticalArcFlattenEndsForToleranceZeroAndKeepsTheEndPoint)
{
    const QVector3D centre(100.0f, -50.0f, 0.0f);
    const float rx = 1000.0f, ry = 400.0f, rotation = 0.2f;
    const float start = 0.0f, end = float(2 * CMathUtil::pi() - 0.1);
    const QVector3D p0 = CMathUtil::pointAtEllipse(centre, rx, ry, start, rotation);
    const QVector3D p1 = CMathUtil::pointAtEllipse(centre, rx, ry, end, rotation);
    for (float tolerance : {0.0f, -1.0f}) {
        QList<QVector3D> points;
        CMathUtil::ellipticalArcFlatten(centre, rx, ry, start, end, rotation, p0, p1, tolerance, points);
        ASSERT_FALSE(points.isEmpty());
        // Neither tolerance can be met on a curve, so the subdivision has to stop by a limit of
        // its own: at most 65536 points, as many as 16 halvings give.
        EXPECT_LE(points.size(), 1 << 16);
        // The comparison is exact: the given end point itself is stored, so adjoining segments
        // meet without a gap.
        EXPECT_EQ(points.last(), p1);
        // Every point lies on the ellipse.
        for (const QVector3D& point : points) {
            const QVector3D offset = point - centre;
            // Turning the offset back by the rotation gives its coordinates along the ellipse's
            // own axes, where the squares of the scaled coordinates add up to 1.
            const float along = offset.x() * std::cos(rotation) + offset.y() * std::sin(rotation);
            const float across = -offset.x() * std::sin(rotation) + offset.y() * std::cos(rotation);
            EXPECT_NEAR((along / rx) * (along / rx) + (across / ry) * (across / ry), 1.0f, 1e-4f);
        }
    }
    // Not-a-number angles end as well.
    QList<QVector3D> points;
    CMathUtil::ellipticalArcFlatten(centre, rx, ry, std::nanf(""), 1.0f, 0.0f, p0, p1, 0.1f, points);
    EXPECT_FALSE(points.isEmpty());
}

TEST(MathUtil, RegressionFitsAParabolaAndRefusesTooFewPoints)
{
    QVector<double> coefficients{42.0};
    // The points lie on 1 + 2x + 3x². Coefficients come out lowest power first, and the old
    // content 42 is replaced, not extended.
    ASSERT_EQ(CMathUtil::calcRegression({{0, 1}, {1, 6}, {2, 17}}, 2, coefficients, false), 0);
    ASSERT_EQ(coefficients.size(), 3);
    EXPECT_NEAR(coefficients[0], 1.0, 1e-9);
    EXPECT_NEAR(coefficients[1], 2.0, 1e-9);
    EXPECT_NEAR(coefficients[2], 3.0, 1e-9);

    // Axis switch: fit x as a function of y.
    ASSERT_EQ(CMathUtil::calcRegression({{1, 0}, {6, 1}, {17, 2}}, 2, coefficients, true), 0);
    EXPECT_NEAR(coefficients[2], 3.0, 1e-9);

    const QVector<double> before{7.0, 8.0};
    coefficients = before;
    // A parabola needs three points. With two the call reports -1 and keeps the previous
    // coefficients.
    EXPECT_EQ(CMathUtil::calcRegression({{0, 1}, {1, 6}}, 2, coefficients, false), -1);
    EXPECT_EQ(coefficients, before);
}

// Every row has enough points for its degree, so a count alone would not reject it. The repeated x
// values are what leave the equations without a unique solution.
TEST(MathUtil, RegressionOfASingularSystemFailsAndLeavesTheOutputAlone)
{
    const QVector<double> before{7.0, 8.0, 9.0};
    struct Case
    {
        QVector<QPair<double, double>> points;
        int degree;
    } cases[] = {
        {{{2, 1}, {2, 5}, {2, 9}}, 1},          // one x only: no slope
        {{{1, 1}, {1, 2}, {3, 3}, {3, 4}}, 2},  // two x values cannot fix a parabola
        {{{0, 0}, {0, 0}, {0, 0}}, 2},
    };
    for (const Case& c : cases) {
        QVector<double> coefficients = before;
        EXPECT_EQ(CMathUtil::calcRegression(c.points, c.degree, coefficients, false), -1);
        EXPECT_EQ(coefficients, before);
    }
}

TEST(MathUtil, RegressionMatchesNumpyPolyfit)
{
    const QString python = TestPython::findPython3({QStringLiteral("numpy")});
    ASSERT_FALSE(python.isEmpty())
        << "no python3 with numpy found (install python3-numpy, or set VELTRANO_PYTHON3)";

    // The fixed seed repeats the same engine sequence in every run.
    std::mt19937 generator(20261214);
    std::uniform_real_distribution<double> xs(-10.0, 10.0);
    std::normal_distribution<double> noise(0.0, 2.0);
    std::uniform_int_distribution<int> counts(5, 40);

    QByteArray input;
    QVector<QVector<double>> ours;
    QVector<int> degrees;
    for (int set = 0; set < 60; ++set) {
        // Degrees 1, 2 and 3 take turns, 20 sets each. At least 5 points are drawn, more than the
        // 4 coefficients of a cubic.
        const int degree = 1 + set % 3;
        QVector<QPair<double, double>> points;
        const int count = counts(generator);
        for (int i = 0; i < count; ++i) {
            const double x = xs(generator);
            points.append({x, 3.0 - 1.5 * x + 0.25 * x * x + noise(generator)});
        }
        QVector<double> coefficients;
        ASSERT_EQ(CMathUtil::calcRegression(points, degree, coefficients, false), 0);
        ours.append(coefficients);
        degrees.append(degree);
        // Each set is one line of input: the degree, then x and y in turn. Seventeen significant
        // digits carry a double through text unchanged, so both sides fit identical data.
        input += QByteArray::number(degree);
        for (const auto& point : points)
            input += ' ' + QByteArray::number(point.first, 'g', 17) + ' '
                     + QByteArray::number(point.second, 'g', 17);
        input += '\n';
    }

    // polyfit returns the highest power first. The script reverses that to match calcRegression
    // and prints with repr, which reads back to the same double.
    const TestPython::Result result = TestPython::runScript(python, QStringLiteral(R"(
import sys, numpy
for line in sys.stdin:
    values = [float(v) for v in line.split()]
    degree = int(values[0])
    x, y = numpy.array(values[1::2]), numpy.array(values[2::2])
    print(' '.join(repr(float(c)) for c in numpy.polyfit(x, y, degree)[::-1]))
)"), {}, input);
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    const QStringList lines = result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), ours.size());
    for (int set = 0; set < lines.size(); ++set) {
        const QStringList expected = lines[set].split(QLatin1Char(' '));
        ASSERT_EQ(expected.size(), ours[set].size());
        for (int i = 0; i < expected.size(); ++i) {
            const double reference = expected[i].toDouble();
            // Relative for references above 1 and absolute below, so a coefficient near zero does
            // not demand an impossible accuracy.
            EXPECT_NEAR(ours[set][i], reference, 1e-7 * std::max(1.0, std::fabs(reference)))
                << "set " << set << " degree " << degrees[set] << " coefficient " << i;
        }
    }
}

TEST(MathUtil, NumberTextAcceptsCommaAndPointAndOmitsGroupSeparators)
{
    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(CMathUtil::stringToDouble(QStringLiteral(",5"), c), 0.5);
    EXPECT_EQ(CMathUtil::stringToDouble(QStringLiteral("1.25"), c), 1.25);
    // Text that is no number reads as 0, just like the text 0 itself.
    EXPECT_EQ(CMathUtil::stringToDouble(QStringLiteral("abc"), c), 0.0);
    const QString text = QStringLiteral("x2,5x");
    // The view covers only "2,5"; the letters around it must not reach the parser.
    EXPECT_EQ(CMathUtil::stringToFloat(text.midRef(1, 3), c), 2.5f);
    EXPECT_EQ(CMathUtil::doubleToString(1234.5, 2, c), QStringLiteral("1234.50"));
    // The locale supplies the decimal comma, but not the point that German text would put after
    // the thousands.
    EXPECT_EQ(CMathUtil::doubleToString(1234.5, 1, german), QStringLiteral("1234,5"));
    EXPECT_EQ(CMathUtil::floatToString(0.5f, 3, c), QStringLiteral("0.500"));
}
