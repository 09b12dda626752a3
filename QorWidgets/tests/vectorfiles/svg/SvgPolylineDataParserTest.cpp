/*
 * Feeds point lists to CSvgPolylineDataParser and compares what comes back on three channels: the
 * result of parse(), the pairs sent through newCoordinate, and the number of captured error lines.
 * The table rows and the long and random inputs all go through parsePairs, which collects pairs
 * while parsing runs. A refused list therefore still shows the pairs announced before the refusal.
 */
#include "QorWidgets/vectorfiles/svg/SvgPolylineDataParser.h"

#include "SvgParserTestSupport.h"

#include <gmock/gmock.h>

#include <QPointF>
#include <QRandomGenerator>

#include <vector>

namespace {

using Pairs = std::vector<QPointF>;

struct PointsCase
{
    const char* data;
    bool accepted;
    Pairs pairs;
    int errorLines;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PointsCase.
void PrintTo(const PointsCase& row, std::ostream* out)
{
    printAttributeText(row.data, out);
}

class PolylineDataParserTable : public testing::TestWithParam<PointsCase>
{
};

Pairs parsePairs(CSvgPolylineDataParser& parser, const QString& data, bool* accepted)
{
    Pairs pairs;
    // Connected before parse(), as pairs are delivered during that call. The lambda keeps a
    // reference to the local vector and the connection lasts as long as the parser, so give every
    // call a parser of its own.
    QObject::connect(&parser, &CSvgPolylineDataParser::newCoordinate,
                     [&pairs](float x, float y) { pairs.emplace_back(x, y); });
    parser.setData(data);
    *accepted = parser.parse();
    return pairs;
}

TEST_P(PolylineDataParserTable, AnnouncesThePairsOfThePoints)
{
    const PointsCase& row = GetParam();
    DebugLineCapture capture;
    DebugLineCapture::clear();
    CSvgPolylineDataParser parser;
    bool accepted = false;
    const Pairs pairs = parsePairs(parser, QString::fromUtf8(row.data), &accepted);

    EXPECT_EQ(accepted, row.accepted);
    EXPECT_EQ(pairs, row.pairs);
    EXPECT_EQ(DebugLineCapture::errorLines(), row.errorLines) << DebugLineCapture::lines().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PolylineDataParserTable,
    testing::Values(
        PointsCase{"10,20 30,40", true, {{10, 20}, {30, 40}}, 0},
        PointsCase{"10 20 30 40", true, {{10, 20}, {30, 40}}, 0},
        PointsCase{"1,2,3,4", true, {{1, 2}, {3, 4}}, 0},
        PointsCase{"1 2,3 4", true, {{1, 2}, {3, 4}}, 0},
        PointsCase{"1 , 2\t,\n3\r\n4", true, {{1, 2}, {3, 4}}, 0},
        PointsCase{"10-20-30-40", true, {{10, -20}, {-30, -40}}, 0},
        PointsCase{"1.5.5 2 2", true, {{1.5, 0.5}, {2, 2}}, 0},
        PointsCase{"1e2 -1E-1+.5 +6.", true, {{100, -0.1f}, {0.5, 6}}, 0},
        PointsCase{"", true, {}, 0},
        // one blank at each end is removed, more white space there is refused
        PointsCase{" 1 2 ", true, {{1, 2}}, 0},
        PointsCase{"  1 2", false, {}, 0},
        PointsCase{"1 2\n", false, {{1, 2}}, 0},
        PointsCase{"1,2,3,4,", false, {{1, 2}, {3, 4}}, 0},
        PointsCase{"1,,2", false, {}, 0},
        PointsCase{"1 2 3", false, {{1, 2}}, 0},
        PointsCase{"1 2 x 4", false, {{1, 2}}, 0},
        PointsCase{"1 2 3e", false, {{1, 2}}, 1},
        // a number beyond float: its debug lines, and its pair moves no later pair
        PointsCase{"1e39 2 3 4 5 6", true, {{3, 4}, {5, 6}}, 2}));

TEST(PolylineDataParser, HostileDataNeitherCrashesNorHangs)
{
    DebugLineCapture capture;
    const int count = 100000;
    QString many;
    for (int i = 0; i < count; ++i)
        many += QStringLiteral("1,2 ");
    // Ends the list on a number instead of the loop's trailing blank and adds the one in count +
    // 1.
    many += QStringLiteral("3,4");
    CSvgPolylineDataParser parser;
    bool accepted = false;
    EXPECT_EQ(parsePairs(parser, many, &accepted).size(), std::size_t(count + 1));
    EXPECT_TRUE(accepted);

    const QString blanks = QStringLiteral("1") + QString(1000000, QLatin1Char(' ')) + QStringLiteral("2");
    const QString digits = QString(1000000, QLatin1Char('7')) + QStringLiteral(" 2");
    for (const QString& data : {blanks, digits}) {
        CSvgPolylineDataParser other;
        // The million blanks act as one separator and give the pair 1,2; the million sevens exceed
        // float, so that pair is dropped while the list is still accepted.
        EXPECT_EQ(parsePairs(other, data, &accepted).size(), data == blanks ? 1u : 0u);
        EXPECT_TRUE(accepted);
    }

    const char alphabet[] = "0123456789+-.eE ,\t\n\rx";
    // A constant seed repeats the same 3000 strings, so a failing run can be reproduced.
    QRandomGenerator random(92);
    for (int run = 0; run < 3000; ++run) {
        QByteArray data;
        const int length = random.bounded(1, 40);
        for (int i = 0; i < length; ++i)
            data += alphabet[random.bounded(int(sizeof(alphabet) - 1))];
        CSvgPolylineDataParser fuzzed;
        parsePairs(fuzzed, QString::fromLatin1(data), &accepted);
    }
}

} // namespace
