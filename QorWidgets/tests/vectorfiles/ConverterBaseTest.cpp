/*
 * Checks the curve flattening of CPylConverterBase and the conventions of the CNurbsCurve it works
 * on. The flattening functions append the points after the start to the caller's list, so the
 * tests put the start in front themselves before they measure how far samples of the true curve
 * lie from the polyline. NURBS evaluation is compared with the Python library ezdxf, which runs as
 * a separate process, gets all cases as JSON on its standard input and prints its points as JSON.
 * The last test passes end points that do not fit the curve, to show that the functions still
 * return.
 */
#include "QorWidgets/vectorfiles/PylConverterBase.h"

#include "RawLinesTestWords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The using declarations make the flattening functions callable from the tests. Nothing is
// overridden, so the base class code is what runs.
class FlatteningConverter : public CPylConverterBase
{
public:
    FlatteningConverter()
        : CPylConverterBase(1234, nullptr)
    {
    }
    using CPylConverterBase::flattenHyperbolaX;
    using CPylConverterBase::flattenHyperbolaY;
    using CPylConverterBase::flattenNurbsCurve;
    using CPylConverterBase::flattenParabolaX;
    using CPylConverterBase::flattenParabolaY;
};

// Order 2 with two control points needs 2 + 2 - 2 = 2 knots. With knots 0 and 1 the point at t is
// (t, 0, 0), so the x of a flattened point tells at which parameter the curve was cut.
CNurbsCurve straightLine()
{
    CNurbsCurve curve;
    curve.create(false, 2, 2);
    curve.setCV(0, QVector3D(0, 0, 0));
    curve.setCV(1, QVector3D(1, 0, 0));
    curve.setKnot(0, 0.0);
    curve.setKnot(1, 1.0);
    return curve;
}

// A closed quadratic: a square of control points, uniform clamped knots.
CNurbsCurve closedCurve()
{
    CNurbsCurve curve;
    curve.create(false, 3, 5);
    const QVector3D cvs[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i)
        curve.setCV(i, cvs[i]);
    // Order 3 with five control points gives the knots 0, 0, 1, 2, 3, 3, so the domain runs from 0
    // to 3. Clamping makes the curve start and end on its outer control points, which coincide
    // here and so close it.
    curve.makeClampedUniformKnotVector(1.0);
    return curve;
}

// Largest distance from the samples of a curve to the polyline.
float distanceToPolyline(const QVector3D& point, const QList<QVector3D>& polyline)
{
    // A polyline of fewer than two points leaves this maximum in place, so a check against an
    // upper bound fails instead of passing on an empty result.
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i + 1 < polyline.size(); ++i) {
        const QVector3D a = polyline[i];
        const QVector3D ab = polyline[i + 1] - a;
        const float len2 = QVector3D::dotProduct(ab, ab);
        // Projects the point on the segment and clamps to its ends: for a segment from x = 0 to 10
        // and a point at x = 12, u is 120 / 100 = 1.2, becomes 1, and the distance is 2. A segment
        // of zero length takes u = 0 to avoid a division by zero.
        const float u = len2 > 0 ? qBound(0.0f, QVector3D::dotProduct(point - a, ab) / len2, 1.0f) : 0.0f;
        best = std::min(best, (a + ab * u - point).length());
    }
    return best;
}

} // namespace

TEST(ConverterBaseTest, NewConverterHasDefaultFlatnessAndNoMessages)
{
    FlatteningConverter converter;
    EXPECT_FLOAT_EQ(converter.flatness(), 0.01f);
    EXPECT_TRUE(converter.getMessages().isEmpty());
    converter.setFlatness(0.5f);
    EXPECT_FLOAT_EQ(converter.flatness(), 0.5f);
}

TEST(ConverterBaseTest, NurbsCurveAgreesWithEzdxf)
{
    struct Case
    {
        int order;
        bool rational;
        bool clamped;
    };
    // Orders 2 to 4, each rational or not and clamped or not, except the unclamped rational curve
    // of order 2.
    const Case cases[] = {{2, false, true}, {3, false, true}, {4, false, true}, {2, true, true},
                          {3, true, true},  {4, true, true},  {2, false, false}, {3, false, false},
                          {4, false, false}, {3, true, false}, {4, true, false}};
    const QVector3D points[] = {{0, 0, 0}, {1, 2, 0.5f}, {3, 2.5f, 1}, {4, -1, 0}, {6, 1, -2}, {7, 3, 0}};
    const double weights[] = {1.0, 2.0, 0.5, 1.5, 3.0, 0.75};
    const int n = 6;

    QJsonArray jobs;
    std::vector<std::vector<QVector3D>> ours;
    for (const Case& c : cases) {
        CNurbsCurve curve;
        ASSERT_TRUE(curve.create(c.rational, c.order, n));
        // Full knot vector for ezdxf; ours leaves out its first and last knot.
        QJsonArray fullKnots;
        std::vector<double> full(size_t(n + c.order));
        if (c.clamped) {
            // For order 4 and spacing 0.5 the inner knots are 0, 0, 0, 0.5, 1, 1.5, 1.5, 1.5.
            // Repeating the first and the last gives the ten knots (6 + 4) that ezdxf expects.
            std::vector<double> inner;
            ASSERT_TRUE(CNurbsCurve::makeClampedUniformKnotVector(c.order, n, 0.5, inner));
            full.front() = inner.front();
            full.back() = inner.back();
            std::copy(inner.begin(), inner.end(), full.begin() + 1);
        } else {
            // Starts 0, 1.25, 3, 5.25. The uneven spacing would expose an evaluation that assumes
            // equal spans.
            for (size_t i = 0; i < full.size(); ++i)
                full[i] = 0.25 * double(i) * double(i) + double(i); // uneven, strictly rising
        }
        for (double k : full)
            fullKnots.append(k);
        // Knot i of our curve is knot i + 1 of the full vector, since the first one is left out.
        for (int i = 0; i < curve.knotCount(); ++i)
            ASSERT_TRUE(curve.setKnot(i, full[size_t(i + 1)]));
        QJsonArray cvs, ws;
        for (int i = 0; i < n; ++i) {
            const double w = c.rational ? weights[i] : 1.0;
            // The curve takes homogeneous vertices: (1, 2, 0.5) with weight 2 is stored as (2, 4,
            // 1, 2). ezdxf gets the plain point and the weight apart.
            ASSERT_TRUE(curve.setCV(i, QVector4D(points[i] * float(w), float(w))));
            cvs.append(QJsonArray{points[i].x(), points[i].y(), points[i].z()});
            ws.append(w);
        }
        double t0 = 0, t1 = 0;
        curve.domain(t0, t1);
        // In the full vector the domain runs from index order - 1 to index n. For the clamped
        // curve of order 4 these are the knots 3 and 6, that is 0 and 1.5.
        EXPECT_DOUBLE_EQ(t0, full[size_t(c.order - 1)]);
        EXPECT_DOUBLE_EQ(t1, full[size_t(n)]);
        QJsonArray parameters;
        std::vector<QVector3D> evaluated;
        for (int i = 0; i <= 8; ++i) {
            // Nine parameters including both ends of the domain, where picking the wrong span is
            // easiest. The same values go to both sides.
            const double t = t0 + (t1 - t0) * i / 8.0;
            parameters.append(t);
            evaluated.push_back(curve.pointAt(t));
        }
        ours.push_back(evaluated);
        jobs.append(QJsonObject{{"order", c.order}, {"cvs", cvs}, {"weights", ws}, {"knots", fullKnots},
                                {"rational", c.rational}, {"t", parameters}});
    }

    const QString script = QStringLiteral(
        "import json, sys\n"
        "from ezdxf.math import BSpline\n"
        "out = []\n"
        "for j in json.load(sys.stdin):\n"
        "    s = BSpline(j['cvs'], order=j['order'], knots=j['knots'],\n"
        "                weights=j['weights'] if j['rational'] else None)\n"
        "    out.append([list(s.point(t)) for t in j['t']])\n"
        "print(json.dumps(out))\n");
    const auto result = RawLinesTestWords::runTool(QStringLiteral("/usr/bin/python3"), {"-c", script},
                                                   QJsonDocument(jobs).toJson());
    // A missing interpreter or module fails the test; it is not skipped.
    ASSERT_TRUE(result.finished && result.exitCode == 0)
        << "python3-ezdxf is needed: " << result.errors.constData();
    const QJsonArray reference = QJsonDocument::fromJson(result.output).array();
    // Fatal, because the loop below uses the reference's index on our own results.
    ASSERT_EQ(reference.size(), int(ours.size()));
    for (int c = 0; c < reference.size(); ++c) {
        const QJsonArray curvePoints = reference[c].toArray();
        for (int i = 0; i < curvePoints.size(); ++i) {
            const QJsonArray p = curvePoints[i].toArray();
            for (int axis = 0; axis < 3; ++axis) {
                const double expected = p[axis].toDouble();
                // The tolerance is absolute up to 1 and relative above it, as our points are
                // single precision: an expected 7 may be off by 7e-6.
                EXPECT_NEAR(ours[size_t(c)][size_t(i)][axis], expected, 1e-6 * std::max(1.0, std::fabs(expected)))
                    << "case " << c << " point " << i << " axis " << axis;
            }
        }
    }
}

TEST(ConverterBaseTest, NurbsCurveConventions)
{
    std::vector<double> knots;
    ASSERT_TRUE(CNurbsCurve::makeClampedUniformKnotVector(4, 6, 1.0, knots));
    // Each end value appears order - 1 = 3 times, and 6 - 4 + 1 = 3 spans of length 1 lie between
    // them. That makes 4 + 6 - 2 = 8 knots.
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 1, 2, 3, 3, 3}));
    EXPECT_EQ(CNurbsCurve::knotCount(4, 6), 8);
    CNurbsCurve curve;
    ASSERT_TRUE(curve.create(true, 4, 6));
    ASSERT_TRUE(curve.makeClampedUniformKnotVector(1.0));
    // Starts from values outside the domain, so that a call which leaves them untouched is
    // noticed.
    double t0 = -1, t1 = -1;
    curve.domain(t0, t1);
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 3.0);

    // Rational vertices stay homogeneous; a weight replaces w alone.
    ASSERT_TRUE(curve.setCV(0, QVector4D(2, 4, 6, 2)));
    EXPECT_EQ(curve.cv(0), QVector4D(2, 4, 6, 2));
    ASSERT_TRUE(curve.setWeight(0, 4.0));
    EXPECT_EQ(curve.cv(0), QVector4D(2, 4, 6, 4));
    // Non-rational vertices are divided by w.
    CNurbsCurve plain;
    ASSERT_TRUE(plain.create(false, 2, 2));
    ASSERT_TRUE(plain.setCV(1, QVector4D(2, 4, 6, 2)));
    EXPECT_EQ(plain.cv(1), QVector4D(1, 2, 3, 1));

    const float nan = std::nanf("");
    // Values that are not finite, indices past the end and impossible sizes are refused by a false
    // return. With six vertices and eight knots the indices 6 and 8 are the first invalid ones;
    // three vertices are too few for order 4.
    EXPECT_FALSE(curve.setCV(1, QVector3D(nan, 0, 0)));
    EXPECT_FALSE(curve.setCV(1, QVector4D(0, 0, 0, INFINITY)));
    EXPECT_FALSE(curve.setWeight(1, nan));
    EXPECT_FALSE(curve.setKnot(1, nan));
    EXPECT_FALSE(curve.setCV(6, QVector3D()));
    EXPECT_FALSE(curve.setKnot(8, 1.0));
    EXPECT_FALSE(CNurbsCurve().create(false, 4, 3));

    // A copy is independent of its original.
    CNurbsCurve copy = curve;
    copy.setCV(0, QVector4D(0, 0, 0, 1));
    // Weight 4 comes from the setWeight() call above; the copy's own vertex now has weight 1.
    EXPECT_EQ(curve.cv(0), QVector4D(2, 4, 6, 4));
}

TEST(ConverterBaseTest, NurbsFlatteningCutsLongSpansAndChecksShortOnes)
{
    for (float flatness : {0.0f, 0.001f, 0.5f, 100.0f}) {
        FlatteningConverter converter;
        converter.setFlatness(flatness);
        QList<QVector3D> points;
        // The cuts at every 0.25 do not depend on the flatness: 100 does not make the whole line
        // pass as one piece, and 0 does not split the quarters further, because their middle lies
        // on the chord.
        converter.flattenNurbsCurve(QVector3D(0, 0, 0), QVector3D(1, 0, 0), straightLine(), 0.0f, 1.0f, points);
        EXPECT_EQ(points, (QList<QVector3D>{{0.25f, 0, 0}, {0.5f, 0, 0}, {0.75f, 0, 0}, {1, 0, 0}})) << flatness;
    }

    FlatteningConverter converter;
    const CNurbsCurve closed = closedCurve();
    QList<QVector3D> points;
    converter.flattenNurbsCurve(closed.pointAt(0), closed.pointAt(3), closed, 0.0f, 3.0f, points);
    // Cutting the domain 0 to 3 into quarters alone gives 12 points, so more than 12 proves that
    // the flatness caused further splits. Start and end are both the origin, so the curve as a
    // whole has no chord to measure against.
    ASSERT_GT(points.size(), 12);
    EXPECT_EQ(points.last(), QVector3D(0, 0, 0));
    for (int i = 0; i <= 300; ++i) {
        QList<QVector3D> polyline{QVector3D(0, 0, 0)};
        polyline += points;
        // The excess over the default flatness of 0.01 leaves room for rounding in single
        // precision.
        EXPECT_LE(distanceToPolyline(closed.pointAt(i / 100.0), polyline), 0.0101f) << i;
    }

    // A short piece whose ends coincide adds nothing.
    points.clear();
    converter.flattenNurbsCurve(QVector3D(5, 5, 0), QVector3D(5, 5, 0), closed, 1.0f, 1.25f, points);
    EXPECT_TRUE(points.isEmpty());
}

TEST(ConverterBaseTest, ConicsStayWithinTheFlatness)
{
    FlatteningConverter converter;
    converter.setFlatness(0.01f);
    // Both parameters lie between -π/2 and π/2, where the cosine is positive, so the points stay
    // on one branch and never reach a pole.
    const float a = 2.0f, b = 3.0f, t0 = -1.0f, t1 = 1.2f;
    const auto hyperbolaX = [&](float t) { return QVector3D(a / std::cos(t), b * std::tan(t), 1.0f); };
    const auto hyperbolaY = [&](float t) { return QVector3D(a * std::tan(t), b / std::cos(t), 1.0f); };
    for (bool alongX : {true, false}) {
        // The two lambdas have different types; wrapping one in std::function gives the
        // conditional a common type.
        const auto curve = alongX ? std::function<QVector3D(float)>(hyperbolaX) : hyperbolaY;
        QList<QVector3D> points{curve(t0)};
        if (alongX)
            converter.flattenHyperbolaX(curve(t0), curve(t1), t0, t1, a, b, points);
        else
            converter.flattenHyperbolaY(curve(t0), curve(t1), t0, t1, a, b, points);
        ASSERT_GT(points.size(), 8);
        EXPECT_EQ(points.last(), curve(t1));
        for (int i = 0; i <= 1000; ++i)
            EXPECT_LE(distanceToPolyline(curve(t0 + (t1 - t0) * i / 1000.0f), points), 0.0102f) << alongX << i;
    }

    // The parabola is y = k·x²: x = -3 gives 0.5 · 9 = 4.5 and x = 2 gives 2, so both ends lie on
    // the curve.
    const float k = 0.5f;
    QList<QVector3D> parabola{QVector3D(-3, 4.5f, 0)};
    converter.flattenParabolaX(QVector3D(-3, 4.5f, 0), QVector3D(2, 2, 0), k, parabola);
    EXPECT_EQ(parabola.last(), QVector3D(2, 2, 0));
    for (int i = 0; i <= 1000; ++i) {
        const float x = -3.0f + 5.0f * i / 1000.0f;
        EXPECT_LE(distanceToPolyline(QVector3D(x, k * x * x, 0), parabola), 0.0102f) << i;
    }
    // Here the axes are swapped, x = k·y²: y = -2 gives 2 and y = 1 gives 0.5.
    QList<QVector3D> sideways{QVector3D(2, -2, 0)};
    converter.flattenParabolaY(QVector3D(2, -2, 0), QVector3D(0.5f, 1, 0), k, sideways);
    EXPECT_EQ(sideways.last(), QVector3D(0.5f, 1, 0));
    EXPECT_GT(sideways.size(), 8);

    // Middle deviation exactly the flatness: one line. For y = x² from
    // (-1, 1) to (1, 1) the middle (0, 0) lies 1 below the chord.
    FlatteningConverter exact;
    exact.setFlatness(1.0f);
    QList<QVector3D> one;
    // A deviation equal to the flatness counts as flat, so the result is the end point alone. A
    // strict comparison would split the chord.
    exact.flattenParabolaX(QVector3D(-1, 1, 0), QVector3D(1, 1, 0), 1.0f, one);
    EXPECT_EQ(one, (QList<QVector3D>{QVector3D(1, 1, 0)}));
}

TEST(ConverterBaseTest, EveryFlatteningEndsOnBadInput)
{
    // Flatness 0 and end points that are not on the curve never meet the
    // chord test; each function still returns with the end point.
    for (float flatness : {0.0f, 0.01f}) {
        FlatteningConverter converter;
        converter.setFlatness(flatness);
        const QVector3D start(100, -50, 0), end(-70, 30, 2);
        QList<QVector3D> points;
        // The ends also differ in z while the control points all have z = 0, so no refinement can
        // bring them together. The list is cleared between calls because the functions append.
        converter.flattenNurbsCurve(start, end, closedCurve(), 0.0f, 3.0f, points);
        EXPECT_EQ(points.last(), end);
        points.clear();
        converter.flattenHyperbolaX(start, end, 0.0f, 1.0f, 2.0f, 3.0f, points);
        EXPECT_EQ(points.last(), end);
        points.clear();
        converter.flattenHyperbolaY(start, end, 0.0f, 1.0f, 2.0f, 3.0f, points);
        EXPECT_EQ(points.last(), end);
        points.clear();
        converter.flattenParabolaX(start, end, 1.0f, points);
        EXPECT_EQ(points.last(), end);
        points.clear();
        converter.flattenParabolaY(start, end, 1.0f, points);
        EXPECT_EQ(points.last(), end);
        points.clear();
        // These ends do lie on the parabola, but with flatness 0 its curved pieces keep deviating.
        // The bound of 16,777,216 points below shows that splitting stops all the same.
        converter.flattenParabolaX(QVector3D(-1, 1, 0), QVector3D(1, 1, 0), 1.0f, points);
        EXPECT_EQ(points.last(), QVector3D(1, 1, 0));
        EXPECT_LT(points.size(), 1 << 24);
    }
}
