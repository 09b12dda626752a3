// The tables of the focus and Z-mapping pages: their texts, their cells and
// their parabolas, the fits checked against numpy's polyfit.
#include "wizard/WizardSetup.h"

#include "Veltrano3/wizard/Focus2DMeasureTableModel.h"
#include "Veltrano3/wizard/MeasureValueText.h"
#include "Veltrano3/wizard/ZMappingTableModel.h"

#include "TLV_Common/util/MathUtil.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<double, double>>;

// Compared character for character with the text of the error boxes of both models, so this
// wording has to change together with theirs.
const char* const kErrorText = "The calculation went wrong. Please check you inputs on the previous page.";

// numpy's least-squares parabola through the points, c0, c1, c2.
std::vector<double> numpyParabola(const Rows& points)
{
    QStringList xs;
    QStringList ys;
    for (const auto& point : points) {
        // Seventeen significant digits carry a double through text unchanged, so numpy fits
        // exactly the points that the model has.
        xs << QString::number(point.first, 'g', 17);
        ys << QString::number(point.second, 'g', 17);
    }
    QProcess python;
    // The lists reach the script as sys.argv[1] and sys.argv[2]. polyfit gives the highest power
    // first, so the script reverses its result to c0, c1, c2, and repr prints enough digits to
    // read the same double back.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, numpy\n"
                                 "x = [float(v) for v in sys.argv[1].split(',')]\n"
                                 "y = [float(v) for v in sys.argv[2].split(',')]\n"
                                 "print(' '.join(repr(float(c)) for c in numpy.polyfit(x, y, 2)[::-1]))\n"),
                  xs.join(QLatin1Char(',')), ys.join(QLatin1Char(','))});
    // False when Python does not start or takes longer than a minute. The function returns a
    // value, which rules out an ASSERT, so it records the failure itself and returns an empty
    // vector that sameFit rejects as well.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "numpy: " << python.readAllStandardError().toStdString();
        return {};
    }
    std::vector<double> coefficients;
    // The line break that print adds stays on the last coefficient until trimmed() removes it.
    for (const QString& value : QString::fromLatin1(python.readAllStandardOutput()).split(QLatin1Char(' ')))
        coefficients.push_back(value.trimmed().toDouble());
    return coefficients;
}

::testing::AssertionResult sameFit(const QVector<double>& ours, const std::vector<double>& numpy)
{
    // Checked before the loop, which indexes three entries of both lists.
    if (ours.size() != 3 || numpy.size() != 3)
        return ::testing::AssertionFailure() << ours.size() << " and " << numpy.size() << " coefficients";
    for (int i = 0; i < 3; ++i) {
        // The tolerance is relative to numpy's value: a coefficient of 20 may differ by 2e-8. The
        // floor of 1e-12 leaves 1e-21 for a coefficient of zero, where a purely relative tolerance
        // would allow nothing.
        const double tolerance = 1e-9 * std::max(std::abs(numpy[size_t(i)]), 1e-12);
        if (std::abs(ours.at(i) - numpy[size_t(i)]) > tolerance)
            return ::testing::AssertionFailure()
                   << "c" << i << ": " << ours.at(i) << " against numpy's " << numpy[size_t(i)];
    }
    return ::testing::AssertionSuccess();
}

// Serves both table models, whose first two columns are the length and the angle or translator. It
// reads the edit role, so tests compare the stored numbers and not their rounded texts.
template <class Model>
Rows rowsOf(const Model& model)
{
    Rows rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.emplace_back(model.data(model.index(row, 0), Qt::EditRole).toDouble(),
                          model.data(model.index(row, 1), Qt::EditRole).toDouble());
    return rows;
}

// A cell that gives no value comes out as an empty string, which is how the tests recognise a
// column without a fit.
QString display(const QAbstractItemModel& model, int row, int column)
{
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

// A focus text with these lengths and angles and the default bounds.
QString focusText(const Rows& rows)
{
    // Zmin and Zmax equal the bounds that the model takes when the text names none, as the cases
    // of the first test show.
    QString text = QStringLiteral("[Common]\nCount=%1\nZmin=-100\nZmax=100\n\n[Length]\n").arg(rows.size());
    // Keys count from 1 while the vector counts from 0: the row {100, 12.5} at index 0 becomes
    // "1=100" here and "1=12.5" under [Angle].
    for (size_t i = 0; i < rows.size(); ++i)
        text += QStringLiteral("%1=%2\n").arg(i + 1).arg(rows[i].first);
    text += QStringLiteral("\n[Angle]\n");
    for (size_t i = 0; i < rows.size(); ++i)
        text += QStringLiteral("%1=%2\n").arg(i + 1).arg(rows[i].second);
    return text;
}

// ---- focus table

struct CFocusText
{
    const char* name;
    const char* text;
    // Expected pairs of length and angle, compared without a tolerance.
    Rows rows;
    int zMin;
    int zMax;
    // One box is expected for each malformed line, not one for the whole text.
    int errorBoxes;
};

// The lengths decide how many rows there are; angles are matched to them and a missing one counts
// as 0. A text may be faulty and still load: the bad line gives 0 and a box, and the other lines
// keep their values.
TEST(FocusTableModel, ReadsTheFocusTextAsTheControllerMayWriteIt)
{
    // The equals-sign cases follow one rule: empty parts do not count, and two parts have to
    // remain. "1==100" and "1=2=" pass, while "1=", "=5" and "15" leave one part and "1=2=3"
    // leaves three. An absent bound stays at its default of -100 or 100, but one that is no number
    // becomes 0.
    const std::vector<CFocusText> cases = {
        {"the row count comes from the lengths", "[Common]\nCount=9\nZmin=-50\nZmax=150\n\n[Length]\n1=100\n2=120\n\n[Angle]\n1=30\n",
         {{100, 30}, {120, 0}}, -50, 150, 0},
        {"names and keys in any case", "[COMMON]\nZMIN=-20\nzmax=40\n[length]\n1=7.5\n[ANGLE]\n1=12.25\n",
         {{7.5, 12.25}}, -20, 40, 0},
        {"keys with blanks are no keys", "[Common]\n Zmin=-20\nZmax =40\n[Length]\n1=1\n[Angle]\n1=2\n", {{1, 2}}, -100, 100, 0},
        {"a bound that is no number", "[Common]\nZmin=low\nZmax=90\n[Length]\n1=1\n[Angle]\n1=2\n", {{1, 2}}, 0, 90, 0},
        {"surplus angles are dropped", "[Length]\n1=1\n[Angle]\n1=2\n2=3\n3=4\n", {{1, 2}}, -100, 100, 0},
        {"the later section wins", "[Length]\n1=1\n[Length]\n1=5\n2=6\n[Angle]\n1=2\n", {{5, 2}, {6, 0}}, -100, 100, 0},
        {"two equals signs count as one", "[Length]\n1==100\n[Angle]\n1=2=\n", {{100, 2}}, -100, 100, 0},
        {"CRLF line ends", "[Common]\r\nZmin=-10\r\nZmax=10\r\n[Length]\r\n1=3.5\r\n[Angle]\r\n1=45\r\n", {{3.5, 45}}, -10, 10, 0},
        {"nothing after the equals sign", "[Length]\n1=\n2=8\n[Angle]\n1=1\n2=2\n", {{0, 1}, {8, 2}}, -100, 100, 1},
        {"nothing before the equals sign", "[Length]\n=5\n[Angle]\n1=1\n", {{0, 1}}, -100, 100, 1},
        {"no equals sign", "[Length]\n15\n[Angle]\n1=1\n", {{0, 1}}, -100, 100, 1},
        {"a second value", "[Length]\n1=2=3\n[Angle]\n1=1\n", {{0, 1}}, -100, 100, 1},
        {"a bad length and a bad angle", "[Length]\nx\n[Angle]\ny\n", {{0, 0}}, -100, 100, 2},
        {"no length section", "[Common]\nZmin=-30\n[Angle]\n1=1\n", {}, -30, 100, 0},
    };
    for (const CFocusText& c : cases) {
        CFocus2DMeasureTableModel model;
        // Has to exist before the load, because the boxes counted below appear during fromText.
        WizardSteps::CModalBoxes boxes;
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.fromText(QString::fromLatin1(c.text));
        EXPECT_EQ(rowsOf(model), c.rows) << c.name;
        EXPECT_EQ(model.zMin(), c.zMin) << c.name;
        EXPECT_EQ(model.zMax(), c.zMax) << c.name;
        // All rows arrive in a single insertion, however many there are, and a text without
        // lengths inserts none.
        EXPECT_EQ(inserted.count(), c.rows.empty() ? 0 : 1) << c.name;
        // Loading a text counts as a modification, so tests that look for later edits clear the
        // flag first.
        EXPECT_TRUE(model.isModified()) << c.name;
        ASSERT_EQ(boxes.shown().size(), c.errorBoxes) << c.name;
        for (const auto& box : boxes.shown())
            EXPECT_EQ(box, qMakePair(QStringLiteral("Error"), QString::fromLatin1(kErrorText))) << c.name;
    }
}

// Reading accepts any number of decimals, but writing gives three. A text survives the round trip
// byte for byte only if it already has the written form, as the second one here does.
TEST(FocusTableModel, WritesTheFocusTextThatItReadsBackByteForByte)
{
    CFocus2DMeasureTableModel model;
    model.fromText(focusText({{100, 12.5}, {150, 40}}));
    const QString written = model.toText();
    EXPECT_EQ(written.toStdString(), "[Common]\nCount=2\nZmin=-100\nZmax=100\n\n[Length]\n1=100.000\n2=150.000\n\n"
                                     "[Angle]\n1=12.500\n2=40.000\n");

    // Bounds other than the defaults, a negative length and angles at both ends of the turn, all
    // with three decimals.
    const QString odd = QStringLiteral("[Common]\nCount=3\nZmin=-75\nZmax=125\n\n[Length]\n1=99.125\n2=-0.500\n"
                                       "3=1000.000\n\n[Angle]\n1=0.000\n2=359.999\n3=0.001\n");
    // The model still holds two rows at this point. Three come out afterwards, so a load replaces
    // the rows and does not append to them.
    model.fromText(odd);
    EXPECT_EQ(model.toText(), odd);
    CFocus2DMeasureTableModel second;
    second.fromText(model.toText());
    EXPECT_EQ(second.toText(), odd);

    // Emptied, the model writes the four lines of the common section and two headers.
    model.clear();
    // The bounds were -75 and 125 before clear(), so the -100 and 100 here show that it resets
    // them along with the rows.
    EXPECT_EQ(model.toText().toStdString(), "[Common]\nCount=0\nZmin=-100\nZmax=100\n\n[Length]\n\n[Angle]\n");
}

TEST(FocusTableModel, AnEmptyTextEmptiesTheTableAndKeepsTheBoundsOfATableWithoutRows)
{
    CFocus2DMeasureTableModel model;
    model.fromText(QStringLiteral("[Common]\nZmin=-10\nZmax=30\n[Length]\n1=5\n[Angle]\n1=90\n"));
    ASSERT_EQ(model.rowCount(), 1);
    // The load has set the flag. Without this line the check below could not tell whether emptying
    // the table sets it too.
    model.clearModified();
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.fromText(QString());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_FALSE(model.isModified());
    // With rows gone the bounds are the defaults again...
    EXPECT_EQ(model.zMin(), -100);

    // ... but a table without rows keeps those of its last load.
    model.fromText(QStringLiteral("[Common]\nZmin=-50\nZmax=150\n"));
    // There are no rows to remove this time, and the bounds of -50 and 150 from the line before
    // stay.
    model.fromText(QString());
    EXPECT_EQ(model.zMin(), -50);
    EXPECT_EQ(model.zMax(), 150);
}

struct CTranslator
{
    // The two bound lines, put under [Common] as they stand.
    const char* common;
    double angle;
    // Expected text of column 2, which the model derives from the angle and the bounds.
    const char* shown;
};

// The translator is Zmin + angle / 360 * (Zmax - Zmin). For 30° between -50 and 150 that is -50 +
// 200 / 12 = -33.333. When Zmax is not above Zmin the cell shows 0.000, although the formula would
// give 50 for two equal bounds of 50.
TEST(FocusTableModel, ShowsEachAngleAsTranslatorOverOneTurnFromZminToZmax)
{
    const std::vector<CTranslator> cases = {{"Zmin=-50\nZmax=150", 30, "-33.333"},
                                            {"Zmin=-100\nZmax=100", 0, "-100.000"},
                                            {"Zmin=-100\nZmax=100", 360, "100.000"},
                                            {"Zmin=-100\nZmax=100", 90, "-50.000"},
                                            {"Zmin=50\nZmax=50", 90, "0.000"},
                                            {"Zmin=60\nZmax=50", 90, "0.000"}};
    for (const CTranslator& c : cases) {
        CFocus2DMeasureTableModel model;
        // The bounds replace %1 first. They contain no place marker of their own, so the second
        // arg() finds %2 where it belongs.
        model.fromText(QStringLiteral("[Common]\n%1\n[Length]\n1=5\n[Angle]\n1=%2\n").arg(QLatin1String(c.common)).arg(c.angle));
        EXPECT_EQ(display(model, 0, 2), QLatin1String(c.shown)) << c.common << " at " << c.angle;
    }
}

TEST(FocusTableModel, OnlyTheAngleColumnCanBeChosenAndAnUnchangedAngleIsNoEdit)
{
    CFocus2DMeasureTableModel model;
    // Column 1 holds the angles; the flags and edits below are tested with it in this set.
    model.m_editableColumns.insert(1);
    model.fromText(focusText({{100, 12.5}, {150, 40}}));
    model.clearModified();
    // The other columns have no flags at all, so they cannot even be selected.
    for (int column = 0; column < model.columnCount(); ++column)
        EXPECT_EQ(model.flags(model.index(0, column)) != Qt::NoItemFlags, column == 1) << column;
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Angle\nin \u00B0"));
    // The fifth header text belongs to no column.
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Focus difference\nin %"));
    // A section past the last header text gives an invalid value and not an empty string.
    EXPECT_EQ(model.headerData(5, Qt::Horizontal), QVariant());
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toInt(), 2);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Three refusals for three reasons: the value is already stored, column 0 is not open for
    // editing, and the role is not the edit role. None of them may emit a signal or set the flag.
    EXPECT_FALSE(model.setData(model.index(0, 1), 12.5));
    EXPECT_FALSE(model.setData(model.index(0, 0), 99.0));
    EXPECT_FALSE(model.setData(model.index(0, 1), 20.0, Qt::DisplayRole));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(model.isModified());

    EXPECT_TRUE(model.setData(model.index(1, 1), 41.25));
    ASSERT_EQ(changed.count(), 1);
    // Both corners of the announced range are the edited cell.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model.index(1, 1));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), model.index(1, 1));
    EXPECT_EQ(display(model, 1, 1), QStringLiteral("41.250"));
    EXPECT_TRUE(model.isModified());
}

// An angle of 0 means not measured. The fit runs over the circle numbers, which are the row
// numbers from 1, and the lengths take no part in it. Each setData refits, so the state is checked
// after every new angle.
TEST(FocusTableModel, TheThirdMeasuredAngleFitsTheParabolaThatNumpyFits)
{
    CFocus2DMeasureTableModel model;
    model.m_editableColumns.insert(1);
    model.fromText(focusText({{100, 0}, {110, 0}, {120, 0}, {130, 0}, {140, 0}}));
    const std::vector<double> angles = {20.5, 31.0, 47.125, 58.0, 81.75};
    Rows measured;
    for (int row = 0; row < 5; ++row) {
        ASSERT_TRUE(model.setData(model.index(row, 1), angles[size_t(row)]));
        // The expected x value is the circle number, not the length: the first point is (1, 20.5),
        // although its length is 100.
        measured.emplace_back(row + 1, angles[size_t(row)]);
        // Row index 2 brings the third angle, and three points are the fewest that determine a
        // parabola.
        const bool fitted = row >= 2;
        EXPECT_EQ(model.isRegressionValid(), fitted) << row + 1 << " measured";
        EXPECT_EQ(display(model, 0, 3).isEmpty(), !fitted) << row + 1 << " measured";
        if (fitted) {
            EXPECT_TRUE(sameFit(model.coefficients(), numpyParabola(measured))) << row + 1 << " measured";
        } else {
            // Without a fit the two roles differ: the display is empty, while the edit role and
            // regressionAt() give 0.
            EXPECT_EQ(model.data(model.index(0, 3), Qt::EditRole).toDouble(), 0.0);
            EXPECT_EQ(model.regressionAt(3.0), 0.0);
        }
    }
    // Column 3 shows the fitted angle at the row's circle number.
    const QVector<double> c = model.coefficients();
    // Row index 3 is circle 4, hence the factors 4 and 16. The C locale keeps the decimal point
    // independent of the machine's settings.
    EXPECT_EQ(display(model, 3, 3), TLV_Common::CMathUtil::doubleToString(c[0] + c[1] * 4 + c[2] * 16, 3, QLocale::c()));

    // An angle set back to 0 takes its row out of the fit.
    ASSERT_TRUE(model.setData(model.index(1, 1), 0.0));
    // The remaining points keep their circle numbers 1, 3, 4 and 5; closing the gap to 1, 2, 3, 4
    // would give another parabola.
    EXPECT_TRUE(sameFit(model.coefficients(), numpyParabola({{1, 20.5}, {3, 47.125}, {4, 58.0}, {5, 81.75}})));
    // Afterwards just circle 5 has an angle, too few points for a fit.
    for (int row : {0, 2, 3})
        ASSERT_TRUE(model.setData(model.index(row, 1), 0.0));
    EXPECT_FALSE(model.isRegressionValid());
}

// ---- Z-mapping table

struct CZMapText
{
    const char* name;
    const char* text;
    Rows rows;
    int errorBoxes;
};

// The same rules for lines and row counts as in the focus text, without a common section. In the
// malformed case "1=" has one part and "2=2=2" has three, so both values become 0 and two boxes
// appear.
TEST(ZMappingTableModel, ReadsTheZMappingTextAsTheControllerMayWriteIt)
{
    const std::vector<CZMapText> cases = {
        {"fewer translators than lengths", "[Length]\n1=100\n2=110\n3=120\n\n[Translator]\n1=-5\n2=-3\n", {{100, -5}, {110, -3}, {120, 0}}, 0},
        {"names in any case", "[LENGTH]\n1=100\n[translator]\n1=2.5\n", {{100, 2.5}}, 0},
        {"no length section", "[Translator]\n1=2\n2=3\n", {}, 0},
        {"surplus translators are dropped", "[Length]\n1=1\n[Translator]\n1=2\n2=3\n", {{1, 2}}, 0},
        {"malformed lines", "[Length]\n1=\n2=5\n[Translator]\n1=1\n2=2=2\n", {{0, 1}, {5, 0}}, 2},
    };
    for (const CZMapText& c : cases) {
        CZMappingTableModel model;
        WizardSteps::CModalBoxes boxes;
        model.fromText(QString::fromLatin1(c.text));
        EXPECT_EQ(rowsOf(model), c.rows) << c.name;
        EXPECT_TRUE(model.isModified()) << c.name;
        ASSERT_EQ(boxes.shown().size(), c.errorBoxes) << c.name;
        for (const auto& box : boxes.shown())
            EXPECT_EQ(box, qMakePair(QStringLiteral("Error"), QString::fromLatin1(kErrorText))) << c.name;
    }
}

TEST(ZMappingTableModel, WritesTheZMappingTextThatItReadsBackByteForByte)
{
    CZMappingTableModel model;
    model.fromText(QStringLiteral("[Length]\n1=100\n2=150\n[Translator]\n1=-12.5\n2=3\n"));
    // Here an empty line follows the last section too, unlike in the focus text, which ends with
    // its last angle.
    EXPECT_EQ(model.toText().toStdString(), "[Length]\n1=100.000\n2=150.000\n\n[Translator]\n1=-12.500\n2=3.000\n\n");
    CZMappingTableModel second;
    second.fromText(model.toText());
    EXPECT_EQ(second.toText(), model.toText());
    model.fromText(QString());
    EXPECT_EQ(model.rowCount(), 0);
    // An emptied table still writes both headers, each with its empty line.
    EXPECT_EQ(model.toText().toStdString(), "[Length]\n\n[Translator]\n\n");
}

TEST(ZMappingTableModel, LengthAndTranslatorAreEditableAndEveryEditRefitsEveryDeviation)
{
    CZMappingTableModel model;
    // On the parabola t = 0.01 (l - 200)² - 30: the fit goes through the points.
    model.fromText(QStringLiteral("[Length]\n1=180\n2=200\n3=230\n[Translator]\n1=-26\n2=-30\n3=-21\n"));
    // Three points determine the parabola exactly, for example 0.01 * 20² - 30 = -26 at 180, so
    // what is left is rounding noise far below the third decimal.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(display(model, row, 2), QStringLiteral("0.000")) << row;
    // A rounding error below zero shows no sign.
    EXPECT_EQ(valueText(-0.0004), QStringLiteral("0.000"));
    // -0.0006 rounds to a thousandth and keeps its sign, whereas -0.0004 rounds to zero and loses
    // it.
    EXPECT_EQ(valueText(-0.0006), QStringLiteral("-0.001"));
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(bool(model.flags(model.index(0, column)) & Qt::ItemIsEditable), column < 2) << column;
    EXPECT_EQ(model.flags(model.index(0, 2)), Qt::NoItemFlags);

    // Unchanged values are accepted without a change; the deviation takes no value.
    model.clearModified();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // This model answers true to an unchanged value where the focus model answers false. In both,
    // neither the signal nor the flag follows.
    EXPECT_TRUE(model.setData(model.index(1, 1), -30.0));
    EXPECT_FALSE(model.setData(model.index(1, 2), 5.0));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(display(model, 1, 1), QStringLiteral("-30.000"));

    // A fourth point off the parabola, then one corrected translator: every deviation moves.
    model.fromText(QStringLiteral("[Length]\n1=180\n2=200\n3=230\n4=250\n[Translator]\n1=-26\n2=-30\n3=-21\n4=-2\n"));
    QStringList before;
    for (int row = 0; row < 4; ++row)
        before << display(model, row, 2);
    // At length 250 the parabola gives 0.01 * 50² - 30 = -5. The edit puts the fourth point back
    // on it, so all four deviations go to 0.000 from the values that -2 caused.
    EXPECT_TRUE(model.setData(model.index(3, 1), -5.0));
    // The spy has been counting since before the reload, so a count of 1 also shows that fromText
    // emits no dataChanged.
    EXPECT_EQ(changed.count(), 1);
    for (int row = 0; row < 4; ++row)
        EXPECT_NE(display(model, row, 2), before.at(row)) << row;
    EXPECT_TRUE(model.setData(model.index(0, 0), 175.0));
    EXPECT_EQ(rowsOf(model)[0], std::make_pair(175.0, -26.0));
    EXPECT_TRUE(model.isModified());
}

TEST(ZMappingTableModel, TheParabolaIsNumpysAndNeedsThreeRows)
{
    // Six points that lie on no common parabola, so the least-squares solution itself is tested.
    // Their values are short enough for arg() to write them in full, and model and numpy get the
    // same numbers.
    const Rows points = {{212.5, -31.25}, {230.0, -20.5}, {247.5, -6.0}, {265.0, 12.75}, {282.5, 30.0}, {300.0, 58.5}};
    CZMappingTableModel model;
    QString lengths;
    QString translators;
    for (size_t i = 0; i < points.size(); ++i) {
        lengths += QStringLiteral("%1=%2\n").arg(i + 1).arg(points[i].first);
        translators += QStringLiteral("%1=%2\n").arg(i + 1).arg(points[i].second);
    }
    model.fromText(QStringLiteral("[Length]\n%1[Translator]\n%2").arg(lengths, translators));
    // Stops the test here if there is no fit, because the coefficients are indexed below.
    ASSERT_TRUE(model.isRegressionValid());
    EXPECT_TRUE(sameFit(model.coefficients(), numpyParabola(points)));
    const QVector<double> c = model.coefficients();
    // The deviation is the entered translator minus the fitted one. The fit runs over the length
    // itself, 247.5 for this row, and not over a row number as in the focus table.
    const double deviation = points[2].second - (c[0] + c[1] * points[2].first + c[2] * points[2].first * points[2].first);
    EXPECT_EQ(display(model, 2, 2), TLV_Common::CMathUtil::doubleToString(deviation, 3, QLocale::c()));

    // The model had a valid fit a moment ago; loading two rows has to discard it and not keep the
    // old coefficients.
    model.fromText(QStringLiteral("[Length]\n1=100\n2=120\n[Translator]\n1=3\n2=4\n"));
    EXPECT_FALSE(model.isRegressionValid());
    EXPECT_TRUE(display(model, 0, 2).isEmpty());
    EXPECT_EQ(model.data(model.index(0, 2), Qt::EditRole).toDouble(), 0.0);
}

} // namespace
