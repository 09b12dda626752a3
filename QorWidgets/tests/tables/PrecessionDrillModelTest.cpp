/*
 * Checks the precession drill model and its row items on their own, without a widget or a
 * controller. Rows go out as STATE text or CSV and come back through the matching reader, with
 * xmllint and python3 as independent judges of the output. Two rules run through the tests: the
 * model holds a radius at 1000 times the number in the text or file, and an attribute missing from
 * a STATE counts as calculated in the model only while its row is neither first nor last. Failure
 * messages, Qt's model contract and tooltips are covered as well.
 */
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/tables/PrecessionDrillModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>

namespace {

// fromStateElement hands over a raw pointer that the caller owns, so it goes straight into a
// unique_ptr. The result is null when the text is not a STATE element.
std::unique_ptr<CPrecessionDrillItem> readState(const QString& text)
{
    return std::unique_ptr<CPrecessionDrillItem>(CPrecessionDrillItem::fromStateElement(text));
}

QString runTool(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Ends the tool's standard input; a script that reads to the end of its input would otherwise
    // wait until the time limit.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    // Output comes first, then errors, then the exit code if it is not 0. An empty result
    // therefore means silent success, and a failed run shows its reason in the comparison.
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())
           + (process.exitCode() == 0 ? QString() : QStringLiteral(" exit %1").arg(process.exitCode()));
}

TEST(PrecessionDrillWriter, WritesDefaultRowEmptyModelAndCsvLine)
{
    CPrecessionDrillModel model;
    EXPECT_EQ(model.toSpiroText(), "<SPIRO n=\"0\"></SPIRO>");
    CPrecessionDrillItem item;
    EXPECT_EQ(item.toStateElement(),
              "<STATE revs=\"0\" rad1=\"0\" pha1=\"0\" rot1=\"0\" rad2=\"0\" pha2=\"0\" rot2=\"180\" z=\"0\" a=\"0\"/>");
    // The CSV fields keep the attribute order, which puts the 180 of rot2 in seventh place, and
    // the line ends with a semicolon after the ninth field.
    EXPECT_EQ(item.toCsvLine(), "0;0;0;0;0;0;180;0;0;\n");
}

TEST(PrecessionDrillWriter, NumbersKeepFifteenDigitsAndLocaleIndependence)
{
    QLocale previous;
    // German writes decimals with a comma. Both settings are changed because Qt formats by QLocale
    // and the C library by setlocale; the written and the shown text must keep the point under
    // both.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    struct Case
    {
        double rad1;
        const char* written;
        const char* shown;
    };
    // rad1 is written as a thousandth and shown with three decimals: 25 gives 0.025 and "25.000".
    // 1e-4 is written as 1e-07 yet shown as 0.000, so the display rounds while the text keeps the
    // value.
    for (const Case& c : {Case{25, "0.025", "25.000"}, Case{1234.567, "1.234567", "1234.567"},
                          Case{1e9, "1e+06", "1000000000.000"}, Case{-0.5, "-0.0005", "-0.500"},
                          Case{1e-4, "1e-07", "0.000"}}) {
        CPrecessionDrillItem item;
        item.setRad1(c.rad1);
        const QString element = item.toStateElement();
        EXPECT_EQ(CPrecessionDrillItem::attributeValue(element, "rad1"), c.written) << c.written;
        auto back = readState(element);
        ASSERT_TRUE(back);
        // Scaling by 1000 and back may change the last bits, hence the comparison that tolerates a
        // few units in the last place.
        EXPECT_DOUBLE_EQ(back->getRad1(), c.rad1);
        CPrecessionDrillModel model;
        model.appendItem(*back);
        EXPECT_EQ(model.index(0, 1).data().toString(), c.shown);
    }
    // 1e6 switches to exponent form, while 180 and 123456.789 stay plain with all their digits.
    EXPECT_EQ(CPrecessionDrillItem::numberText(1e6), "1e+06");
    EXPECT_EQ(CPrecessionDrillItem::numberText(180), "180");
    EXPECT_EQ(CPrecessionDrillItem::numberText(123456.789), "123456.789");
    // Both settings are process-wide, so they are set again for the tests that run after this one.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(previous);
}

TEST(PrecessionDrillWriter, SpiroTextIsWellFormedXml)
{
    CPrecessionDrillModel model;
    for (int i = 0; i < 3; ++i) {
        CPrecessionDrillItem item;
        item.setRevs(i + 1);
        item.setAdd2(QStringLiteral("<&\""));
        model.appendItem(item);
    }
    // Column 3 is rot1. The call comes after the loop because row 1 is a middle row only once a
    // third row follows it.
    model.toggleCalculated(model.index(1, 3));
    const QByteArray text = model.toSpiroText().toUtf8();
    EXPECT_EQ(runTool("xmllint", {"--noout", "-"}, text), "");
    // An independent reader: three states, the middle one without rot1.
    const QString script = QStringLiteral(
        "import sys, xml.etree.ElementTree as E\n"
        "r = E.fromstring(sys.stdin.read())\n"
        "print(r.tag, r.get('n'), [sorted(s.attrib) == sorted(['revs','rad1','pha1','rot1','rad2','pha2','rot2','z','a']) "
        "for s in r.findall('STATE')], [s.get('revs') for s in r], end='')\n");
    // False stands for the middle state, which has eight of the nine attributes. True requires
    // exactly the nine names, so the add2 value set above is not written as an attribute.
    EXPECT_EQ(runTool("python3", {"-c", script}, text), "SPIRO 3 [True, False, True] ['1', '2', '3']");
}

TEST(PrecessionDrillReader, ReadsAttributesByExactName)
{
    // zm stands before z and am before a, so a reader that matched only the beginning of a name
    // would take AM for z.
    auto zFirst = readState("<STATE revs=\"1\" zm=\"AM\" z=\"5\" am=\"RP\" a=\"7\"/>");
    ASSERT_TRUE(zFirst);
    EXPECT_EQ(zFirst->getZ(), 5);
    EXPECT_EQ(zFirst->getA(), 7);
    EXPECT_FALSE(zFirst->isCalculated(7));
    EXPECT_FALSE(zFirst->isCalculated(8));
    EXPECT_EQ(zFirst->getZm(), "AM");

    // REVS in capitals is a different name and does not replace the 2. Columns 1 to 8 have no
    // attribute here and count as calculated.
    auto twice = readState("<STATE revs=\"2\" REVS=\"9\"/>");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->getRevs(), 2);
    EXPECT_FALSE(twice->isCalculated(0));
    for (int c = 1; c < 9; ++c)
        EXPECT_TRUE(twice->isCalculated(c)) << c;

    // Several spellings at once: single quotes are not read, so rad1 stays 0; blanks around the
    // equals sign are accepted; a decimal comma gives 1.5; and the escaped quotes inside rot2 do
    // not disturb z or a.
    auto quoted = readState("  <STATE rad1='5' z = \"5\" a=\"1,5\" rot2=\"x=\\\"3\\\"\"/>");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->getRad1(), 0);
    EXPECT_EQ(quoted->getZ(), 5);
    EXPECT_EQ(quoted->getA(), 1.5);
    // A name inside a value is not an attribute.
    auto inside = readState("<STATE ADD2=\" revs=&quot;4\" a=\"2\"/>");
    ASSERT_TRUE(inside);
    EXPECT_TRUE(inside->isCalculated(0));
    EXPECT_EQ(inside->getA(), 2);

    // The tag name is case-sensitive, and a SPIRO element is not taken for a state.
    EXPECT_FALSE(readState("<state revs=\"1\"/>"));
    EXPECT_FALSE(readState("<SPIRO n=\"1\">"));
    // A value without its closing quote yields an empty text rather than the rest of the input.
    EXPECT_EQ(CPrecessionDrillItem::attributeValue("<STATE rad1=\"5", "rad1"), "");
}

// All three rows lack the same attributes, so only their position differs: the gap in column 2
// shows "Calculated" in row 1 but 0.000 in rows 0 and 2.
TEST(PrecessionDrillReader, MissingAttributesAreCalculatedOnMiddleRowsOnly)
{
    CPrecessionDrillModel model;
    for (const char* text : {"<STATE revs=\"0\" rad1=\"1\"/>", "<STATE revs=\"3\" rad1=\"2\"/>",
                             "<STATE revs=\"4\" rad1=\"3\"/>"}) {
        auto item = readState(text);
        model.appendItem(*item);
    }
    const QModelIndex middle = model.index(1, 2);
    EXPECT_TRUE(model.isCalculated(middle));
    EXPECT_EQ(model.data(middle).toString(), "Calculated");
    EXPECT_TRUE(model.flags(middle) & Qt::ItemIsSelectable);
    EXPECT_FALSE(model.flags(middle) & Qt::ItemIsEditable);
    for (int row : {0, 2}) {
        const QModelIndex edge = model.index(row, 2);
        EXPECT_EQ(model.data(edge).toString(), "0.000");
        EXPECT_TRUE(model.flags(edge) & Qt::ItemIsEditable);
    }
    // revs of the first row is fixed: the cell can be neither selected nor edited.
    EXPECT_EQ(model.flags(model.index(0, 0)), Qt::NoItemFlags);
    // The edge rows are written whole, the middle row without its missing values.
    const QString text = model.toSpiroText();
    EXPECT_TRUE(text.startsWith("<SPIRO n=\"3\"><STATE revs=\"0\" rad1=\"1\" pha1=\"0\""));
    EXPECT_TRUE(text.contains("<STATE revs=\"3\" rad1=\"2\"/>"));
    // setData succeeds although the cell is not flagged editable, and the number replaces the
    // calculated state.
    EXPECT_TRUE(model.setData(middle, 4.0));
    EXPECT_EQ(model.data(middle, Qt::EditRole).toDouble(), 4.0);
}

TEST(PrecessionDrillCsv, ImportsAndExportsSemicolonLines)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.csv");
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first line has nine fields without a closing semicolon and is accepted, the second has
    // eight and is skipped, the third has a decimal comma and a closing semicolon. Two rows
    // result, and the default row added beforehand is gone.
    file.write("1;2;3;4;5;6;7;8;9\n1;2;3;4;5;6;7;8\n1,5;0.25;0;0;0;0;180;0;0;\n");
    file.close();

    CPrecessionDrillModel model;
    model.addDefaultRow();
    model.readCsvFile(in);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.item(0).getRad1(), 2000);
    EXPECT_EQ(model.item(0).getA(), 9);
    EXPECT_EQ(model.item(1).getRevs(), 1.5);
    // Imported rows have empty zm and am, whereas a newly made item starts with AM in zm.
    EXPECT_EQ(model.item(1).getZm(), "");
    EXPECT_EQ(model.item(1).getAm(), "");
    EXPECT_EQ(CPrecessionDrillItem().getZm(), "AM");

    const QString out = dir.filePath("out.csv");
    model.writeCsvFile(out);
    const QString script = QStringLiteral(
        "import csv, sys\n"
        "rows = list(csv.reader(open(sys.argv[1], newline=''), delimiter=';'))\n"
        "print(rows, end='')\n");
    // The empty tenth field comes from the closing semicolon. The 1,5 that was read with a comma
    // goes out with a point.
    EXPECT_EQ(runTool("python3", {"-c", script, out}),
              "[['1', '2', '3', '4', '5', '6', '7', '8', '9', ''], ['1.5', '0.25', '0', '0', '0', '0', '180', '0', '0', '']]");
    // Opened without QIODevice::Text, so a carriage return in the file would not be filtered out.
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains('\r'));
}

TEST(PrecessionDrillCsv, ReportsFilesThatCannotBeOpened)
{
    QStringList messages;
    // The context object of the connection. Declared after messages, it is destroyed first and
    // ends the connection, so a message sent by a later test cannot reach a dead list.
    QObject receiver;
    QObject::connect(CWidgetsMessageHandler::instance(), &CWidgetsMessageHandler::newMessage, &receiver,
                     [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString name, QString caller,
                         TLV_Common::TMessageParameters) { messages << name + " " + caller; });
    QTemporaryDir dir;
    CPrecessionDrillModel model;
    model.addDefaultRow();
    model.readCsvFile(dir.filePath("missing.csv"));
    // The failed read leaves the existing row alone.
    EXPECT_EQ(model.rowCount(), 1);
    // The parent folders do not exist and opening a file does not create them, so the write fails.
    model.writeCsvFile(dir.filePath("no/such/folder.csv"));
    EXPECT_EQ(messages, QStringList({"QWL_FileOpenFailed CPrecessionDrillModel::readCsvFile()",
                                     "QWL_FileOpenFailed CPrecessionDrillModel::writeCsvFile()"}));
}

TEST(PrecessionDrillModel, BehavesAsAQtModel)
{
    CPrecessionDrillModel model;
    // Attached while the model is still empty, so it watches the changes below; Fatal aborts the
    // program at the first broken rule.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // An empty model refuses insertRows(); here addDefaultRow() makes the first row.
    EXPECT_FALSE(model.insertRows(0, 1));
    model.addDefaultRow();
    EXPECT_TRUE(model.insertRows(0, 2));
    EXPECT_EQ(model.rowCount(), 3);
    model.setData(model.index(2, 0), 3.0);
    EXPECT_TRUE(model.swapRows(2, 1));
    EXPECT_EQ(model.item(1).getRevs(), 3);
    EXPECT_TRUE(model.swapRows(0, 2));
    // With three rows, index 3 is past the end, and removing two rows from row 2 on would reach
    // past it too. Both calls are refused.
    EXPECT_FALSE(model.swapRows(1, 3));
    EXPECT_FALSE(model.removeRows(2, 2));
    // Row 2 is the last, so inserting after it appends and gives four rows. There is no row 4 to
    // insert after, so the next call fails.
    EXPECT_TRUE(model.insertItemAfter(2, CPrecessionDrillItem()));
    EXPECT_FALSE(model.insertItemAfter(4, CPrecessionDrillItem()));
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toInt(), 1);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Radius\nin xy\nplane\nin µm"));
    // The two roles after Qt::UserRole give the column's minimum and maximum: z starts at -999 and
    // a radius ends at 5000.
    EXPECT_EQ(model.data(model.index(1, 7), Qt::UserRole + 1).toDouble(), -999);
    EXPECT_EQ(model.data(model.index(1, 1), Qt::UserRole + 2).toDouble(), 5000);
    // 130 is Qt::AlignRight (2) plus Qt::AlignVCenter (128).
    EXPECT_EQ(model.data(model.index(1, 1), Qt::TextAlignmentRole).toInt(), 130);
    EXPECT_EQ(model.data(model.index(1, 1)).type(), QVariant::ByteArray);
    model.clearRows();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(PrecessionDrillModel, ToolTipsCarryHelpHotkeysAndEscapedValues)
{
    CPrecessionDrillModel model;
    CPrecessionDrillItem item;
    item.setRad1(25);
    // Markup and a placeholder in one value: the row tooltip must escape the tags and keep %1 as
    // plain text instead of filling it in. The percent sign that follows the value in the expected
    // ending is added by the tooltip.
    item.setAdd2(QStringLiteral("<b>%1</b>"));
    model.appendItem(item);
    const QString cell = QString::fromUtf8(model.data(model.index(0, 3), Qt::ToolTipRole).toByteArray());
    EXPECT_EQ(cell, "<HTML><DIV>Specifies the orientation of the\ndrilled ellipse in the XY plane.</DIV><DIV>Use one of "
                    "the following hotkeys to perform extended actions:<TABLE><TR><TD>Ctrl + Up</TD><TD>Move current "
                    "row up</TD></TR><TR><TD>Ctrl + Down</TD><TD>Move current row down</TD></TR><TR><TD>Ctrl + "
                    "Return</TD><TD>Add row</TD></TR><TR><TD>Alt + Up</TD><TD>Copy current row</TD></TR><TR><TD>Alt + "
                    "Down</TD><TD>Paste last copied row</TD></TR><TR><TD>Ctrl + E</TD><TD>Export to "
                    "CSV-File</TD></TR><TR><TD>Ctrl + I</TD><TD>Import from CSV-File</TD></TR></TABLE></DIV></HTML>");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString(), CPrecessionDrillModel::columnHelpText(3));
    const QString row = model.headerData(0, Qt::Vertical, Qt::ToolTipRole).toString();
    EXPECT_TRUE(row.contains(QString::fromUtf8("<td>25µm</td>"))) << row.toStdString();
    EXPECT_TRUE(row.contains("<td>180&deg;</td>"));
    EXPECT_TRUE(row.endsWith("<td><b>ADD2</b></td><td>&lt;b&gt;%1&lt;/b&gt;%</td></tr></table>")) << row.toStdString();
    // Row 1 does not exist in this one-row model, so it has no tooltip.
    EXPECT_FALSE(model.headerData(1, Qt::Vertical, Qt::ToolTipRole).isValid());
}

} // namespace
