#include "QorWidgets/vectorfiles/iges/PylFromIgs.h"

#include "vectorfiles/iges/IgesTestFiles.h"

#include <TestSupport/TemporaryFolder.h>

#include <QtMath>

#include <gtest/gtest.h>

using namespace IgesTestFiles;

namespace {

struct Result
{
    bool ok = false;
    QStringList messages;
    std::vector<Figure> figures;
};

Result convert(const QByteArray& text, float flatness = 0.01f)
{
    TestSupport::TemporaryFolder folder;
    const std::string path = folder.file("f.igs");
    EXPECT_TRUE(TestSupport::writeFile(path, text.toStdString()));
    CPylFromIgs reader(1234, nullptr);
    reader.setFlatness(flatness);
    QByteArray data;
    Result result;
    result.ok = reader.convertFile(QString::fromStdString(path), data);
    result.messages = reader.getMessages();
    result.figures = figures(data);
    return result;
}

void expectPoint(const QVector3D& actual, const QVector3D& expected, float tolerance = 1e-4f)
{
    EXPECT_LT((actual - expected).length(), tolerance) << actual.x() << " " << actual.y() << " " << actual.z();
}

TEST(PylFromIgsTest, SectionsAndDelimiters)
{
    // Lines too short to be IGES lines are all skipped.
    const Result shortLines = convert("110,0,0,0,1,1,0;      1P      1\nS      1\n");
    EXPECT_FALSE(shortLines.ok);
    EXPECT_EQ(shortLines.messages,
              (QStringList{"   f.igs:", "   Total Entities in the file: 0", "   Known entities in the file: 0",
                           "   Unknown entities in the file: 0", "   Import refused. The file holds no entities."}));

    // A compressed file stops at its first line.
    QByteArray compressed = file({{110, "0,0,0,1,1,0"}});
    compressed[72] = 'C';
    const Result stopped = convert(compressed);
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(stopped.messages, (QStringList{"   f.igs:", "   Compressed IGES file are not supported.\n"}));

    const struct
    {
        QString global;
        char parameter;
        char record;
    } globals[] = {
        {",,;", ',', ';'},
        {",1H#,1Hx#", ',', '#'},
        {"1H;;1H/;", ';', '/'},
    };
    for (const auto& g : globals) {
        SCOPED_TRACE(g.global.toStdString());
        QString values = "1,2,0,3,4,0";
        values.replace(',', QLatin1Char(g.parameter));
        const Result r = convert(file({{110, values}}, g.global, g.parameter, g.record));
        EXPECT_TRUE(r.ok);
        ASSERT_EQ(r.figures.size(), 1u);
        ASSERT_EQ(r.figures[0].points.size(), 2u);
        expectPoint(r.figures[0].points[0], {1, 2, 0});
        expectPoint(r.figures[0].points[1], {3, 4, 0}); // no record delimiter left on the last value
    }
}

TEST(PylFromIgsTest, ParameterLinesGroupByDirectoryPointer)
{
    // A wrong line count keeps the record delimiter on the last value, which reads 0.
    Entity wrongCount{110, "1,2,0,3,4,5"};
    wrongCount.lineCount = 2;
    const Result r = convert(file({wrongCount}));
    ASSERT_EQ(r.figures.size(), 1u);
    expectPoint(r.figures[0].points[1], {3, 4, 0});

    // An entity whose first P line holds no delimiter is of type -1.
    QByteArray noDelimiter = file({{110, "1,2,0,3,4,0"}});
    const int p = noDelimiter.indexOf("110,1,2,0,3,4,0;");
    noDelimiter.replace(p, 16, "110 1 2 0 3 4 0 ");
    const Result unknown = convert(noDelimiter);
    EXPECT_FALSE(unknown.ok);
    EXPECT_TRUE(unknown.messages.contains("      -1: 1 (Unknown)")) << unknown.messages.join('|').toStdString();

    // Lines of one entity separated by another entity's lines form two entities;
    // the second group's first value is taken as its type.
    QString longValues;
    for (int i = 0; i < 30; ++i)
        longValues += QStringLiteral("%1,").arg(i % 10);
    longValues += "0";
    QStringList lines = QString::fromLatin1(file({{106, longValues, -1, 12}, {110, "0,0,0,1,0,0"}}))
                            .split('\n', Qt::SkipEmptyParts);
    const int firstP = lines.indexOf(QRegExp(".*P0000001$"));
    ASSERT_GE(firstP, 0);
    lines.move(firstP + 2, firstP + 1); // the line entity's P line between the copious data's two
    const Result split = convert((lines.join('\n') + '\n').toLatin1());
    // The copious data's second line ("0;") holds no delimiter: type -1.
    EXPECT_EQ(split.messages,
              (QStringList{"   f.igs:", "   Total Entities in the file: 2", "   Known entities in the file: 2",
                           "      106: 1 (Copious Data)", "      110: 1 (Line)", "   Unknown entities in the file: 1",
                           "      -1: 1 (Unknown)"}));
}

TEST(PylFromIgsTest, EntitiesAndTheirMatrices)
{
    const QString shift = "1,0,0,10,0,1,0,20,0,0,1,0"; // translate (10, 20, 0)
    const QString shift2 = "1,0,0,100,0,1,0,0,0,0,1,0";
    const Result r = convert(file({
        {110, "0,0,0,1,0,0", 2},        // 0: refers to the matrix defined after it
        {116, "1,1,0", 0},              // 1: refers to an entry that is no matrix
        {124, shift},                   // 2
        {116, "1,2,0"},                 // 3: 2D dot
        {116, "1,2,3"},                 // 4: 3D dot
        {100, "0,0,0,1,0,1,0"},         // 5: start = end: full circle from the start
        {100, "0,0,0,0,-1,0,1"},        // 6: from 3pi/2 to pi/2, counter-clockwise through 0
        {106, "2,1,5,5,5", -1, 11},     // 7: one point, no line, still converted
        {106, "1,2,7,1,1,2,2", -1, 12}, // 8: pairs at height 7
        {106, "2,2,1,1,1,2,2,2", -1, 1},// 9: dots
        {106, "2,1,1,1,1", -1, 40},     // 10: unsupported form
        {999, "1"},                     // 11: unknown type
    }));
    EXPECT_TRUE(r.ok);
    const std::vector<Figure>& f = r.figures;
    ASSERT_EQ(f.size(), 9u);
    expectPoint(f[0].points[0], {10, 20, 0});
    expectPoint(f[0].points[1], {11, 20, 0});
    EXPECT_TRUE(f[1].dot);
    expectPoint(f[1].points[0], {1, 1, 0});
    EXPECT_TRUE(f[2].dot && !f[2].threeD);
    EXPECT_TRUE(f[3].dot && f[3].threeD);
    expectPoint(f[3].points[0], {1, 2, 3});
    // The full circle starts and ends at (1, 0) and reaches (-1, 0).
    expectPoint(f[4].points.front(), {1, 0, 0});
    expectPoint(f[4].points.back(), {1, 0, 0}, 1e-3f);
    EXPECT_TRUE(std::any_of(f[4].points.begin(), f[4].points.end(),
                            [](const QVector3D& p) { return p.x() < -0.99f; }));
    for (const QVector3D& p : f[4].points)
        EXPECT_NEAR(p.length(), 1.0f, 1e-4f);
    // The arc from (0,-1) to (0,1) passes (1, 0), never x < 0.
    expectPoint(f[5].points.front(), {0, -1, 0});
    expectPoint(f[5].points.back(), {0, 1, 0}, 1e-3f);
    for (const QVector3D& p : f[5].points)
        EXPECT_GT(p.x(), -1e-4f);
    // Copious data: pairs at the common height, then two dots.
    ASSERT_EQ(f[6].points.size(), 2u);
    expectPoint(f[6].points[0], {1, 1, 7});
    expectPoint(f[6].points[1], {2, 2, 7});
    EXPECT_TRUE(f[7].dot && f[8].dot);
    expectPoint(f[8].points[0], {2, 2, 2});

    EXPECT_TRUE(r.messages.contains("      Processing copious data, skipping unsupported form 40."));
    const QStringList tail = r.messages.mid(r.messages.indexOf("   Total Entities in the file: 12"));
    EXPECT_EQ(tail, (QStringList{"   Total Entities in the file: 12", "   Known entities in the file: 10",
                                 "      100: 2 (Circular Arc)", "      106: 3 (Copious Data)", "      110: 1 (Line)",
                                 "      116: 3 (Point)", "      124: 1 (Transformation Matrix)",
                                 "   Unknown entities in the file: 1", "      999: 1 (Unknown)",
                                 "   Known entities whose data could not be drawn: 1",
                                 "      106: 1 (Copious Data)"}));

    // A later matrix with the same directory pointer replaces the earlier one:
    // here the line's matrix entity has two parameter groups.
    QStringList lines = QString::fromLatin1(file({{124, shift}, {110, "0,0,0,1,0,0", 0}, {124, shift2}}))
                            .split('\n', Qt::SkipEmptyParts);
    for (QString& l : lines)
        if (l.endsWith("P0000003"))
            l.replace(64, 8, field(1)); // the third entity's P line now belongs to the first
    const Result replaced = convert((lines.join('\n') + '\n').toLatin1());
    ASSERT_EQ(replaced.figures.size(), 1u);
    expectPoint(replaced.figures[0].points[0], {100, 0, 0});
}

TEST(PylFromIgsTest, RealsWithDExponentsAndValuesThatAreNoNumbers)
{
    const Result r = convert(file({
        {110, "-4.96044884854993D1,0.,0.,1.5d+1,2.D0,2.5E-1"},
        {116, "1.D-1,abc,,"}, // one value that is no number, an empty one
        {100, "0.D0,0.,0.,1.D0,0.,1.D0,0."},
    }));
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.figures.size(), 3u);
    expectPoint(r.figures[0].points[0], {-49.6044884854993f, 0, 0});
    expectPoint(r.figures[0].points[1], {15, 2, 0.25f});
    EXPECT_TRUE(r.figures[1].dot);
    expectPoint(r.figures[1].points[0], {0.1f, 0, 0});
    for (const QVector3D& p : r.figures[2].points)
        EXPECT_NEAR(p.length(), 1.0f, 1e-4f);
    EXPECT_EQ(r.messages.mid(r.messages.indexOf("   Total Entities in the file: 3")),
              (QStringList{"   Total Entities in the file: 3", "   Known entities in the file: 3",
                           "      100: 1 (Circular Arc)", "      110: 1 (Line)", "      116: 1 (Point)",
                           "   Unknown entities in the file: 0", "   Values that are not numbers, read as 0: 1"}));
}

TEST(PylFromIgsTest, RecordLengths)
{
    const QByteArray base = file({{110, "0,0,0,1,0,0"}});
    QStringList lines = QString::fromLatin1(base).split('\n', Qt::SkipEmptyParts);
    // Blanks after column 80 play no part.
    QStringList padded = lines;
    for (QString& l : padded)
        l += QStringLiteral("   ");
    const Result blanks = convert((padded.join('\n') + '\n').toLatin1());
    EXPECT_TRUE(blanks.ok);
    ASSERT_EQ(blanks.figures.size(), 1u);
    // Records back to back (blanks after the last play no part), and records
    // of 81 columns, which cannot be split.
    for (const QString& end : {QString(), QStringLiteral("  \t")}) {
        const Result joined = convert((lines.join(QString()) + end).toLatin1());
        EXPECT_TRUE(joined.ok);
        ASSERT_EQ(joined.figures.size(), 1u);
        expectPoint(joined.figures[0].points[1], {1, 0, 0});
    }
    QStringList wide = lines;
    for (QString& l : wide)
        l += QLatin1Char('0');
    const Result refused = convert((wide.join('\n') + '\n').toLatin1());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.messages.mid(1),
              QStringList{"   The records are not 80 columns wide: line 1 holds 81 characters."});
}

TEST(PylFromIgsTest, ParameterSpaceCurvesAreLeftOut)
{
    const Result r = convert(file({
        {110, "0,0,0,1,1,0", -1, 0, -1, 5},   // 0: flagged as a parameter-space curve
        {110, "0,0,0,0.5,0.5,0"},             // 1: parameter-space curve of the 142 below, not flagged
        {110, "10,0,0,20,0,0"},               // 2: its model-space curve
        {128, "1,1,1,1,0,0,1,0,0,0,1,1,0,0,1,1,1,1,0,0,0,1,0,0,0,1,0,1,1,0,0,1,0,1"}, // 3: surface
        {142, "1,7,3,5,1"},                   // 4: curve on the surface
        {102, "2,13,15"},                     // 5: parameter-space composite of the next two
        {110, "0,0,0,0,1,0"},                 // 6
        {110, "0,1,0,1,1,0"},                 // 7
        {142, "1,7,11,0,1"},                  // 8: with only a parameter-space curve
        {110, "30,0,0,40,0,0"},               // 9: a plain model curve
    }));
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.figures.size(), 2u);
    expectPoint(r.figures[0].points[1], {20, 0, 0});
    expectPoint(r.figures[1].points[1], {40, 0, 0});
    EXPECT_EQ(r.messages.mid(r.messages.indexOf("   Total Entities in the file: 10")),
              (QStringList{"   Total Entities in the file: 10", "   Known entities in the file: 2",
                           "      110: 2 (Line)", "   Unknown entities in the file: 3",
                           "      128: 1 (Rational B - Spline Surface)",
                           "      142: 2 (Curve on a Parametric Surface)",
                           "   Left out as parameter-space curves of surfaces: 5", "      102: 1 (Composite Curve)",
                           "      110: 4 (Line)"}));
}

// A curve on a surface whose model-space curve is a composite of members
// flagged as parameter-space curves (as some writers flag them): the
// model-space curve is drawn with its members, whatever their flags.
TEST(PylFromIgsTest, ModelSpaceCompositeIsDrawnWhateverItsMembersFlags)
{
    const Result r = convert(file({
        {128, "1,1,1,1,0,0,1,0,0,0,1,1,0,0,1,1,1,1,0,0,0,1,0,0,0,1,0,1,1,0,0,1,0,1"}, // 0: surface
        {110, "0,0,0,1,0,0", -1, 0, -1, 5},   // 1: parameter-space curve
        {102, "2,7,9", -1, 0, -1, 5},         // 2: model-space composite of the next two
        {110, "10,0,0,20,0,0", -1, 0, -1, 5}, // 3
        {110, "20,0,0,20,10,0", -1, 0, -1, 5}, // 4
        {142, "1,1,3,5,1"},                   // 5: curve on the surface
    }));
    ASSERT_TRUE(r.ok) << r.messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(r.figures.size(), 2u);
    expectPoint(r.figures[0].points[1], {20, 0, 0});
    expectPoint(r.figures[1].points[1], {20, 10, 0});
    EXPECT_TRUE(r.messages.contains("   Known entities in the file: 2"));
    EXPECT_TRUE(r.messages.contains("   Left out as parameter-space curves of surfaces: 1"));
}

// A file that draws nothing is refused with its reason, not with counts only;
// a known entity whose data cannot be drawn is listed as such, not as unknown.
TEST(PylFromIgsTest, RefusalsSayWhy)
{
    const QByteArray two = file({{110, "0,0,0,1,0,0"}, {110, "0,0,0,0,1,0"}});
    // Cut after the directory: no parameter data.
    const int parameters = two.indexOf("P0000001");
    ASSERT_GT(parameters, 0);
    const int cut = two.lastIndexOf('\n', parameters) + 1;
    const struct
    {
        const char* label;
        QByteArray text;
        QString reason;
        QStringList listed;
    } cases[] = {
        {"cut short", two.left(cut),
         "   Import refused. The file has no parameter data for its entities: it is cut short or its parameter "
         "section is missing.",
         {}},
        {"a note only", file({{212, "1,4,1.,1.,0,0.,0.,0,0,0.,0.,0.,4HNOTE"}}),
         "   Import refused. The file holds no curve or point of the kinds this import draws (100, 104, 106, 110, "
         "116, 126).",
         {"      212: 1 (General Note)"}},
        {"an unusable conic", file({{104, "1,0,1,0,0,1,0,1,0,0,1"}}),
         "   Import refused. No curve or point of the file could be drawn: the data of those it holds is out of "
         "range or incomplete.",
         {"   Known entities whose data could not be drawn: 1", "      104: 1 (Conic Arc)"}},
        {"parameter-space curves only", file({{110, "0,0,0,1,0,0", -1, 0, -1, 5}}),
         "   Import refused. The file's curves are all parameter-space curves of surfaces, which are not drawn.",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Result r = convert(c.text);
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.messages.isEmpty());
        EXPECT_EQ(r.messages.last(), c.reason) << r.messages.join(QLatin1Char('\n')).toStdString();
        for (const QString& line : c.listed)
            EXPECT_TRUE(r.messages.contains(line)) << line.toStdString();
        EXPECT_FALSE(r.messages.contains("      104: 1 (Conic Arc)") && r.messages.contains("   Unknown entities in the file: 1"));
    }
}

TEST(PylFromIgsTest, TypeNames)
{
    EXPECT_EQ(CPylFromIgs::entityTypeName(126), "Rational B - Spline Curve");
    EXPECT_EQ(CPylFromIgs::entityTypeName(514), "Shell");
    EXPECT_EQ(CPylFromIgs::entityTypeName(0), "Null Entity");
    EXPECT_EQ(CPylFromIgs::entityTypeName(101), "Unknown");
}

TEST(PylFromIgsTest, HostileFilesEndCleanly)
{
    // Huge counts, non-numbers and cut files convert without a crash.
    const QByteArray base = file({{106, "2,2147483647,1,1,1", -1, 11},
                                  {106, "nan,inf,1", -1, 1},
                                  {100, "1e39,1,1,1,1,1,1"},
                                  {124, "a,b,c"},
                                  {110, "0,0,0,1,1,1", 3}});
    EXPECT_TRUE(convert(base).ok);
    for (int cut = 0; cut < base.size(); cut += 37)
        convert(base.left(cut));
}

} // namespace
