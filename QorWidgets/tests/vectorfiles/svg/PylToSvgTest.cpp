/*
 * Feeds CPylToSvg with command words built in memory and checks the SVG it returns, the messages
 * it leaves and the picture a renderer draws from it. The small builders compose the input words
 * and the expected text; convert() runs one conversion, and body() strips the fixed frame so that
 * a row states just its drawing. Text is compared byte for byte, so blanks before line ends count.
 * The drawing tests go through writeFile(), rsvg-convert and QImage, and probe pixels at positions
 * worked out from millimetres. The xmllint and rsvg-convert programs must be available for the
 * tests to pass.
 */
#include "QorWidgets/vectorfiles/svg/PylToSvg.h"

#include "vectorfiles/RawLinesTestWords.h"

#include <TestSupport/TemporaryFolder.h>

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace RawLinesTestWords;

namespace {

// The frame expected for a drawing that fits the default field, at stroke width 10. The view box
// has 10000 units for 100 mm, so one unit is 0.01 mm and the stroke is 0.1 mm wide. The
// scale(1,-1) group turns the y axis up, which lets points keep the sign of their input.
const char* const header =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?> \n"
    "<!-- Generator: TELVOR Veltrano3 -->  \n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\"> \n"
    "\n"
    "<svg \n"
    "    xmlns=\"http://www.w3.org/2000/svg\" \n"
    "    xmlns:xlink=\"http://www.w3.org/1999/xlink\" \n"
    "    xml:space=\"preserve\" \n"
    "    version=\"1.1\" \n"
    "    id=\"Ebene_1\" \n"
    "    x=\"-50mm\" \n"
    "    y=\"-50mm\" \n"
    "    width=\"100mm\" \n"
    "    height=\"100mm\" \n"
    "    viewBox=\"-5000 -5000 10000 10000\" \n"
    "    fill=\"none\" \n"
    "    stroke=\"black\" \n"
    "    stroke-width=\"10\" \n"
    "  > \n"
    "  <desc> \n"
    "      This file is made by the TELVOR Veltrano 3 PylToSvg converter. \n"
    "  </desc> \n"
    "  <g id=\"PYL2SVG_Coordinate_Transform\" transform=\"scale(1,-1)\"> \n";

// Closes the transform group and the document. Damaged input must end with it too, or the file
// would not be well-formed XML.
const char* const footer = "  </g> \n</svg> \n";

QByteArray convert(const Words& words, QStringList* messages = nullptr, float strokeWidth = 10.0f)
{
    CPylToSvg writer(4321, nullptr);
    writer.setStrokeWidth(strokeWidth);
    // Filled beforehand so that a conversion that appended to the array, instead of replacing it,
    // would fail the startsWith(header) check.
    QByteArray svg("stale");
    writer.convertData(controllerBytes(words), svg);
    if (messages)
        *messages = writer.getMessages();
    return svg;
}

// Cuts by length and does not look at what it removes. The result means something only if the text
// starts with header and ends with footer, so a drawing with a wider field, whose header has
// another length, cannot be compared this way.
QByteArray body(const QByteArray& svg)
{
    return svg.mid(int(qstrlen(header)), svg.size() - int(qstrlen(header)) - int(qstrlen(footer)));
}

// An empty inner text still gives the group's two tags, as the "pens only" row expects; the
// "empty" row expects no group at all.
QByteArray group(const QByteArray& inner)
{
    return "      <g id=\"RawlinesSVGExport\"> \n" + inner + "      </g> \n";
}

QByteArray polyline(const QByteArray& points)
{
    return "        <polyline \n          points=\"" + points + "\"\n        /> \n";
}

// The document arrives on standard input, named by "-". The header names a DTD on the web, and
// --nonet keeps xmllint from fetching it. Error output fails the check even when the exit code is
// 0, so warnings count.
bool wellFormed(const QByteArray& svg)
{
    const auto result = runTool(QStringLiteral("xmllint"), {"--noout", "--nonet", "-"}, svg);
    return result.finished && result.exitCode == 0 && result.errors.isEmpty();
}

// Coordinates are in millimetres. The default command starts a polyline at the point; the rows
// pass 0x5417 to draw a line to it and 0x541A to set a dot.
Words move2D(float x, float y, unsigned short command = 0x5416)
{
    Words words;
    appendCommand(words, command, {x, y});
    return words;
}

// The left side is taken by value, so a sequence such as start can be extended in several rows
// without changing.
Words operator+(Words a, const Words& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(PylToSvgTest, WritesPolylinesAndMessagesAsExpected)
{
    const QString using100 = QStringLiteral("Using 100 dots per MM\n");
    Words threeD;
    appendCommand(threeD, 0x7426, {0, 0, 5});
    appendCommand(threeD, 0x7427, {10, 0, 7});
    // Points come out in hundredths of a millimetre: 1.5 mm becomes 150 and -2.5 mm becomes -250.
    // A dot is a line from a point to itself, which shows up because of its round cap. A move
    // after a line opens a second polyline in the same group. Ignored commands leave one message
    // each, even when repeated, and their argument words are skipped, so the dot after 0x3F81 is
    // still read correctly.
    const struct
    {
        const char* name;
        Words words;
        QByteArray body;
        QStringList messages;
    } cases[] = {
        {"move and line", move2D(0, 0) + move2D(10, 0, 0x5417), group(polyline("0,0 1000,0")), {using100}},
        {"two pairs", move2D(0, 0) + move2D(10, 0, 0x5417) + move2D(0, 1) + move2D(-2.5f, 1, 0x5417),
         group(polyline("0,0 1000,0") + polyline("0,100 -250,100")),
         {using100}},
        {"dot", move2D(1.5f, 2, 0x541A),
         group("        <polyline \n          stroke-linecap=\"round\"\n"
               "          points=\"150,200 150,200\"\n        /> \n"),
         {using100}},
        {"pen select", Words{0x240A, 3} + move2D(0, 0) + move2D(10, 0, 0x5417), group(polyline("0,0 1000,0")),
         {using100, "Ignored opcode: 240a == TCT_SLCT_PEN \n"}},
        {"3D", threeD, group(polyline("0,0 1000,0")), {using100, "Warning: 3D coordinates found and ignored!"}},
        {"pens only", Words{0x240A, 3, 0x240A, 4}, group(""),
         {using100, "Ignored opcode: 240a == TCT_SLCT_PEN \n", "Ignored opcode: 240a == TCT_SLCT_PEN \n"}},
        {"other command", Words{0x3F81, 1, 2} + move2D(1, 1, 0x541A),
         group("        <polyline \n          stroke-linecap=\"round\"\n"
               "          points=\"100,100 100,100\"\n        /> \n"),
         {using100, "Ignored opcode: 3f81 \n"}},
        {"empty", Words{}, "", {using100, "No PYL data found - no SVG data created.\n"}},
    };
    for (const auto& c : cases) {
        QStringList messages;
        const QByteArray svg = convert(c.words, &messages);
        EXPECT_TRUE(svg.startsWith(header)) << c.name << "\n" << svg.constData();
        EXPECT_TRUE(svg.endsWith(footer)) << c.name;
        EXPECT_EQ(body(svg), c.body) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name;
        EXPECT_TRUE(wellFormed(svg)) << c.name << "\n" << svg.constData();
    }
    // Even without data the header carries the chosen stroke width, written as a whole number
    // without decimals.
    EXPECT_TRUE(convert({}, nullptr, 1.0f).contains("stroke-width=\"1\" \n"));
}

TEST(PylToSvgTest, DamagedDataStopsTheWalkAndClosesTheFile)
{
    const QString damaged = QStringLiteral("Damaged PYL data at word %1 - SVG export stopped.\n");
    const Words start = move2D(0, 0) + move2D(10, 0, 0x5417);
    const struct
    {
        Words words;
        // Index, from 0, of the word where the damaged command begins, not of the place where its
        // data runs out. start holds two commands of five words each, an opcode and two floats of
        // two words, so the next command begins at word 10.
        int at;
    } cases[] = {
        {start + Words{0x0F81, 0, 0}, 10},
        {start + Words{0x0F81, 0, 1}, 10},
        {start + Words{0x0F81, 0, 2}, 10},
        {start + Words{0x0F81, 0}, 10},
        {start + Words{0x0F81, 0, 9, 1, 2}, 10},
        {start + Words{0x5417, 0x4120}, 10},
        {start + Words{0x3F81, 1}, 10},
        {Words{0x0000}, 0},
        {Words{0x0000, 0xFFFF, 0xFFFF}, 0},
    };
    for (const auto& c : cases) {
        QStringList messages;
        const QByteArray svg = convert(c.words, &messages);
        EXPECT_TRUE(messages.contains(damaged.arg(c.at))) << c.at << messages.join("|").toStdString();
        EXPECT_TRUE(svg.endsWith(footer));
        EXPECT_TRUE(wellFormed(svg)) << svg.constData();
        // The line before the damage must survive whole. Rows damaged at word 0 have no drawing
        // before them, and their body is left unchecked.
        if (c.at > 0) {
            EXPECT_EQ(body(svg), group(polyline("0,0 1000,0")));
        }
    }
}

TEST(PylToSvgTest, RsvgDrawsTheSquareWhereItBelongs)
{
    Words square = move2D(10, 10);
    for (auto [x, y] : {std::pair<float, float>{30, 10}, {30, 30}, {10, 30}, {10, 10}})
        square = square + move2D(x, y, 0x5417);
    TestSupport::TemporaryFolder folder;
    const QString svgFile = QString::fromStdString(folder.file("square.svg"));
    const QString pngFile = QString::fromStdString(folder.file("square.png"));
    CPylToSvg writer(4321, nullptr);
    writer.setStrokeWidth(10.0f);
    ASSERT_TRUE(writer.writeFile(controllerBytes(square), svgFile));
    const auto lint = runTool(QStringLiteral("xmllint"), {"--noout", "--nonet", svgFile});
    EXPECT_TRUE(lint.finished && lint.exitCode == 0) << lint.errors.constData();

    // 1000 px for the 100 mm field: 10 px per mm, the origin in the middle.
    const auto render = runTool(QStringLiteral("rsvg-convert"), {"-w", "1000", "-h", "1000", "-o", pngFile, svgFile});
    // Must stop the test here, because the pixel checks below need the picture.
    ASSERT_TRUE(render.finished && render.exitCode == 0) << render.errors.constData();
    QImage image(pngFile);
    ASSERT_EQ(image.size(), QSize(1000, 1000));
    // Tests opacity and not colour, as the background is transparent. The stroke is one pixel wide
    // and centred on a pixel boundary, so it covers about half of each neighbour, an alpha near
    // 127; this is why the edge checks accept either of two pixels.
    const auto inked = [&image](int x, int y) { return qAlpha(image.pixel(x, y)) > 64; };
    // Edges: x = 10 mm -> column 600, x = 30 mm -> 800, y = 10 mm -> row 400,
    // y = 30 mm -> row 200 (y up).
    for (int along = 610; along <= 790; along += 20) {
        EXPECT_TRUE(inked(along, 400) || inked(along, 399)) << along;
        EXPECT_TRUE(inked(along, 200) || inked(along, 199)) << along;
    }
    for (int along = 210; along <= 390; along += 20) {
        EXPECT_TRUE(inked(600, along) || inked(599, along)) << along;
        EXPECT_TRUE(inked(800, along) || inked(799, along)) << along;
    }
    // The inside must stay clear, which holds because of fill="none". The range keeps 5 pixels
    // away from the edges.
    for (int y = 205; y <= 395; y += 5)
        for (int x = 605; x <= 795; x += 5)
            ASSERT_FALSE(inked(x, y)) << x << "," << y;
    EXPECT_FALSE(inked(400, 600)); // the mirror image below the x axis stays empty
}

// A drawing beyond the old 100 mm field widens the page and the view box to
// enclose it (half a stroke around it), at its true size in millimetres; rsvg
// draws a 200 mm square whole, its corners inside the picture.
TEST(PylToSvgTest, TheFieldEnclosesADrawingBeyondTheOldField)
{
    // Visits the corners anticlockwise and returns to the first, giving one closed polyline of
    // five points.
    const auto squareOf = [](float left, float bottom, float right, float top) {
        Words square = move2D(left, bottom);
        for (auto [x, y] : {std::pair<float, float>{right, bottom}, {right, top}, {left, top}, {left, bottom}})
            square = square + move2D(x, y, 0x5417);
        return square;
    };
    const struct
    {
        const char* name;
        Words words;
        // Each side moves outwards only if the drawing needs it. For "right and up", the right
        // side is 150 mm plus half the 0.1 mm stroke, 150.05, while the left stays at -50, so the
        // width is 200.05. As y is flipped, the top edge at 80 sets y to -80.05, and the height
        // down to the unchanged lower side at 50 is 130.05.
        const char* field;
    } cases[] = {
        {"centred 200 mm", squareOf(-100, -100, 100, 100),
         "    x=\"-100.05mm\" \n    y=\"-100.05mm\" \n    width=\"200.1mm\" \n    height=\"200.1mm\" \n"
         "    viewBox=\"-10005 -10005 20010 20010\" \n"},
        {"right and up", squareOf(0, 0, 150, 80),
         "    x=\"-50mm\" \n    y=\"-80.05mm\" \n    width=\"200.05mm\" \n    height=\"130.05mm\" \n"
         "    viewBox=\"-5000 -8005 20005 13005\" \n"},
        {"inside", squareOf(-45, -45, 45, 45),
         "    x=\"-50mm\" \n    y=\"-50mm\" \n    width=\"100mm\" \n    height=\"100mm\" \n"
         "    viewBox=\"-5000 -5000 10000 10000\" \n"},
    };
    for (const auto& c : cases) {
        const QByteArray svg = convert(c.words);
        EXPECT_TRUE(svg.contains(c.field)) << c.name << "\n" << svg.constData();
        EXPECT_TRUE(wellFormed(svg)) << c.name;
    }

    TestSupport::TemporaryFolder folder;
    const QString svgFile = QString::fromStdString(folder.file("large.svg"));
    const QString pngFile = QString::fromStdString(folder.file("large.png"));
    CPylToSvg writer(4321, nullptr);
    writer.setStrokeWidth(10.0f);
    ASSERT_TRUE(writer.writeFile(controllerBytes(squareOf(-100, -100, 100, 100)), svgFile));
    const auto render = runTool(QStringLiteral("rsvg-convert"), {"-w", "1000", "-h", "1000", "-o", pngFile, svgFile});
    ASSERT_TRUE(render.finished && render.exitCode == 0) << render.errors.constData();
    QImage image(pngFile);
    ASSERT_EQ(image.size(), QSize(1000, 1000));
    // Looks at a block of 5 by 5 pixels, since the thin line need not fall on one exact pixel. The
    // valid() test is needed because a probe at 1 reaches -1 and one at 998 reaches 1000, both
    // outside the image.
    const auto inkedNear = [&image](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (image.valid(x + dx, y + dy) && qAlpha(image.pixel(x + dx, y + dy)) > 64)
                    return true;
        return false;
    };
    // 5 px per mm: the edges lie just inside the picture's border, on every side.
    for (int along = 100; along <= 900; along += 100) {
        EXPECT_TRUE(inkedNear(along, 1)) << along;
        EXPECT_TRUE(inkedNear(along, 998)) << along;
        EXPECT_TRUE(inkedNear(1, along)) << along;
        EXPECT_TRUE(inkedNear(998, along)) << along;
    }
    EXPECT_FALSE(inkedNear(500, 500));
}

TEST(PylToSvgTest, FailedWriteReportsFalse)
{
    TestSupport::TemporaryFolder folder;
    CPylToSvg writer(4321, nullptr);
    // The folder "no/such" is not created beforehand, so the target cannot be opened and the
    // return value has to say so.
    EXPECT_FALSE(writer.writeFile(QByteArray(), QString::fromStdString(folder.file("no/such/folder.svg"))));
}
