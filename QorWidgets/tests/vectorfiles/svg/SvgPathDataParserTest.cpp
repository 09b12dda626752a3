/*
 * Runs CSvgPathDataParser over path strings and checks which commands it signals, whether it
 * accepts the data and how many error lines it logs. CommandRecorder turns the signals into short
 * texts in the order they arrive, so a table row can state a whole parse as a list of strings.
 * DebugLineCapture gathers the log in a list shared between tests, which is why the table test
 * clears it before parsing. Separate tests cover an embedded NUL, a very long argument list, and
 * oversized or random input.
 */
#include "QorWidgets/vectorfiles/svg/SvgPathDataParser.h"

#include "SvgParserTestSupport.h"

#include <gmock/gmock.h>

#include <QRandomGenerator>

#include <string>
#include <vector>

namespace {

using Signals = std::vector<std::string>;

// QString::number writes six significant digits by default and switches to an exponent for small
// values, so 0.00001 reads "1e-05" while 100000 stays in full. The expected strings follow this
// form.
std::string text(float value)
{
    return QString::number(value).toStdString();
}
std::string text(const QPointF& point)
{
    return text(float(point.x())) + " " + text(float(point.y()));
}

// Writes every announced command as one line: its letter and its numbers.
class CommandRecorder
{
public:
    // The slots capture this and are connected without a context object, so the recorder must stay
    // alive and in place for as long as the parser may signal.
    explicit CommandRecorder(CSvgPathDataParser& parser)
    {
        // These helpers build one slot per letter. The inner parentheses matter: " " must join the
        // std::string from text() first, because letter + " " would try to add two pointers.
        auto point = [this](const char* letter) {
            return [this, letter](QPointF& p) { add(letter + (" " + text(p))); };
        };
        auto coordinate = [this](const char* letter) {
            return [this, letter](float v) { add(letter + (" " + text(v))); };
        };
        auto two = [this](const char* letter) {
            return [this, letter](QPointF& a, QPointF& b) { add(letter + (" " + text(a) + " " + text(b))); };
        };
        auto three = [this](const char* letter) {
            return [this, letter](QPointF& a, QPointF& b, QPointF& c) {
                add(letter + (" " + text(a) + " " + text(b) + " " + text(c)));
            };
        };
        auto arc = [this](const char* letter) {
            return [this, letter](float rx, float ry, float rotation, int largeArc, int sweep, QPointF& p) {
                add(letter + (" " + text(rx) + " " + text(ry) + " " + text(rotation) + " "
                              + std::to_string(largeArc) + " " + std::to_string(sweep) + " " + text(p)));
            };
        };
        using P = CSvgPathDataParser;
        QObject::connect(&parser, &P::newAbsoluteMoveToCommand, point("M"));
        QObject::connect(&parser, &P::newRelativeMoveToCommand, point("m"));
        QObject::connect(&parser, &P::newAbsoluteLineToCommand, point("L"));
        QObject::connect(&parser, &P::newRelativeLineToCommand, point("l"));
        QObject::connect(&parser, &P::newAbsoluteHorizontalLineToCommand, coordinate("H"));
        QObject::connect(&parser, &P::newRelativeHorizontalLineToCommand, coordinate("h"));
        QObject::connect(&parser, &P::newAbsoluteVerticalLineToCommand, coordinate("V"));
        QObject::connect(&parser, &P::newRelativeVerticalLineToCommand, coordinate("v"));
        QObject::connect(&parser, &P::newAbsoluteCurveToCommand, three("C"));
        QObject::connect(&parser, &P::newRelativeCurveToCommand, three("c"));
        QObject::connect(&parser, &P::newAbsoluteSmoothCurveToCommand, two("S"));
        QObject::connect(&parser, &P::newRelativeSmoothCurveToCommand, two("s"));
        QObject::connect(&parser, &P::newAbsoluteQuadraticCurveToCommand, two("Q"));
        QObject::connect(&parser, &P::newRelativeQuadraticCurveToCommand, two("q"));
        QObject::connect(&parser, &P::newAbsoluteSmoothQuadraticCurveToCommand, point("T"));
        QObject::connect(&parser, &P::newRelativeSmoothQuadraticCurveToCommand, point("t"));
        QObject::connect(&parser, &P::newAbsoluteEllipticalArcCommand, arc("A"));
        QObject::connect(&parser, &P::newRelativeEllipticalArcCommand, arc("a"));
        // Closing has a single signal, so a "z" in the data is recorded as "Z" as well.
        QObject::connect(&parser, &P::newClosePathCommand, [this] { add("Z"); });
    }

    Signals commands;

private:
    void add(std::string command) { commands.push_back(std::move(command)); }
};

struct PathCase
{
    // Ends at the first NUL like any C string, so data with a NUL inside needs a test of its own.
    const char* data;
    // What parse() returns. False does not take back commands already signalled: "M0 0L1 2Zx" is
    // refused, yet its move, line and close are recorded.
    bool accepted;
    Signals commands;
    // Counts error lines in the log, which is independent of acceptance. "M1e39 2 3 4L5 6" is
    // accepted with one such line, while "L1 2" is refused with none.
    int errorLines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PathCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const PathCase& row, std::ostream* out)
{
    printAttributeText(row.data, out);
}

class PathDataParserTable : public testing::TestWithParam<PathCase>
{
};

TEST_P(PathDataParserTable, AnnouncesTheCommandsOfTheData)
{
    const PathCase& row = GetParam();
    DebugLineCapture capture;
    // The lines outlive each capture object, so those of earlier rows would otherwise be counted
    // here.
    DebugLineCapture::clear();
    CSvgPathDataParser parser;
    CommandRecorder recorder(parser);
    parser.setData(QString::fromUtf8(row.data));

    // Must come before the two checks below, since the signals and log lines arise during this
    // call.
    EXPECT_EQ(parser.parse(), row.accepted);
    EXPECT_EQ(recorder.commands, row.commands);
    EXPECT_EQ(DebugLineCapture::errorLines(), row.errorLines) << DebugLineCapture::lines().join('\n').toStdString();
}

// A sign or a second point ends a number: "1e5-3" gives 100000 and -3, "1.5.5" gives 1.5 and 0.5.
// In "0 0150 50" the rotation is 0, the flags are 0 and 1, and the end point is 50 50. A number
// beyond float is dropped and the rest close up: "M1e39 2 3 4" moves to 2 3, and the 4 left over
// is discarded before the next command. A command is held back until what follows its last number
// is acceptable, so "L1 1x" signals no line but "L1 1L2 x" signals one.
INSTANTIATE_TEST_SUITE_P(
    Rows, PathDataParserTable,
    testing::Values(
        // clean-up: commas and runs of white space fold into one blank, none stays before a letter
        PathCase{"M 10,20 L 30 40 Z", true, {"M 10 20", "L 30 40", "Z"}, 0},
        PathCase{"M 10 20L 30 40Z", true, {"M 10 20", "L 30 40", "Z"}, 0},
        PathCase{" \tM0,,0\r\n  l1\t,2 ,\n z ", true, {"M 0 0", "l 1 2", "Z"}, 0},
        PathCase{"", true, {}, 0},
        PathCase{"  \n ", true, {}, 0},
        // later pairs of a move are lines of the same kind
        PathCase{"m1 2 3 4", true, {"m 1 2", "l 3 4"}, 0},
        PathCase{"M1 2 3 4 5 6", true, {"M 1 2", "L 3 4", "L 5 6"}, 0},
        // numbers without separators
        PathCase{"M0 0L10-5", true, {"M 0 0", "L 10 -5"}, 0},
        PathCase{"M.5.5", true, {"M 0.5 0.5"}, 0},
        PathCase{"M1e-5 2E+2", true, {"M 1e-05 200"}, 0},
        PathCase{"M1e5-3 +4.-1", true, {"M 100000 -3", "L 4 -1"}, 0},
        PathCase{"M1.5.5.25.125", true, {"M 1.5 0.5", "L 0.25 0.125"}, 0},
        // every command in both forms
        PathCase{"M0 0H5h1 2V3v4", true, {"M 0 0", "H 5", "h 1", "h 2", "V 3", "v 4"}, 0},
        PathCase{"M0 0C1 1 2 2 3 3 4 4 5 5 6 6", true, {"M 0 0", "C 1 1 2 2 3 3", "C 4 4 5 5 6 6"}, 0},
        PathCase{"m0 0c1 2 3 4 5 6s1 2 3 4", true, {"m 0 0", "c 1 2 3 4 5 6", "s 1 2 3 4"}, 0},
        PathCase{"M0 0S1 2 3 4Q5 6 7 8q1 1 2 2T1 2 3 4t5 6", true,
                 {"M 0 0", "S 1 2 3 4", "Q 5 6 7 8", "q 1 1 2 2", "T 1 2", "T 3 4", "t 5 6"}, 0},
        PathCase{"M0 0 A 5 5 0 1 0 10 0", true, {"M 0 0", "A 5 5 0 1 0 10 0"}, 0},
        PathCase{"M0 0a5 6 -30 0 1 7 8 1 1 0 1 1 2 3", true, {"M 0 0", "a 5 6 -30 0 1 7 8", "a 1 1 0 1 1 2 3"}, 0},
        // flags are single characters, even when the next number follows at once
        PathCase{"M0 0A5 5 0 0150 50", true, {"M 0 0", "A 5 5 0 0 1 50 50"}, 0},
        PathCase{"M0 0A5 5 0 11-2.5-3", true, {"M 0 0", "A 5 5 0 1 1 -2.5 -3"}, 0},
        PathCase{"M0 0A5 5 0 2 1 1 1", false, {"M 0 0"}, 0},
        // the radii carry no sign and the rotation is followed by a blank
        PathCase{"M0 0 A -5 5 0 0 1 1 1", false, {"M 0 0"}, 0},
        PathCase{"M0 0A5 5 0,0 1 1 1", true, {"M 0 0", "A 5 5 0 0 1 1 1"}, 0},
        PathCase{"M0 0A5 5 0-0 1 1 1", false, {"M 0 0"}, 0},
        // refused data: the commands before the error are announced, the one in progress is not
        PathCase{"L1 2", false, {}, 0},
        PathCase{"1 2", false, {}, 0},
        PathCase{"M0 0L1 1L2 x", false, {"M 0 0", "L 1 1"}, 0},
        PathCase{"M0 0L1 1x", false, {"M 0 0"}, 0},
        PathCase{"M0 0L1 2Zx", false, {"M 0 0", "L 1 2", "Z"}, 0},
        PathCase{"M0 0Z Z", true, {"M 0 0", "Z", "Z"}, 0},
        PathCase{"M0 0L1", false, {"M 0 0"}, 0},
        PathCase{"M0 0L1e", false, {"M 0 0"}, 1},
        PathCase{"M0 0L1 1e+", false, {"M 0 0"}, 1},
        PathCase{"M0 0L1 1\xe2\x82\xac", false, {"M 0 0"}, 0},
        PathCase{"M0 0L--1 1", false, {"M 0 0"}, 1},
        PathCase{"M0 0;L1 1", false, {}, 0},
        // a number beyond float: its debug line, and it moves no later number
        PathCase{"M1e39 2 3 4L5 6", true, {"M 2 3", "L 5 6"}, 1},
        PathCase{"M0 0L1e999 2L5 6", true, {"M 0 0", "L 5 6"}, 1},
        PathCase{"M0 0C1 2 3 4 5 1e999 7 8 9 10 11 12L1 1", true, {"M 0 0", "C 1 2 3 4 5 7", "L 1 1"}, 1}));

TEST(PathDataParser, EmbeddedNulRefusesTheData)
{
    CSvgPathDataParser parser;
    CommandRecorder recorder(parser);
    // The length must be given, because fromLatin1 would otherwise stop at the NUL and pass just
    // "M0 0". The nine characters include the NUL itself.
    parser.setData(QString::fromLatin1("M0 0\0L1 1", 9));
    EXPECT_FALSE(parser.parse());
    // The move is missing too, since the NUL directly follows its last number.
    EXPECT_EQ(recorder.commands, Signals());
}

// One command letter with 100000 pairs. A parser that called itself once more for each argument
// could exhaust the stack here.
TEST(PathDataParser, LongArgumentListHasNoDepthLimit)
{
    const int pairs = 100000;
    QString data = QStringLiteral("M0 0L");
    for (int i = 1; i <= pairs; ++i)
        data += QString::number(i) + QLatin1Char(',') + QString::number(-i) + QLatin1Char(' ');
    CSvgPathDataParser parser;
    int lines = 0;
    QPointF last;
    QObject::connect(&parser, &CSvgPathDataParser::newAbsoluteLineToCommand, [&](QPointF& p) {
        ++lines;
        last = p;
    });
    parser.setData(data);
    EXPECT_TRUE(parser.parse());
    EXPECT_EQ(lines, pairs);
    // Whole numbers of this size are exact in float, so the last point can be compared without a
    // tolerance.
    EXPECT_EQ(last, QPointF(pairs, -pairs));
}

// Nothing is asserted about the results; the test passes if each parse() returns.
TEST(PathDataParser, HostileDataNeitherCrashesNorHangs)
{
    DebugLineCapture capture;
    // A single number of a million digits, a million blanks, and mixtures of
    // the characters the grammar knows.
    const QString longNumber = QStringLiteral("M1") + QString(1000000, QLatin1Char('9')) + QStringLiteral(" 0");
    const QString longBlanks = QStringLiteral("M0") + QString(1000000, QLatin1Char(' ')) + QStringLiteral("0");
    for (const QString& data : {longNumber, longBlanks}) {
        CSvgPathDataParser parser;
        parser.setData(data);
        parser.parse();
    }
    // Includes x and the byte 0xff, which fromLatin1 turns into U+00FF, so that characters outside
    // the grammar turn up among valid ones.
    const char alphabet[] = "0123456789+-.eE ,\t\nMmLlHhVvCcSsQqTtAaZzx\xff";
    // The fixed seed produces the same strings in each run, so a failure can be repeated.
    QRandomGenerator random(92);
    for (int run = 0; run < 3000; ++run) {
        // Data that does not begin with a move is refused at once, so the leading M lets the
        // random part reach the rest of the grammar.
        QByteArray data = "M";
        // The upper bound is exclusive, giving 1 to 59 random characters. The index below likewise
        // leaves out the NUL that ends alphabet.
        const int length = random.bounded(1, 60);
        for (int i = 0; i < length; ++i)
            data += alphabet[random.bounded(int(sizeof(alphabet) - 1))];
        CSvgPathDataParser parser;
        CommandRecorder recorder(parser);
        parser.setData(QString::fromLatin1(data));
        parser.parse();
    }
}

} // namespace
