/*
 * Turns DXF fixtures into the converter's output of 16-bit words, decodes that output into
 * subpaths of 3D points and checks these against hand-calculated points or ezdxf's own evaluation.
 * The fixtures are written by a Python script when they are first asked for and then shared by the
 * tests, whose common SetUp stops a test if the script failed. Most tests go through
 * convertFixture, which runs a fresh converter and gathers the points, the report lines and the
 * raw bytes in one Drawing. Tests of refused files call the converter directly, because they have
 * to see what becomes of a byte array that already holds data.
 */
#include "QorWidgets/vectorfiles/dxf/PylFromDxf.h"

#include "RawLinesTestWords.h"

#include <TestSupport/TemporaryFolder.h>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtMath>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace RawLinesTestWords;

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the global
// namespace beside QString; inside the anonymous namespace below it would not be found.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Fixtures are written once per test program by ezdxf, an independent writer.
class Fixtures
{
public:
    static Fixtures& instance()
    {
        // Built on the first call, so the Python script runs once however many tests ask for a
        // path.
        static Fixtures fixtures;
        return fixtures;
    }
    // Only joins folder and name; a misspelt fixture shows up later as a file that cannot be
    // opened.
    QString path(const char* name) const { return QString::fromStdString(m_folder.file(name)); }
    bool ok() const { return m_ok; }
    QString errors() const { return m_errors; }

private:
    // Runs the script with the temporary folder as its only argument. A failure is stored rather
    // than reported here, since it is SetUp that can fail a test with the script's error text.
    Fixtures()
    {
        const QString script = QStringLiteral(QORWIDGETS_TESTS_DIR "/vectorfiles/dxf/make_dxf_fixtures.py");
        const ToolResult result = runTool(QStringLiteral("/usr/bin/python3"),
                                          {script, QString::fromStdString(m_folder.path())});
        m_ok = result.finished && result.exitCode == 0;
        m_errors = QString::fromUtf8(result.errors);
    }
    TestSupport::TemporaryFolder m_folder;
    bool m_ok = false;
    QString m_errors;
};

// Joins two words into a float, high word first: 0x3F80, 0x0000 gives the bits 0x3F800000, which
// is 1.0. The caller must make sure that words i and i + 1 exist.
float floatAt(const Words& words, size_t i)
{
    const quint32 bits = (quint32(words[i]) << 16) | words[i + 1];
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// What one conversion gave. decode fills the geometry and the damaged flag; ok, messages and bytes
// are added by convert.
struct Drawing
{
    bool ok = false;
    QList<QList<QVector3D>> subpaths; // dots are subpaths of one point
    bool any3D = false;
    bool damaged = false;
    QStringList messages;
    QByteArray bytes;
};

// Walks the stream command by command. A 2D command takes 5 words (the command and two floats of
// two words each), a 3D one 7. Line-to commands extend the last subpath, the other drawing
// commands start a new one, so a move without a line after it looks the same as a dot.
Drawing decode(const Words& words)
{
    Drawing d;
    size_t i = 0;
    while (i < words.size()) {
        const unsigned short command = words[i];
        const bool is3D = command == 0x7426 || command == 0x7427 || command == 0x742A;
        const bool is2D = command == 0x5416 || command == 0x5417 || command == 0x541A;
        // This command has one parameter word and no coordinates, so it leaves the subpaths alone.
        if (command == 0x240A) {
            i += 2;
            continue;
        }
        const size_t step = is3D ? 7 : 5;
        // The stream carries no lengths, so after an unknown command the start of the next one
        // cannot be found. Reading stops there and keeps the subpaths decoded so far; a group cut
        // off at the end is treated alike.
        if ((!is2D && !is3D) || i + step > words.size()) {
            d.damaged = true;
            break;
        }
        const QVector3D p(floatAt(words, i + 1), floatAt(words, i + 3), is3D ? floatAt(words, i + 5) : 0.0f);
        d.any3D = d.any3D || is3D;
        // A line-to needs a point to start from, so one that comes before any move or dot marks
        // the stream as damaged.
        if (command == 0x5417 || command == 0x7427) {
            if (d.subpaths.isEmpty())
                d.damaged = true;
            else
                d.subpaths.last() << p;
        } else {
            d.subpaths << QList<QVector3D>{p};
        }
        i += step;
    }
    return d;
}

// Uses a new converter for each file, so neither messages nor settings carry over between
// conversions. The array starts empty; if the converter refuses the file and leaves it so, the
// Drawing has no subpaths.
Drawing convert(const QString& path, float flatness = 0.01f)
{
    CPylFromDxf converter(1234, nullptr);
    converter.setFlatness(flatness);
    QByteArray data;
    const bool ok = converter.convertFile(path, data);
    Drawing d = decode(wordsOf(data));
    d.ok = ok;
    d.messages = converter.getMessages();
    d.bytes = data;
    return d;
}

Drawing convertFixture(const char* name, float flatness = 0.01f)
{
    return convert(Fixtures::instance().path(name), flatness);
}

// The limit itself still counts as near. A NaN coordinate makes the comparison false, so it fails
// a check instead of slipping through.
bool near(const QVector3D& a, const QVector3D& b, float tolerance = 1e-4f)
{
    return (a - b).length() <= tolerance;
}

// Looks at the vertices only, not at the chords between them: the target has to be a point the
// converter really wrote. Use distanceToPath where the target may lie between two vertices.
bool passesThrough(const QList<QVector3D>& points, const QVector3D& target, float tolerance)
{
    for (const QVector3D& p : points)
        if (near(p, target, tolerance))
            return true;
    return false;
}

// Shortest distance from a point to the chords of a subpath.
float distanceToPath(const QList<QVector3D>& path, const QVector3D& target)
{
    // An empty path gives a huge distance, so that it fails every tolerance; a path of one point
    // gives the distance to that point.
    float best = path.isEmpty() ? 1e30f : (path[0] - target).length();
    for (int i = 1; i < path.size(); ++i) {
        const QVector3D a = path[i - 1], ab = path[i] - a;
        // Position of the target's foot on the chord, held to the chord's ends. For a chord from
        // (0, 0) to (10, 0) and the target (12, 0), 120 / 100 = 1.2 becomes 1 and the distance is
        // 2. A chord of no length uses its start point, which avoids dividing by zero.
        const float t = ab.lengthSquared() > 0 ? qBound(0.0f, QVector3D::dotProduct(target - a, ab) / ab.lengthSquared(), 1.0f) : 0.0f;
        best = std::min(best, (a + t * ab - target).length());
    }
    return best;
}


class DxfConverterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // on missing fixtures.
        ASSERT_TRUE(Fixtures::instance().ok()) << "python3-ezdxf is needed: "
                                               << Fixtures::instance().errors().toStdString();
    }
};

// Records the order in which dxflib hands over spline and polyline data.
class RecordingAdapter : public DL_CreationAdapter
{
public:
    // One letter per callback, in the order of arrival, which lets a test compare a whole entity
    // as one string.
    std::string calls;
    void addPolyline(const DL_PolylineData&) override { calls += "P"; }
    // Upper and lower case letters tell entity heads from their data; "b" marks a vertex with a
    // bulge, "v" a straight one.
    void addVertex(const DL_VertexData& v) override { calls += v.bulge != 0.0 ? "b" : "v"; }
    void addSpline(const DL_SplineData&) override { calls += "S"; }
    void addControlPoint(const DL_ControlPointData& c) override { calls += c.w != 1.0 ? "w" : "c"; }
    void addFitPoint(const DL_FitPointData&) override { calls += "f"; }
    void addKnot(const DL_KnotData&) override { calls += "k"; }
    void endEntity() override
    {
        // Writes one separator for a recorded entity. Further end calls, and those of entities
        // that recorded nothing, add none, so the expected strings do not depend on how often
        // dxflib reports an end.
        if (!calls.empty() && calls.back() != '|')
            calls += "|";
    }
};

} // namespace

// Tests dxflib alone; the converter takes no part. In "Scwwwcc..." three of the six control points
// have a weight other than 1, and the weight is already there when the point is delivered.
TEST_F(DxfConverterTest, DxflibDeliversEntityDataInThisOrder)
{
    const struct
    {
        const char* file;
        const char* calls;
    } cases[] = {
        // Control points carry their weights; fit points and knots follow.
        {"spline_rational.dxf", "Scwwwcckkkkkkkkkk|"},
        {"spline_two_fit.dxf", "Sccccccffkkkkkkkkkk|"},
        // Vertices carry the bulge of the segment they start.
        {"closed_bulge.dxf", "Pvvb|"},
        {"polyline2d_closed.dxf", "Pvvv|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        RecordingAdapter recorder;
        DL_Dxf reader;
        ASSERT_TRUE(reader.in(Fixtures::instance().path(c.file).toStdString(), &recorder));
        EXPECT_EQ(recorder.calls, c.calls);
    }
}

TEST_F(DxfConverterTest, BasicEntitiesFollowTheirCurves)
{
    using Check = std::function<void(const Drawing&)>;
    // The checks capture this value and the loop below passes it to the converter, so the
    // tolerance and the requested flatness cannot drift apart.
    const float flat = 0.01f;
    auto onePath = [](const Drawing& d) { ASSERT_EQ(d.subpaths.size(), 1); };
    const struct
    {
        const char* file;
        Check check;
    } cases[] = {
        {"arc.dxf",
         [&](const Drawing& d) {
             onePath(d);
             EXPECT_TRUE(passesThrough(d.subpaths[0], QVector3D(10, 0, 0), 1e-3f));
             for (const QVector3D& p : d.subpaths[0]) {
                 EXPECT_NEAR(p.length(), 10.0f, flat);
                 // The arc's ends lie at x = 10 · cos 10° = 9.85. An arc swept the long way round
                 // would pass x = -10 and fail here.
                 EXPECT_GT(p.x(), 9.0f); // 350° through 0° to 10°
             }
         }},
        {"ellipse.dxf",
         [&](const Drawing& d) {
             onePath(d);
             EXPECT_LE(distanceToPath(d.subpaths[0], QVector3D(10, 0, 0)), flat);
             for (const QVector3D& p : d.subpaths[0]) {
                 // The half axes are 10 and 5, so x²/100 + y²/25 is 1 on the curve. The bound on x
                 // rules out the complementary arc, which would run through (-10, 0).
                 EXPECT_GT(p.x(), 6.9f);
                 EXPECT_NEAR(p.x() * p.x() / 100 + p.y() * p.y() / 25, 1.0f, 0.01f);
             }
         }},
        {"circle.dxf",
         [&](const Drawing& d) {
             onePath(d);
             EXPECT_TRUE(near(d.subpaths[0].first(), d.subpaths[0].last(), 1e-3f));
             // A loose lower bound: at radius 5, chords that stay within 0.01 of the circle come
             // to about 50.
             EXPECT_GT(d.subpaths[0].size(), 8);
             for (const QVector3D& p : d.subpaths[0])
                 EXPECT_NEAR(p.length(), 5.0f, flat);
         }},
        {"line3d.dxf",
         [&](const Drawing& d) {
             onePath(d);
             EXPECT_TRUE(d.any3D);
             // Compared exactly, which works because small whole numbers have exact float values.
             // The height of 5 is what calls for the 3D commands.
             EXPECT_EQ(d.subpaths[0], (QList<QVector3D>{{0, 0, 5}, {1, 1, 5}}));
         }},
        {"point.dxf",
         [&](const Drawing& d) { EXPECT_EQ(d.subpaths, (QList<QList<QVector3D>>{{QVector3D(3, 4, 0)}})); }},
        {"bulge1.dxf",
         [&](const Drawing& d) {
             onePath(d);
             // A bulge is the arc's height divided by half the chord, positive for
             // counter-clockwise. With a chord of length 2 along X, a bulge of 1 gives a half
             // circle whose lowest point is 1 below the chord.
             EXPECT_TRUE(passesThrough(d.subpaths[0], QVector3D(1, -1, 0), 1e-3f));
             EXPECT_TRUE(near(d.subpaths[0].last(), QVector3D(2, 0, 0), 1e-3f));
         }},
        {"bulgem1.dxf",
         [&](const Drawing& d) {
             onePath(d);
             // The negative bulge runs clockwise, so the same half circle lies above the chord.
             EXPECT_TRUE(passesThrough(d.subpaths[0], QVector3D(1, 1, 0), 1e-3f));
         }},
        {"bulge05.dxf",
         [&](const Drawing& d) {
             onePath(d);
             // Half the chord is 1, so a bulge of 0.5 puts the top of the arc 0.5 away from it.
             EXPECT_TRUE(passesThrough(d.subpaths[0], QVector3D(1, -0.5f, 0), 1e-3f));
         }},
        {"closed.dxf",
         [&](const Drawing& d) {
             // The converter closes the outline by repeating the first point at the end.
             EXPECT_EQ(d.subpaths, (QList<QList<QVector3D>>{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}}}));
         }},
        {"closed_bulge.dxf",
         [&](const Drawing& d) {
             onePath(d);
             // Closing arc from (2, 2) counter-clockwise to (0, 0) about (1, 1).
             EXPECT_TRUE(passesThrough(d.subpaths[0], QVector3D(0, 2, 0), 1e-3f));
             EXPECT_TRUE(near(d.subpaths[0].last(), QVector3D(0, 0, 0), 1e-3f));
         }},
        {"closed129.dxf",
         [&](const Drawing& d) {
             // Unlike in closed.dxf, no line back to the first vertex is expected.
             EXPECT_EQ(d.subpaths, (QList<QList<QVector3D>>{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}}));
         }},
        {"polyline2d_closed.dxf",
         [&](const Drawing& d) {
             EXPECT_EQ(d.subpaths, (QList<QList<QVector3D>>{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}}}));
         }},
        {"single_vertex.dxf", [&](const Drawing& d) { EXPECT_TRUE(d.subpaths.isEmpty()); }},
        // Consecutive splines each keep their own control point count.
        {"spline_two.dxf",
         [&](const Drawing& d) {
             ASSERT_EQ(d.subpaths.size(), 2);
             EXPECT_TRUE(near(d.subpaths[1].first(), QVector3D(100, 0, 0), 1e-3f));
         }},
        {"flags_8_16_64.dxf",
         [&](const Drawing& d) {
             EXPECT_TRUE(d.subpaths.isEmpty());
             // The three polylines still count in the report although none of them is drawn, and
             // the conversion as a whole succeeds.
             EXPECT_TRUE(d.messages.contains(QStringLiteral("      Polyline: 3")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Drawing d = convertFixture(c.file, flat);
        EXPECT_TRUE(d.ok);
        EXPECT_FALSE(d.damaged);
        c.check(d);
    }
}

// The column distance turns with the reference: the second copy, 10 along X without rotation, is
// 10 along Y at 90°. A reference to a missing block gives no geometry but is no error.
TEST_F(DxfConverterTest, BlockReferencesArePlacedWithTheirTransforms)
{
    using Paths = QList<QList<QVector3D>>;
    const struct
    {
        const char* file;
        Paths paths;
    } cases[] = {
        {"insert_cols.dxf", {{{0, 0, 0}, {1, 0, 0}}, {{10, 0, 0}, {11, 0, 0}}}},
        {"insert_cols_90.dxf", {{{0, 0, 0}, {0, 1, 0}}, {{0, 10, 0}, {0, 11, 0}}}},
        {"insert_nested.dxf", {{{100, 5, 0}, {100, 6, 0}}}},
        {"insert_missing.dxf", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Drawing d = convertFixture(c.file);
        EXPECT_TRUE(d.ok);
        // The sizes are asserted before the loops index both lists with the same subscripts.
        ASSERT_EQ(d.subpaths.size(), c.paths.size());
        for (int i = 0; i < c.paths.size(); ++i) {
            ASSERT_EQ(d.subpaths[i].size(), c.paths[i].size());
            for (int k = 0; k < c.paths[i].size(); ++k)
                EXPECT_TRUE(near(d.subpaths[i][k], c.paths[i][k])) << i << "/" << k;
        }
        // The nested file counts the outer and the inner reference, hence 2; the reference to the
        // missing block is counted as well.
        EXPECT_TRUE(d.messages.contains(QStringLiteral("      Insert: %1").arg(c.file == QLatin1String("insert_nested.dxf") ? 2 : 1)));
    }
}

// ezdxf's own placement of each subpath in world coordinates.
QList<QList<QVector3D>> wcsReference(const char* name)
{
    QFile file(Fixtures::instance().path("reference.json"));
    QList<QList<QVector3D>> paths;
    // An unreadable file and an unknown name both give an empty list. Callers must check for that,
    // or a comparison loop over nothing would pass.
    if (!file.open(QIODevice::ReadOnly))
        return paths;
    for (const QJsonValue& path : QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String(name)).toArray()) {
        paths << QList<QVector3D>();
        for (const QJsonValue& v : path.toArray()) {
            const QJsonArray p = v.toArray();
            paths.last() << QVector3D(float(p[0].toDouble()), float(p[1].toDouble()), float(p[2].toDouble()));
        }
    }
    return paths;
}

TEST_F(DxfConverterTest, BlockBasePointsAndEntityPlanesPlaceGeometryLikeEzdxf)
{
    const float flat = 0.01f;
    const struct
    {
        const char* name;
        bool threeD;
    } cases[] = {
        // A block whose base point is (5, 5): its base point lands on the
        // insertion point, also rotated and scaled, and nested in a block
        // with a base point of its own.
        {"block_base", false},
        // Arcs, circles, polylines and a block reference with the extrusion
        // direction (0, 0, -1) are mirrored about the Y axis; a line is not.
        {"extrusion_mirrored", false},
        // A circle in the plane whose normal is the X axis.
        {"extrusion_tilted", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The joined string lives until the end of the full expression, so the pointer is valid
        // for the whole call.
        const Drawing d = convertFixture((std::string(c.name) + ".dxf").c_str(), flat);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.any3D, c.threeD);
        const QList<QList<QVector3D>> expected = wcsReference(c.name);
        ASSERT_FALSE(expected.isEmpty());
        ASSERT_EQ(d.subpaths.size(), expected.size());
        // Compared in both directions: our points near the reference alone would let a half-drawn
        // path pass, and the reference near ours alone would let stray points pass. Subpaths are
        // matched by index, so their order counts too.
        for (int i = 0; i < expected.size(); ++i) {
            for (const QVector3D& p : d.subpaths[i])
                EXPECT_LE(distanceToPath(expected[i], p), flat + 1e-3f) << i << ": " << p.x() << " " << p.y() << " " << p.z();
            for (const QVector3D& p : expected[i])
                EXPECT_LE(distanceToPath(d.subpaths[i], p), flat + 1e-3f) << i << ": " << p.x() << " " << p.y() << " " << p.z();
        }
        const QString tilted = QStringLiteral("   Entities in a plane not parallel to the XY plane, converted in their "
                                              "own plane and placed in 3D: 1");
        // The message has to be present for the tilted circle and absent in the other cases; the
        // number at its end is part of the match.
        EXPECT_EQ(d.messages.contains(tilted), c.threeD);
    }
}

TEST_F(DxfConverterTest, ReportListsKindsInCodeUnitOrder)
{
    const Drawing d = convertFixture("report.dxf");
    ASSERT_TRUE(d.ok);
    const QStringList& m = d.messages;
    ASSERT_GE(m.size(), 7);
    EXPECT_EQ(m[0], QStringLiteral("   report.dxf:"));
    // The writer's model and paper space are blocks of their own.
    EXPECT_EQ(m[2], QStringLiteral("   Known entities in the file: 4"));
    EXPECT_EQ(m[3], QStringLiteral("      Arc: 1"));
    EXPECT_EQ(m[4], QStringLiteral("      Block: 2"));
    EXPECT_EQ(m[5], QStringLiteral("      Line: 1"));
    ASSERT_TRUE(m[6].startsWith(QStringLiteral("   Unknown entities in the file: ")));
    // Digits come before letters in code unit order, so this kind leads the unknown ones.
    EXPECT_EQ(m[7], QStringLiteral("      3dFace: 1"));
    EXPECT_TRUE(m.contains(QStringLiteral("      Text: 1")));
    // Takes the number after the colon. It is read from the report instead of fixed here, and the
    // total and the sum below are checked against it.
    const int unknown = m[6].section(QLatin1Char(':'), 1).trimmed().toInt();
    EXPECT_EQ(m[1], QStringLiteral("   Total Entities in the file: %1").arg(unknown + 4));
    int sum = 0;
    QStringList kinds;
    // From here to the end the report must hold nothing but unknown kinds with their counts; any
    // other line would upset the sum or the order.
    for (int i = 7; i < m.size(); ++i) {
        kinds << m[i].trimmed().section(QLatin1Char(':'), 0, 0);
        sum += m[i].section(QLatin1Char(':'), 1).trimmed().toInt();
    }
    EXPECT_EQ(sum, unknown);
    QStringList sorted = kinds;
    // QString's less-than compares code units without regard to the locale, the same order the
    // report is expected to have.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(kinds, sorted);
}

TEST_F(DxfConverterTest, DimensionsAndTextsGiveNoGeometry)
{
    const Drawing texts = convertFixture("texts_dims.dxf");
    EXPECT_TRUE(texts.ok);
    EXPECT_TRUE(texts.bytes.isEmpty());
    // Known are only the blocks and the arrow references of the dimension.
    const QStringList& m = texts.messages;
    const int known = int(m.indexOf(QRegularExpression(QStringLiteral("^   Known entities in the file: \\d+$"))));
    const int unknown = int(m.indexOf(QRegularExpression(QStringLiteral("^   Unknown entities in the file: \\d+$"))));
    ASSERT_GT(known, 0);
    ASSERT_GT(unknown, known);
    // The lines between the two headings are the known kinds, and only these two may be among
    // them.
    for (int i = known + 1; i < unknown; ++i)
        EXPECT_TRUE(m[i].startsWith(QStringLiteral("      Block:")) || m[i].startsWith(QStringLiteral("      Insert:")))
            << m[i].toStdString();
    EXPECT_TRUE(texts.messages.contains(QStringLiteral("      Text: 1")));
    EXPECT_TRUE(texts.messages.contains(QStringLiteral("      DimLinear: 1")));

    // Lines inside the dimension's block are neither drawn nor counted; its
    // polyline is counted but not drawn.
    const Drawing dim = convertFixture("dim_polyline.dxf");
    EXPECT_TRUE(dim.ok);
    EXPECT_TRUE(dim.subpaths.isEmpty());
    EXPECT_TRUE(dim.messages.contains(QStringLiteral("      Polyline: 1")));
    for (const QString& line : dim.messages)
        EXPECT_FALSE(line.startsWith(QStringLiteral("      Line:")) || line.startsWith(QStringLiteral("      Arc:")));
}

TEST_F(DxfConverterTest, UnreadableFilesAreRefusedAndDataKept)
{
    TestSupport::TemporaryFolder folder;
    const QString notDxf = QString::fromStdString(folder.file("notes.dxf"));
    QFile file(notDxf);
    file.open(QIODevice::WriteOnly);
    file.write("This is no drawing.\n");
    // Closed before the conversion, so that the text has reached the file when the converter opens
    // it.
    file.close();
    const struct
    {
        QString path;
        QStringList messages;
    } cases[] = {
        {QString::fromStdString(folder.file("missing.dxf")), {"   missing.dxf:", "   File not found."}},
        {notDxf, {"   notes.dxf:", "   Dxf file could not be opened. \n"}},
        // Written by ezdxf in its binary form, which dxflib does not read.
        {Fixtures::instance().path("binary.dxf"),
         {"   binary.dxf:", "   Binary DXF files are not supported; save the drawing as text (ASCII) DXF."}},
    };
    for (const auto& c : cases) {
        CPylFromDxf converter(1234, nullptr);
        // Filled beforehand, because an empty array could not show whether a refused file leaves
        // the caller's data alone.
        QByteArray data("keep");
        EXPECT_FALSE(converter.convertFile(c.path, data));
        EXPECT_EQ(data, QByteArray("keep"));
        // The whole list is compared, so a refused file may add no further report lines.
        EXPECT_EQ(converter.getMessages(), c.messages);
    }
}

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry state of its
// own.
QStringList g_dxfDebugLines;

// Collects messages of every type, not only debug ones, and passes nothing on to the previous
// handler.
void collectDxfDebug(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_dxfDebugLines << text;
}

// Debug output of one conversion.
Drawing convertCollectingDebug(const char* name, QStringList& debugLines)
{
    // Cleared first, so that lines of an earlier conversion cannot satisfy a check on this one.
    g_dxfDebugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectDxfDebug);
    Drawing d = convertFixture(name);
    // The previous handler has to be back in place before returning, or messages of later tests
    // would vanish into the list.
    qInstallMessageHandler(previous);
    debugLines = g_dxfDebugLines;
    return d;
}

} // namespace

TEST_F(DxfConverterTest, SplinesLieWithinFlatnessOfTheReferenceEvaluation)
{
    QFile file(Fixtures::instance().path("reference.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject reference = QJsonDocument::fromJson(file.readAll()).object();
    const float flat = 0.01f;
    for (const char* name : {"spline_clamped", "spline_unclamped", "spline_rational", "spline_quadratic",
                             "spline_degree1", "spline_bad_knots"}) {
        SCOPED_TRACE(name);
        QList<QVector3D> expected;
        for (const QJsonValue& v : reference.value(QLatin1String(name)).toArray()) {
            const QJsonArray p = v.toArray();
            expected << QVector3D(float(p[0].toDouble()), float(p[1].toDouble()), float(p[2].toDouble()));
        }
        // The reference is itself a row of chords. With more than 100 samples it follows the curve
        // closely enough for the tolerance of 1e-3 below.
        ASSERT_GT(expected.size(), 100);
        const Drawing d = convertFixture((std::string(name) + ".dxf").c_str(), flat);
        ASSERT_TRUE(d.ok);
        ASSERT_EQ(d.subpaths.size(), 1);
        const QList<QVector3D>& ours = d.subpaths[0];
        EXPECT_TRUE(near(ours.first(), expected.first(), 1e-3f));
        EXPECT_TRUE(near(ours.last(), expected.last(), 1e-3f));
        // Every point of ours lies on the curve; the curve is nowhere farther
        // than the flatness from our chords.
        for (const QVector3D& p : ours)
            ASSERT_LE(distanceToPath(expected, p), 1e-3f) << p.x() << "," << p.y();
        // Every seventh sample is checked, since each check walks all of our chords. The flatness
        // is added here because a chord may leave the curve by that much, while its end points may
        // not.
        for (int i = 0; i < expected.size(); i += 7)
            ASSERT_LE(distanceToPath(ours, expected[i]), flat + 1e-3f) << i;
    }
}

// A faulty spline costs only itself: the conversion succeeds, the spline is counted, and the
// reason appears only in the debug output. The texts must match the converter's letter for letter.
TEST_F(DxfConverterTest, FaultySplinesAreLeftOutWithTheirDebugLine)
{
    const struct
    {
        const char* file;
        const char* debugLine;
    } cases[] = {
        {"spline_three_cvs.dxf", "CPylFromDxf::processSpline() error - splineControlPoints has to be 4 at least"},
        {"spline_two_fit.dxf", "CPylFromDxf::processSpline() error - splineFitPoints.count() has to be 3 at least"},
        {"spline_more_announced.dxf",
         "CPylFromDxf::processSpline() error - splineControlPoints.count() does not match expected size"},
        {"spline_zero_weight.dxf", "CPylFromDxf::processSpline() error - invalid weights"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QStringList debugLines;
        const Drawing d = convertCollectingDebug(c.file, debugLines);
        EXPECT_TRUE(d.ok);
        EXPECT_TRUE(d.subpaths.isEmpty());
        EXPECT_TRUE(d.messages.contains(QStringLiteral("      Spline: 1")));
        EXPECT_TRUE(debugLines.contains(QString::fromLatin1(c.debugLine))) << debugLines.join('\n').toStdString();
    }
}

TEST_F(DxfConverterTest, BlockPlacementIsBounded)
{
    const struct
    {
        const char* file;
        const char* reportLine;
    } cases[] = {
        {"block_self.dxf", "   Recursive block reference skipped: S"},
        {"block_cycle.dxf", "   Recursive block reference skipped: A"},
        {"block_deep.dxf", "   Block nesting deeper than 32 skipped: L7"},
        {"insert_huge_array.dxf", "   Too many block copies - further copies skipped."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Drawing d = convertFixture(c.file);
        EXPECT_TRUE(d.ok);
        EXPECT_FALSE(d.damaged);
        // Reaching a bound drops only the copies beyond it; the geometry placed within the bound
        // stays in the result.
        EXPECT_FALSE(d.subpaths.isEmpty());
        // The notice has to be the last line of the report, after the entity counts.
        EXPECT_EQ(d.messages.last(), QString::fromLatin1(c.reportLine));
    }
}

TEST_F(DxfConverterTest, BlockCopiesBeyondTheElementBoundAreRefusedAndDataKept)
{
    // Once seconds and gigabytes, then an uncaught std::bad_alloc.
    CPylFromDxf converter(1234, nullptr);
    QByteArray data("untouched");
    // This bound refuses the whole file, whereas those in the test above skip some copies and
    // still succeed.
    EXPECT_FALSE(converter.convertFile(Fixtures::instance().path("blocks_nested_circles.dxf"), data));
    EXPECT_EQ(data, QByteArray("untouched"));
    EXPECT_EQ(converter.getMessages().last(),
              QStringLiteral("   Import refused. The block references place more than 4000000 elements."));
}

TEST_F(DxfConverterTest, ADrawingOfManyEntitiesKeepsEveryEntityInFileOrder)
{
    const Drawing d = convertFixture("many_entities.dxf");
    ASSERT_TRUE(d.ok);
    EXPECT_FALSE(d.damaged);
    QList<QList<QVector3D>> expected;
    for (int i = 0; i < 3000; ++i)
        expected << QList<QVector3D>{QVector3D(i, 1, 0)};
    for (int i = 0; i < 5000; ++i)
        expected << QList<QVector3D>{QVector3D(i, 2, 0), QVector3D(i, 3, 0)};
    for (int i = 0; i < 3000; ++i)
        expected << QList<QVector3D>{QVector3D(i, 4, 0)};
    expected << QList<QVector3D>{QVector3D(0, 6, 0), QVector3D(1, 6, 0)};
    // This path follows the one at y = 6, so the expected order is that of the file and not one
    // sorted by coordinates.
    expected << QList<QVector3D>{QVector3D(0, 5, 0), QVector3D(1, 5, 0)};
    EXPECT_EQ(d.subpaths, expected);
    // Dots of five words, lines of a move and a line-to, no pen select.
    EXPECT_EQ(d.bytes.size(), 2 * (6000 * 5 + 5002 * 10));
}

TEST_F(DxfConverterTest, DamagedFilesNeverCrash)
{
    // Real files with bytes changed at random: values become other numbers,
    // text or nothing; counts stop matching.
    QRandomGenerator random(94);
    // The line break matters most: DXF text alternates lines of group codes and values, so an
    // added one shifts all the pairs after it.
    const QByteArray replacements("0123456789-.eEn \n");
    for (const char* name : {"spline_rational.dxf", "closed_bulge.dxf", "block_cycle.dxf", "ellipse.dxf"}) {
        QFile source(Fixtures::instance().path(name));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray original = source.readAll();
        // Only the entity part is changed, so dxflib gets that far.
        const int from = original.indexOf("ENTITIES");
        // indexOf gives -1 when the word is missing, which would move the start of the range
        // outside the text.
        ASSERT_GT(from, 0);
        for (int round = 0; round < 40; ++round) {
            QByteArray text = original;
            for (int k = 0; k < 6; ++k) {
                // Picks a position from the section name to the last byte. The six positions may
                // coincide, so a round changes at most six bytes.
                const int at = from + int(random.bounded(text.size() - from));
                text[at] = replacements.at(int(random.bounded(replacements.size())));
            }
            TestSupport::TemporaryFolder folder;
            const QString path = QString::fromStdString(folder.file("damaged.dxf"));
            QFile out(path);
            out.open(QIODevice::WriteOnly);
            out.write(text);
            out.close();
            const Drawing d = convert(path);
            // ok is left unchecked, since a damaged file may be refused or converted. What must
            // hold in both cases is a stream of whole commands with finite coordinates.
            EXPECT_FALSE(d.damaged);
            for (const auto& subpath : d.subpaths)
                for (const QVector3D& p : subpath)
                    ASSERT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()));
        }
    }
}
