/*
 * Tests the table model without any widget: 64 x 64 cells that store 16-bit values and are shown
 * and entered as percentages. Texts come from a Python program as well as from the model, so a
 * mistake shared by the model's reader and writer cannot cancel itself out. Signal spies check
 * that a bulk change is announced once and that refused input is not announced at all. The
 * interpolation tests work out their expected values with whole-number steps, just as the cells
 * hold them.
 */
#include "QorWidgets/lut/LutModel.h"

#include <QColor>
#include <QFont>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Table texts written by an independent writer.
QString pythonText(const QString& program)
{
    // Needs python3 on the search path. The output is collected after the process has ended; a
    // start failure or a timeout is reported here.
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), program});
    EXPECT_TRUE(python.waitForFinished(60000));
    return QString::fromUtf8(python.readAllStandardOutput());
}

// The ramp with row 5 all 7, and malformed variants of it, written once by
// an independent writer.
const QJsonObject& pythonTexts()
{
    // Being static, the program runs once, on first use, and the tests share its result. The raw
    // string passes \n on as two characters, which Python then reads as a line end. changed()
    // replaces just the first match in line i: '1040' is the value of column 1, and removing the
    // first '0;' leaves 63 values.
    static const QJsonObject texts = QJsonDocument::fromJson(pythonText(QStringLiteral(R"(
import json, sys
ramp = [';'.join(str(c * 65535 // 63) for c in range(64)) for r in range(64)]
ramp[5] = ';'.join(['7'] * 64)
def text(lines): return ''.join(l + '\n' for l in lines)
def changed(i, old, new): l = list(ramp); l[i] = l[i].replace(old, new, 1); return text(l)
json.dump({'ramp': text(ramp),
           '63 lines': text(ramp[:63]),
           '65 lines': text(ramp + ramp[:1]),
           'bad value in the last line': changed(63, '1040', '1x40'),
           'value above 65535': changed(63, '1040', '70000'),
           'signed value': changed(63, '1040', '+1040'),
           '63 values': changed(63, '0;', ''),
           'empty value': changed(40, ';1040;', ';;')}, sys.stdout)
)")).toUtf8()).object();
    return texts;
}

QString rampText(const QString& name = QStringLiteral("ramp"))
{
    // An unknown name gives an empty string instead of an error, so callers have to check for
    // that.
    return pythonTexts().value(name).toString();
}

std::vector<quint16> values(const CLutModel& model)
{
    std::vector<quint16> result;
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column)
            result.push_back(model.value(row, column));
    return result;
}

void expectDefaultRamp(const CLutModel& model)
{
    // Whole-number division: column 1 gives 1040, column 62 gives 64494 and column 63 exactly
    // 65535, the same in each row.
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column)
            ASSERT_EQ(model.value(row, column), column * 65535 / 63) << row << "," << column;
}

} // namespace

TEST(LutModel, DefaultRampTextAndHeaders)
{
    CLutModel model;
    expectDefaultRamp(model);
    const QString text = model.toText();
    const QString firstLine = text.left(text.indexOf('\n') + 1);
    EXPECT_TRUE(firstLine.startsWith("0;1040;2080;3120;"));
    EXPECT_TRUE(firstLine.endsWith(";64494;65535\n"));
    // As many line ends as rows, so the last line is terminated too.
    EXPECT_EQ(text.count('\n'), 64);

    // The axis title stands in the first header alone; the headers after it show just the
    // percentage.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Power\n0.00 %");
    EXPECT_EQ(model.headerData(63, Qt::Horizontal).toString(), "100.00 %");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "1.59 %");
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), "Speed\n0.00 %");
    EXPECT_FALSE(model.headerData(0, Qt::Vertical, Qt::ToolTipRole).isValid());
}

TEST(LutModel, TextRoundTripsARandomTableAndReadsAnIndependentWriter)
{
    CLutModel model;
    QString text;
    for (int row = 0; row < 64; ++row) {
        // bounded(65536) excludes its limit, so the values span the full 0 to 65535.
        QStringList line;
        for (int column = 0; column < 64; ++column)
            line << QString::number(QRandomGenerator::global()->bounded(65536));
        text += line.join(';') + '\n';
    }
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.fromText(text);
    // One signal for the whole table, not one for each of the 4096 cells.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.toText(), text);

    model.fromText(rampText());
    // Row 5 is the row of sevens and row 6 is ramp again, so a shift by one row would show.
    EXPECT_EQ(model.value(5, 63), 7);
    EXPECT_EQ(model.value(6, 62), 64494);
}

TEST(LutModel, MalformedTextsRaiseAndLeaveTheWholeTableUnchanged)
{
    for (const QString& name : pythonTexts().keys()) {
        if (name == "ramp")
            continue;
        CLutModel model;
        model.fromText(rampText());
        const auto before = values(model);
        // Created after the good text was loaded, so it counts nothing but the effect of the bad
        // one.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Makes sure the variant exists, so that a refusal is due to its contents and not to a
        // missing key.
        ASSERT_FALSE(rampText(name).isEmpty());
        EXPECT_THROW(model.fromText(rampText(name)), CLutFormatError) << name.toStdString();
        EXPECT_EQ(values(model), before) << name.toStdString();
        EXPECT_EQ(changed.count(), 0) << name.toStdString();
    }
}

TEST(LutModel, OtherSeparatorReadsNothingOfASemicolonText)
{
    CLutModel model;
    model.setSeparator(",");
    const QString semicolons = rampText();
    const auto before = values(model);
    // Without a comma in it, each line is a single field instead of 64.
    EXPECT_THROW(model.fromText(semicolons), CLutFormatError);
    EXPECT_EQ(values(model), before);
    model.fromText(QString(semicolons).replace(';', ','));
    EXPECT_EQ(model.value(5, 0), 7);
    EXPECT_TRUE(model.toText().startsWith("0,1040,"));
}

TEST(LutModel, GridStepsDecideEditableCells)
{
    CLutModel model;
    const struct {
        int step;
        // The last index is on the grid for every step: 64 passes the end of the table at once and
        // still gives 0 and 63.
        QList<int> indices;
    } cases[] = {{16, {0, 16, 32, 48, 63}}, {64, {0, 63}}, {32, {0, 32, 63}}};
    for (const auto& c : cases) {
        model.setGridStep(c.step);
        int editable = 0;
        for (int row = 0; row < 64; ++row)
            for (int column = 0; column < 64; ++column) {
                // Both the row and the column must be on the grid; cell (16, 5) is locked at step
                // 16.
                const bool expected = c.indices.contains(row) && c.indices.contains(column);
                EXPECT_EQ(model.isEditable(row, column), expected) << c.step << ":" << row << "," << column;
                const Qt::ItemFlags flags = model.flags(model.index(row, column));
                EXPECT_EQ(flags.testFlag(Qt::ItemIsEditable), expected);
                EXPECT_EQ(flags.testFlag(Qt::ItemIsEnabled), expected);
                EXPECT_EQ(model.data(model.index(row, column), Qt::BackgroundRole).isValid(), !expected);
                editable += expected;
            }
        // Steps 16, 64 and 32 leave 25, 4 and 9 editable cells.
        EXPECT_EQ(editable, c.indices.size() * c.indices.size());
    }
}

TEST(LutModel, PercentagesEnteredAreStoredAsValues)
{
    CLutModel model;
    const QModelIndex cell = model.index(3, 4);
    QSignalSpy current(&model, &CLutModel::currentElementChanged);
    ASSERT_TRUE(model.setData(cell, 50));
    // Half of 65535 is 32767.5, and the fraction is dropped.
    EXPECT_EQ(model.value(3, 4), 32767);
    EXPECT_EQ(model.data(cell, Qt::DisplayRole).toString(), "50.00");
    EXPECT_EQ(model.data(cell, Qt::ToolTipRole).toString(), "32767");
    EXPECT_EQ(current.count(), 1);
    // Editors may hand over text, so a numeric string is accepted like a number.
    ASSERT_TRUE(model.setData(cell, "100"));
    EXPECT_EQ(model.value(3, 4), 65535);
    // Above 100 % the 16-bit value would wrap (150 % to 32766): refused, and
    // nothing is announced.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    current.clear();
    // 100.01 is barely over the limit and "abc" is no number; in both cases the 65535 from before
    // must remain.
    for (const QVariant& refused : {QVariant(-1), QVariant(100.01), QVariant(150), QVariant("abc")}) {
        EXPECT_FALSE(model.setData(cell, refused)) << refused.toString().toStdString();
        EXPECT_EQ(model.value(3, 4), 65535);
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(current.count(), 0);
    EXPECT_FALSE(model.setData(QModelIndex(), 5));
}

TEST(LutModel, CurrentElementHighlightsItsRowAndColumn)
{
    CLutModel model;
    model.setCurrentElement(2, 7);
    // Cell (2, 30) shares the row of the current element, (40, 7) shares its column, and (40, 30)
    // shares neither.
    EXPECT_EQ(model.data(model.index(2, 30), Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkBlue));
    EXPECT_EQ(model.data(model.index(40, 7), Qt::FontRole).value<QFont>().weight(), 75);
    EXPECT_FALSE(model.data(model.index(40, 30), Qt::FontRole).isValid());
}

TEST(LutModel, LinearFillAroundAnEditedCell)
{
    CLutModel model;
    model.fromText(QString(QStringLiteral("0;").repeated(63) + "0\n").repeated(64));
    // Leaves 0 and 63 as the only grid points of a row, so editing the last cell affects the whole
    // row.
    model.setGridStep(64);
    model.setData(model.index(0, 63), 100);
    model.interpolateAround(model.index(0, 63));
    // The step is 65535 / 63 = 1040, rounded down. Cell 62 therefore holds 64480, and the last
    // step is 1055 instead of 1040, because the edited end cell keeps its exact value.
    for (int k = 0; k < 63; ++k)
        ASSERT_EQ(model.value(0, k), k == 62 ? 64480 : 1040 * k) << k;
    EXPECT_EQ(model.value(0, 63), 65535);
}

TEST(LutModel, InterpolateAllAtTheCoarsestGrid)
{
    CLutModel model;
    // Fills the table with fives, so that a cell the interpolation forgets is easy to tell from a
    // computed one.
    model.fromText(QString(QStringLiteral("5;").repeated(63) + "5\n").repeated(64));
    model.setGridStep(64);
    model.setData(model.index(0, 0), 0);
    model.setData(model.index(0, 63), 100);     // 65535
    model.setData(model.index(63, 0), 50);      // 32767
    model.setData(model.index(63, 63), 0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.interpolateAll();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.value(0, 0), 0);
    EXPECT_EQ(model.value(0, 63), 65535);
    EXPECT_EQ(model.value(63, 0), 32767);
    EXPECT_EQ(model.value(63, 63), 0);
    EXPECT_EQ(model.value(0, 10), 10400);
    // The step down the first column is 32767 / 63 = 520, which gives 5200 in row 10.
    EXPECT_EQ(model.value(10, 0), 10 * (32767 / 63));
    // A falling edge subtracts the rounded step: 65535 - 10 * 1040 = 55135.
    EXPECT_EQ(model.value(10, 63), 65535 - 10 * (65535 / 63));
    EXPECT_EQ(model.value(63, 10), 32767 - 10 * (32767 / 63));
    // Inner rows run linearly from their first to their last cell.
    const int first = model.value(20, 0);
    // The ends of row 20 are no grid points; they come from interpolating columns 0 and 63. With
    // the column steps 520 and 1040 they are 10400 and 44735, so the row rises by 545 per cell.
    const int last = model.value(20, 63);
    const int step = std::abs(last - first) / 63;
    for (int k = 1; k < 63; ++k)
        ASSERT_EQ(model.value(20, k), last >= first ? first + step * k : first - step * k) << k;
}
