/*
 * Drives a table model bound to a raw lines node and checks both its ends: the cells, signals and
 * undo texts it produces, and the bytes that reach a simulated controller. The fixture loads a
 * known value, binds the model with setNodeHandles() and keeps spies on its resets and info texts.
 * An edit runs from the model over the host's undo stack to the node; the test then waits for the
 * value to come back and calls setNodeHandles() again in place of a notification. The reset count
 * tells the model's own returning value from one written elsewhere.
 */
#include "QorWidgets/tables/QorRawLinesTableModel.h"

#include "QorWidgets/commands/SetNodeBinValueCommand.h"
#include "QorWidgets/interfaces/ApplicationOptionsReader.h"
#include "QorWidgets/interfaces/ControllerObjectReader.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "TLV_Common/messages/ReportedSender.h"
#include "Vectane/document/RawLines.h"
#include "support/RawLinesNodeFixture.h"
#include "vectorfiles/RawLinesHelperTesting.h"
#include "vectorfiles/RawLinesTestWords.h"

#include <TestSupport/TemporaryFolder.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace RawLinesTestWords;
using RawLinesHelperTesting::MessageCollector;

namespace {


// A path of three points without pen, two dots in pen 5, a path of one line.
Words initialWords()
{
    // Gives seven rows: 0 to 2 are the first path, 3 and 4 the dots, 5 and 6 the second path. The
    // two words of the pen selection make no row; they show up as the pen of the dots. Row
    // numbers, counts and undo texts in the tests are tied to this order, so a point added here
    // shifts them.
    Words w;
    appendCommand(w, kMove, {1234.5f, 2, 3});
    appendCommand(w, kLine, {4, 5, 6});
    appendCommand(w, kLine, {7, 8, 9});
    w.push_back(kPen);
    w.push_back(5);
    appendCommand(w, kDot, {20, 20, 0});
    appendCommand(w, kDot, {30, 30, 0});
    appendCommand(w, kMove, {0, 0, 0});
    appendCommand(w, kLine, {1, 1, 0});
    return w;
}

// The program's host object: its undo stack, its option set and its object
// for the controller, which names the controller in messages.
class OptionsHost : public FrameProxyTesting::TestHost,
                    public IApplicationOptionsReader,
                    public IControllerObjectReader
{
    Q_OBJECT
    Q_INTERFACES(IUndoStack IApplicationOptionsReader IControllerObjectReader)

public:
    TLV_Common::CApplicationOptions* getApplicationOptions() override { return options; }
    QObject* getControllerObject(HController handle) override
    {
        // Hands out a plain pointer while the host keeps the ownership, so the object can be gone
        // at the next call. With controller still unset the answer is null for every handle.
        return handle == controllerHandle ? controller.get() : nullptr;
    }

    // Null until a test sets it; the tests that call optimize() do so before the call.
    TLV_Common::CApplicationOptions* options = nullptr;
    HController controllerHandle = TLV_INVALID_HANDLE_VALUE;
    std::unique_ptr<TLV_Common::CReportedSender> controller;
};

// Holds one model on the node kData. No table widget passes notifications on here, so after a
// change of the node a test waits for the cached value and calls setNodeHandles() itself; without
// that call the model keeps showing its earlier lines.
class RawLinesTableModelTest : public RawLinesNodeTesting::RawLinesNodeTest
{
protected:
    void SetUp() override
    {
        setUpNodes(controllerBytes(initialWords()));
        model = new QorRawLinesTableModel(&table);
        model->setWidgetHost(&host);
        // Both spies have to exist before the first setNodeHandles(): one test reads the info text
        // that this very call emits. The resets of the first load are then cleared, so that the
        // counts in the tests start at zero.
        resets = std::make_unique<QSignalSpy>(model, &QAbstractItemModel::modelReset);
        infos = std::make_unique<QSignalSpy>(model, &QorRawLinesTableModel::rawLinesInfoChanged);
        model->setNodeHandles(ctrl, node(kData));
        resets->clear();
    }

    QString cell(int row, int column, int role = Qt::DisplayRole) const
    {
        // An invalid QVariant turns into an empty string here, so a cell without a value and a
        // cell with an empty text both compare equal to "".
        return model->data(model->index(row, column), role).toString();
    }
    // The model's raw lines as the node will hold them.
    QByteArray modelBytes() const
    {
        // Serializes a copy, so that taking the expected bytes leaves the lines held by the model
        // alone.
        Vectane::CRawLines copy(*model->rawLines());
        Words words;
        copy.serialize(words);
        return controllerBytes(words);
    }
    // Waits for the node to hold the model's data, then delivers the
    // notification as the table widget does.
    void expectNodeFollows()
    {
        // The expected bytes are taken once, before the waits. The simulator gets the value first
        // and the client's cache follows later, so both are waited for: a setNodeHandles() call
        // before the cache has caught up would hand the model an older value. Called after the
        // model's own edits, this must cause no reset, which the callers check by the reset count.
        const QByteArray expected = modelBytes();
        EXPECT_TRUE(waitFor([&]() { return simulatorValue(kData) == expected; }));
        EXPECT_TRUE(waitForCachedValue(kData, expected));
        model->setNodeHandles(ctrl, node(kData));
    }
    QString lastInfo() const { return infos->isEmpty() ? QString() : infos->last().at(0).toString(); }

    QWidget table;
    OptionsHost host;
    QorRawLinesTableModel* model = nullptr;
    std::unique_ptr<QSignalSpy> resets;
    std::unique_ptr<QSignalSpy> infos;
    TestSupport::TemporaryFolder folder;
};

} // namespace

TEST_F(RawLinesTableModelTest, EmptyNodeGetsANewPathWrittenAsBigEndianWords)
{
    writeAsOtherClient(kData, QByteArray());
    ASSERT_TRUE(waitForCachedValue(kData, QByteArray()));
    model->setNodeHandles(ctrl, node(kData));
    // The tester listens to the model's signals from here on and aborts the test as soon as they
    // contradict the row counts or indexes, so the insert below is checked without further code.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(lastInfo(), "<DIV><TABLE><TR><TD>Paths</TD><TD style=\"text-align: right;\">0</TD></TR>"
                          "<TR><TD>Lines</TD><TD style=\"text-align: right;\">0</TD></TR>"
                          "<TR><TD>Dots</TD><TD style=\"text-align: right;\">0</TD></TR></TABLE></DIV>");

    const size_t before = binWrites().size();
    // An invalid index stands for the start of the table. The new path is one line from 0, 0, 0 to
    // 10, 10, 0 and therefore two rows, both of path 1.
    ASSERT_TRUE(model->addPathAfter(QModelIndex()));
    ASSERT_EQ(model->rowCount(), 2);
    // Column 2 is left out of the texts, so the columns behind it sit one place further left in
    // this array: column 4 reads expected[row][3], which is "10.000" in the second row.
    const char* expected[2][5] = {{"1", "1", "0.000", "0.000", "0.000"}, {"2", "1", "10.000", "10.000", "0.000"}};
    for (int row = 0; row < 2; ++row)
        for (int column : {0, 1, 3, 4, 5})
            EXPECT_EQ(cell(row, column), expected[row][column < 3 ? column : column - 1]) << row << column;
    EXPECT_EQ(lastInfo(), QorRawLinesTableModel::rawLinesInfoText(1, 1, 0));
    EXPECT_EQ(host.stack.text(0), "insert a new line to the node usr.job.Lines..data at row 1.");

    // One write; its bytes read back by Python's struct module.
    ASSERT_TRUE(waitFor([&]() { return binWrites().size() == before + 1; }));
    // The wait above ends with the first write. Only the pause and the second count show that no
    // further write follows it.
    settle();
    ASSERT_EQ(binWrites().size(), before + 1);
    const std::string file = folder.file("written.bin");
    QFile out(QString::fromStdString(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(binWrites().back());
    // Closing flushes the buffered bytes; the Python process started next reads the file by its
    // name and would otherwise find it short.
    out.close();
    const ToolResult python = runTool("/usr/bin/python3", {"-c",
                                                            "import struct,sys\n"
                                                            "b=open(sys.argv[1],'rb').read()\n"
                                                            "print(' '.join(str(w) for w in struct.unpack('>%dH' % (len(b)//2), b)))",
                                                            QString::fromStdString(file)});
    ASSERT_TRUE(python.finished) << python.errors.toStdString();
    // The same line inserted directly into a fresh object gives the words to expect. Python prints
    // the node's bytes as big-endian 16-bit numbers, so a wrong byte order shows as different
    // decimals although the length is right.
    Vectane::CRawLines reference;
    ASSERT_TRUE(reference.insertLine(0, Vectane::TPoint(0, 0, 0), Vectane::TPoint(10, 10, 0)));
    Words words;
    reference.serialize(words);
    QStringList decimal;
    for (unsigned short w : words)
        decimal << QString::number(w);
    EXPECT_EQ(QString::fromLatin1(python.output).trimmed(), decimal.join(' '));
}

TEST_F(RawLinesTableModelTest, CellsShowTheirTextsAndOnlyRealChangesAreWritten)
{
    // Stays alive for the whole test and so watches the later edits too: each setData() must
    // announce its change in a way that fits the model.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model->rowCount(), 7);
    // Two paths, three lines, two dots: the path of three points counts two lines, the path of two
    // points one.
    EXPECT_EQ(lastInfo(), QorRawLinesTableModel::rawLinesInfoText(2, 3, 2));
    // Both sides are compared as text, so 132 matches "132" and QVariant() matches an empty
    // string. The alignments are sums of Qt flags: 132 is 128 for vertically centred plus 4 for
    // horizontally centred, 130 is 128 plus 2 for right. Row 5 belongs to path 2 because the dots
    // in rows 3 and 4 show "-" and are not counted as paths.
    const struct
    {
        int row, column, role;
        QVariant expected;
    } cells[] = {
        {0, 0, Qt::DisplayRole, "1"},        {0, 1, Qt::DisplayRole, "1"},      {0, 3, Qt::DisplayRole, "1234.500"},
        {0, 6, Qt::DisplayRole, QVariant()}, {0, 6, Qt::EditRole, "-1"},        {2, 1, Qt::DisplayRole, "1"},
        {3, 1, Qt::DisplayRole, "-"},        {3, 6, Qt::DisplayRole, "5"},      {3, 2, Qt::ToolTipRole, "Dot"},
        {0, 2, Qt::ToolTipRole, "LineStart"}, {1, 2, Qt::ToolTipRole, "LineJoin"}, {6, 2, Qt::ToolTipRole, "LineEnd"},
        {5, 1, Qt::EditRole, "2"},           {3, 2, Qt::DisplayRole, QVariant()}, {3, 0, Qt::ToolTipRole, QVariant()},
        {0, 2, Qt::TextAlignmentRole, 132},  {0, 6, Qt::TextAlignmentRole, 132}, {0, 0, Qt::TextAlignmentRole, 130},
        {0, 1, Qt::TextAlignmentRole, 130},  {0, 3, Qt::TextAlignmentRole, 130}, {0, 5, Qt::TextAlignmentRole, 130},
    };
    for (const auto& c : cells)
        EXPECT_EQ(model->data(model->index(c.row, c.column), c.role).toString(), c.expected.toString())
            << c.row << "," << c.column << " role " << c.role;
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "X Value\nin mm");
    EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), "Pen Id");
    EXPECT_FALSE(model->headerData(7, Qt::Horizontal).isValid());

    // QIcon has no comparison, so both icons are drawn at one size and the images are compared.
    // The size comes from actualSize(), which keeps the proportions of the picture inside 100 by
    // 20. The check against row 0 shows that the icon depends on the kind of point.
    const QIcon dotIcon = model->data(model->index(3, 2), Qt::DecorationRole).value<QIcon>();
    const QIcon dotSvg(":/resources/images/RawLines/Dot.svg");
    const QSize size = dotSvg.actualSize(QSize(100, 20));
    EXPECT_EQ(dotIcon.pixmap(size).toImage(), dotSvg.pixmap(size).toImage());
    EXPECT_NE(model->data(model->index(0, 2), Qt::DecorationRole).value<QIcon>().pixmap(size).toImage(),
              dotSvg.pixmap(size).toImage());

    // No change, no write: the same X, -1 on a point without pen, a read-only column.
    const size_t writes = binWrites().size();
    // The text "1234.5" differs from the shown "1234.500" but means the stored number, so the
    // model has to compare values and not texts.
    EXPECT_FALSE(model->setData(model->index(0, 3), "1234.5"));
    EXPECT_FALSE(model->setData(model->index(0, 6), -1));
    EXPECT_FALSE(model->setData(model->index(0, 1), "4"));
    EXPECT_EQ(host.stack.count(), 0);

    ASSERT_TRUE(model->setData(model->index(1, 4), "2.25"));
    EXPECT_EQ(host.stack.text(0), "modifying Y coordinate of vertex 2");
    EXPECT_EQ(cell(1, 4), "2.250");
    ASSERT_TRUE(model->setData(model->index(0, 6), 3));
    EXPECT_EQ(cell(0, 6), "3");
    ASSERT_TRUE(model->setData(model->index(0, 6), "-1"));
    EXPECT_EQ(host.stack.text(2), "modifying pen property of vertex 1");
    // The table shows a missing pen as an empty cell and edits it as -1, while the raw lines
    // report it as 65535. All three forms have to agree after the pen is taken away.
    uint16_t pen = 0;
    ASSERT_TRUE(model->rawLines()->getPenNumber(uint32_t(model->opcodeIndexOfRow(0)), pen));
    EXPECT_EQ(pen, 65535);
    EXPECT_EQ(cell(0, 6), "");
    // The last value equals the first: wait for all three.
    EXPECT_TRUE(waitFor([&]() { return binWrites().size() == writes + 3; }));
    expectNodeFollows();
    EXPECT_EQ(resets->count(), 0); // the own writes come back without a reload
    // Repeats the refused edit once the node's value has come back: the returned value must not
    // make an equal X look like a change. The count after the pause is still the three writes from
    // above.
    EXPECT_FALSE(model->setData(model->index(0, 3), "1234.5"));
    settle();
    EXPECT_EQ(binWrites().size(), writes + 3);
}

TEST_F(RawLinesTableModelTest, DeletesRemoveSingleLinePathsWholeAndExactlyOnePath)
{
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    // The end of the single-line path takes its start with it.
    ASSERT_TRUE(model->deleteCurrent(model->index(6, 0)));
    // The arguments of rowsRemoved are parent, first and last, so at(1) and at(2) are the range.
    // Deleting row 6 gives 5 to 6 in one signal, since a path of a single point cannot remain. The
    // undo text counts from 1 and names the row that was asked for, hence row 7.
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0].at(1).toInt(), 5);
    EXPECT_EQ(removed[0].at(2).toInt(), 6);
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_EQ(host.stack.text(0), "delete the vertex at row 7 from the node usr.job.Lines..data.");

    // Any row of the path will do: row 1 lies in the middle and rows 0 to 2 go. What follows are
    // the dots with X 20 and 30, which move up to rows 0 and 1.
    ASSERT_TRUE(model->deletePath(model->index(1, 0)));
    ASSERT_EQ(removed.count(), 2);
    EXPECT_EQ(removed[1].at(1).toInt(), 0);
    EXPECT_EQ(removed[1].at(2).toInt(), 2);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(cell(0, 3), "20.000");
    EXPECT_EQ(cell(1, 3), "30.000");
    EXPECT_EQ(host.stack.text(1), "delete the path at row 2 from the node usr.job.Lines..data.");
    EXPECT_EQ(lastInfo(), QorRawLinesTableModel::rawLinesInfoText(0, 0, 2));

    // Dots are no path; a dot alone goes.
    EXPECT_FALSE(model->deletePath(model->index(0, 0)));
    ASSERT_TRUE(model->deleteCurrent(model->index(0, 0)));
    EXPECT_EQ(model->rowCount(), 1);
    expectNodeFollows();
    EXPECT_EQ(resets->count(), 0);
}

TEST_F(RawLinesTableModelTest, UnsupportedElementBeforeTheRowKeepsRowsPathsAndInsertsRight)
{
    // Made by Python: a single-line path, an unknown three-word element, a path of three points.
    const ToolResult python = runTool(
        "/usr/bin/python3",
        {"-c", "import struct,sys\n"
               "def pt(c,x,y,z): return struct.pack('>H',c)+struct.pack('>fff',x,y,z)\n"
               "b=pt(0x7426,0,0,0)+pt(0x7427,1,0,0)+struct.pack('>HHH',0x3ABC,1,2)\n"
               "b+=pt(0x7426,5,5,0)+pt(0x7427,6,5,0)+pt(0x7427,7,5,0)\n"
               "sys.stdout.buffer.write(b)"});
    ASSERT_TRUE(python.finished && python.exitCode == 0) << python.errors.toStdString();
    writeAsOtherClient(kData, python.output);
    ASSERT_TRUE(waitForCachedValue(kData, python.output));
    model->setNodeHandles(ctrl, node(kData));
    ASSERT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->opcodeIndexOfRow(2), 3);
    EXPECT_EQ(cell(2, 1), "2");
    EXPECT_EQ(cell(4, 1), "2");
    // Takes a row and returns element indices with both ends included: row 2 is element 3, and its
    // path covers 3 to 5. A row behind the last one gives no range.
    const auto range = model->findPathRange(2);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->first, 3u);
    EXPECT_EQ(range->second, 5u);
    EXPECT_FALSE(model->findPathRange(7).has_value());

    // A vertex after the inner point of the second path.
    ASSERT_TRUE(model->addVertexAfter(model->index(3, 0)));
    ASSERT_EQ(model->rowCount(), 6);
    EXPECT_EQ(cell(3, 3), "6.000");
    EXPECT_EQ(cell(4, 3), "0.000");
    EXPECT_EQ(cell(5, 3), "7.000");
    EXPECT_EQ(cell(4, 1), "2");
    // A dot after the end of the first path goes before the unknown element.
    ASSERT_TRUE(model->addDotAfter(model->index(1, 0)));
    EXPECT_EQ(cell(2, 1), "-");
    EXPECT_EQ(cell(3, 1), "2");
    expectNodeFollows();
    // The unknown element must still be there as three words in a row, although the model neither
    // shows it nor knows its meaning. The single reset belongs to the load at the start, not to
    // the two inserts.
    EXPECT_TRUE(simulatorValue(kData).contains(QByteArray::fromHex("3abc00010002")));
    EXPECT_EQ(resets->count(), 1);
}

TEST_F(RawLinesTableModelTest, ReloadsOnUndoForeignWriteImportAndEqualChecksumButNotOnOwnWrite)
{
    // A persistent index survives changes of cells but is invalidated by a model reset, so it
    // proves in a second way that the model's own write did not reload the table.
    QPersistentModelIndex kept(model->index(4, 3));
    ASSERT_TRUE(model->setData(model->index(4, 3), "21"));
    expectNodeFollows();
    EXPECT_EQ(resets->count(), 0);
    EXPECT_TRUE(kept.isValid());

    // Undo writes the old value to the node without going through the model's edit functions. For
    // the model this is a foreign value, so the next setNodeHandles() must reload it.
    host.stack.undo();
    ASSERT_TRUE(waitForCachedValue(kData, controllerBytes(initialWords())));
    model->setNodeHandles(ctrl, node(kData));
    EXPECT_EQ(resets->count(), 1);
    EXPECT_EQ(cell(4, 3), "30.000");

    // Another client: a value of the same length and the same checksum.
    QByteArray foreign = controllerBytes(initialWords());
    // Length and checksum are kept equal so that a model comparing only these two would miss the
    // change. Byte 4 changes the first X from 1234.5 to 1235.96875. The loop then tries all 65536
    // values of one word; a 16-bit CRC takes each of its values once over them, so one of them
    // brings the old checksum back.
    const quint16 crc = qChecksum(foreign.constData(), uint(foreign.size()));
    foreign[4] = char(0x7F); // the low word of the first X
    for (int w = 0; w < 0x10000; ++w) {
        foreign[8] = char(w >> 8); // the low word of the first Y
        foreign[9] = char(w & 0xFF);
        if (qChecksum(foreign.constData(), uint(foreign.size())) == crc)
            break;
    }
    ASSERT_EQ(qChecksum(foreign.constData(), uint(foreign.size())), crc);
    writeAsOtherClient(kData, foreign);
    ASSERT_TRUE(waitForCachedValue(kData, foreign));
    model->setNodeHandles(ctrl, node(kData));
    EXPECT_EQ(resets->count(), 2);
    EXPECT_NE(cell(0, 3), "1234.500");

    // A file import writes the node directly.
    Words fileWords;
    appendCommand(fileWords, kDot, {1, 2, 3});
    // The file function gets a copy of its own, because fileWords is needed unchanged for the
    // comparison with the node below.
    Words writable = fileWords;
    std::string error;
    const std::string file = folder.file("import.pyl");
    ASSERT_TRUE(Vectane::CRawLines::writePylFile(file, writable, error)) << error;
    RawLinesHelperTesting::TestOptions options(QString::fromStdString(folder.file("options.ini")));
    ASSERT_TRUE(CRawLinesHelper::loadRawLinesFromFile(ctrl, node("usr.job.Lines"), QString::fromStdString(file),
                                                      options.options.get(), nullptr));
    ASSERT_TRUE(waitForCachedValue(kData, controllerBytes(fileWords)));
    model->setNodeHandles(ctrl, node(kData));
    EXPECT_EQ(resets->count(), 3);
    ASSERT_EQ(model->rowCount(), 1);

    // Another node always reloads, also when both values are empty.
    model->setNodeHandles(ctrl, node("usr.job.LinesNoCreate..data"));
    EXPECT_EQ(model->rowCount(), 7);
    // Without a node the model is empty and refuses inserts, even with the invalid index that
    // starts a new path in an empty node.
    model->setNodeHandles(ctrl, -1);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(model->addDotAfter(QModelIndex()));
}

TEST_F(RawLinesTableModelTest, WithoutHostEditsStayInTheTable)
{
    // A second model on the same node, but without setWidgetHost(). Its edits have no undo stack
    // to go through: the seven rows become eight and X shows 5.000, clearData() removes nothing,
    // and after the pause neither of the two set commands has been sent.
    QorRawLinesTableModel designer;
    designer.setNodeHandles(ctrl, node(kData));
    const size_t sets = countCommand("ND_Set");
    ASSERT_TRUE(designer.setData(designer.index(0, 3), "5"));
    ASSERT_TRUE(designer.addDotAfter(designer.index(3, 0)));
    designer.clearData();
    settle();
    EXPECT_EQ(designer.rowCount(), 8);
    EXPECT_EQ(designer.data(designer.index(0, 3)).toString(), "5.000");
    EXPECT_EQ(countCommand("ND_Set"), sets);
    EXPECT_EQ(countCommand("ND_Set_Sync"), 0u);
}

TEST_F(RawLinesTableModelTest, RefusedInsertChangesNothingAndIsReported)
{
    // Held by pointer, because it has to go before the insert in the middle at the end of this
    // test.
    auto tester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The refusal has to be known before the model announces rows. A begun insert without a new
    // row would leave views and persistent indexes out of step, so the spy must stay empty and the
    // second dot must keep row 4.
    QSignalSpy inserting(model, &QAbstractItemModel::rowsAboutToBeInserted);
    QPersistentModelIndex secondDot(model->index(4, 3));
    MessageCollector collector;
    // Row 3 is the first of two dots of one collection: no new path fits there.
    EXPECT_FALSE(model->addPathAfter(model->index(3, 0)));
    EXPECT_EQ(model->rowCount(), 7);
    EXPECT_EQ(secondDot.row(), 4);
    EXPECT_EQ(host.stack.count(), 0);
    EXPECT_EQ(inserting.count(), 0);
    ASSERT_EQ(collector.messages.size(), 1u);
    const auto& message = collector.messages[0];
    EXPECT_EQ(message.name, QWL_OperationFailed);
    EXPECT_EQ(message.sender, nullptr);
    EXPECT_EQ(message.caller, "QorRawLinesTableModel::addPathAfter()");
    EXPECT_EQ(message.parameters.keys(), (QStringList{"CAUSE", "OPERATION", "REMEDY"}));
    EXPECT_EQ(message.parameter("OPERATION"), "insertLine");
    EXPECT_EQ(message.parameter("CAUSE"), "Calling the API function CRawLines::insertLine() failed.");
    EXPECT_EQ(message.parameter("REMEDY"), "");

    // Kinds that do not fit are refused silently.
    EXPECT_FALSE(model->addVertexAfter(model->index(3, 0)));
    EXPECT_FALSE(model->addDotAfter(model->index(0, 0)));
    EXPECT_EQ(collector.messages.size(), 1u);

    // A dot after a dot joins its collection. (The tester compares the row
    // number column across a middle insert, which always changes.)
    tester.reset();
    ASSERT_TRUE(model->addDotAfter(model->index(4, 0)));
    EXPECT_EQ(model->rowCount(), 8);
    EXPECT_EQ(cell(5, 1), "-");
}

TEST_F(RawLinesTableModelTest, OptimizeShuffleOffsetsAndPensWriteOneUndoableChangeEach)
{
    RawLinesHelperTesting::TestOptions options(QString::fromStdString(folder.file("options.ini")));
    host.options = options.options.get();
    // The single-line path twice: the optimisation removes one.
    Words twice;
    // Three paths of two points give six rows. The first two paths are equal, so an optimisation
    // that runs to its end leaves four rows.
    for (int k = 0; k < 2; ++k) {
        appendCommand(twice, kMove, {0, 0, 0});
        appendCommand(twice, kLine, {1, 1, 0});
    }
    appendCommand(twice, kMove, {50, 50, 0});
    appendCommand(twice, kLine, {60, 50, 0});
    writeAsOtherClient(kData, controllerBytes(twice));
    ASSERT_TRUE(waitForCachedValue(kData, controllerBytes(twice)));
    model->setNodeHandles(ctrl, node(kData));
    resets->clear();

    {
        // The first run is accepted in the dialog but stopped in its progress window. It must
        // leave neither a command on the undo stack nor a changed row; the flag shows that the
        // stop really took place.
        bool aborted = false;
        RawLinesHelperTesting::DialogWatch watch([](QWidget* dialog) {
            dialog->findChild<QCheckBox*>("chb_minimzeJumpDistances")->setChecked(true);
            RawLinesHelperTesting::pressButton(dialog, true);
        });
        watch.onVisible = RawLinesHelperTesting::abortProgress(aborted);
        model->optimize();
        EXPECT_TRUE(aborted);
    }
    EXPECT_EQ(host.stack.count(), 0);
    EXPECT_EQ(model->rowCount(), 6);
    {
        RawLinesHelperTesting::DialogWatch watch([](QWidget* dialog) { RawLinesHelperTesting::pressButton(dialog, true); });
        model->optimize();
    }
    ASSERT_EQ(host.stack.count(), 1);
    EXPECT_EQ(host.stack.text(0), "optimize the raw lines of the node usr.job.Lines..data.");
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(resets->count(), 1);

    // The order after this is not known in advance, which is why the X of row 0 is read from the
    // table below and not written down as a number.
    model->shuffle();
    ASSERT_EQ(host.stack.count(), 2);
    EXPECT_EQ(host.stack.text(1), "shuffle the paths of the node usr.job.Lines..data.");

    // Whole-row selections name each row once per column: moved once.
    QModelIndexList rows;
    for (int column = 0; column < model->columnCount(); ++column)
        rows << model->index(0, column);
    const float x = cell(0, 3).toFloat();
    // The list names row 0 seven times, once per column. Moved once, X grows by 1.5; moved for
    // each entry it would grow by 10.5.
    model->addOffset(rows, 1.5f, 0, 0);
    EXPECT_FLOAT_EQ(cell(0, 3).toFloat(), x + 1.5f);
    EXPECT_EQ(host.stack.text(2), "Applying offset to multiple objects");
    model->setPenIds(rows << model->index(1, 0), 9);
    EXPECT_EQ(cell(0, 6), "9");
    EXPECT_EQ(cell(1, 6), "9");
    EXPECT_EQ(host.stack.text(3), "setting multiple pen IDs to 9");
    EXPECT_EQ(host.stack.count(), 4);
    expectNodeFollows();
    // The optimisation and the shuffle each reset the model. The offset and the pens change it in
    // place, and the returning value adds no reset either.
    EXPECT_EQ(resets->count(), 2);

    model->clearData();
    ASSERT_EQ(host.stack.count(), 5);
    EXPECT_EQ(host.stack.text(4), "clear line data for the node usr.job.Lines.");
    ASSERT_TRUE(waitForCachedValue(kData, QByteArray()));
    model->setNodeHandles(ctrl, node(kData));
    EXPECT_EQ(model->rowCount(), 0);
}

// The optimisation's report names the controller that owns the node, as the
// host names it; the name is the one it had when the optimisation began, also
// when the host's controller object goes while the parameter dialog is open.
TEST_F(RawLinesTableModelTest, OptimizationReportNamesTheControllerOfTheNode)
{
    RawLinesHelperTesting::TestOptions options(QString::fromStdString(folder.file("options.ini")));
    host.options = options.options.get();
    host.controllerHandle = ctrl;
    Words twice;
    for (int k = 0; k < 2; ++k) {
        appendCommand(twice, kMove, {0, 0, 0});
        appendCommand(twice, kLine, {1, 1, 0});
    }
    writeAsOtherClient(kData, controllerBytes(twice));
    ASSERT_TRUE(waitForCachedValue(kData, controllerBytes(twice)));
    model->setNodeHandles(ctrl, node(kData));

    // In the second case the host's object is destroyed inside the dialog's callback, while
    // optimize() is still running. The report must then use a name read before the dialog opened.
    // A new object is made for each case, as the case before may have removed it.
    const struct
    {
        const char* what;
        bool controllerGoesMeanwhile;
    } cases[] = {{"controller stays", false}, {"controller goes during the dialog", true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        host.controller = std::make_unique<TLV_Common::CReportedSender>(QStringLiteral("10.0.0.7 (QOR-7)"));
        MessageCollector collector;
        RawLinesHelperTesting::DialogWatch watch([&](QWidget* dialog) {
            if (each.controllerGoesMeanwhile)
                host.controller.reset();
            RawLinesHelperTesting::pressButton(dialog, true);
        });
        model->optimize();
        ASSERT_EQ(collector.messages.size(), 1u);
        EXPECT_EQ(collector.messages.front().name, QStringLiteral("QWL_Information"));
        EXPECT_EQ(collector.messages.front().senderName, QStringLiteral("10.0.0.7 (QOR-7)"));
    }
}

TEST_F(RawLinesTableModelTest, UndoAndRedoAtAHundredThousandPointsWriteEachValueAndHoldOnlyTheEdits)
{
    constexpr int kPoints = 100000;
    Words words;
    // Makes 1000 paths of 100 points. X is the place within the path and Y the number of the path,
    // so row 7 has X 7, which the check after the undos relies on.
    for (int i = 0; i < kPoints; ++i)
        appendCommand(words, i % 100 == 0 ? kMove : kLine, {float(i % 100), float(i / 100), 0});
    // In the form the model writes, so that the first edit changes one place.
    Vectane::CRawLines lines;
    ASSERT_TRUE(lines.setBinaryRawLinesData(words));
    Words written;
    lines.serialize(written);
    const QByteArray initial = controllerBytes(written);
    writeAsOtherClient(kData, initial);
    ASSERT_TRUE(waitForCachedValue(kData, initial));
    model->setNodeHandles(ctrl, node(kData));
    ASSERT_EQ(model->rowCount(), kPoints);

    // Coordinates change in place; a pen adds a selection and moves the rest.
    const struct
    {
        int row;
        int column;
        const char* value;
    } edits[] = {
        {7, QorRawLinesTableModel::ColumnX, "-1.5"},       {99999, QorRawLinesTableModel::ColumnZ, "3"},
        {50000, QorRawLinesTableModel::ColumnPen, "4"},    {0, QorRawLinesTableModel::ColumnY, "8.25"},
        {31415, QorRawLinesTableModel::ColumnPen, "2"},    {50000, QorRawLinesTableModel::ColumnX, "1e3"},
        {77777, QorRawLinesTableModel::ColumnZ, "-0.125"}, {12345, QorRawLinesTableModel::ColumnPen, "7"},
    };
    // values[0] is the loaded value and values[k] the one after k edits. Undo and redo are
    // compared with these entries, so a single lost or swapped step shows up at its own index.
    QVector<QByteArray> values{initial};
    for (const auto& e : edits) {
        ASSERT_TRUE(model->setData(model->index(e.row, e.column), e.value)) << e.row;
        values << modelBytes();
        expectNodeFollows();
    }
    ASSERT_EQ(host.stack.count(), int(std::size(edits)));
    // The set is handed from command to command so that data shared between them is counted once.
    // At 14 bytes a point the value has about 1.4 million bytes; eight commands with full old and
    // new values would hold some 22 million, far over the limit of one value plus 64 KiB.
    QSet<const char*> seen;
    qint64 held = 0;
    for (int i = 0; i < host.stack.count(); ++i)
        held += static_cast<const CSetNodeBinValueCommand*>(host.stack.command(i))->heldBytes(seen);
    EXPECT_LT(held, initial.size() + 64 * 1024);

    // Undoing step i must give values[i - 1]. The wait after each step keeps the writes apart;
    // checking only the end would hide a step that wrote a wrong value in between.
    for (int i = int(std::size(edits)); i > 0; --i) {
        host.stack.undo();
        ASSERT_TRUE(waitFor([&]() { return simulatorValue(kData) == values[i - 1]; })) << i;
    }
    ASSERT_TRUE(waitForCachedValue(kData, initial));
    model->setNodeHandles(ctrl, node(kData));
    EXPECT_EQ(cell(7, 3), "7.000");
    EXPECT_EQ(cell(50000, 6), "");
    for (int i = 1; i <= int(std::size(edits)); ++i) {
        host.stack.redo();
        ASSERT_TRUE(waitFor([&]() { return simulatorValue(kData) == values[i]; })) << i;
    }
    ASSERT_TRUE(waitForCachedValue(kData, values.back()));
    model->setNodeHandles(ctrl, node(kData));
    // The text "1e3" was pasted as an exponent form and is read as 1000, so redo brings back a
    // number and not the typed text.
    EXPECT_EQ(cell(50000, 3), "1000.000");
    EXPECT_EQ(cell(31415, 6), "2");
}

#include "RawLinesTableModelTest.moc"
