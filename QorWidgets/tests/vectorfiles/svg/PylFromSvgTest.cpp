/*
 * Runs SVG files through CPylFromSvg and checks the raw-lines data, the messages and the success
 * flag that come back. Most tests build a small document with svgOf, pass it to the import helper
 * and compare the decoded figures in millimetres, with y negated because raw lines count y upwards
 * and SVG counts it downwards. Other tests call lengthToMm, CSvgElementTree or the reader
 * directly, or read back a file written by CPylToSvg. The limits on nesting, entity expansion,
 * curve size and word count each have a test, and a failed import must leave the caller's data as
 * it was. The last test draws the imported figures and compares them pixel by pixel with
 * rsvg-convert and QSvgRenderer, so it needs rsvg-convert on the machine, as do the two tests of
 * entities that hold markup.
 */
#include "QorWidgets/vectorfiles/svg/PylFromSvg.h"
#include "QorWidgets/vectorfiles/svg/PylToSvg.h"
#include "QorWidgets/vectorfiles/RawLinesWordWriter.h"

#include "vectorfiles/RawLinesTestWords.h"

#include "Vectane/collections/DotCollection.h"
#include "Vectane/collections/SubPath.h"
#include "Vectane/document/RawLines.h"

#include <TestSupport/TemporaryFolder.h>

#include "QorWidgets/vectorfiles/svg/SvgElementTree.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cmath>

using namespace RawLinesTestWords;

namespace {

// One figure of the imported drawing: a dot or the points of a subpath.
struct Figure
{
    // When this is set, points holds exactly one position. Otherwise points holds the start of the
    // subpath followed by the end of each line, so n lines give n + 1 points and a closed outline
    // repeats its first point at the end.
    bool dot = false;
    QList<QPointF> points;
};

// The outcome of one conversion. After a failure figures stays empty, so a test must look at ok
// before it reads anything into a missing figure.
struct Import
{
    bool ok = false;
    QStringList messages;
    QList<Figure> figures;
    QByteArray data;
};

// Converts the text by way of a real file, because convertFile takes a file name. The fixed name
// a.svg is why the expected message lists start with "   a.svg:". A wordLimit of 0 leaves the
// reader's own limit in place.
Import import(const QByteArray& svg, float flatness = 0.01f, int wordLimit = 0)
{
    TestSupport::TemporaryFolder folder;
    const QString fileName = QString::fromStdString(folder.file("a.svg"));
    TestSupport::writeFile(fileName.toStdString(), svg.toStdString());
    CPylFromSvg reader(1234, nullptr);
    reader.setFlatness(flatness);
    if (wordLimit > 0)
        reader.setWordLimit(wordLimit);
    Import result;
    // A marker that no conversion produces: tests of failing imports compare against it to prove
    // that convertFile did not touch its output argument.
    result.data = "untouched";
    result.ok = reader.convertFile(fileName, result.data);
    result.messages = reader.getMessages();
    // After a failure data still holds the marker text, which is not raw-lines data and must not
    // reach the decoder below.
    if (!result.ok)
        return result;
    Vectane::CRawLines lines;
    lines.setBinaryRawLinesData(wordsOf(result.data));
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        if (const auto* path = dynamic_cast<const Vectane::CSubPath*>(*it)) {
            Figure f;
            for (auto l = path->cbegin(); l != path->cend(); ++l) {
                // Each line knows both its ends, but neighbouring lines share a point. The start
                // is taken from the first line only, otherwise every inner point would appear
                // twice.
                if (f.points.isEmpty())
                    f.points << QPointF(l->getPosition()(0), l->getPosition()(1));
                f.points << QPointF(l->getEndPosition()(0), l->getEndPosition()(1));
            }
            result.figures << f;
        } else if (const auto* dots = dynamic_cast<const Vectane::CDotCollection*>(*it)) {
            // Every dot becomes a figure of its own, so a collection of three dots adds three to
            // figures.size().
            for (auto d = dots->cbegin(); d != dots->cend(); ++d)
                result.figures << Figure{true, {QPointF(d->getPosition()(0), d->getPosition()(1))}};
        }
    }
    return result;
}

// The root has no width, height or viewBox, so the scale stays at 1 dot per mm and the numbers in
// the body can be read directly as millimetres.
QByteArray svgOf(const char* body)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\">") + body + "</svg>";
}

// Compares each axis separately, so the accepted area is a square of side 2 * tolerance and not a
// circle. A difference equal to the tolerance still passes.
bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-4)
{
    return std::fabs(a.x() - b.x()) <= tolerance && std::fabs(a.y() - b.y()) <= tolerance;
}

} // namespace

TEST(PylFromSvgTest, ShapesBecomeDotsAndLines)
{
    // Group transform, then the y flip.
    Import line = import(svgOf("<g transform=\"translate(10,0)\"><line x1=\"0\" y1=\"5\" x2=\"1\" y2=\"5\"/></g>"));
    ASSERT_TRUE(line.ok);
    ASSERT_EQ(line.figures.size(), 1);
    // x is 0 + 10 and 1 + 10 from the group, and y = 5 turns into -5. The comparison is exact,
    // which works because these small whole numbers have exact float values.
    EXPECT_EQ(line.figures[0].points, (QList<QPointF>{{10, -5}, {11, -5}}));

    Import rect = import(svgOf("<rect x=\"-5\" y=\"1\" width=\"4\" height=\"2\" rx=\"2\"/>"));
    ASSERT_EQ(rect.figures.size(), 1);
    EXPECT_EQ(rect.figures[0].points, (QList<QPointF>{{-5, -1}, {-1, -1}, {-1, -3}, {-5, -3}, {-5, -1}}));

    Import rounded = import(svgOf("<rect x=\"0\" y=\"0\" width=\"10\" height=\"6\" rx=\"1\" ry=\"1\"/>"));
    ASSERT_EQ(rounded.figures.size(), 1);
    const QList<QPointF>& outline = rounded.figures[0].points;
    // Four sides and one chord per corner would make 8 lines and 9 points. At least 13 points mean
    // 12 lines, which leaves 8 or more for the corners, so they really were flattened into curves.
    EXPECT_GT(outline.size(), 12);
    EXPECT_EQ(outline.first(), outline.last());
    EXPECT_FALSE(outline.contains(QPointF(0, -1))); // the first corner's start is not a point

    Import circle = import(svgOf("<circle cx=\"3\" cy=\"4\" r=\"2\"/>"));
    ASSERT_EQ(circle.figures.size(), 1);
    const QList<QPointF>& round = circle.figures[0].points;
    EXPECT_TRUE(near(round.first(), round.last()));
    // Sums the signed angle from each point to the next, seen from the centre, which the flip
    // moves to (3, -4). One full turn gives 2 pi; an arc that stops short, doubles back or runs
    // round twice gives another sum, even though all its points lie on the radius.
    double turned = 0;
    for (int i = 0; i + 1 < round.size(); ++i) {
        EXPECT_NEAR(std::hypot(round[i].x() - 3, round[i].y() + 4), 2.0, 1e-4);
        double step = std::atan2(round[i + 1].y() + 4, round[i + 1].x() - 3) -
                      std::atan2(round[i].y() + 4, round[i].x() - 3);
        // atan2 jumps at plus or minus pi. A step from 3.1 to -3.1 comes out as -6.2, and
        // remainder folds it back to the true 0.083.
        turned += std::remainder(step, 2 * M_PI);
    }
    // The absolute value leaves the drawing direction open, so a circle may run either way round.
    EXPECT_NEAR(std::fabs(turned), 2 * M_PI, 1e-3);

    // An ellipse without any extent adds nothing, not even a dot at its centre.
    EXPECT_TRUE(import(svgOf("<ellipse cx=\"1\" cy=\"1\" rx=\"0\" ry=\"0\"/>")).figures.isEmpty());
    EXPECT_EQ(import(svgOf("<ellipse cx=\"1\" cy=\"1\" rx=\"3\" ry=\"1\"/>")).figures.size(), 1);

    // A polyline of one point and one whose two points coincide both come back as a dot, while two
    // different points make a line. All three must therefore show up as figures, in file order.
    Import polylines = import(svgOf("<polyline points=\"1,1\"/><polyline points=\"2,2 2,2\"/>"
                                    "<polyline points=\"5,5 6,5\"/>"));
    ASSERT_EQ(polylines.figures.size(), 3);
    EXPECT_TRUE(polylines.figures[0].dot);
    EXPECT_EQ(polylines.figures[0].points.first(), QPointF(1, -1));
    EXPECT_TRUE(polylines.figures[1].dot);
    EXPECT_EQ(polylines.figures[1].points.first(), QPointF(2, -2));
    EXPECT_EQ(polylines.figures[2].points, (QList<QPointF>{{5, -5}, {6, -5}}));

    // Unlike a polyline, a polygon with a single point draws nothing. With two points it runs out
    // and back, because closing it adds the line to the first point.
    Import polygons = import(svgOf("<polygon points=\"9,9\"/><polygon points=\"0,0 3,0\"/>"));
    ASSERT_EQ(polygons.figures.size(), 1);
    EXPECT_EQ(polygons.figures[0].points, (QList<QPointF>{{0, 0}, {3, 0}, {0, 0}}));

    // The second M starts a new subpath, so one path element yields two figures and no line joins
    // (10, 0) to (20, 0).
    Import path = import(svgOf("<path d=\"M0 0 L10 0 M20 0 L30 0\"/>"));
    ASSERT_EQ(path.figures.size(), 2);
    EXPECT_EQ(path.figures[1].points, (QList<QPointF>{{20, 0}, {30, 0}}));
}

// The paths of a drawing share one processor: each starts afresh, without
// the last one's current point or control point.
TEST(PylFromSvgTest, EachPathStartsWithoutThePreviousPathsState)
{
    // The first path ends at (20, 10) with control point (20, 20). If that state survived, the
    // relative m1 1 would start at (21, 11) instead of (1, 1), and the S of the third path would
    // reflect the old control point about (0, 0) to (-20, -20) and bend off the axis.
    const Import paths = import(svgOf("<path d=\"M10 10 C 10 20 20 20 20 10\"/>"
                                      "<path d=\"m1 1 l1 0\"/>"
                                      "<path d=\"M0 0 S 0 0 4 0\"/>"));
    ASSERT_TRUE(paths.ok) << paths.messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(paths.figures.size(), 3);
    EXPECT_EQ(paths.figures[1].points, (QList<QPointF>{{1, -1}, {2, -1}}));
    // Without a curve before it in its path, S takes the current point as its
    // first control point: a straight line on the axis.
    for (const QPointF& point : paths.figures[2].points)
        EXPECT_NEAR(point.y(), 0.0, 1e-6) << point.x();
    EXPECT_EQ(paths.figures[2].points.last(), QPointF(4, 0));
}

TEST(PylFromSvgTest, RectKeepsNegativePositionsAndRefusesNegativeSizes)
{
    // A rect above the origin, moved down by its group.
    const Import placed = import(svgOf("<g transform=\"translate(0,100)\"><rect x=\"80\" y=\"-60\" width=\"10\" "
                                       "height=\"5\"/></g>"));
    ASSERT_TRUE(placed.ok);
    ASSERT_EQ(placed.figures.size(), 1);
    // The group is applied before the flip: y = -60 + 100 = 40 becomes -40, and the far edge at 45
    // becomes -45. A negative position alone is therefore no reason to refuse a rect.
    EXPECT_EQ(placed.figures[0].points, (QList<QPointF>{{80, -40}, {90, -40}, {90, -45}, {80, -45}, {80, -40}}));
    EXPECT_EQ(placed.messages, (QStringList{"   a.svg:", "Scaling factor is 1 dots per mm."}));

    // A negative size drops the rect with a message but keeps the import going. The message quotes
    // the attribute as written, unit included, names the id if there is one, and lists several
    // negative sizes together. Corner radii count as sizes here.
    const struct
    {
        const char* rect;
        const char* message;
    } refused[] = {
        {"<rect x=\"1\" width=\"-4\" height=\"2\"/>", "Rect not drawn: negative width=\"-4\"."},
        {"<rect id=\"r7\" width=\"4\" height=\"-2mm\"/>", "Rect \"r7\" not drawn: negative height=\"-2mm\"."},
        {"<rect width=\"4\" height=\"2\" rx=\"-1\" ry=\"1\"/>", "Rect not drawn: negative rx=\"-1\"."},
        {"<rect width=\"4\" height=\"2\" ry=\"-0.5\"/>", "Rect not drawn: negative ry=\"-0.5\"."},
        {"<rect width=\"-4\" height=\"-2\"/>", "Rect not drawn: negative width=\"-4\", height=\"-2\"."},
    };
    for (const auto& r : refused) {
        // The element after the refused one is still drawn.
        const Import result = import(svgOf((QByteArray(r.rect) + "<line x1=\"-3\" y1=\"-4\" x2=\"1\"/>").constData()));
        ASSERT_TRUE(result.ok) << r.rect;
        EXPECT_EQ(result.messages, (QStringList{"   a.svg:", "Scaling factor is 1 dots per mm.", r.message})) << r.rect;
        ASSERT_EQ(result.figures.size(), 1) << r.rect;
        // The missing y2 counts as 0, so the line ends at (1, 0).
        EXPECT_EQ(result.figures[0].points, (QList<QPointF>{{-3, 4}, {1, 0}})) << r.rect;
    }
}

TEST(PylFromSvgTest, LengthsUnitsAndMessages)
{
    // One reader serves all rows and its message list keeps growing, so each row looks only at the
    // messages added since its own start.
    CPylFromSvg reader(1234, nullptr);
    const struct
    {
        const char* text;
        float mm;
        // Whether lengthToMm must report a unit. A percentage and a bare number keep their value
        // but count as having none.
        bool unit;
        const char* message;
    } lengths[] = {
        {"1in", 25.4f, true, nullptr},
        {"10px", 2.82222f, true, nullptr},
        {"1em", 4.233333f, true, "Unit em - assuming 1 em = 12 pt"},
        {"2ex", 5.644444f, true, "Unit ex - assuming 1 ex = 8 pt"},
        {"3cm", 30.0f, true, nullptr},
        {"10MM", 0.0f, false, nullptr},
        {"50%", 50.0f, false, "Unit \"%\" is currently not supported, value is treated as without unit."},
        {"7", 7.0f, false, nullptr},
        {"", 0.0f, false, nullptr},
    };
    for (const auto& l : lengths) {
        const int before = reader.getMessages().size();
        // Starts at a non-zero value so that a call which forgets to set it fails the rows that
        // expect no unit.
        int unit = -1;
        // The factors follow from 25.4 mm per inch: pixels count 90 to the inch, so 10px is 10 *
        // 25.4 / 90 = 2.8222 mm, and 1em taken as 12 pt is 12 * 25.4 / 72 = 4.2333 mm.
        EXPECT_NEAR(reader.lengthToMm(QString::fromLatin1(l.text), unit), l.mm, 1e-4) << l.text;
        EXPECT_EQ(unit != 0, l.unit) << l.text;
        const QStringList added = reader.getMessages().mid(before);
        EXPECT_EQ(added, l.message ? QStringList{QString::fromLatin1(l.message)} : QStringList()) << l.text;
    }

    // Content that cannot be used is reported but does not fail the import. The messages are
    // compared in full and in order, including the trailing space that some of them carry.
    const struct
    {
        QByteArray svg;
        QStringList messages;
    } files[] = {
        {svgOf("<svg:path d=\"M0 0 L1 1\"/>"), {"Unknown Element: svg:path "}},
        {svgOf("<title>x</title><text>t</text><!-- note -->"),
         {"Unknown Element: title ", "Text currently not supported!", "Unknown Element: #comment "}},
        {svgOf("<line transform=\"rotate(\" x2=\"1\"/>"), {"Error parsing the transform rotate( "}},
        {svgOf("<polyline points=\"1,1 2\"/>"), {"Parsing the polyline coordinates failed."}},
        {svgOf("<polygon points=\"a\"/>"), {"Parsing the polygon coordinates failed."}},
    };
    for (const auto& f : files) {
        const Import result = import(f.svg);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.messages, QStringList({"   a.svg:", "Scaling factor is 1 dots per mm."}) + f.messages)
            << f.svg.constData();
    }
    // An unreadable transform is ignored as a whole and the line is drawn where its own
    // coordinates put it. The coordinates it leaves out count as 0.
    const Import untransformed = import(svgOf("<line transform=\"rotate(\" x2=\"1\"/>"));
    ASSERT_EQ(untransformed.figures.size(), 1);
    EXPECT_EQ(untransformed.figures[0].points, (QList<QPointF>{{0, 0}, {1, 0}}));

    // Mismatched tags stop the import before a scale is worked out, which is why no scaling
    // message appears between the file name and the error.
    const Import broken = import("<svg><line></svg>");
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(broken.messages, (QStringList{"   a.svg:", "Error on parsing content."}));
    EXPECT_EQ(broken.data, QByteArray("untouched"));

    // A missing file is reported under its bare name, without the folder, so the expected text
    // does not depend on where the temporary folder lies.
    TestSupport::TemporaryFolder folder;
    CPylFromSvg reader2(1234, nullptr);
    QByteArray data;
    EXPECT_FALSE(reader2.convertFile(QString::fromStdString(folder.file("none.svg")), data));
    EXPECT_EQ(reader2.getMessages(), (QStringList{"   none.svg:", "   File not found."}));
}

// The scale comes from the root size only if width and height are real lengths, the viewBox has
// four numbers and both axes agree. 10em by 5em over 50 by 50 units would give two different
// scales, so it falls back to 1 dot per mm, and then the em assumption is not mentioned either.
TEST(PylFromSvgTest, OnlyARootSizeThatSetsTheScaleReportsItsUnits)
{
    const QString em = "Unit em - assuming 1 em = 12 pt";
    const struct
    {
        const char* root;
        QStringList messages;
        // With 1em = 4.23333 mm spread over 42.33333 units, one unit is 0.1 mm. That makes 10 dots
        // per mm and puts the end of the 10 unit line at 1 mm. The em message appears twice there,
        // once for the width and once for the height.
        QPointF end; // of a line from (0, 0) to (10, 0)
    } roots[] = {
        {"width=\"100%\" height=\"100%\" viewBox=\"0 0 50 50\"", {"Scaling factor is 1 dots per mm."}, {10, 0}},
        {"width=\"10em\" height=\"100%\" viewBox=\"0 0 50 50\"", {"Scaling factor is 1 dots per mm."}, {10, 0}},
        {"width=\"10em\" height=\"10ex\"", {"Scaling factor is 1 dots per mm."}, {10, 0}},
        {"width=\"10em\" height=\"10em\" viewBox=\"0 0 10\"", {"Scaling factor is 1 dots per mm."}, {10, 0}},
        {"width=\"10em\" height=\"5em\" viewBox=\"0 0 50 50\"", {"Scaling factor is 1 dots per mm."}, {10, 0}},
        {"width=\"1em\" height=\"1em\" viewBox=\"0 0 42.33333 42.33333\"",
         {em, em, "Scaling factor is 10 dots per mm."}, {1, 0}},
        {"width=\"100mm\" height=\"50mm\" viewBox=\"0,0,1000,500\"", {"Scaling factor is 10 dots per mm."}, {1, 0}},
    };
    for (const auto& r : roots) {
        const Import result = import(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + r.root +
                                     "><line x2=\"10\"/></svg>");
        ASSERT_TRUE(result.ok) << r.root;
        EXPECT_EQ(result.messages, QStringList{"   a.svg:"} + r.messages) << r.root;
        ASSERT_EQ(result.figures.size(), 1) << r.root;
        EXPECT_TRUE(near(result.figures[0].points.last(), r.end, 1e-4)) << r.root;
    }
}

TEST(PylFromSvgTest, OwnExportComesBackAtItsSize)
{
    // The first three commands must come back as one subpath of three points and the last one as a
    // separate figure. Negative and fractional values are included so that a lost sign or a
    // rounded coordinate would show.
    Words words;
    appendCommand(words, 0x5416, {-12.5f, 3.25f});
    appendCommand(words, 0x5417, {20.125f, -7.5f});
    appendCommand(words, 0x5417, {33, 44});
    appendCommand(words, 0x541A, {1.5f, 2});
    TestSupport::TemporaryFolder folder;
    const QString fileName = QString::fromStdString(folder.file("a.svg"));
    CPylToSvg writer(4321, nullptr);
    writer.setStrokeWidth(10.0f);
    ASSERT_TRUE(writer.writeFile(controllerBytes(words), fileName));

    const Import back = import(QByteArray::fromStdString(TestSupport::readFile(fileName.toStdString())));
    ASSERT_TRUE(back.ok);
    // The exported file uses units of 0.01 mm, and the reader has to recover that factor from the
    // root element; otherwise the drawing would come back 100 times too large.
    EXPECT_TRUE(back.messages.contains("Scaling factor is 100 dots per mm."));
    ASSERT_EQ(back.figures.size(), 2);
    // The signs match the input words because the reader's y flip undoes the one made by the
    // writer.
    const QList<QPointF> expected{{-12.5, 3.25}, {20.125, -7.5}, {33, 44}};
    ASSERT_EQ(back.figures[0].points.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(near(back.figures[0].points[i], expected[i], 1e-3)) << i;
    EXPECT_TRUE(near(back.figures[1].points.first(), QPointF(1.5, 2), 1e-3));
}

// Going too deep is not an error: the inner groups are left out and the import still succeeds. The
// only line sits in the innermost of 10000 groups, so nothing is drawn, and the message must come
// once and not once per skipped group.
TEST(PylFromSvgTest, HostileNestingIsBounded)
{
    QByteArray deep;
    for (int i = 0; i < 10000; ++i)
        deep += "<g>";
    deep += "<line x2=\"1\"/>";
    for (int i = 0; i < 10000; ++i)
        deep += "</g>";
    const Import nested = import(svgOf(deep.constData()));
    ASSERT_TRUE(nested.ok);
    EXPECT_EQ(nested.messages.count("Nesting too deep - inner groups skipped."), 1);
    EXPECT_TRUE(nested.figures.isEmpty());

    // Entity a holds 10 characters and each of the nine entities b to j refers ten times to the
    // one before it, so &j; stands for 10 to the power of 10 characters from a file of well under
    // a kilobyte.
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\">";
    for (char c = 'b'; c <= 'j'; ++c)
        laughs += QByteArray("<!ENTITY ") + c + " \"" + QByteArray(10, ' ').replace(' ', QByteArray("&") + char(c - 1) + ";") + "\">";
    laughs += "]><svg><text>&j;</text></svg>";
    const Import bomb = import(laughs);
    EXPECT_FALSE(bomb.ok); // Qt's XML reader refuses the expansion
    EXPECT_TRUE(bomb.messages.contains("Error on parsing content."));
}

TEST(PylFromSvgTest, ReadsInternalEntitiesThatHoldMarkup)
{
    // A ruler of 150 ticks kept in an entity (longer than the 4096 characters
    // an XML reader allows by default), drawn twice.
    QByteArray ticks;
    // The markup uses single quotes because the entity value around it is delimited by double
    // quotes. The &tall; inside y2 adds a second level: an entity used in an attribute of another
    // entity's markup.
    for (int i = 0; i < 150; ++i)
        ticks += QByteArray("<line x1='") + QByteArray::number(i) + "' y1='0' x2='" + QByteArray::number(i) +
                 "' y2='&tall;'/>";
    // Keeps the test honest: with a shorter text the default limit would never be met and the test
    // would pass without proving anything.
    ASSERT_GT(ticks.size(), 4096);
    const QByteArray svg = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY tall \"2\">\n<!ENTITY ruler \"<g>" +
                           ticks + "</g>\">\n]>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"150\" height=\"20\">&ruler;"
                                   "<g transform=\"translate(0,10)\">&ruler;</g></svg>\n";
    // Well-formed: a reference renderer reads it.
    TestSupport::TemporaryFolder folder;
    const std::string svgFile = folder.file("ruler.svg");
    ASSERT_TRUE(TestSupport::writeFile(svgFile, svg.toStdString()));
    // If the outside renderer rejects the file too, the fault lies in the test's own XML and not
    // in the importer.
    const auto rendered = runTool(QStringLiteral("rsvg-convert"),
                                  {"-o", QString::fromStdString(folder.file("ruler.png")), QString::fromStdString(svgFile)});
    ASSERT_TRUE(rendered.finished && rendered.exitCode == 0) << rendered.errors.constData();

    const Import ruler = import(svg);
    ASSERT_TRUE(ruler.ok) << ruler.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ruler.messages, (QStringList{"   a.svg:", "Scaling factor is 1 dots per mm."}));
    ASSERT_EQ(ruler.figures.size(), 300);
    for (int k = 0; k < 300; ++k) {
        // The first 150 figures are the ruler as written, the next 150 its copy moved down by 10.
        // For k = 151, x is 1 and the tick runs from (1, -10) to (1, -12).
        const double x = k % 150, y = k < 150 ? 0 : -10;
        EXPECT_EQ(ruler.figures[k].points, (QList<QPointF>{{x, y}, {x, y - 2}})) << k;
    }
}

// An entity whose markup has a prefixed attribute: Qt's stream reader reads
// the entity without the namespaces declared around it and refuses it.
TEST(PylFromSvgTest, ReadsEntitiesWhoseMarkupHasPrefixedAttributes)
{
    // The xlink prefix is declared on the root element, outside the entity, so the entity's text
    // is only valid XML at the place where it is inserted.
    const QByteArray svg = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY square \"<rect x='2' y='3' "
                           "width='4' height='5' xlink:title='A square'/>\">\n]>\n"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                           "width=\"20\" height=\"20\">&square;<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"/></svg>\n";
    TestSupport::TemporaryFolder folder;
    const std::string svgFile = folder.file("square.svg");
    ASSERT_TRUE(TestSupport::writeFile(svgFile, svg.toStdString()));
    const auto rendered = runTool(QStringLiteral("rsvg-convert"),
                                  {"-o", QString::fromStdString(folder.file("square.png")), QString::fromStdString(svgFile)});
    ASSERT_TRUE(rendered.finished && rendered.exitCode == 0) << rendered.errors.constData();

    const Import square = import(svg);
    ASSERT_TRUE(square.ok) << square.messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(square.figures.size(), 2);
    EXPECT_EQ(square.figures[0].points, (QList<QPointF>{{2, -3}, {6, -3}, {6, -8}, {2, -8}, {2, -3}}));
    // The line after the reference proves that reading goes on in the main document once the
    // entity ends.
    EXPECT_EQ(square.figures[1].points, (QList<QPointF>{{0, 0}, {1, 0}}));
}

TEST(PylFromSvgTest, EntityExpansionIsBoundedByTheFileAndAnAllowance)
{
    // Reads straight through the element tree so that the allowance can be chosen. It has to be
    // set before read, and the buffer must be open by then. The error text is returned along with
    // the result.
    const auto read = [](const QByteArray& xml, qint64 allowance) {
        QByteArray content = xml;
        QBuffer device(&content);
        device.open(QIODevice::ReadOnly);
        CSvgElementTree tree;
        tree.setExpansionAllowance(allowance);
        const bool ok = tree.read(&device);
        return std::make_pair(ok, tree.error());
    };
    // Without entities a file never needs an allowance, however small its elements.
    QByteArray plain = "<svg>";
    // 80000 tiny nodes with an allowance of 0: elements, an empty attribute, single letters and
    // empty comments. Whatever the tree counts for each must not exceed the characters the node
    // takes up in the file.
    for (int i = 0; i < 20000; ++i)
        plain += "<g/><a b=\"\"/>x<!---->";
    plain += "</svg>";
    EXPECT_EQ(read(plain, 0), std::make_pair(true, QString()));

    // One small entity repeated: 100 shapes of about 100 characters each.
    QByteArray repeated = "<!DOCTYPE svg [<!ENTITY s \"<path d='M0 0 L1 1 L2 2 L3 3 L4 4 L5 5 L6 6 L7 7 L8 8 L9 9 "
                          "L10 10 L11 11 L12 12 L13 13 L14 14'/>\">]><svg>";
    for (int i = 0; i < 100; ++i)
        repeated += "&s;";
    repeated += "</svg>";
    // The expanded shapes come to about 9600 characters, while the file itself has fewer than 500.
    // An allowance of 20000 covers that; one of 5000 does not.
    EXPECT_TRUE(read(repeated, 20000).first);
    const auto refused = read(repeated, 5000);
    EXPECT_FALSE(refused.first);
    // The bound is the size of the file plus the allowance, so a larger file may expand further.
    EXPECT_EQ(refused.second, QStringLiteral("The content expands to more than %1 characters.").arg(repeated.size() + 5000));

    // Through the importer the reason follows the parse error.
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"<g/><g/><g/><g/><g/>\">";
    // Entity a holds five elements and b to m add twelve levels of ten references each, so &m;
    // would stand for 5 * 10^12 elements. This meets the limit on a single entity, which has its
    // own message, before the limit on the whole content matters.
    for (char c = 'b'; c <= 'm'; ++c)
        laughs += QByteArray("<!ENTITY ") + c + " \"" + QByteArray(10, ' ').replace(' ', QByteArray("&") + char(c - 1) + ";") + "\">";
    laughs += "]><svg>&m;</svg>";
    const Import bomb = import(laughs);
    EXPECT_FALSE(bomb.ok);
    ASSERT_EQ(bomb.messages.size(), 3) << bomb.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(bomb.messages[1], QStringLiteral("Error on parsing content."));
    EXPECT_EQ(bomb.messages[2], QStringLiteral("   An entity expands to more than %1 characters.")
                                    .arg(CSvgElementTree::entityExpansionLimit));
}

TEST(PylFromSvgTest, PathThatCannotBeFlattenedFailsTheImportAndKeepsTheData)
{
    // Once a stack overflow in the curve flattening.
    const Import huge = import("<svg><path d=\"M1E38 1e38Q1 1 2 2\"/></svg>");
    EXPECT_FALSE(huge.ok);
    // The failure comes while a path is being processed, after the file has been parsed, and still
    // nothing may have been written to the output.
    EXPECT_EQ(huge.data, QByteArray("untouched"));
    EXPECT_FALSE(huge.messages.filter(QStringLiteral("Import refused. A curve with coordinates this large")).isEmpty())
        << huge.messages.join(QLatin1Char('\n')).toStdString();

    // A good path before the bad one does not make it a success.
    const Import mixed = import(svgOf("<path d=\"M0 0 L1 1\"/><path d=\"M0 0 Q 1e30 1e30 2e30 0\"/>"));
    // The first path is fine by itself, yet the import gives all or nothing: a partial drawing
    // must not pass for the whole one.
    EXPECT_FALSE(mixed.ok);
    EXPECT_EQ(mixed.data, QByteArray("untouched"));
}

// A drawing beyond what raw-lines data can hold (at full size, a million
// paths) fails with that reason, reported once, instead of losing paths.
TEST(PylFromSvgTest, DrawingLargerThanRawLinesDataCanHoldFails)
{
    QByteArray paths;
    for (int i = 0; i < 10; ++i)
        paths += QByteArray("<path d=\"M") + QByteArray::number(i) + " 0 L" + QByteArray::number(i) + " 1 L" +
                 QByteArray::number(i) + " 2\"/>";
    const QByteArray svg = svgOf(paths.constData());
    // Each path has three points and no closing line, which makes 15 words per path and 150 in
    // all.
    const int needed = 10 * 3 * 5; // three points of five words per path

    // A drawing that fills the limit exactly must still pass. Together with the import at needed -
    // 1 below, this pins the limit to the word.
    const Import whole = import(svg, 0.01f, needed);
    ASSERT_TRUE(whole.ok);
    ASSERT_EQ(whole.figures.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(whole.figures[i].points, (QList<QPointF>{{double(i), 0}, {double(i), -1}, {double(i), -2}})) << i;

    const QStringList start{"   a.svg:", "Scaling factor is 1 dots per mm."};
    const Import cut = import(svg, 0.01f, needed - 1);
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.data, QByteArray("untouched"));
    const QStringList cutReport{"Exception error in CPylFromSvg::processNewCoordinateList.",
                                QStringLiteral("   Import refused. The drawing needs more than the %1 words that "
                                               "raw-lines data can hold.")
                                    .arg(needed - 1)};
    // The full list is compared, so a reason reported twice would fail here as well.
    EXPECT_EQ(cut.messages, start + cutReport);

    // The same where a shape, not a path, meets the limit.
    const Import shapes = import(svgOf("<line x2=\"1\"/><rect width=\"1\" height=\"1\"/><line x2=\"2\"/>"), 0.01f, 20);
    // At five words a point the first line takes 10 words and the rect with its five points 25,
    // which passes 20. The last line would fit if the rect were simply left out, so this also
    // shows that the import does not skip the rect and carry on.
    EXPECT_FALSE(shapes.ok);
    const QStringList shapesReport{"Exception error in CPylFromSvg::processSvgFile.",
                                   "   Import refused. The drawing needs more than the 20 words that raw-lines data "
                                   "can hold."};
    EXPECT_EQ(shapes.messages, start + shapesReport);
}

// Curves are bounded by what raw-lines data can hold, not by a fixed count:
// four half circles of about 1.1 million points each import whole, and a
// lower word limit refuses them with its reason.
TEST(PylFromSvgTest, CurvesAreBoundedByWhatRawLinesDataCanHold)
{
    const QByteArray svg = svgOf("<path d=\"M0 0 A1000 1000 0 0 1 0 2000 A1000 1000 0 0 1 0 0 "
                                 "A1000 1000 0 0 1 0 2000 A1000 1000 0 0 1 0 0\"/>");
    TestSupport::TemporaryFolder folder;
    const QString fileName = QString::fromStdString(folder.file("arcs.svg"));
    ASSERT_TRUE(TestSupport::writeFile(fileName.toStdString(), svg.toStdString()));
    CPylFromSvg reader(1234, nullptr);
    // With radius 1000 and flatness 1e-9 a chord may span about sqrt(8 * 1e-9 / 1000) = 2.8e-6
    // radians, so a half circle needs pi / 2.8e-6, or about 1.1 million points.
    reader.setFlatness(1e-9f);
    QByteArray data;
    ASSERT_TRUE(reader.convertFile(fileName, data)) << reader.getMessages().join(QLatin1Char('\n')).toStdString();
    // A word takes two bytes, so the size alone gives the number of points and the data need not
    // be decoded into figures.
    const qint64 points = data.size() / 2 / CRawLinesWordWriter::wordsPerPoint;
    EXPECT_GT(points, 4000000);

    CPylFromSvg bounded(1234, nullptr);
    bounded.setFlatness(1e-9f);
    // 1000000 words at five per point are the 200000 points named in the message below, fewer than
    // a single one of the arcs needs.
    bounded.setWordLimit(1000000);
    QByteArray untouched = "untouched";
    EXPECT_FALSE(bounded.convertFile(fileName, untouched));
    EXPECT_EQ(untouched, QByteArray("untouched"));
    EXPECT_TRUE(bounded.getMessages().contains(
        QStringLiteral("   Import refused. The curves need more than 200000 points at this flatness, more than "
                       "raw-lines data can hold; a larger flatness gives fewer.")))
        << bounded.getMessages().join(QLatin1Char('\n')).toStdString();
}

namespace {

constexpr int pixelsPerMm = 10;
// Matches the 30mm page with a viewBox of 30 units in the rendering test, so one unit is 10 pixels
// in all three images. Changing either constant alone would shift our drawing against the others.
constexpr int fieldPixels = 300; // 30 mm

QImage drawOurs(const Import& drawing)
{
    QImage image(fieldPixels, fieldPixels, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Clearing it to transparent matters because strayPixels
    // tells ink from background by alpha.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // One pixel is 0.1 mm here, the same as the stroke width of the test drawings.
    painter.setPen(QPen(Qt::black, 1.0));
    // Negates y again, because image rows count downwards like SVG and unlike raw lines.
    const auto pixel = [](const QPointF& mm) { return QPointF(mm.x() * pixelsPerMm, -mm.y() * pixelsPerMm); };
    for (const Figure& f : drawing.figures) {
        if (f.dot)
            painter.drawPoint(pixel(f.points.first()));
        // A dot has one point, so this loop does nothing for it.
        for (int i = 0; i + 1 < f.points.size(); ++i)
            painter.drawLine(pixel(f.points[i]), pixel(f.points[i + 1]));
    }
    return image;
}

// Every inked pixel of 'a' lies within 'radius' of an inked pixel of 'b'.
int strayPixels(const QImage& a, const QImage& b, double radius)
{
    // The threshold of 40 out of 255 leaves out the faint edge pixels of antialiased lines, which
    // differ from one renderer to the next.
    const auto inked = [](const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) > 40; };
    // Rounded up so that the search square covers the whole circle: a radius of 2.1 gives 3 and a
    // square of 7 by 7 pixels, from which the distance test below drops the corners.
    const int r = int(std::ceil(radius));
    int stray = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!inked(a, x, y))
                continue;
            bool found = false;
            for (int dy = -r; dy <= r && !found; ++dy)
                for (int dx = -r; dx <= r && !found; ++dx) {
                    const int px = x + dx, py = y + dy;
                    // The bounds come first because && stops at the first false term, so pixel()
                    // is never asked for a position outside the image.
                    found = px >= 0 && py >= 0 && px < b.width() && py < b.height() && dx * dx + dy * dy <= radius * radius &&
                            inked(b, px, py);
                }
            stray += found ? 0 : 1;
        }
    return stray;
}

} // namespace

TEST(PylFromSvgTest, DrawsWhatRsvgAndQtSvgRender)
{
    // Each body covers one group of features: path commands, elliptical arcs with all flag
    // combinations, rects, round shapes with polygons and polylines, negative positions and sizes,
    // and nested transforms. All fit the 30 by 30 field, since ink outside it would not be
    // compared.
    const char* const bodies[] = {
        "<path d=\"M2 2 L8 2 H12 V6 h2 v2 l-2 2 C14 14 18 14 18 10 S22 6 22 10 Q24 14 26 10 T28 6 "
        "c0 2 -2 4 -4 4 s-4 -2 -4 0 q-2 2 -4 0 t-4 0 Z m1 15 a3 2 0 0 1 6 0 l2 4\"/>",
        "<path d=\"M3 5 A4 3 20 0 0 10 8 M13 5 A4 3 20 0 1 20 8 M3 18 A4 3 20 1 0 10 21 "
        "M16 18 a4 3 20 1 1 7 3\"/>",
        "<rect x=\"2\" y=\"2\" width=\"12\" height=\"8\" rx=\"2\" ry=\"1.5\"/>"
        "<rect x=\"16\" y=\"4\" width=\"10\" height=\"10\" rx=\"3\" ry=\"3\"/><rect x=\"3\" y=\"16\" width=\"8\" height=\"9\"/>",
        "<ellipse cx=\"8\" cy=\"20\" rx=\"6\" ry=\"3\"/><circle cx=\"22\" cy=\"22\" r=\"5\"/>"
        "<polygon points=\"4,4 12,6 8,12\"/><polyline points=\"16,4 20,10 24,4 28,10\"/>",
        // A rect at a negative position is placed by its group; one of negative width is not drawn.
        "<g transform=\"translate(4,26)\"><rect x=\"1\" y=\"-20\" width=\"8\" height=\"5\"/>"
        "<rect x=\"12\" y=\"-10\" width=\"-6\" height=\"5\"/></g>",
        "<g transform=\"translate(15,15)\"><g transform=\"rotate(30)\"><rect transform=\"translate(-5,-3)\" "
        "width=\"10\" height=\"6\"/><g transform=\"scale(0.5) translate(0,4)\"><line x1=\"-10\" y1=\"0\" x2=\"10\" y2=\"0\"/>"
        "</g></g></g>",
    };
    TestSupport::TemporaryFolder folder;
    int index = 0;
    for (const char* body : bodies) {
        const QByteArray svg = QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30mm\" height=\"30mm\" "
                                          "viewBox=\"0 0 30 30\" fill=\"none\" stroke=\"black\" stroke-width=\"0.1\">") +
                               body + "</svg>";
        const Import ours = import(svg);
        ASSERT_TRUE(ours.ok);
        // Without figures our image would be blank, and a blank image has no stray pixels of its
        // own, so half of the comparison would pass for nothing.
        ASSERT_FALSE(ours.figures.isEmpty()) << body;
        const QImage drawn = drawOurs(ours);

        const QString svgFile = QString::fromStdString(folder.file("f" + std::to_string(index) + ".svg"));
        const QString pngFile = svgFile + ".png";
        ASSERT_TRUE(TestSupport::writeFile(svgFile.toStdString(), svg.toStdString()));
        const auto render = runTool(QStringLiteral("rsvg-convert"),
                                    {"-w", QString::number(fieldPixels), "-h", QString::number(fieldPixels), "-o", pngFile, svgFile});
        ASSERT_TRUE(render.finished && render.exitCode == 0) << render.errors.constData();
        // If the file cannot be loaded the image is null and has no pixels, so every inked pixel
        // of our drawing counts as stray and the comparison fails.
        const QImage rsvg = QImage(pngFile).convertToFormat(QImage::Format_ARGB32);

        QImage qt(fieldPixels, fieldPixels, QImage::Format_ARGB32);
        qt.fill(Qt::transparent);
        QSvgRenderer renderer(svg);
        ASSERT_TRUE(renderer.isValid());
        QPainter painter(&qt);
        renderer.render(&painter);
        // Ends the painting before the image is read below.
        painter.end();

        // Flatness + stroke width + 1 px.
        const double tolerance = 0.01 * pixelsPerMm + 0.1 * pixelsPerMm + 1.0;
        for (const QImage* peer : {&rsvg, static_cast<const QImage*>(&qt)}) {
            // strayPixels looks one way only. This call finds ink that we draw and the peer does
            // not; the next one finds ink of the peer that our drawing lacks.
            EXPECT_EQ(strayPixels(drawn, *peer, tolerance), 0) << body << (peer == &rsvg ? " rsvg" : " qt");
            EXPECT_EQ(strayPixels(*peer, drawn, tolerance), 0) << body << (peer == &rsvg ? " rsvg" : " qt");
        }
        ++index;
    }
}
