/*
 * Writes lists of IGES entities to a temporary file, converts that file with CPylFromIgs and
 * checks the figures decoded from the resulting data. Conic arcs are measured against their own
 * equation, rational B-splines against points that ezdxf computes in a Python process. Curves that
 * cannot be drawn must be named in the messages or the debug output without stopping the entities
 * beside them. Each conversion goes through convert(), which swaps the process-wide Qt message
 * handler for its duration, so conversions must not overlap.
 */
#include "QorWidgets/vectorfiles/iges/PylFromIgs.h"

#include "vectorfiles/RawLinesTestWords.h"
#include "vectorfiles/iges/IgesTestFiles.h"

#include <TestSupport/TemporaryFolder.h>

#include <QtGlobal>

#include <gtest/gtest.h>

#include <cmath>

using namespace IgesTestFiles;

namespace {

// Everything one conversion produced, so that a test can check the return value, the reader's
// messages, the Qt log and the geometry together.
struct Result
{
    // In these tests it is true once something was drawn: a refused curve on its own gives false,
    // the same curve beside a good line gives true.
    bool ok = false;
    QStringList messages;
    QStringList debugLines;
    std::vector<Figure> figures;
};

// A Qt message handler is a plain function with no room for user data, so it finds its target list
// through this pointer. It is null outside convert().
QStringList* g_igesDebugLines = nullptr;

// Text is collected and not passed on to the earlier handler, so nothing is printed while this one
// is installed.
void collectIgesDebug(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (g_igesDebugLines)
        *g_igesDebugLines << text;
}

Result convert(const std::vector<Entity>& entities, float flatness = 0.001f)
{
    TestSupport::TemporaryFolder folder;
    const std::string path = folder.file("c.igs");
    EXPECT_TRUE(TestSupport::writeFile(path, file(entities).toStdString()));
    CPylFromIgs reader(1234, nullptr);
    reader.setFlatness(flatness);
    QByteArray data;
    Result result;
    // Points into the local result, so it is set before the handler is installed and cleared
    // before the function returns.
    g_igesDebugLines = &result.debugLines;
    const QtMessageHandler previous = qInstallMessageHandler(collectIgesDebug);
    result.ok = reader.convertFile(QString::fromStdString(path), data);
    qInstallMessageHandler(previous);
    g_igesDebugLines = nullptr;
    result.messages = reader.getMessages();
    result.figures = figures(data);
    return result;
}

TEST(IgesCurvesTest, EllipsesKeepTheirHeightAndRunCounterClockwise)
{
    const struct
    {
        const char* label;
        // Six coefficients, the height, then start and end point. "1,0,1,0,0,-1,5,1,0,0,1" is x² +
        // y² - 1 = 0 at height 5 from (1,0) to (0,1). Negating all coefficients describes the same
        // circle and must not turn the direction round. An end equal to the start means the whole
        // circle.
        QString values;
        int form;
        bool whole;
    } cases[] = {
        {"quarter", "1,0,1,0,0,-1,5,1,0,0,1", 1, false},
        {"negated", "-1,0,-1,0,0,1,5,1,0,0,1", 1, false},
        {"whole", "1,0,1,0,0,-1,5,0,1,0,1", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Result r = convert({{104, c.values, -1, c.form}});
        EXPECT_TRUE(r.ok);
        ASSERT_EQ(r.figures.size(), 1u);
        bool reachesLeft = false;
        for (const QVector3D& p : r.figures[0].points) {
            EXPECT_NEAR(std::hypot(p.x(), p.y()), 1.0, 1e-4);
            EXPECT_FLOAT_EQ(p.z(), 5.0f);
            // Only a full turn gets near x = -1, so a quarter drawn the long way round would be
            // caught here as well.
            reachesLeft = reachesLeft || p.x() < -0.99f;
            if (!c.whole) {
                EXPECT_TRUE(p.x() > -1e-4f && p.y() > -1e-4f); // the short way from (1,0) to (0,1)
            }
        }
        EXPECT_EQ(reachesLeft, c.whole);
    }
}

TEST(IgesCurvesTest, ConicMessagesAndOtherClasses)
{
    // The start point (0,0) is the centre of the circle x² + y² = 1, so the arc has no start
    // direction.
    const Result centre = convert({{104, "1,0,1,0,0,-1,0,0,0,0,1", -1, 1}});
    EXPECT_TRUE(centre.messages.contains("      Start point of conic arc equals to center point, aborting"));
    EXPECT_FALSE(centre.ok);
    // With all six coefficients zero there is no curve to classify.
    const Result unknown = convert({{104, "0,0,0,0,0,0,0,1,0,0,1", -1, 1}});
    EXPECT_TRUE(unknown.messages.contains("      Ignoring conic arc, type = unknown"));
    EXPECT_FALSE(unknown.ok);
    // The coefficients give a circle while the directory entry says form 2. The coefficients win:
    // the difference is reported and the arc is still drawn.
    const Result mismatch = convert({{104, "1,0,1,0,0,-1,0,1,0,0,1", -1, 2}});
    EXPECT_TRUE(
        mismatch.messages.contains("      The calculated form does not match the one in the directory section"));
    EXPECT_EQ(mismatch.figures.size(), 1u);

    // x² - y² = 1 on the negative branch, at height 2: it stays there.
    const Result hyperbola = convert({{104, "1,0,-1,0,0,-1,2,-2,-1.5,-2,1.5", -1, 2}});
    EXPECT_TRUE(hyperbola.ok);
    ASSERT_EQ(hyperbola.figures.size(), 1u);
    EXPECT_GT(hyperbola.figures[0].points.size(), 3u);
    for (const QVector3D& p : hyperbola.figures[0].points) {
        EXPECT_LT(p.x(), -0.99f);
        // The given ends (-2, ±1.5) are not on the curve themselves, as 4 - 2.25 is 1.75, yet
        // every written point has to satisfy the equation.
        EXPECT_NEAR(p.x() * p.x() - p.y() * p.y(), 1.0, 1e-3);
        EXPECT_FLOAT_EQ(p.z(), 2.0f);
    }

    // y = x² from (-1, 1) to (2, 4), within the flatness.
    const Result parabola = convert({{104, "1,0,0,0,-1,0,0,-1,1,2,4", -1, 3}}, 0.01f);
    EXPECT_TRUE(parabola.ok);
    ASSERT_EQ(parabola.figures.size(), 1u);
    const std::vector<QVector3D>& points = parabola.figures[0].points;
    EXPECT_GT(points.size(), 5u);
    // The vertices must lie on the curve and the chord middles within the flatness. For y = x² the
    // vertical gap at the middle is a quarter of the squared step in x, so 0.01 allows steps of
    // about 0.2. Writing i + 1 < size also keeps an empty list from wrapping round.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        EXPECT_NEAR(points[i].y(), points[i].x() * points[i].x(), 1e-4);
        const QVector3D middle = (points[i] + points[i + 1]) / 2;
        EXPECT_LT(std::fabs(middle.y() - middle.x() * middle.x()), 0.0101f);
    }
}

// Points of ezdxf's evaluation of the same curve, dense.
std::vector<QVector3D> referenceCurve(const QString& controlPoints, const QString& weights, const QString& knots,
                                      double from, double to)
{
    // The lists are pasted into the script as Python text. Order 4 means degree 3, and n + 1
    // samples include both ends, which gives 4001 points.
    const QString script = QStringLiteral("from ezdxf.math import BSpline\n"
                                          "b = BSpline(%1, order=4, knots=%2, weights=%3)\n"
                                          "n = 4000\n"
                                          "for i in range(n + 1):\n"
                                          "    p = b.point(%4 + (%5 - %4) * i / n)\n"
                                          "    print(p.x, p.y, p.z)\n")
                               .arg(controlPoints, knots, weights)
                               .arg(from)
                               .arg(to);
    const RawLinesTestWords::ToolResult result =
        RawLinesTestWords::runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    std::vector<QVector3D> points;
    // Only lines with three fields count, which skips the empty piece after the last line break.
    // If Python or ezdxf cannot run, the result is an empty list and no error.
    for (const QByteArray& line : result.output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 3)
            points.emplace_back(parts[0].toFloat(), parts[1].toFloat(), parts[2].toFloat());
    }
    return points;
}

// Measures to the nearest sample and not to the curve between samples, so the result can be
// slightly too large. An empty curve gives 1e30, which fails any sensible limit.
float distanceTo(const std::vector<QVector3D>& curve, const QVector3D& p)
{
    float best = 1e30f;
    for (const QVector3D& q : curve)
        best = std::min(best, (q - p).length());
    return best;
}

TEST(IgesCurvesTest, RationalBSplineFollowsTheReference)
{
    // K = 3, M = 3: eight knots, four weights, four control points.
    const QString knots = "0,0,0,0,1,1,1,1";
    // The first two numbers are K and M. They fix the lengths of the lists that follow: K + M + 2
    // = 8 knots, K + 1 = 4 weights and 4 points. The weight 2 makes the curve truly rational.
    const QString spline = "3,3,1,0,0,0," + knots + ",1,2,1,1,0,0,0,1,2,0,3,2,0,4,0,0";
    const float flatness = 0.001f;
    const std::vector<QVector3D> reference = referenceCurve("[(0,0,0),(1,2,0),(3,2,0),(4,0,0)]", "[1,2,1,1]",
                                                            "[0,0,0,0,1,1,1,1]", 0.0, 1.0);
    // Stops here when the reference could not be computed, instead of reporting every point as too
    // far away.
    ASSERT_EQ(reference.size(), 4001u) << "python3-ezdxf is needed";

    const struct
    {
        const char* label;
        // Start and end parameter, then the plane normal. A range of -1 to 2 reaches beyond the
        // knots and must be cut to 0 to 1.
        QString tail;
        double from, to;
    } cases[] = {
        {"whole", ",0,1,0,0,1", 0.0, 1.0},
        {"trimmed", ",0.25,0.75,0,0,1", 0.25, 0.75},
        {"parameters outside", ",-1,2,0,0,1", 0.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Result r = convert({{126, spline + c.tail}}, flatness);
        EXPECT_TRUE(r.ok);
        ASSERT_EQ(r.figures.size(), 1u);
        const std::vector<QVector3D>& points = r.figures[0].points;
        EXPECT_GT(points.size(), 10u);
        // The limit is twice the flatness because the samples have gaps: the control polygon is
        // about 6.5 long, so 4000 steps average at most about 0.0016.
        for (const QVector3D& p : points)
            EXPECT_LT(distanceTo(reference, p), 2e-3f);
        // Being close to the full curve does not prove that trimming worked, so the ends are
        // compared with the reference evaluated over the trimmed range.
        const std::vector<QVector3D> ends = referenceCurve("[(0,0,0),(1,2,0),(3,2,0),(4,0,0)]", "[1,2,1,1]",
                                                           "[0,0,0,0,1,1,1,1]", c.from, c.to);
        ASSERT_FALSE(ends.empty());
        EXPECT_LT((points.front() - ends.front()).length(), 1e-4f);
        EXPECT_LT((points.back() - ends.back()).length(), 1e-4f);
    }

    // A matrix moves the curve like the other entities.
    const Result moved = convert({{126, spline + ",0,1,0,0,1", 1}, {124, "1,0,0,10,0,1,0,0,0,0,1,0"}}, flatness);
    // The entity's last value, 1, selects the second list entry, the 124 matrix. Its first row
    // ends in 10, which moves the start from (0,0,0) to (10,0,0).
    ASSERT_EQ(moved.figures.size(), 1u);
    EXPECT_LT((moved.figures[0].points.front() - QVector3D(10, 0, 0)).length(), 1e-4f);
}

TEST(IgesCurvesTest, RefusedBSplinesAreListedAsNotDrawn)
{
    // Degree 3 with three control points.
    const Result few = convert({{126, "2,3,1,0,1,0,0,0,0,0,1,1,1,1,1,1,1,0,0,0,1,1,0,2,0,0,0,1,0,0,1"}});
    EXPECT_FALSE(few.ok);
    EXPECT_TRUE(few.debugLines.contains(
        "CPylFromIgs::addBSplineData() error - controlPoints count has to be 4 at least"));
    // No control points at all: the list ends after the knots.
    const Result none = convert({{126, "3,3,1,0,0,0,0,0,0,0,1,1,1,1"}});
    // K = 3 announces four points but the data stops early; this is refused with the same text as
    // too few points.
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.debugLines.contains(
        "CPylFromIgs::addBSplineData() error - controlPoints count has to be 4 at least"));
    // A zero weight: not converted, nothing non-finite written.
    const Result zero =
        convert({{126, "3,3,1,0,0,0,0,0,0,0,1,1,1,1,1,0,1,1,0,0,0,1,2,0,3,2,0,4,0,0,0,1,0,0,1"}, {110, "0,0,0,1,0,0"}});
    EXPECT_TRUE(zero.ok); // the line
    // A recognised type that could not be drawn is listed under its number and name, and must not
    // be counted as unknown.
    EXPECT_TRUE(zero.messages.contains("      126: 1 (Rational B - Spline Curve)"));
    EXPECT_TRUE(zero.messages.contains("   Known entities whose data could not be drawn: 1"));
    EXPECT_FALSE(zero.messages.contains("   Unknown entities in the file: 1"));
    ASSERT_EQ(zero.figures.size(), 1u);
}

// One out-of-range number made every chord test fail, so that the curve was
// halved to full depth: seconds and gigabytes per entity.
TEST(IgesCurvesTest, CurvesWithOverflowingValuesAreSkippedAtOnce)
{
    // Each case leaves the single-precision range, about 3.4E38, in its own way. The hyperbola's
    // coefficients fit, but 1E38 divided by 1E-38 is 1E76. The parabola's 1.E39 is too large as
    // written. The B-spline's coordinates of 3E38 fit one by one, while the sum of two does not.
    const struct
    {
        const char* label;
        Entity curve;
        const char* message;
    } cases[] = {
        {"hyperbola", {104, "-1E-38,0,1,0,0,1E38,0,1,1,2,2", -1, 2}, "      A conic arc with values out of range was skipped."},
        {"parabola", {104, "1,0,0,0,-1,0,1.E39,-1,1,2,4", -1, 3}, "      A conic arc with values out of range was skipped."},
        {"B-spline",
         {126, "3,3,0,0,1,0,0,0,0,0,1,1,1,1,1,1,1,1,3E38,0,0,3E38,1,0,3E38,2,0,3E38,3,0,0,1,0,0,1"},
         "      A B-spline curve with values out of range was skipped."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The plain line after the curve shows that the skip ends with the bad entity: it must be
        // the one figure left.
        const Result r = convert({c.curve, {110, "0,0,0,1,0,0"}}, 0.01f);
        EXPECT_TRUE(r.ok); // the line
        EXPECT_TRUE(r.messages.contains(QLatin1String(c.message))) << r.messages.join(QLatin1Char('\n')).toStdString();
        // Known types, listed as not drawn rather than as unknown.
        EXPECT_TRUE(r.messages.contains("   Known entities whose data could not be drawn: 1"));
        EXPECT_FALSE(r.messages.contains("   Unknown entities in the file: 1"));
        ASSERT_EQ(r.figures.size(), 1u);
    }
}

} // namespace
