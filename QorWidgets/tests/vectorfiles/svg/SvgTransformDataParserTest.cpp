/*
 * Checks CSvgTransformDataParser by mapping sample points through the matrix it builds, rather
 * than by comparing matrix elements. A table row sets the scale and the list, parses once, then
 * checks the result, the mapped points and the count of captured error lines. Long and random
 * lists follow, where the main question is whether parse() returns.
 */
#include "QorWidgets/vectorfiles/svg/SvgTransformDataParser.h"

#include "SvgParserTestSupport.h"

#include <gmock/gmock.h>

#include <QPointF>
#include <QRandomGenerator>

#include <utility>
#include <vector>

namespace {

using Mapping = std::pair<QPointF, QPointF>;

struct TransformCase
{
    const char* data;
    float dotsPerMm;
    bool accepted;
    std::vector<Mapping> mappings; // point before and after the matrix
    int errorLines;
};

// Adds the scale where it is not 1, which tells the two "scale(2)" rows apart in the output.
void PrintTo(const TransformCase& row, std::ostream* out)
{
    printAttributeText(row.data, out);
    if (row.dotsPerMm != 1)
        *out << "_at_" << row.dotsPerMm << "_dots_per_mm";
}

class TransformDataParserTable : public testing::TestWithParam<TransformCase>
{
};

// The origin and the two unit points determine an affine map of the plane completely; 3,-2 adds a
// mixed point with a negative coordinate. Rows using this list therefore demand the identity.
const std::vector<Mapping> unchanged = {{{0, 0}, {0, 0}}, {{1, 0}, {1, 0}}, {{0, 1}, {0, 1}}, {{3, -2}, {3, -2}}};

TEST_P(TransformDataParserTable, ComposesTheTransformsOfTheList)
{
    const TransformCase& row = GetParam();
    DebugLineCapture capture;
    DebugLineCapture::clear();
    CSvgTransformDataParser parser;
    parser.setDotsPerMm(row.dotsPerMm);
    parser.setData(QString::fromUtf8(row.data));

    // Not an ASSERT, so a wrong result still lets the points and error lines below be reported.
    EXPECT_EQ(parser.parse(), row.accepted);
    // Read after refused lists as well: their rows expect the identity here, not the transforms
    // that came before the faulty part.
    const QMatrix4x4 matrix = parser.getMatrix();
    for (const Mapping& mapping : row.mappings) {
        const QPointF mapped = matrix.map(mapping.first);
        // QMatrix4x4 stores floats, and rotations and skews pass through trigonometry, so
        // rotate(90) may miss 0,1 by a rounding error that an exact comparison would reject.
        EXPECT_NEAR(mapped.x(), mapping.second.x(), 1e-5) << "x of " << mapping.first.x() << "," << mapping.first.y();
        EXPECT_NEAR(mapped.y(), mapping.second.y(), 1e-5) << "y of " << mapping.first.x() << "," << mapping.first.y();
    }
    EXPECT_EQ(DebugLineCapture::errorLines(), row.errorLines) << DebugLineCapture::lines().join('\n').toStdString();
}

// The rightmost transform acts on the point first. "translate(10,20) scale(2)" takes 1,1 to 2,2
// and then to 12,22, while the reverse order takes it to 11,21 and then to 22,42. "matrix(1 2 3 4
// 5 6)" maps 1,0 to 1+5,2+6, that is 6,8. At 100 dots per mm "rotate(90,100,0)" turns about 1,0,
// so 2,0 lands on 1,1.
INSTANTIATE_TEST_SUITE_P(
    Rows, TransformDataParserTable,
    testing::Values(
        TransformCase{"translate(10,20) scale(2)", 1, true, {{{1, 1}, {12, 22}}, {{0, 0}, {10, 20}}}, 0},
        TransformCase{"scale(2),translate(10,20)", 1, true, {{{1, 1}, {22, 42}}}, 0},
        TransformCase{"rotate(90)", 1, true, {{{1, 0}, {0, 1}}}, 0},
        TransformCase{"rotate(90, 10, 0)", 1, true, {{{11, 0}, {10, 1}}, {{10, 0}, {10, 0}}}, 0},
        TransformCase{"matrix(1, 0, 0, 1, 10, 20)", 1, true, {{{0, 0}, {10, 20}}, {{1, 1}, {11, 21}}}, 0},
        TransformCase{"translate(10, 20)", 1, true, {{{0, 0}, {10, 20}}, {{1, 1}, {11, 21}}}, 0},
        TransformCase{"matrix(1 2 3 4 5 6)", 1, true, {{{1, 0}, {6, 8}}, {{0, 1}, {8, 10}}}, 0},
        TransformCase{"skewX(45)", 1, true, {{{0, 1}, {1, 1}}, {{1, 0}, {1, 0}}}, 0},
        TransformCase{"skewY(45)", 1, true, {{{1, 0}, {1, 1}}, {{0, 1}, {0, 1}}}, 0},
        TransformCase{"scale(2)", 1, true, {{{1, 1}, {2, 2}}}, 0},
        TransformCase{"scale(2 -3)", 1, true, {{{1, 1}, {2, -3}}}, 0},
        TransformCase{"translate(10)", 1, true, {{{0, 0}, {10, 0}}}, 0},
        TransformCase{" translate ( \t-1.5e1 ) ", 1, true, {{{0, 0}, {-15, 0}}}, 0},
        TransformCase{"  translate(1)", 1, false, unchanged, 0},
        TransformCase{"translate(1)\n", 1, false, unchanged, 0},
        // lengths are divided by the dots per mm, factors and angles are not
        TransformCase{"translate(100,200)", 100, true, {{{0, 0}, {1, 2}}}, 0},
        TransformCase{"rotate(90,100,0)", 100, true, {{{2, 0}, {1, 1}}}, 0},
        TransformCase{"scale(2)", 100, true, {{{1, 1}, {2, 2}}}, 0},
        TransformCase{"matrix(2,0,0,2,100,200)", 100, true, {{{1, 1}, {3, 4}}}, 0},
        // separators before a number are not part of it
        TransformCase{"translate(10 , 20)", 1, true, {{{0, 0}, {10, 20}}}, 0},
        TransformCase{"rotate(90 ,10 ,0)", 1, true, {{{11, 0}, {10, 1}}}, 0},
        TransformCase{"", 1, true, unchanged, 0},
        // refused lists leave the identity
        TransformCase{"translate(1)scale(2)", 1, false, unchanged, 0},
        TransformCase{"Translate(1)", 1, false, unchanged, 0},
        TransformCase{"translate(1) scale(2) x", 1, false, unchanged, 0},
        TransformCase{"translate(1,,2)", 1, false, unchanged, 0},
        TransformCase{"translate(1 2 3)", 1, false, unchanged, 0},
        TransformCase{"rotate(1 2)", 1, false, unchanged, 0},
        TransformCase{"matrix(1,0,0,1,10)", 1, false, unchanged, 0},
        TransformCase{"translate(1", 1, false, unchanged, 0},
        TransformCase{"translate(1),", 1, false, unchanged, 0},
        TransformCase{"skewX(1e)", 1, false, unchanged, 0},
        // numbers beyond float: the debug lines, the transform left out, the next one whole
        TransformCase{"matrix(1,0,0,1,1e39,20)", 1, true, unchanged, 2},
        TransformCase{"matrix(1,0,0,1,1e39,20) translate(5)", 1, true, {{{0, 0}, {5, 0}}}, 2},
        TransformCase{"skewX(1e39) scale(3)", 1, true, {{{1, 1}, {3, 3}}}, 2},
        TransformCase{"translate(1e39)", 1, true, unchanged, 2}));

TEST(TransformDataParser, HostileDataNeitherCrashesNorHangs)
{
    DebugLineCapture capture;
    QString many;
    for (int i = 0; i < 20000; ++i)
        many += QStringLiteral("translate(1) ");
    // Closes the list without a trailing blank and leaves the sum of the 20000 translations
    // unchanged.
    many += QStringLiteral("scale(1)");
    const QString blanks = QStringLiteral("translate(1") + QString(1000000, QLatin1Char(' ')) + QStringLiteral("2)");
    // A factor of a million digits exceeds float; the transform is left out, yet parse() is
    // expected to return true.
    const QString digits = QStringLiteral("scale(") + QString(1000000, QLatin1Char('7')) + QStringLiteral(")");
    for (const QString& data : {many, blanks, digits}) {
        CSvgTransformDataParser parser;
        parser.setDotsPerMm(1);
        parser.setData(data);
        EXPECT_TRUE(parser.parse());
        if (data == many) {
            // Sums of whole numbers up to 20000 are exact in float, so no tolerance is needed.
            EXPECT_EQ(parser.getMatrix().map(QPointF(0, 0)), QPointF(20000, 0));
        }
    }

    const char alphabet[] = "0123456789+-.eE ,\t()matrixtranslatescalerotateskewXY";
    QRandomGenerator random(92);
    for (int run = 0; run < 3000; ++run) {
        // Starts with a valid name and parenthesis, so the random part reaches the reading of
        // numbers instead of being refused at the name.
        QByteArray data = random.bounded(2) ? "translate(" : "matrix(";
        const int length = random.bounded(1, 40);
        for (int i = 0; i < length; ++i)
            data += alphabet[random.bounded(int(sizeof(alphabet) - 1))];
        CSvgTransformDataParser parser;
        parser.setData(QString::fromLatin1(data));
        // The result is ignored, since a random list may be either accepted or refused.
        parser.parse();
    }
}

} // namespace
