/*
 * Drives the drill table model against a simulated controller and checks its rows, the undo stack,
 * the node value and the CSV files. An edit goes from the model through an undo command to the
 * node, and updateFromController brings the node's value back. The modelReset spy tells whether
 * the model took that value for its own write or reloaded the table. The last part runs the CSV
 * exports of two drill models again in a child process with a file size limit, to see what a
 * failed write leaves behind.
 */
#include "QorWidgets/tables/QorRawDrillTableModel.h"

#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/helpers/NodeValueHelpers.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/tables/PrecessionDrillModel.h"
#include "QorWidgets/tables/RawDrillFormat.h"
#include "support/FrameProxyFixture.h"
#include "vectorfiles/RawLinesTestWords.h"
#include "TestSupport/WaitBounds.h"

#include <TestSupport/FileSizeLimit.h>
#include <TestSupport/TemporaryFolder.h>

#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using P = CRawDrillPoint;
using RawLinesTestWords::kData;

// The model bound as the table widget binds it: below a frame proxy whose host has the undo stack.
class RawDrillTableModelTest : public FrameProxyTesting::FrameProxyTest
{
protected:
    // The node value and its store are in place before the base SetUp runs, so the first update
    // already finds three rows.
    void SetUp() override
    {
        const QByteArray initial = CRawDrillFormat::writeControllerValue(
            {P(P::LineStart, 1, 2), P(P::LineJoin, 3, 4), P(P::LineEnd, 5, 6)});
        nodes->tree().loadRawLinesJobFixture(std::vector<uint8_t>(initial.begin(), initial.end()));
        // Shares ownership of nodes but points at the tree inside it, so the tree lives as long as
        // the store uses it.
        writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(nodes, &nodes->tree()));
        writes->setEchoNodeModified(true);
        FrameProxyTest::SetUp();
        proxy.setWidgetHost(&host);
        model = new QorRawDrillTableModel(&table);
        // The spy exists before the first load and is cleared after it, so the tests count resets
        // from zero.
        resets = std::make_unique<QSignalSpy>(model, &QAbstractItemModel::modelReset);
        model->updateFromController(ctrl, node(kData));
        resets->clear();
    }

    // Reads the bytes straight from the simulator's tree, past the client connection, to show what
    // really arrived there.
    QByteArray simulatorValue() const
    {
        std::string type;
        QorSim::CSimValue value;
        nodes->tree().nodeInfo(kData, type, value);
        return QByteArray(reinterpret_cast<const char*>(value.bytes.data()), int(value.bytes.size()));
    }
    // Waits for the node to hold the rows, then delivers the change as the widget would.
    void expectNodeHoldsRows()
    {
        const QByteArray expected = CRawDrillFormat::writeControllerValue(model->rows());
        EXPECT_TRUE(waitFor([&]() { return simulatorValue() == expected; }));
        // The simulator has the value before the client side is sure to see it, hence the second
        // wait. Updating earlier could hand the model the old bytes, which it would treat as a
        // foreign change.
        EXPECT_TRUE(waitFor([&]() { return CKovlinkQUtils::getBinaryVariableValue(ctrl, node(kData)) == expected; }));
        model->updateFromController(ctrl, node(kData));
    }
    QString path(const char* name) const { return QString::fromStdString(folder.file(name)); }

    CQorFrameProxy proxy;
    // Declared after its parent proxy and therefore destroyed before it. In the other order the
    // proxy would delete this member as its child.
    QWidget table{&proxy};
    FrameProxyTesting::TestHost host;
    QorRawDrillTableModel* model = nullptr;
    std::unique_ptr<QSignalSpy> resets;
    TestSupport::TemporaryFolder folder;
};

} // namespace

TEST_F(RawDrillTableModelTest, OwnWriteKeepsTheTableForeignWriteAndUndoReload)
{
    ASSERT_EQ(model->rowCount(), 3);
    // X of the first row is already 1, so the edit is refused and no undo command appears.
    EXPECT_FALSE(model->setData(model->index(0, 2), "1"));
    EXPECT_EQ(host.stack.count(), 0);

    ASSERT_TRUE(model->setData(model->index(2, 2), "7.25"));
    ASSERT_EQ(host.stack.count(), 1);
    // This text counts rows from one, while the insert and delete texts use the index itself:
    // index 2 is "row 3" here but "after row 2" for an insert.
    EXPECT_EQ(host.stack.text(0), "modifying X coordinate of row 3");
    expectNodeHoldsRows();
    // The model recognises the value it wrote itself and leaves the table alone, so a reset does
    // not disturb the user's editing.
    EXPECT_EQ(resets->count(), 0);

    // Another client writes: same length, other bytes.
    const QByteArray foreign = CRawDrillFormat::writeHostWords({P(P::LineStart, 9), P(P::LineJoin), P(P::LineEnd)});
    ASSERT_TRUE(setBinaryNodeValue(ctrl, node(kData), foreign));
    // Bytes 2 and 3 are the upper half of X in the first row, right after the header. 9.0 is
    // 41100000, hence 4110.
    EXPECT_TRUE(waitFor([&]() { return CKovlinkQUtils::getBinaryVariableValue(ctrl, node(kData)).mid(2, 2) == QByteArray::fromHex("4110"); }));
    model->updateFromController(ctrl, node(kData));
    EXPECT_EQ(resets->count(), 1);
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), "9.000000");

    // Undo writes the value from before the edit.
    host.stack.undo();
    // The undo command holds the whole value from before the edit, not just the changed cell. It
    // therefore also overwrites the foreign write: X of the first row is 1 again, not 9.
    const QByteArray before = CRawDrillFormat::writeControllerValue({P(P::LineStart, 1, 2), P(P::LineJoin, 3, 4), P(P::LineEnd, 5, 6)});
    EXPECT_TRUE(waitFor([&]() { return CKovlinkQUtils::getBinaryVariableValue(ctrl, node(kData)) == before; }));
    model->updateFromController(ctrl, node(kData));
    EXPECT_EQ(resets->count(), 2);
    EXPECT_EQ(model->data(model->index(2, 2)).toString(), "5.000000");

    // Another node, empty, or no node: always emptied.
    model->updateFromController(ctrl, node("usr.job.LinesNoData"));
    EXPECT_EQ(model->rowCount(), 0);
    model->updateFromController(ctrl, node(kData));
    EXPECT_EQ(model->rowCount(), 3);
    model->updateFromController(ctrl, -1);
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(RawDrillTableModelTest, PathOperationsAndTheirUndoTexts)
{
    // Row numbered 3 (LineEnd): insert after it extends the path.
    ASSERT_TRUE(model->appendLineAfterCurrent(model->index(2, 3)));
    EXPECT_EQ(host.stack.text(0), "inserting new row after row 2");
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->rows()[2].type, P::LineJoin);
    EXPECT_EQ(model->rows()[3].type, P::LineEnd);

    // Without a current row the new path goes to the top: a start and an end as rows 0 and 1,
    // which makes six rows. The result -1 is the row it was placed after.
    EXPECT_EQ(model->appendPathAfterCurrent(QModelIndex()), -1);
    EXPECT_EQ(host.stack.text(1), "appending path after row -1");
    EXPECT_EQ(model->rows()[0].type, P::LineStart);
    EXPECT_EQ(model->rows()[1].type, P::LineEnd);
    ASSERT_EQ(model->rowCount(), 6);

    // Deleting the start of the two-point path removes both rows.
    ASSERT_TRUE(model->deleteCurrrentLine(model->index(0, 2)));
    EXPECT_EQ(host.stack.text(2), "deleting row 0");
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_TRUE(model->rows()[0] == P(P::LineStart, 1, 2));

    // Deleting a start followed by a join: the join starts the path.
    ASSERT_TRUE(model->deleteCurrrentLine(model->index(0, 2)));
    EXPECT_TRUE(model->rows()[0] == P(P::LineStart, 3, 4));

    // Row 1 lies inside the path. The model looks up to its start and down to its end, removes all
    // three rows and returns the row where the path began.
    EXPECT_EQ(model->deleteCurrrentPath(model->index(1, 2)), 0);
    EXPECT_EQ(host.stack.text(4), "deleting path at row 0");
    EXPECT_EQ(model->rowCount(), 0);
    expectNodeHoldsRows();
    EXPECT_TRUE(simulatorValue().isEmpty());
    // One reset for each of the five commands above; the update with the model's own empty value
    // adds none.
    EXPECT_EQ(resets->count(), 5);
}

TEST_F(RawDrillTableModelTest, RowsThatAreNoWholePathsStayInsideTheTable)
{
    // Only joins: no path end below, no path start above.
    ASSERT_TRUE(setBinaryNodeValue(ctrl, node(kData), CRawDrillFormat::writeHostWords({P(P::LineJoin, 1), P(P::LineJoin, 2)})));
    // Two rows of 26 bytes.
    EXPECT_TRUE(waitFor([&]() { return CKovlinkQUtils::getBinaryVariableValue(ctrl, node(kData)).size() == 52; }));
    model->updateFromController(ctrl, node(kData));
    ASSERT_EQ(model->rowCount(), 2);
    // Written as a join, but nothing follows it in the bytes, so it is read as an end.
    EXPECT_EQ(model->rows()[1].type, P::LineEnd);
    model->updateFromController(ctrl, node(kData));

    // The search upwards finds no start and must stop at row 0. The search downwards finds the end
    // in row 1, which is returned, and the new path follows as rows 2 and 3.
    EXPECT_EQ(model->appendPathAfterCurrent(model->index(0, 2)), 1);
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->deleteCurrrentPath(model->index(0, 2)), 0);
    EXPECT_EQ(model->rowCount(), 2); // the first run up to its end
}

TEST_F(RawDrillTableModelTest, CsvRoundTripAndSkippedLines)
{
    ASSERT_TRUE(model->setData(model->index(0, 2), "1.5"));
    ASSERT_TRUE(model->setData(model->index(0, 3), "-2"));
    const QString file = path("points.csv");
    model->exportData(file);

    // Read back by Python's csv module.
    QProcess python;
    // With -c, sys.argv[0] is "-c" itself, so the file name arrives as sys.argv[1].
    python.start("python3", {"-c",
                             "import csv,sys\n"
                             "for r in csv.reader(open(sys.argv[1]), delimiter=';'): print('|'.join(r))",
                             file});
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()),
              "M|1,500000|-2,000000|0,00|0,00|0,00|0,00\n"
              "L|3,000000|4,000000|0,00|0,00|0,00|0,00\n"
              "L|5,000000|6,000000|0,00|0,00|0,00|0,00\n");

    const int pushed = host.stack.count();
    resets->clear();
    // The file holds just what the table shows. Importing it changes nothing, so it must neither
    // push a command nor reset the table.
    model->importData(file);
    EXPECT_EQ(host.stack.count(), pushed);
    EXPECT_EQ(resets->count(), 0);

    QFile other(path("other.csv"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // A line needs seven fields, M or L and six coordinates; others are skipped. Both dot and
    // comma work as decimal sign, and an empty or unreadable number becomes 0, so the fourth line
    // gives 0.5, -1.25 and four zeros.
    other.write("M;1;2;3;4;5\n"           // six fields
                "X;1;2;3;4;5;6\n"         // no M or L
                "\n"
                "M;.5;-1,25;;x;0;0\n"
                "L;1;1;1;1;1;1\n"
                "M;2;2;2;2;2;2\n");
    other.close();
    model->importData(other.fileName());
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_TRUE(model->rows()[0] == P(P::LineStart, 0.5f, -1.25f));
    // The L row is followed by an M, so it ends its path.
    EXPECT_TRUE(model->rows()[1] == P(P::LineEnd, 1, 1, 1, 1, 1, 1));
    // The last row becomes an end although its line begins with M.
    EXPECT_TRUE(model->rows()[2] == P(P::LineEnd, 2, 2, 2, 2, 2, 2));
    EXPECT_EQ(host.stack.text(host.stack.count() - 1), "importing data from csv file " + other.fileName());

    // Nothing accepted: the table and the node stay.
    QFile none(path("none.csv"));
    ASSERT_TRUE(none.open(QIODevice::WriteOnly));
    none.write("garbage\n");
    none.close();
    const int before = host.stack.count();
    model->importData(none.fileName());
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(host.stack.count(), before);

    // An export that cannot be written is reported.
    QStringList reported;
    // Context object of the connection. It is declared after the list that the lambda fills and so
    // goes first, which ends the connection while the list still exists.
    QObject receiver;
    QObject::connect(CWidgetsMessageHandler::instance(), &CWidgetsMessageHandler::newMessage, &receiver,
                     [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString name, QString caller,
                         TLV_Common::TMessageParameters) { reported << name + " " + caller; });
    // The folder "missing" does not exist, so the file cannot be opened.
    model->exportData(path("missing/folder/points.csv"));
    EXPECT_TRUE(waitFor([&]() { return !reported.isEmpty(); }, TestSupport::WaitBoundMs));
    EXPECT_EQ(reported, QStringList{"QWL_OperationFailed QorRawDrillTableModel::exportData"});
}

namespace {

// The drill tables' exports over an earlier file that the new one cannot
// replace in full (its writes fail part way, as on a full disk).
struct ExportCase
{
    const char* name;
    // The model argument is for the raw drill case; the precession case ignores it and builds a
    // model of its own.
    std::function<void(QorRawDrillTableModel&, const QString&)> exportTo;
    // The report of a failed export and the parameter that carries its cause.
    const char* message;
    const char* causeParameter;
};

// GoogleTest finds this by the argument's namespace and prints the name; otherwise it would dump
// the bytes of the struct.
void PrintTo(const ExportCase& entry, std::ostream* out)
{
    *out << entry.name;
}

const ExportCase exportCases[] = {
    {"RawDrillTable", [](QorRawDrillTableModel& model, const QString& file) { model.exportData(file); },
     "QWL_OperationFailed", "CAUSE"},
    {"PrecessionDrill",
     [](QorRawDrillTableModel&, const QString& file) {
         CPrecessionDrillModel precession;
         // Gives the export some content, since the test cuts it at half its size.
         for (int row = 0; row < 4; ++row)
             precession.addDefaultRow();
         precession.writeCsvFile(file);
     },
     "QWL_FileOpenFailed", "ERRORDETAILS"},
};

// Environment variable through which the parent hands the target path to the child, which builds
// its own fixture.
constexpr const char* ExportTargetVariable = "FAILED_EXPORT_TARGET";

class FailedDrillExportTest : public RawDrillTableModelTest, public ::testing::WithParamInterface<ExportCase>
{
};

} // namespace

// Runs in two processes. The parent prepares an earlier file and starts this same test again under
// the limit; the child takes the first branch, exports and checks the report. The parent then
// checks what is left on disk.
TEST_P(FailedDrillExportTest, AFailedExportIsReportedAndKeepsTheEarlierFile)
{
    const ExportCase& entry = GetParam();
    QList<TLV_Common::TMessageParameters> reported;
    QStringList names;
    QObject receiver;
    QObject::connect(CWidgetsMessageHandler::instance(), &CWidgetsMessageHandler::newMessage, &receiver,
                     [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString name, QString,
                         TLV_Common::TMessageParameters parameters) {
                         names << name;
                         reported << parameters;
                     });
    if (TestSupport::fileSizeLimitOfChild() > 0) {
        // The child below, whose files cannot grow past half the exported size.
        const QString target = QString::fromLocal8Bit(qgetenv(ExportTargetVariable));
        ASSERT_FALSE(target.isEmpty());
        entry.exportTo(*model, target);
        ASSERT_TRUE(waitFor([&]() { return !names.isEmpty(); }, TestSupport::WaitBoundMs));
        EXPECT_EQ(names, QStringList{QLatin1String(entry.message)});
        const QString cause = reported.first().value(QLatin1String(entry.causeParameter)).toString();
        // The system's text for a write beyond the size limit. It shows that the export failed for
        // this reason and not, say, because of a wrong path.
        EXPECT_TRUE(cause.contains(QLatin1String("File too large"))) << cause.toStdString();
        return;
    }

    const QString reference = path("reference.csv");
    entry.exportTo(*model, reference);
    const std::string complete = TestSupport::readFile(reference.toStdString());
    ASSERT_GT(complete.size(), 16u);
    const std::string target = folder.file("earlier.csv");
    // Differs from the new export from its first bytes on, so even a partly overwritten file is
    // noticed. For an export of 300 bytes the earlier file has 18 + 100 = 118 bytes and the limit
    // is 150.
    const std::string earlier = "an earlier export\n" + complete.substr(0, complete.size() / 3);
    ASSERT_TRUE(TestSupport::writeFile(target, earlier));
    // Compared again after each export, so a temporary file left in the folder is noticed as well.
    const std::vector<std::string> before = TestSupport::folderEntries(folder.path());

    std::string output;
    EXPECT_TRUE(TestSupport::runCurrentTestUnderFileSizeLimit(complete.size() / 2,
                                                              {{ExportTargetVariable, target}}, &output))
        << output;
    EXPECT_EQ(TestSupport::readFile(target), earlier);
    EXPECT_EQ(TestSupport::folderEntries(folder.path()), before);

    // The same export without the limit must replace the earlier file in full. This shows that the
    // child failed because of the limit alone.
    entry.exportTo(*model, QString::fromStdString(target));
    EXPECT_EQ(TestSupport::readFile(target), complete);
    EXPECT_EQ(TestSupport::folderEntries(folder.path()), before);
    EXPECT_TRUE(names.isEmpty()) << names.join(QLatin1Char(' ')).toStdString();
}

// The case names become part of the test names, so they have to be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryExport, FailedDrillExportTest, ::testing::ValuesIn(exportCases),
                         [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });
