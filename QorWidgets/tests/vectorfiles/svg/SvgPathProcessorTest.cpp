#include "QorWidgets/vectorfiles/svg/SvgPathProcessor.h"

#include "SvgParserTestSupport.h"

#include <QLoggingCategory>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Lists = QList<QVector<QPointF>>;

Lists process(const QString& data, float flatness = 0.01f)
{
    CSvgPathProcessor processor(data);
    processor.setFlatness(flatness);
    Lists lists;
    QObject::connect(&processor, &CSvgPathProcessor::newCoordinateList,
                     [&lists](QVector<QPointF> list) { lists.append(list); });
    processor.process();
    return lists;
}

bool closeTo(const QPointF& a, const QPointF& b, double tolerance = 1e-4)
{
    return std::fabs(a.x() - b.x()) <= tolerance && std::fabs(a.y() - b.y()) <= tolerance;
}

QPointF cubic(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

double distanceToPolyline(const QPointF& p, const QVector<QPointF>& line)
{
    double best = 1e30;
    for (int i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i], ab = line[i + 1] - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        const double u = len2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, ab) / len2, 1.0) : 0.0;
        const QPointF d = a + u * ab - p;
        best = std::min(best, std::hypot(d.x(), d.y()));
    }
    return best;
}

} // namespace

TEST(SvgPathProcessorTest, ListsFollowTheCommands)
{
    const struct
    {
        const char* data;
        Lists expected;
    } cases[] = {
        {"M0 0 L10 0 M20 0 L30 0", {{{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}}},
        {"M10 10 h5 V15 z", {{{10, 10}, {15, 10}, {15, 15}, {10, 10}}}},
        {"m1 1 l2 0 v3 H0 Z l1 1", {{{1, 1}, {3, 1}, {3, 4}, {0, 4}, {1, 1}, {2, 2}}}},
        {"M0 0 A 0 5 0 0 1 10 0 l 1 0", {{{0, 0}, {0, 0}, {10, 0}, {11, 0}}}},
        {"M0 0 L1 1 A 3 3 0 0 1 1 1", {{{0, 0}, {1, 1}}}},
        {"M0 0 L5 5 M1 1 L2 2 X", {{{0, 0}, {5, 5}}}}, // the list in progress is dropped
    };
    for (const auto& c : cases) {
        const Lists lists = process(QString::fromLatin1(c.data));
        ASSERT_EQ(lists.size(), c.expected.size()) << c.data;
        for (int i = 0; i < lists.size(); ++i) {
            ASSERT_EQ(lists[i].size(), c.expected[i].size()) << c.data << " list " << i;
            for (int k = 0; k < lists[i].size(); ++k)
                EXPECT_TRUE(closeTo(lists[i][k], c.expected[i][k]))
                    << c.data << " point " << k << ": " << lists[i][k].x() << "," << lists[i][k].y();
        }
    }
}

TEST(SvgPathProcessorTest, CurvesUseTheirControlPoints)
{
    // Qt's pointAtPercent on one cubic segment is the point at the parameter.
    QPainterPath path(QPointF(0, 0));
    path.cubicTo(QPointF(0, 10), QPointF(10, 10), QPointF(10, 0));
    EXPECT_TRUE(closeTo(path.pointAtPercent(0.5), QPointF(5, 7.5)));

    const struct
    {
        const char* data;
        QList<QVector<QPointF>> pieces; // each piece's control polygon, cubic or quadratic
    } cases[] = {
        {"M0 0 Q5 5 10 0 T20 0 T30 0", {{{0, 0}, {5, 5}, {10, 0}}, {{10, 0}, {15, -5}, {20, 0}}, {{20, 0}, {25, 5}, {30, 0}}}},
        {"M0 0 C0 10 10 10 10 0", {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}}},
        {"M0 0 c0 10 10 10 10 0 s10 -10 10 0",
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{10, 0}, {10, -10}, {20, -10}, {20, 0}}}},
    };
    for (const auto& c : cases) {
        const Lists lists = process(QString::fromLatin1(c.data));
        ASSERT_EQ(lists.size(), 1);
        const QVector<QPointF>& points = lists.first();
        EXPECT_EQ(points.last(), c.pieces.last().last()) << c.data;
        for (const auto& piece : c.pieces) {
            for (int i = 0; i <= 1000; ++i) {
                const double t = i / 1000.0;
                QPointF onCurve;
                if (piece.size() == 3) {
                    const double u = 1 - t;
                    onCurve = u * u * piece[0] + 2 * u * t * piece[1] + t * t * piece[2];
                } else {
                    onCurve = cubic(piece[0], piece[1], piece[2], piece[3], t);
                }
                ASSERT_LE(distanceToPolyline(onCurve, points), 0.0101) << c.data << " t " << t;
            }
        }
        // Every point lies on the curve, not only near it.
        if (c.pieces.size() == 1 && c.pieces[0].size() == 4) {
            for (const QPointF& p : points) {
                double best = 1e30;
                for (int i = 0; i <= 20000; ++i) {
                    const QPointF d = cubic(c.pieces[0][0], c.pieces[0][1], c.pieces[0][2], c.pieces[0][3], i / 20000.0) - p;
                    best = std::min(best, std::hypot(d.x(), d.y()));
                }
                EXPECT_LT(best, 1e-3);
            }
        }
    }

    // After an arc the smooth curve takes the current point as its first
    // control point.
    const Lists afterArc = process(QStringLiteral("M0 0 C1 1 2 1 3 0 A 1 1 0 0 1 5 0 S 7 1 8 0"));
    ASSERT_EQ(afterArc.size(), 1);
    const int arcEnd = afterArc[0].indexOf(QPointF(5, 0));
    ASSERT_GE(arcEnd, 0);
    for (int i = 0; i <= 1000; ++i)
        ASSERT_LE(distanceToPolyline(cubic({5, 0}, {5, 0}, {7, 1}, {8, 0}, i / 1000.0), afterArc[0].mid(arcEnd)), 0.0101);

    // A curve closed on itself is still drawn.
    const Lists loop = process(QStringLiteral("M0 0 C5 5 5 -5 0 0"));
    ASSERT_EQ(loop.size(), 1);
    EXPECT_GT(loop[0].size(), 4);
    EXPECT_EQ(loop[0].last(), QPointF(0, 0));
    bool throughMiddle = false;
    for (const QPointF& p : loop[0])
        throughMiddle = throughMiddle || closeTo(p, QPointF(3.75, 0), 1e-3);
    EXPECT_TRUE(throughMiddle);
}

TEST(SvgPathProcessorTest, ArcsFollowTheFlatnessAndEndOnTheirEndPoint)
{
    const Lists half = process(QStringLiteral("M0 0 A 5 5 0 0 1 10 0"));
    ASSERT_EQ(half.size(), 1);
    // The move, the start again, then 25 equal steps of 7.2 degrees (the
    // longest whose chord stays within 0.01 of a radius of 5).
    ASSERT_EQ(half[0].size(), 1 + 26);
    EXPECT_TRUE(closeTo(half[0][1], QPointF(0, 0)));
    EXPECT_EQ(half[0].last(), QPointF(10, 0));
    for (int i = 1; i < half[0].size(); ++i) {
        const QPointF p = half[0][i];
        EXPECT_NEAR(std::hypot(p.x() - 5, p.y()), 5.0, 1e-4);
        const double angle = M_PI - M_PI * (i - 1) / 25.0;
        EXPECT_TRUE(closeTo(p, QPointF(5 + 5 * std::cos(angle), -5 * std::sin(angle)))) << i;
    }

    QLoggingCategory::setFilterRules(QStringLiteral("veltrano.svg.arc.debug=true"));
    DebugLineCapture debug;
    DebugLineCapture::clear();
    const Lists scaled = process(QStringLiteral("M0 0 A 1 1 0 0 1 10 0"));
    ASSERT_EQ(scaled.size(), 1);
    EXPECT_EQ(scaled[0].last(), QPointF(10, 0));
    for (const QPointF& p : scaled[0])
        EXPECT_NEAR(std::hypot(p.x() - 5, p.y()), 5.0, 1e-3);
    EXPECT_FALSE(DebugLineCapture::lines().filter(QStringLiteral("scaled up to")).isEmpty());

    const Lists off = process(QStringLiteral("M0 0 A 5 5 0 0 1 9 1 L 9 2"));
    ASSERT_EQ(off.size(), 1);
    const int end = off[0].size() - 2;
    EXPECT_EQ(off[0][end], QPointF(9, 1));
    // The last step is as long as the others: the end is no stub of a step.
    const auto step = [&](int i) { return std::hypot(off[0][i].x() - off[0][i - 1].x(), off[0][i].y() - off[0][i - 1].y()); };
    EXPECT_NEAR(step(end), step(end - 1), 1e-3);

    // A huge rotation angle ends (float steps of 360 would not change it).
    const Lists turned = process(QStringLiteral("M0 0 A 5 5 1e30 0 1 10 0"));
    ASSERT_EQ(turned.size(), 1);
    EXPECT_EQ(turned[0].last(), QPointF(10, 0));

    for (const char* flags : {"0 0", "0 1", "1 0", "1 1"}) {
        const Lists arc = process(QStringLiteral("M0 0 A 6 4 30 %1 8 3").arg(QLatin1String(flags)));
        ASSERT_EQ(arc.size(), 1) << flags;
        EXPECT_EQ(arc[0].last(), QPointF(8, 3)) << flags;
        EXPECT_GT(arc[0].size(), 10) << flags;
    }
}

// Chords of a half circle stay within the flatness of the arc and are not
// much finer than it asks, for small and large radii alike.
TEST(SvgPathProcessorTest, ArcPointsDependOnFlatnessAndRadius)
{
    for (double radius : {1.0, 10.0, 1000.0}) {
        int previousCount = 0;
        for (float flatness : {1.0f, 0.01f, 0.001f}) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << " flatness " << flatness);
            const Lists arc = process(QStringLiteral("M0 0 A%1 %1 0 0 1 %2 0").arg(radius).arg(2 * radius), flatness);
            ASSERT_EQ(arc.size(), 1);
            const QVector<QPointF>& points = arc[0];
            EXPECT_EQ(points.last(), QPointF(2 * radius, 0));
            double deepest = 0;
            for (int i = 2; i < points.size(); ++i) {
                const QPointF middle = (points[i - 1] + points[i]) / 2;
                deepest = std::max(deepest, radius - std::hypot(middle.x() - radius, middle.y()));
            }
            EXPECT_LE(deepest, flatness * 1.001 + 1e-4);
            // Equal steps: at least a quarter of the flatness is used.
            EXPECT_GE(deepest, flatness / 4);
            EXPECT_GT(points.size(), previousCount);
            previousCount = points.size();
        }
    }
    // A rotated elliptical arc: turned back and scaled by the radii its points
    // lie on a unit circle, where the point of each piece farthest from its
    // chord is the middle of the circle's arc; mapped back, that is the
    // piece's true deviation from the ellipse.
    const float flatness = 0.01f;
    const Lists ellipse = process(QStringLiteral("M0 0 A 40 10 30 1 1 30 20"), flatness);
    ASSERT_EQ(ellipse.size(), 1);
    const QVector<QPointF>& points = ellipse[0];
    EXPECT_EQ(points.last(), QPointF(30, 20));
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const auto toCircle = [&](const QPointF& p) {
        return QPointF((p.x() * c + p.y() * s) / 40, (-p.x() * s + p.y() * c) / 10);
    };
    const auto fromCircle = [&](const QPointF& q) {
        return QPointF(q.x() * 40 * c - q.y() * 10 * s, q.x() * 40 * s + q.y() * 10 * c);
    };
    // The centre: circumcentre of three points far apart.
    const QPointF a = toCircle(points[1]), b = toCircle(points[points.size() / 2]), e = toCircle(points.last());
    const double d = 2 * (a.x() * (b.y() - e.y()) + b.x() * (e.y() - a.y()) + e.x() * (a.y() - b.y()));
    const auto square = [](const QPointF& p) { return p.x() * p.x() + p.y() * p.y(); };
    const QPointF centre((square(a) * (b.y() - e.y()) + square(b) * (e.y() - a.y()) + square(e) * (a.y() - b.y())) / d,
                         (square(a) * (e.x() - b.x()) + square(b) * (a.x() - e.x()) + square(e) * (b.x() - a.x())) / d);
    double deepest = 0;
    for (int i = 1; i < points.size(); ++i) {
        const QPointF q = toCircle(points[i]) - centre;
        EXPECT_NEAR(std::hypot(q.x(), q.y()), 1.0, 1e-4) << i;
        if (i == 1)
            continue;
        const QPointF middle = (toCircle(points[i - 1]) + toCircle(points[i])) / 2 - centre;
        const QPointF onArc = fromCircle(centre + middle / std::hypot(middle.x(), middle.y()));
        const QPointF from = points[i - 1], chord = points[i] - from, off = onArc - from;
        deepest = std::max(deepest, std::fabs(chord.x() * off.y() - chord.y() * off.x()) / std::hypot(chord.x(), chord.y()));
    }
    EXPECT_LE(deepest, flatness * 1.001 + 1e-4);
    EXPECT_GE(deepest, flatness / 20); // not stepped a degree at a time
}

// Coordinates that overflow the flatness test, non-finite ones and curves too
// big for the flatness: the path is refused with a reason and emits nothing,
// where it once recursed until the stack overflowed.
TEST(SvgPathProcessorTest, CurvesBeyondTheBoundsAreRefused)
{
    const struct
    {
        const char* data;
        float flatness;
        const char* reason;
    } cases[] = {
        {"M1E38 1e38Q1 1 2 2", 0.01f, "coordinates this large"},
        {"M0 0 Q 1e30 1e30 2e30 0", 0.01f, "coordinates this large"},
        {"M0 0 Q 1e37 1e37 2e37 0", 0.01f, "coordinates this large"},
        {"M0 0 C 1e26 1e26 -1e26 1e26 1 0", 0.01f, "coordinates this large"},
        {"M3e38 0 q 3e38 0 1 1", 0.01f, "out of range"},
        {"M0 0 l 3e38 0 l 3e38 0", 0.01f, "out of range"},
        {"M0 0 Q 1e9 1e9 2e9 0", 1e-30f, "halvings"},
    };
    for (const auto& c : cases) {
        CSvgPathProcessor processor(QString::fromLatin1(c.data));
        processor.setFlatness(c.flatness);
        int lists = 0;
        QObject::connect(&processor, &CSvgPathProcessor::newCoordinateList, [&lists](QVector<QPointF>) { ++lists; });
        processor.process();
        EXPECT_EQ(lists, 0) << c.data;
        EXPECT_TRUE(processor.refusal().contains(QLatin1String(c.reason))) << c.data << " " << processor.refusal().toStdString();
    }
}

TEST(SvgPathProcessorTest, CurvePointsStayWithinTheBudget)
{
    // A large curve at a fine flatness passes; the same with a small budget is refused.
    const QString data = QStringLiteral("M0 0 Q 500 1000 1000 0");
    const Lists fine = process(data, 0.001f);
    ASSERT_EQ(fine.size(), 1);
    EXPECT_GT(fine[0].size(), 200);
    EXPECT_EQ(fine[0].last(), QPointF(1000, 0));

    CSvgPathProcessor processor(data);
    processor.setFlatness(0.001f);
    processor.setCurvePointBudget(50);
    int lists = 0;
    QObject::connect(&processor, &CSvgPathProcessor::newCoordinateList, [&lists](QVector<QPointF>) { ++lists; });
    processor.process();
    EXPECT_EQ(lists, 0);
    EXPECT_TRUE(processor.refusal().contains(QLatin1String("more than")));
}
