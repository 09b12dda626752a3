/*
 * Lets a separate geometry kernel write IGES files of shapes with known equations and checks what
 * CPylFromIgs draws from them. drawIges runs a DRAW script, and convertIgesFile reads its output
 * and turns the raw-lines data into figures. For variants of a file, igesEntitiesOf takes it apart
 * into a table, a test changes some values, and file() and convertIgesBytes write and read it
 * again, with another conversion as the reference. Where the tool is not installed, the tests are
 * skipped.
 */
#include "QorWidgets/vectorfiles/iges/PylFromIgs.h"

#include "vectorfiles/RawLinesTestWords.h"
#include "vectorfiles/iges/IgesTestFiles.h"

#include <TestSupport/TemporaryFolder.h>

#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace IgesTestFiles;

namespace {

// Known geometry written by Open CASCADE's DRAW interpreter (occt-draw, batch
// mode): a circle of radius 5, a line of length 10, an ellipse 8 x 3 (written
// as a B-spline curve) and the circle moved by (20, 0, 0) through a
// transformation matrix that stands after the arc in the file.
const char* const kScript = R"(pload MODELING XSDRAW
circle c 0 0 0 5
mkedge e1 c
line l 0 0 0 1 0 0
trim lt l 0 10
mkedge e2 lt
ellipse el 0 0 0 8 3
mkedge e3 el
tcopy e1 e4
ttranslate e4 20 0 0
compound e1 e2 e3 e4 all
brepiges all %1
exit
)";

TEST(IgesRealFilesTest, DrawWrittenFileGivesItsGeometry)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/occt-draw")))
        GTEST_SKIP() << "occt-draw is not installed";
    TestSupport::TemporaryFolder folder;
    const QString igs = QString::fromStdString(folder.file("drawing.igs"));
    const QString script = QString::fromStdString(folder.file("drawing.tcl"));
    ASSERT_TRUE(TestSupport::writeFile(script.toStdString(), QString::fromLatin1(kScript).arg(igs).toStdString()));
    const RawLinesTestWords::ToolResult draw =
        RawLinesTestWords::runTool(QStringLiteral("/usr/bin/occt-draw"), {"-b", "-f", script});
    ASSERT_TRUE(draw.finished && QFileInfo::exists(igs)) << draw.output.toStdString() << draw.errors.toStdString();

    const float flatness = 0.01f;
    CPylFromIgs reader(1234, nullptr);
    reader.setFlatness(flatness);
    QByteArray data;
    ASSERT_TRUE(reader.convertFile(igs, data));
    const QStringList messages = reader.getMessages();
    // The matrix counts as known although it draws nothing itself: 2 + 1 + 1 + 1 make the 5 known
    // entities, and the one of type 402 brings the total to 6.
    for (const char* line : {"   Total Entities in the file: 6", "   Known entities in the file: 5",
                             "      100: 2 (Circular Arc)", "      110: 1 (Line)",
                             "      124: 1 (Transformation Matrix)", "      126: 1 (Rational B - Spline Curve)",
                             "   Unknown entities in the file: 1", "      402: 1 (Associativity Instance (Form 1))"})
        EXPECT_TRUE(messages.contains(QLatin1String(line))) << line << "\n" << messages.join('\n').toStdString();

    const std::vector<Figure> drawn = figures(data);
    // Figures come in the order circle, line, ellipse, moved circle. The indexes below depend on
    // this, so the test stops here when the count differs.
    ASSERT_EQ(drawn.size(), 4u);
    // Gives the distance from (cx, 0) in the xy plane, to be compared with the radius; z plays no
    // part.
    const auto onCircle = [](const QVector3D& p, float cx) { return std::hypot(p.x() - cx, p.y()); };
    for (const QVector3D& p : drawn[0].points)
        EXPECT_NEAR(onCircle(p, 0), 5.0, 1e-3);
    ASSERT_EQ(drawn[1].points.size(), 2u);
    EXPECT_LT((drawn[1].points[1] - QVector3D(10, 0, 0)).length(), 1e-4f);
    // Compares i + 1 with the size because size() - 1 would wrap to a huge number for an empty
    // figure.
    for (size_t i = 0; i + 1 < drawn[2].points.size(); ++i) {
        // Vertices on the ellipse, chord middles within the flatness (the
        // file's own approximation adds a little).
        const QVector3D p = drawn[2].points[i];
        EXPECT_NEAR(std::hypot(p.x() / 8.0, p.y() / 3.0), 1.0, 1e-3);
        const QVector3D m = (p + drawn[2].points[i + 1]) / 2;
        // The hypot is 1 on the ellipse; its difference from 1 times the short half-axis is a
        // length. A middle at (0, 2.99) gives |0.99667 - 1| * 3 = 0.01, just within the 0.011
        // allowed.
        EXPECT_LT(std::fabs(std::hypot(m.x() / 8.0, m.y() / 3.0) - 1.0) * 3.0, flatness + 1e-3);
    }
    for (const QVector3D& p : drawn[3].points)
        EXPECT_NEAR(onCircle(p, 20), 5.0, 1e-3);

    // Cut copies of the real file end cleanly.
    const QByteArray bytes = QByteArray::fromStdString(TestSupport::readFile(igs.toStdString()));
    // The fixed seed repeats the same cuts for a file of the same size, so a failure can be
    // reproduced.
    std::mt19937 random(7);
    for (int i = 0; i < 40; ++i) {
        // The remainder runs from 0 to size - 1, so the copy is always shorter than the file and
        // can be empty.
        const int cut = int(random() % unsigned(bytes.size()));
        const std::string copy = folder.file("cut.igs");
        ASSERT_TRUE(TestSupport::writeFile(copy, bytes.left(cut).toStdString()));
        CPylFromIgs cutReader(1234, nullptr);
        QByteArray cutData;
        // The result is not checked, as a cut may or may not leave something to draw; what counts
        // is that the call returns.
        cutReader.convertFile(QString::fromStdString(copy), cutData);
    }
}

// Runs DRAW commands that write the IGES file %1; its path, empty on failure.
QString drawIges(TestSupport::TemporaryFolder& folder, const char* name, const QString& commands)
{
    // Script and output share the name, so each call in one folder needs its own: a file left by
    // an earlier call would pass the exists check below even if this run wrote none.
    const QString igs = QString::fromStdString(folder.file(std::string(name) + ".igs"));
    const QString script = QString::fromStdString(folder.file(std::string(name) + ".tcl"));
    if (!TestSupport::writeFile(script.toStdString(), commands.arg(igs).toStdString()))
        return {};
    const RawLinesTestWords::ToolResult draw =
        RawLinesTestWords::runTool(QStringLiteral("/usr/bin/occt-draw"), {"-b", "-f", script});
    return draw.finished && QFileInfo::exists(igs) ? igs : QString();
}

struct IgesDrawn
{
    bool ok = false;
    QStringList messages;
    std::vector<Figure> figures;
};

IgesDrawn convertIgesFile(const QString& path, float flatness = 0.01f)
{
    CPylFromIgs reader(1234, nullptr);
    reader.setFlatness(flatness);
    QByteArray data;
    IgesDrawn result;
    result.ok = reader.convertFile(path, data);
    result.messages = reader.getMessages();
    // Needs at least one message. The names drawing.igs and derived.igs would otherwise make the
    // comparisons of whole message lists fail.
    result.messages.removeFirst(); // the file's name
    result.figures = figures(data);
    return result;
}

IgesDrawn convertIgesBytes(TestSupport::TemporaryFolder& folder, const QByteArray& bytes, float flatness = 0.01f)
{
    const std::string path = folder.file("derived.igs");
    // Each call overwrites the same file; the results hold copies, so earlier ones stay valid.
    // ASSERT_TRUE would not compile here, since it returns no value.
    EXPECT_TRUE(TestSupport::writeFile(path, bytes.toStdString()));
    return convertIgesFile(QString::fromStdString(path), flatness);
}

// The entities of an IGES file in its 80-column form, to write them again
// with changed values.
std::vector<Entity> igesEntitiesOf(const QByteArray& bytes)
{
    // Latin-1 gives one character per byte, so string indexes match the file's columns: index 72
    // is column 73, the section letter.
    const QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::vector<Entity> entities;
    QMap<int, QString> parameters;
    QString first;
    for (const QString& l : lines) {
        if (l.size() < 80)
            continue;
        const int number = l.midRef(73, 7).toInt();
        if (l.at(72) == QLatin1Char('D')) {
            // A directory entry takes two lines, an odd and an even one. The odd line is kept
            // until its partner arrives, because the entity needs fields from both.
            if (number % 2 == 1) {
                first = l;
                continue;
            }
            Entity e;
            e.type = first.midRef(0, 8).trimmed().toInt();
            const int matrix = first.midRef(48, 8).trimmed().toInt();
            // Turns a directory number into a table index: 7 gives (7 - 1) / 2 = 3. A 0 means no
            // matrix and becomes -1.
            e.matrixEntity = matrix > 0 ? (matrix - 1) / 2 : -1;
            // The status number fills columns 65 to 72 and its third pair of digits is the use
            // flag: 00000500 gives 5.
            e.useFlag = first.midRef(68, 2).toInt();
            e.form = l.midRef(32, 8).trimmed().toInt();
            entities.push_back(e);
        } else if (l.at(72) == QLatin1Char('P')) {
            // Parameter lines are collected by the directory number in columns 65 to 72, so an
            // entity spread over several lines becomes one text in file order.
            parameters[l.midRef(64, 8).trimmed().toInt()] += l.left(64).trimmed();
        }
    }
    for (size_t k = 0; k < entities.size(); ++k) {
        // Entity k has the directory number 2k + 1, so index 3 looks up 7. This needs a directory
        // numbered from 1 without gaps.
        QString text = parameters.value(int(2 * k + 1));
        // Drops the type number, which file() writes again from the type field:
        // "110,0,0,0,10,0,0;" ends up as "0,0,0,10,0,0". Only files with a comma as parameter
        // delimiter can be read this way.
        text = text.mid(text.indexOf(QLatin1Char(',')) + 1);
        text.chop(1); // the record delimiter
        entities[k].values = text;
    }
    return entities;
}

float distanceToIgesPolyline(const std::vector<QVector3D>& path, const QVector3D& target)
{
    // An empty path gives a huge distance, so a check against a tolerance fails instead of passing
    // unnoticed; a single point gives the distance to it.
    float best = path.empty() ? 1e30f : (path[0] - target).length();
    for (size_t i = 1; i < path.size(); ++i) {
        const QVector3D a = path[i - 1], ab = path[i] - a;
        // Projects the target on the segment and clamps to its ends. For a segment from (0, 0) to
        // (10, 0) and a target (12, 1), 120 / 100 = 1.2 becomes 1 and the distance is that to (10,
        // 0), about 2.24. A segment of no length takes its start, which avoids dividing by zero.
        const float t = ab.lengthSquared() > 0
                            ? std::max(0.0f, std::min(1.0f, QVector3D::dotProduct(target - a, ab) / ab.lengthSquared()))
                            : 0.0f;
        best = std::min(best, (a + t * ab - target).length());
    }
    return best;
}

// Each test gets its own fixture object and so its own folder, which keeps equal file names of
// different tests apart. A skip in SetUp also keeps the test body from running.
class IgesFromDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/occt-draw")))
            GTEST_SKIP() << "occt-draw is not installed";
    }
    TestSupport::TemporaryFolder folder;
};

TEST_F(IgesFromDrawTest, ExponentsWrittenWithDReadLikeE)
{
    const QString igs = drawIges(folder, "drawing", QString::fromLatin1(kScript));
    ASSERT_FALSE(igs.isEmpty());
    const IgesDrawn original = convertIgesFile(igs);
    ASSERT_TRUE(original.ok);

    // The same entities with every real written as older translators do,
    // e.g. -4.96044884854993D+01.
    std::vector<Entity> entities = igesEntitiesOf(QByteArray::fromStdString(TestSupport::readFile(igs.toStdString())));
    ASSERT_EQ(entities.size(), 6u);
    int rewritten = 0;
    for (size_t k = 0; k < entities.size(); ++k) {
        QStringList values = entities[k].values.split(QLatin1Char(','));
        for (QString& value : values) {
            // Only values with a point are reals. Counts and flags must stay integers, as an
            // exponent would change how they read.
            if (!value.contains(QLatin1Char('.')))
                continue;
            // Entities at even indexes get D and those at odd ones d, so both letters are covered:
            // 0.25 becomes 2.50000000000000D-01 or 2.50000000000000d-01.
            value = QString::number(value.toDouble(), 'E', 14).replace(QLatin1Char('E'), k % 2 ? 'd' : 'D');
            ++rewritten;
        }
        entities[k].values = values.join(QLatin1Char(','));
    }
    // Guards against a loop that changed nothing, with which the comparison below would pass
    // without testing any exponent.
    ASSERT_GT(rewritten, 100);
    // The new texts differ in length, so file() splits them into lines again and writes new counts
    // and pointers.
    const IgesDrawn derived = convertIgesBytes(folder, file(entities));
    EXPECT_TRUE(derived.ok);
    EXPECT_EQ(derived.messages, original.messages);
    ASSERT_EQ(derived.figures.size(), original.figures.size());
    for (size_t i = 0; i < derived.figures.size(); ++i) {
        ASSERT_EQ(derived.figures[i].points.size(), original.figures[i].points.size());
        for (size_t j = 0; j < derived.figures[i].points.size(); ++j)
            EXPECT_LT((derived.figures[i].points[j] - original.figures[i].points[j]).length(), 1e-5f);
    }
    // The circle moved by the matrix lies around (20, 0).
    for (const QVector3D& p : derived.figures[3].points)
        EXPECT_NEAR(std::hypot(p.x() - 20.0f, p.y()), 5.0, 1e-3);
}

TEST_F(IgesFromDrawTest, RecordsWithoutLineEndsAreSplitIntoRecords)
{
    const QString igs = drawIges(folder, "drawing", QString::fromLatin1(kScript));
    ASSERT_FALSE(igs.isEmpty());
    const IgesDrawn original = convertIgesFile(igs);
    ASSERT_TRUE(original.ok);
    const QByteArray bytes = QByteArray::fromStdString(TestSupport::readFile(igs.toStdString()));

    for (const QByteArray& ending : {QByteArray("\n"), QByteArray("\r\n")}) {
        QByteArray joined = bytes;
        // Only the ends between records go; the whole file becomes one line whose length is a
        // multiple of 80, followed by a single line end of either kind.
        joined.replace("\n", "");
        const IgesDrawn derived = convertIgesBytes(folder, joined + ending);
        EXPECT_TRUE(derived.ok) << derived.messages.join('\n').toStdString();
        EXPECT_EQ(derived.messages, original.messages);
        ASSERT_EQ(derived.figures.size(), original.figures.size());
        // Exact equality holds here because the numbers are read from the same text, unlike in the
        // test with rewritten exponents.
        for (size_t i = 0; i < derived.figures.size(); ++i)
            EXPECT_EQ(derived.figures[i].points, original.figures[i].points);
    }

    // One character too few: the records cannot be told apart.
    QByteArray joined = bytes;
    joined.replace("\n", "");
    // The length is now one short of a multiple of 80. No line end is added, so the number in the
    // message is the size of the whole file.
    joined.remove(10, 1);
    const IgesDrawn refused = convertIgesBytes(folder, joined);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.messages, QStringList{QStringLiteral("   The records are not 80 columns wide: line 1 holds %1 "
                                                           "characters.")
                                                .arg(joined.size())});
}

TEST_F(IgesFromDrawTest, ParameterSpaceCurvesOfTrimmedSurfacesAreLeftOut)
{
    // A cylinder of radius 5 and height 10: three trimmed faces whose
    // boundaries are curves on the surfaces, one of them with its curve in
    // the parameter space of the surface (lines through (1, 2pi) etc.).
    const QString igs = drawIges(folder, "cylinder", QStringLiteral("pload MODELING XSDRAW\npcylinder c 5 10\n"
                                                                    "brepiges c %1\nexit\n"));
    ASSERT_FALSE(igs.isEmpty());
    const IgesDrawn r = convertIgesFile(igs);
    ASSERT_TRUE(r.ok);
    for (const char* line : {"   Left out as parameter-space curves of surfaces: 8", "      102: 1 (Composite Curve)",
                             "      110: 4 (Line)", "      142: 3 (Curve on a Parametric Surface)"})
        EXPECT_TRUE(r.messages.contains(QLatin1String(line))) << line << "\n" << r.messages.join('\n').toStdString();
    ASSERT_FALSE(r.figures.empty());
    int onRims = 0;
    for (const Figure& f : r.figures) {
        for (const QVector3D& p : f.points) {
            // Everything drawn lies on the cylinder or on its axis.
            const float radius = std::hypot(p.x(), p.y());
            // A parameter-space point such as (1, 2pi) would have the radius 6.36, neither 5 nor
            // 0, and fail here.
            EXPECT_TRUE(std::fabs(radius - 5.0f) < 1e-3f || radius < 1e-3f) << p.x() << " " << p.y() << " " << p.z();
            EXPECT_GE(p.z(), -1e-4f);
            EXPECT_LE(p.z(), 10.0f + 1e-4f);
            // Adds 1 for a point on the bottom or top circle. The checks above would also pass if
            // only the axis were drawn, so the count below shows that the rims are there.
            onRims += std::fabs(radius - 5.0f) < 1e-3f && (std::fabs(p.z()) < 1e-4f || std::fabs(p.z() - 10) < 1e-4f);
        }
    }
    EXPECT_GT(onRims, 20);
}

TEST_F(IgesFromDrawTest, BSplineIsDrawnBetweenItsStartAndEndParameters)
{
    // The parabola y = x (20 - x) / 20 from x = 0 to 20 over the parameters
    // 0 to 1. DRAW writes the edge over 0.25 to 0.75 as a curve of its own;
    // the whole curve with those start and end parameter values must give the
    // same arc from (5, 3.75) to (15, 3.75).
    const QString commands = QStringLiteral("pload MODELING XSDRAW\n"
                                            "bsplinecurve bc 2 2 0 3 1 3 0 0 0 1 10 10 0 1 20 0 0 1\n"
                                            "mkedge e bc %2\nbrepiges e %1\nexit\n");
    // The two-argument arg() fills both places in one pass and puts %1 back for drawIges to
    // replace with the path. Two chained calls would put the range into the restored %1.
    const QString whole = drawIges(folder, "whole", commands.arg(QStringLiteral("%1"), QStringLiteral("0 1")));
    const QString part = drawIges(folder, "part", commands.arg(QStringLiteral("%1"), QStringLiteral("0.25 0.75")));
    ASSERT_FALSE(whole.isEmpty());
    ASSERT_FALSE(part.isEmpty());
    const float flatness = 0.001f;
    const IgesDrawn kernel = convertIgesFile(part, flatness);
    ASSERT_TRUE(kernel.ok);
    ASSERT_EQ(kernel.figures.size(), 1u);

    std::vector<Entity> entities = igesEntitiesOf(QByteArray::fromStdString(TestSupport::readFile(whole.toStdString())));
    ASSERT_EQ(entities.size(), 1u);
    QStringList values = entities[0].values.split(QLatin1Char(','));
    const int K = values[0].toInt(), M = values[1].toInt();
    // Index of the start parameter: 6 leading integers, K + M + 2 knots, K + 1 weights and K + 1
    // points of three coordinates. With K = 2 and M = 2 this is 6 + 6 + 3 + 9 = 24, and the end
    // parameter follows at 25.
    const int start = 6 + (K + M + 2) + (K + 1) + 3 * (K + 1);
    ASSERT_GE(values.size(), start + 2);
    // Finding the full range 0 to 1 here confirms the index before the two values are overwritten.
    ASSERT_EQ(values[start].toDouble(), 0.0);
    ASSERT_EQ(values[start + 1].toDouble(), 1.0);
    values[start] = QStringLiteral("0.25");
    values[start + 1] = QStringLiteral("0.75");
    entities[0].values = values.join(QLatin1Char(','));
    const IgesDrawn trimmed = convertIgesBytes(folder, file(entities), flatness);
    ASSERT_TRUE(trimmed.ok);
    ASSERT_EQ(trimmed.figures.size(), 1u);

    const std::vector<QVector3D>& points = trimmed.figures[0].points;
    EXPECT_LT((points.front() - QVector3D(5, 3.75f, 0)).length(), 1e-4f);
    EXPECT_LT((points.back() - QVector3D(15, 3.75f, 0)).length(), 1e-4f);
    EXPECT_LT((kernel.figures[0].points.front() - points.front()).length(), 1e-4f);
    EXPECT_LT((kernel.figures[0].points.back() - points.back()).length(), 1e-4f);
    for (const QVector3D& p : points) {
        EXPECT_NEAR(p.y(), p.x() * (20 - p.x()) / 20, 1e-3);
        // The points should lie on the curve, and the reference polyline may leave it by the
        // flatness, so that much distance is allowed plus a little for rounding.
        EXPECT_LT(distanceToIgesPolyline(kernel.figures[0].points, p), flatness + 1e-4f);
    }
}

} // namespace
