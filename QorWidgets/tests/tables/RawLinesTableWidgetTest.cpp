/*
 * Runs the raw lines table widget as a program would, inside a frame proxy with a host object and
 * a simulated controller, and checks what the user sees against what the controller receives. Most
 * tests call bindTable() and then act through clicks, keys, actions and dialogs. Table rows and a
 * shared selection node follow each other in both directions, so the tests count writes to show
 * that a received selection is not sent back. Creating that node is guarded by a flag block shared
 * between processes; some tests start a second process to compete for it or to die holding it.
 */
#include "QorWidgets/tables/QorRawLinesTableWidget.h"

#include "QorWidgets/helpers/SelectionNodeCreationGuard.h"
#include "QorWidgets/interfaces/ApplicationEnvironmentReader.h"
#include "QorWidgets/interfaces/ApplicationOptionsReader.h"
#include "QorWidgets/interfaces/ControllerObjectReader.h"
#include "QorWidgets/interfaces/ExtendedApplicationEnvironment.h"
#include "QorWidgets/tables/QorRawLinesTableModel.h"
#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/messages/ReportedSender.h"
#include "Vectane/document/RawLines.h"
#include "support/GuardHolderProcess.h"
#include "support/RawLinesNodeFixture.h"
#include "vectorfiles/RawLinesHelperTesting.h"
#include "vectorfiles/RawLinesTestWords.h"

#include "QorSim/NodeEditingCommands.h"
#include "QorSim/StructureNotifications.h"

#include <TestSupport/TemporaryFolder.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

using namespace RawLinesTestWords;
using RawLinesHelperTesting::DialogWatch;

namespace {
// For code that runs without the fixture and its waitFor(). The condition is tried before the
// clock is looked at, so one that already holds succeeds at once; in between, qWait() keeps the
// event loop running, without which queued notifications would not arrive.
bool waitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > TestSupport::WaitBoundMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}
} // namespace

namespace {

// The selection lives beside the data node, in the option set of the same job. The node does not
// exist at the start; the first table that binds has to create it.
const char* const kSelection = "usr.job.Lines..opt.selectedOpcodeIndices";

// Rows 0-2 a path, rows 3-6 dots, rows 7-10 a path.
Words elevenRows()
{
    // The X values tell the rows apart: 0 to 2 in the first path, 10 to 13 for the dots, 20 to 23
    // in the last path, whose Y runs from 0 to 3. With no element left out, row and element index
    // are equal here.
    Words w;
    appendCommand(w, kMove, {0, 0, 0});
    appendCommand(w, kLine, {1, 0, 0});
    appendCommand(w, kLine, {2, 0, 0});
    for (int i = 0; i < 4; ++i)
        appendCommand(w, kDot, {float(10 + i), 5, 0});
    appendCommand(w, kMove, {20, 0, 0});
    for (int i = 1; i < 4; ++i)
        appendCommand(w, kLine, {float(20 + i), float(i), 0});
    return w;
}

// Only the folder for vector graphics is kept. The other getters answer with an empty path and
// their setters drop the value, so a test that needs another folder has to add storage for it
// first.
class TestEnvironment : public TLV_Common::CApplicationEnvironment, public IExtendedApplicationEnvironment
{
    Q_OBJECT
    Q_INTERFACES(IExtendedApplicationEnvironment)

public:
    QString getDistortionsPath() override { return {}; }
    QString getFontsPath() override { return {}; }
    QString getJobsPath() override { return {}; }
    QString getLayoutsPath() override { return {}; }
    QString getPensPath() override { return {}; }
    QString getRasterGraphicsPath() override { return {}; }
    QString getVectorGraphicsPath() override { return vectorGraphicsPath; }
    QString getDataPath7() override { return {}; }
    QString getDataPath8() override { return {}; }
    void setDistortionsPath(const QString&) override {}
    void setFontsPath(const QString&) override {}
    void setJobsPath(const QString&) override {}
    void setLayoutsPath(const QString&) override {}
    void setPensPath(const QString&) override {}
    void setRasterGraphicsPath(const QString&) override {}
    void setVectorGraphicsPath(const QString& path) override { vectorGraphicsPath = path; }
    void setDataPath7(const QString&) override {}
    void setDataPath8(const QString&) override {}

    QString vectorGraphicsPath;
};

// The program's application object: undo stack, options, folders and its
// object for every controller, which names it in messages.
class ProgramHost : public FrameProxyTesting::TestHost,
                    public IApplicationOptionsReader,
                    public IApplicationEnvironmentReader,
                    public IControllerObjectReader
{
    Q_OBJECT
    Q_INTERFACES(IUndoStack IApplicationOptionsReader IApplicationEnvironmentReader IControllerObjectReader)

public:
    TLV_Common::CApplicationOptions* getApplicationOptions() override { return options; }
    TLV_Common::CApplicationEnvironment* getApplicationEnvironment() override { return &environment; }
    // Gives the same object whatever handle is asked for, which is enough as the tests use one
    // controller. It belongs to the host and must not be deleted by the caller.
    QObject* getControllerObject(HController) override { return &controller; }

    TLV_Common::CApplicationOptions* options = nullptr;
    TestEnvironment environment;
    TLV_Common::CReportedSender controller{QStringLiteral("10.0.0.7 (QOR-7)")};
};

// Owns the proxy, the host and the flag block of one test. SetUp() prepares controller and nodes
// but no table; each test makes its tables with bindTable(), so that it can first change the
// nodes, the guard or the simulator's handlers.
class RawLinesTableWidgetTest : public RawLinesNodeTesting::RawLinesNodeTest
{
protected:
    void SetUp() override { start(elevenRows()); }
    // The guard's key is static and outlives the test. Put back here, it keeps later tests in this
    // process from using the block of this one.
    void TearDown() override { CSelectionNodeCreationGuard::setKey(CSelectionNodeCreationGuard::defaultKey()); }

    // The controller as the program meets it: ND_New announces the new node,
    // the job has its option set, the program has made the shared block.
    void start(const Words& words, bool withOptionSet = true)
    {
        // The key is set before a table can bind, as a table that creates the selection node would
        // otherwise use the default block, which is not the one this fixture watches.
        CSelectionNodeCreationGuard::setKey(guardKey);
        QorSim::installStructureNotifications(simulator, nodes);
        triggers = QorSim::installRawLinesTriggers(nodes, writes);
        const QByteArray initial = controllerBytes(words);
        triggers->loadFixture(std::vector<uint8_t>(initial.begin(), initial.end()));
        // The option set is the parent of the selection node. Where it is missing the controller
        // refuses to create the node, as the job PlainLines shows further down.
        if (withOptionSet)
            nodes->tree().add("usr.job.Lines.", "opt", "VAR:SET");
        // The shared pointer points at the tree but shares the ownership of nodes. The tree is a
        // part of that object, so this keeps it alive for as long as the write handlers use it.
        writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(nodes, &nodes->tree()));
        // A write is announced back like a foreign change. The tests on echoes and on two tables
        // need this; without it they would have nothing to wait for.
        writes->setEchoNodeModified(true);
        FrameProxyTest::SetUp();
        options = std::make_unique<RawLinesHelperTesting::TestOptions>(
            QString::fromStdString(folder.file("options.ini")));
        host.options = options->options.get();
        host.environment.vectorGraphicsPath = QString::fromStdString(folder.path());
        auto* layout = new QVBoxLayout(&proxy);
        // A second widget that can take the focus, so that a test can move it out of the table
        // without leaving the window.
        other = new QLineEdit(&proxy);
        layout->addWidget(other);
    }

    QorRawLinesTableWidget* bindTable(const QString& node = QString::fromLatin1(kData))
    {
        // The proxy is the parent and deletes the table, unless a test deletes it earlier. Name
        // and host are set before the controller is connected, so that the table has both when it
        // binds. A test may call this more than once; each call adds one more table to the same
        // proxy.
        auto* table = new QorRawLinesTableWidget(&proxy);
        proxy.layout()->addWidget(table);
        table->set_qor_node_name(node);
        // As the program does for every widget of a loaded form.
        table->setWidgetHost(&host);
        proxy.setWidgetHost(&host);
        proxy.connectExternalController(ctrl);
        settle(50);
        proxy.resize(900, 600);
        proxy.show();
        // Focus and mouse clicks need a window that is really on the screen. The calls below it
        // rely on that, which is why a window that does not appear is reported here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&proxy));
        table->setFocus();
        QApplication::processEvents();
        return table;
    }

    // Modal dialogs take the focus; the user clicks back into the table.
    void focusTable(QorRawLinesTableWidget* table)
    {
        QApplication::setActiveWindow(&proxy);
        table->setFocus();
        EXPECT_TRUE(waitFor([&]() { return table->hasFocus(); }));
    }
    std::string selectionValue() const
    {
        // Reads the simulator's own tree and not the client's cache, so it shows what has arrived
        // at the controller.
        std::string type;
        QorSim::CSimValue value;
        nodes->tree().nodeInfo(kSelection, type, value);
        return value.text;
    }
    size_t selectionWrites() const { return setsOf(kSelection).size(); }
    bool waitForSelectionValue(const std::string& expected)
    {
        return waitFor([&]() { return selectionValue() == expected; });
    }
    // The controller changes the selection node, as another client would.
    void otherClientSelects(const std::string& text)
    {
        // Changes the tree directly and then announces it. No set command passes through the
        // simulator, so selectionWrites() does not count this change and a later increase can only
        // come from a table.
        nodes->tree().setValue(kSelection, QorSim::CSimValue::string(text));
        nodes->notifyModified(kSelection);
    }
    static QList<int> selectedRows(QorRawLinesTableWidget* table)
    {
        QList<int> rows;
        // selectedRows() lists a row only if all its columns are selected; column 3 merely names
        // the cell to return. The result comes in the order of selection, hence the sort before
        // tests compare it.
        for (const QModelIndex& index : table->selectionModel()->selectedRows(3))
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static void clickRow(QorRawLinesTableWidget* table, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Column 3 is used because column 0 is hidden and has no area to click on. The event goes
        // to the viewport, which is where an item view takes its mouse events.
        const QRect cell = table->visualRect(table->model()->index(row, 3));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    static void selectRows(QorRawLinesTableWidget* table, const QList<int>& rows)
    {
        // Builds the complete selection first and applies it in one call, so the table sees one
        // change and not one for each row. Columns 0 to 6 are the whole row, as selectedRows()
        // needs it.
        QItemSelection selection;
        for (int row : rows)
            selection.select(table->model()->index(row, 0), table->model()->index(row, 6));
        table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    static QAction* action(QorRawLinesTableWidget* table, const char* text)
    {
        for (QAction* a : table->tableActions())
            if (a->text() == QLatin1String(text))
                return a;
        // The failure is recorded and null returned. Callers use the pointer at once, so the text
        // has to match the menu entry exactly.
        ADD_FAILURE() << "no action " << text;
        return nullptr;
    }
    static QString cell(QorRawLinesTableWidget* table, int row, int column)
    {
        return table->model()->index(row, column).data().toString();
    }
    QDoubleSpinBox* openEditor(QorRawLinesTableWidget* table) const
    {
        // A closed editor is deleted only later by the event loop and can still be found as a
        // child for a while, so only a visible one counts as open.
        for (QDoubleSpinBox* box : table->findChildren<QDoubleSpinBox*>())
            if (box->isVisible())
                return box;
        return nullptr;
    }

    // Declared before the block, which is built from it: members are initialised in the order of
    // their declaration.
    QString guardKey = GuardTesting::uniqueGuardKey("table");
    GuardTesting::SharedFlagBlock block{guardKey};
    TestSupport::TemporaryFolder folder;
    std::unique_ptr<RawLinesHelperTesting::TestOptions> options;
    CQorFrameProxy proxy;
    ProgramHost host;
    QLineEdit* other = nullptr;
};

} // namespace

TEST_F(RawLinesTableWidgetTest, SelectionNodeIsCreatedOnceAndCarriesTheWholeSelection)
{
    QorRawLinesTableWidget* table = bindTable();
    ASSERT_EQ(table->model()->rowCount(), 11);
    ASSERT_TRUE(table->isEnabled());
    EXPECT_EQ(table->selectionNodeName(), kSelection);
    EXPECT_EQ(argumentsOf("ND_New").size(), 1u);
    ASSERT_FALSE(argumentsOf("ND_New").empty());
    // Looks into the command itself: the new node must carry the full name below the option set.
    // The flag block is back at 0 afterwards, so another instance could create at once.
    const auto created = argumentsOf("ND_New").front();
    EXPECT_NE(std::find(created.begin(), created.end(), std::string("NAME ") + kSelection), created.end());
    EXPECT_EQ(block.value(), 0);
    // A second table on the same job finds the node.
    QorRawLinesTableWidget* second = bindTable();
    EXPECT_EQ(second->selectionNodeName(), kSelection);
    EXPECT_EQ(argumentsOf("ND_New").size(), 1u);
    table->setFocus();

    // The plain click sends "3" and the Ctrl click "3, 5". The write count is taken only after the
    // second value has arrived, so that both are in it.
    clickRow(table, 3);
    clickRow(table, 5, Qt::ControlModifier);
    ASSERT_TRUE(waitForSelectionValue("3, 5"));
    const size_t writes = selectionWrites();
    // Selects the same two rows in the opposite order. The text is built from the sorted rows, so
    // it stays "3, 5" and is not sent; only the click on row 7 adds a write.
    selectRows(table, {5, 3});
    clickRow(table, 7, Qt::ControlModifier);
    ASSERT_TRUE(waitForSelectionValue("3, 5, 7"));
    EXPECT_EQ(selectionWrites(), writes + 1); // the same selection again wrote nothing
    // The other table follows; its own selection change is not written back.
    EXPECT_TRUE(waitFor([&]() { return selectedRows(second) == QList<int>({3, 5, 7}); }));
    table->selectionModel()->clearSelection();
    ASSERT_TRUE(waitForSelectionValue(""));
    // Gives the second table time to answer the change it received. If it wrote its new selection
    // back, the count would be above two.
    settle();
    EXPECT_EQ(selectionWrites(), writes + 2);
    EXPECT_TRUE(selectedRows(second).isEmpty());
}

TEST_F(RawLinesTableWidgetTest, SelectionFromTheControllerIsShownCentredAndNotWrittenBack)
{
    QorRawLinesTableWidget* table = bindTable();
    proxy.resize(900, 200);
    QApplication::processEvents();
    const size_t writes = selectionWrites();
    // The first entry becomes the current row and decides what is scrolled into view: "9,2" gives
    // the rows 2 and 9 with 9 as current, although 2 comes first in the table. Entries that name
    // no row are skipped without dropping the rest, and an empty text leaves no current row.
    const struct
    {
        const char* text;
        QList<int> rows;
        int current;
    } cases[] = {
        {"2, 7", {2, 7}, 2},  // the table's form
        {"9,2", {2, 9}, 9},   // the vector editor's form
        {"3, 99", {3}, 3},    // beyond the last row
        {"4,,6", {4, 6}, 4},  // an empty entry
        {"", {}, -1},
    };
    for (const auto& c : cases) {
        otherClientSelects(c.text);
        EXPECT_TRUE(waitFor([&]() { return selectedRows(table) == c.rows; })) << c.text;
        EXPECT_EQ(table->currentIndex().row(), c.current) << c.text;
        if (c.current >= 0) {
            const QRect shown = table->visualRect(table->currentIndex());
            EXPECT_TRUE(table->viewport()->rect().contains(shown)) << c.text;
        }
    }
    // Row 9 lies below the fold of a 200 pixel table and is centred.
    otherClientSelects("9");
    ASSERT_TRUE(waitFor([&]() { return selectedRows(table) == QList<int>({9}); }));
    const int middle = table->viewport()->height() / 2;
    EXPECT_GT(table->verticalScrollBar()->value(), 0);
    // Centring works in steps of the layout, so the middle of the row may lie up to 24 pixels away
    // from the middle of the viewport.
    EXPECT_LE(std::abs(table->visualRect(table->currentIndex()).center().y() - middle), 24);
    settle();
    EXPECT_EQ(selectionWrites(), writes);
}

TEST_F(RawLinesTableWidgetTest, SelectionSpeaksOpcodeIndicesWhenAnUnsupportedElementPrecedes)
{
    // Opcodes 0-1 a path, 2 an element the table does not show, 3-5 a path.
    Words w;
    appendCommand(w, kMove, {0, 0, 0});
    appendCommand(w, kLine, {1, 0, 0});
    w.insert(w.end(), {0x3ABC, 1, 2});
    appendCommand(w, kMove, {5, 5, 0});
    appendCommand(w, kLine, {6, 5, 0});
    appendCommand(w, kLine, {7, 5, 0});
    writeAsOtherClient(kData, controllerBytes(w));
    ASSERT_TRUE(waitForCachedValue(kData, controllerBytes(w)));
    QorRawLinesTableWidget* table = bindTable();
    ASSERT_EQ(table->model()->rowCount(), 5);

    // Row 2 is element 3 and row 4 is element 5, since the unknown element takes index 2. Both
    // clicks have to be translated, giving "3, 5" and not "2, 4".
    clickRow(table, 2);
    clickRow(table, 4, Qt::ControlModifier);
    ASSERT_TRUE(waitForSelectionValue("3, 5"));
    // The vector editor's vertex 3 is the row that shows opcode 3.
    otherClientSelects("3");
    ASSERT_TRUE(waitFor([&]() { return selectedRows(table) == QList<int>({2}); }));
    EXPECT_EQ(cell(table, 2, 3), "5.000");
}

// Runs only as the second program instance of the test below.
TEST(RawLinesTableWidgetPeer, BindsWhenTold)
{
    // Splitting an unset variable gives a single empty entry, so a normal run of all tests ends
    // here. The starting test passes address, port and guard key as three words; none of them may
    // contain a space.
    const QList<QByteArray> peer = qgetenv("QORWIDGETS_TABLE_PEER").split(' ');
    if (peer.size() != 3)
        GTEST_SKIP() << "run by the two-instance test only";
    CSelectionNodeCreationGuard::setKey(QString::fromUtf8(peer[2]));
    const HController hc = DetectRemoteController(peer[0].constData(), peer[1].toUShort());
    ASSERT_GT(hc, 0);
    ASSERT_EQ(EnableVariableCache(hc), 0);
    ASSERT_TRUE(waitUntil([&]() { return GetNodeFromCache(hc, kData) != -1; }));
    std::printf("ready\n");
    // Output into a pipe is buffered in blocks. Without the flush the starting test would not see
    // "ready" while this process already waits for its answer.
    std::fflush(stdout);
    char line[16] = {};
    // Blocks until the starting test sends a line, which puts both bindings close together. A null
    // result means that the other end has closed the pipe.
    ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr);
    {
        // The inner block destroys the table and its proxy before the controller is disconnected
        // below. The second read keeps them alive until the starting test has finished its checks,
        // or until the pipe is closed.
        CQorFrameProxy proxy;
        auto* table = new QorRawLinesTableWidget(&proxy);
        table->set_qor_node_name(kData);
        proxy.connectExternalController(hc);
        std::printf("bound %s\n", table->selectionNodeName().toUtf8().constData());
        std::fflush(stdout);
        std::fgets(line, sizeof line, stdin);
    }
    DisconnectController(hc);
}

TEST_F(RawLinesTableWidgetTest, TwoInstancesBindingAtOnceCreateTheNodeOnce)
{
    // Both processes are clients of one simulator. The announcement of the new node has to reach
    // the one that did not create it as well.
    simulator.setNotifyAllClients(true);
    // Which of the controller's answers to ND_New created the node; shared
    // with the handler, which the simulator keeps beyond this test's scope.
    struct Answers
    {
        std::mutex mutex;
        std::vector<bool> created;
    };
    const auto answers = std::make_shared<Answers>();
    // Takes the installed handler out and wraps it, so that the node is still created as usual and
    // the answer is only noted. createdName() is empty when the controller refused.
    const QorSim::CommandHandler creating = simulator.commandHandler("ND_New");
    simulator.setCommandHandler("ND_New", [answers, creating](const QorSim::CCommandContext& context) {
        QorSim::CAnswer answer = creating(context);
        std::lock_guard<std::mutex> lock(answers->mutex);
        answers->created.push_back(!QorSim::createdName(answer).empty());
        return answer;
    });
    QProcess peer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QORWIDGETS_TABLE_PEER", QStringLiteral("%1 %2 %3")
                                                    .arg(QString::fromStdString(simulator.address()))
                                                    .arg(simulator.discoveryPort())
                                                    .arg(guardKey));
    peer.setProcessEnvironment(environment);
    // Starts this same test program again with a filter for the peer test alone; the environment
    // variable set above is what keeps that test from being skipped.
    peer.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RawLinesTableWidgetPeer.*"});
    QByteArray output;
    auto waitForOutput = [&](const char* text) {
        // Output can arrive in pieces, so it is collected until the text is complete. The loop
        // ends without success when nothing new comes within the time limit or the process has
        // ended.
        while (!output.contains(text) && peer.waitForReadyRead(TestSupport::WaitBoundMs))
            output += peer.readAllStandardOutput();
        return output.contains(text);
    };
    ASSERT_TRUE(waitForOutput("ready")) << output.constData();
    peer.write("go\n");
    QorRawLinesTableWidget* table = bindTable();
    EXPECT_TRUE(waitFor([&]() {
        output += peer.readAllStandardOutput();
        return output.contains(QByteArray("bound ") + kSelection);
    })) << output.constData();
    EXPECT_EQ(table->selectionNodeName(), kSelection);
    // While one instance creates, the other only waits. An instance that comes
    // after the creation, before the controller's announcement reached it,
    // asks once more and is refused; the node is created once either way.
    std::lock_guard<std::mutex> lock(answers->mutex);
    // Two orders are possible: one request that succeeds, or a second one that is refused. The
    // total from the simulator must match the noted answers, otherwise a request went past the
    // wrapper.
    const std::vector<bool>& created = answers->created;
    EXPECT_EQ(std::count(created.begin(), created.end(), true), 1);
    EXPECT_LE(created.size(), 2u);
    EXPECT_EQ(countCommand("ND_New"), created.size());
    peer.write("quit\n");
    EXPECT_TRUE(peer.waitForFinished(TestSupport::WaitBoundMs));
}

TEST_F(RawLinesTableWidgetTest, AnotherInstanceCreatingMakesThisOneWaitWithoutCreating)
{
    // The test itself plays the other instance and holds the guard until its end. The table must
    // then bind without sending a request and without a selection node, but still show its eleven
    // rows.
    CSelectionNodeCreationGuard creating(guardKey);
    ASSERT_TRUE(creating.acquire());
    QorRawLinesTableWidget* table = bindTable();
    EXPECT_EQ(countCommand("ND_New"), 0u);
    EXPECT_TRUE(table->selectionNodeName().isEmpty());
    EXPECT_EQ(table->model()->rowCount(), 11);
}

TEST_F(RawLinesTableWidgetTest, AnInstanceKilledWhileCreatingDoesNotStopTheNext)
{
    std::unique_ptr<QProcess> holder = GuardTesting::startGuardHolder(guardKey);
    ASSERT_TRUE(holder);
    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(TestSupport::WaitBoundMs));
    // The killed process had no chance to clear its flag, so the block still says 1. The next
    // table must notice that the holder is gone, create the node and leave the flag at 0.
    ASSERT_EQ(block.value(), 1);
    QorRawLinesTableWidget* table = bindTable();
    EXPECT_EQ(countCommand("ND_New"), 1u);
    EXPECT_EQ(table->selectionNodeName(), kSelection);
    EXPECT_EQ(block.value(), 0);
}

TEST_F(RawLinesTableWidgetTest, RefusedCreationLeavesTheTableWorkingWithoutSharedSelection)
{
    // No option set below this job: the controller refuses the new node.
    QorRawLinesTableWidget* table = bindTable(QStringLiteral("usr.job.PlainLines..data"));
    EXPECT_EQ(countCommand("ND_New"), 1u);
    EXPECT_TRUE(table->selectionNodeName().isEmpty());
    EXPECT_EQ(table->model()->rowCount(), 11);
    clickRow(table, 1);
    EXPECT_EQ(selectedRows(table), QList<int>({1}));
    // A later value change does not ask again.
    table->value_changed(QString());
    EXPECT_EQ(countCommand("ND_New"), 1u);
}

TEST_F(RawLinesTableWidgetTest, LateAnnouncedCreationLeavesTheTableWorkingWithoutSharedSelection)
{
    const auto editing = QorSim::installNodeEditingCommands(simulator, nodes);
    // The simulator now answers first and announces the node 1.5 seconds later. The table does not
    // get the node's name within its own waiting time, so it goes on without one and must still
    // free the guard.
    editing->setAnnouncement("ND_New", QorSim::CNodeEditingCommands::Announce::AfterAnswer,
                             std::chrono::milliseconds(1500));
    QorRawLinesTableWidget* table = bindTable();
    EXPECT_EQ(countCommand("ND_New"), 1u);
    EXPECT_TRUE(table->selectionNodeName().isEmpty());
    EXPECT_EQ(block.value(), 0);
    clickRow(table, 2);
    EXPECT_EQ(selectedRows(table), QList<int>({2}));
    // Editing does not depend on the selection node: Insert behind row 0 adds a row and one undo
    // command, as with a complete binding.
    clickRow(table, 0);
    QTest::keyClick(table, Qt::Key_Insert);
    EXPECT_EQ(table->model()->rowCount(), 12);
    EXPECT_EQ(host.stack.count(), 1);
}

TEST_F(RawLinesTableWidgetTest, DestroyedTableIgnoresLaterNotificationsAndRegistersOnce)
{
    QorRawLinesTableWidget* table = bindTable();
    QorRawLinesTableWidget* doomed = bindTable();
    ASSERT_EQ(doomed->selectionNodeName(), kSelection);
    settle();
    QSignalSpy fired(table, &QorRawLinesTableWidget::selectedIndizesChanged);
    // Each call is a chance to register for the selection node once more. With a thousand
    // registrations one foreign change would fire the signal as often; it must fire once.
    for (int i = 0; i < 1000; ++i)
        table->value_changed(QString());
    // Deleted while the node is still watched. The change that follows must reach only the table
    // that is left and must not be delivered to the destroyed one.
    delete doomed;
    otherClientSelects("1, 2");
    ASSERT_TRUE(waitFor([&]() { return selectedRows(table) == QList<int>({1, 2}); }));
    settle();
    EXPECT_EQ(fired.count(), 1);

    // The last table gone, the registration goes with it.
    delete table;
    // No table is left to react. The value stays at "4", so nothing has written to the node in
    // answer to it.
    otherClientSelects("4");
    settle();
    EXPECT_EQ(selectionValue(), "4");
}

TEST_F(RawLinesTableWidgetTest, ShortcutsActOnlyWhileTheTableHasTheFocus)
{
    QorRawLinesTableWidget* table = bindTable();
    EXPECT_TRUE(table->styleSheet().isEmpty());
    for (QAction* a : table->tableActions()) {
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        // With this context a shortcut works only while the table itself has the focus. A wider
        // one would let Ctrl + C or Delete in a neighbouring field act on the drawing.
        EXPECT_EQ(a->shortcutContext(), Qt::WidgetShortcut);
    }
    EXPECT_EQ(table->tableActions().size(), 17);

    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(table->styleSheet().contains("selection-background-color:  rgb(192, 192, 192)"));
    QApplication::clipboard()->setText("untouched");
    QTest::keyClick(other, Qt::Key_H, Qt::ControlModifier);
    // Gives Insert a current row to act on, so that the unchanged row count comes from the missing
    // focus and not from a missing row.
    table->setCurrentIndex(table->model()->index(0, 3));
    QTest::keyClick(other, Qt::Key_Insert);
    EXPECT_EQ(QApplication::clipboard()->text(), "untouched");
    EXPECT_EQ(table->model()->rowCount(), 11);
    for (QAction* a : table->tableActions())
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();

    table->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(table->styleSheet().isEmpty());
    QTest::keyClick(table, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Enter\t\tStart / stop editing\n"));
    clickRow(table, 0);
    QTest::keyClick(table, Qt::Key_Insert);
    EXPECT_EQ(table->model()->rowCount(), 12);
    EXPECT_EQ(host.stack.count(), 1);
    // The inserted row becomes the current one, so pressing Insert again would continue behind it.
    EXPECT_EQ(table->currentIndex().row(), 1);
}

TEST_F(RawLinesTableWidgetTest, ContextMenuOffersSingleRowEntriesOnlyForOneRow)
{
    QorRawLinesTableWidget* table = bindTable();
    const char* singleRow[] = {"Add dot after current", "Insert new vertex after current",
                               "Insert new path after current", "Delete current dot/vertex", "Delete current path"};
    for (const QList<int>& rows : {QList<int>{1, 2}, QList<int>{4}}) {
        selectRows(table, rows);
        QStringList texts;
        QMap<QString, bool> enabled;
        // The menu runs its own event loop and blocks sendEvent() below. The timer fires inside
        // that loop, reads the entries and closes the menu, which lets the test go on. If no menu
        // has opened, texts stays empty and the check after the event fails.
        QTimer::singleShot(0, [&]() {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* a : menu->actions()) {
                texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
                enabled[a->text()] = a->isEnabled();
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20));
        QApplication::sendEvent(table->viewport(), &event);
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.mid(0, 19).join('|'),
                  "Add offset...|Set pen ID...|-|Add dot after current|Insert new vertex after current|"
                  "Insert new path after current|Delete current dot/vertex|Delete current path|-|Clear data|"
                  "Create from subnodes|Optimize...|Shuffle|Select current path|-|Copy value from current cell|"
                  "Paste value into current cell|Load vectorgraphics file...|Save to vectorgraphics file...");
        EXPECT_EQ(texts.size(), 23);
        // These five entries act on one current row and are off for the rows 1 and 2 together.
        // Offset and pen work on the whole selection and stay on in both rounds.
        for (const char* text : singleRow)
            EXPECT_EQ(enabled.value(text), rows.size() == 1) << text;
        EXPECT_TRUE(enabled.value("Add offset..."));
        EXPECT_TRUE(enabled.value("Set pen ID..."));
        // Afterwards every action is on again.
        for (QAction* a : table->tableActions())
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    }
}

TEST_F(RawLinesTableWidgetTest, OffsetAndPenDialogsChangeTheSelectedPointsInOneStep)
{
    QorRawLinesTableWidget* table = bindTable();
    selectRows(table, {1, 8});
    {
        // trigger() does not return before the dialog is closed, so the callback has to press the
        // button from within. A cancelled dialog must leave no command behind, not even one that
        // changes nothing.
        DialogWatch watch([](QWidget* dialog) {
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "Cancel")
                    button->click();
        });
        action(table, "Add offset...")->trigger();
    }
    EXPECT_EQ(host.stack.count(), 0);
    EXPECT_EQ(cell(table, 1, 3), "1.000");
    {
        DialogWatch watch([](QWidget* dialog) {
            const char* boxes[] = {"sp_xOffset", "sp_yOffset", "sp_zOffset"};
            const double values[] = {1.5, -2, 0.25};
            for (int i = 0; i < 3; ++i)
                if (auto* box = dialog->findChild<QDoubleSpinBox*>(boxes[i]))
                    box->setValue(values[i]);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "Ok")
                    button->click();
        });
        action(table, "Add offset...")->trigger();
    }
    ASSERT_EQ(host.stack.count(), 1);
    EXPECT_EQ(host.stack.text(0), "Applying offset to multiple objects");
    // Row 1 starts at 1, 0, 0 and row 8 at 21, 1, 0. With 1.5, -2 and 0.25 added they become 2.5,
    // -2, 0.25 and 22.5, -1, 0.25. Row 2 was not selected and keeps its X of 2.
    const char* expected[][3] = {{"2.500", "-2.000", "0.250"}, {"22.500", "-1.000", "0.250"}};
    for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(cell(table, i == 0 ? 1 : 8, 3 + c), expected[i][c]) << i << c;
    EXPECT_EQ(cell(table, 2, 3), "2.000");

    // A pen first, then -1 takes it away again.
    for (int pen : {7, -1}) {
        DialogWatch watch([pen](QWidget* dialog) {
            if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
                EXPECT_EQ(input->windowTitle(), "Enter Pen ID");
                EXPECT_EQ(input->intMinimum(), -1);
                EXPECT_EQ(input->intMaximum(), 32);
                input->setIntValue(pen);
                input->accept();
            }
        });
        action(table, "Set pen ID...")->trigger();
        EXPECT_EQ(cell(table, 1, 6), pen == -1 ? QString() : QString::number(pen));
        EXPECT_EQ(cell(table, 8, 6), pen == -1 ? QString() : QString::number(pen));
    }
    // One command for the offset and one for each pen dialog, although every step changes two
    // rows. A command per row would take the user two undo steps for one action.
    EXPECT_EQ(host.stack.count(), 3);
    uint16_t number = 0;
    ASSERT_TRUE(table->tableModel()->rawLines()->getPenNumber(uint32_t(table->tableModel()->opcodeIndexOfRow(8)),
                                                              number));
    EXPECT_EQ(number, 65535);
}

// Edits follow each other faster than the controller echoes them: the echo
// of an earlier edit must not put its older value back into the table, where
// the next edit would build on it and drop the later ones.
TEST_F(RawLinesTableWidgetTest, EchoesOfEarlierEditsKeepTheLaterOnes)
{
    QorRawLinesTableWidget* table = bindTable();
    QSignalSpy resets(table->model(), &QAbstractItemModel::modelReset);
    const size_t before = binWrites().size();
    const int edits = 8;
    // Writes 2 to 9 into the same cell without waiting in between, so that the echoes return while
    // later values are already in the table.
    for (int i = 1; i <= edits; ++i)
        ASSERT_TRUE(table->model()->setData(table->model()->index(1, 3), 1.0 + i, Qt::EditRole));
    ASSERT_TRUE(waitFor([&]() { return binWrites().size() == before + edits; }));
    ASSERT_TRUE(waitForCachedValue(kData, binWrites().back()));
    QApplication::processEvents();
    // No echo may reload the model. The cell has to end at 9.000, the value of the last edit, and
    // each of the eight edits keeps its own undo step.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(cell(table, 1, 3), "9.000");
    EXPECT_EQ(host.stack.count(), edits);
}

TEST_F(RawLinesTableWidgetTest, ClearDataAndSelectCurrentPath)
{
    QorRawLinesTableWidget* table = bindTable();
    selectRows(table, {9});
    // Row 9 grows to its whole path, rows 7 to 10, and the larger selection is sent to the node
    // like one made by hand.
    action(table, "Select current path")->trigger();
    EXPECT_EQ(selectedRows(table), QList<int>({7, 8, 9, 10}));
    ASSERT_TRUE(waitForSelectionValue("7, 8, 9, 10"));
    selectRows(table, {4});
    action(table, "Select current path")->trigger();
    EXPECT_EQ(selectedRows(table), QList<int>({4})); // a dot is no path

    const size_t before = booleanWrites();
    action(table, "Clear data")->trigger();
    // Clearing goes by a boolean node of the job and not by an empty data value from the table.
    // The controller empties the data itself, and the table gets to zero rows by the notification
    // that follows.
    ASSERT_TRUE(waitFor([&]() { return booleanWrites() == before + 1; }));
    const auto sets = setsOf("usr.job.Lines..clear");
    ASSERT_FALSE(sets.empty());
    EXPECT_NE(std::find(sets.back().begin(), sets.back().end(), "BOOLEAN 1"), sets.back().end());
    EXPECT_TRUE(waitFor([&]() { return table->model()->rowCount() == 0; }));
}

TEST_F(RawLinesTableWidgetTest, EnterWalksTheColumnsAndCellsCopyAndPaste)
{
    QorRawLinesTableWidget* table = bindTable();
    table->setCurrentIndex(table->model()->index(9, 3));
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_NE(openEditor(table), nullptr);
    EXPECT_EQ(openEditor(table)->decimals(), 3);
    QList<QPair<int, int>> visited;
    for (int step = 0; step < 3 && openEditor(table); ++step) {
        visited << qMakePair(table->currentIndex().row(), table->currentIndex().column());
        QTest::keyClick(openEditor(table), Qt::Key_Return);
        QApplication::processEvents();
    }
    // Return closes the editor and opens the next one below. Behind the last row 10 it goes on at
    // the top of the next column, so row 10 in column 3 is followed by row 0 in column 4.
    EXPECT_EQ(visited, (QList<QPair<int, int>>{{9, 3}, {10, 3}, {0, 4}}));
    if (QDoubleSpinBox* box = openEditor(table))
        QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(host.stack.count(), 0); // unchanged values write nothing

    table->setFocus();
    clickRow(table, 8);
    table->setCurrentIndex(table->model()->index(8, 4));
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1.000");

    // A comma counts as a decimal point and a leading zero may be missing. Text that is no number
    // leaves the Z of 0 alone, and column 1 cannot be edited and keeps path 2. Only the first two
    // pastes change something, which gives the two commands at the end.
    const struct
    {
        int column;
        const char* text;
        const char* shown;
    } pastes[] = {{3, "1,5", "1.500"}, {4, ".25", "0.250"}, {5, "abc", "0.000"}, {1, "7", "2"}};
    for (const auto& p : pastes) {
        table->setCurrentIndex(table->model()->index(8, p.column));
        QApplication::clipboard()->setText(p.text);
        QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(cell(table, 8, p.column), p.shown) << p.text;
    }
    EXPECT_EQ(host.stack.count(), 2);
}

TEST_F(RawLinesTableWidgetTest, FilesAreLoadedIntoTheNodeAndSavedFromIt)
{
    QorRawLinesTableWidget* table = bindTable();
    Words pylWords;
    appendCommand(pylWords, kMove, {1, 2, 3});
    appendCommand(pylWords, kLine, {4, 5, 6});
    appendCommand(pylWords, kDot, {7, 8, 9});
    const QString pyl = QString::fromStdString(folder.file("drawing.pyl"));
    {
        QFile file(pyl);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(controllerBytes(pylWords));
    }
    const QString svg = QString::fromStdString(folder.file("square.svg"));
    {
        QFile file(svg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100mm\" height=\"100mm\" viewBox=\"0 0 100 100\">"
                   "<path d=\"M 10 10 L 90 10 L 90 90 L 10 90\" fill=\"none\" stroke=\"black\"/></svg>");
    }
    const QString start = host.environment.vectorGraphicsPath;
    QString dialogFolder;
    // Returns the callback for one file name. The name is copied into it, as it runs after this
    // call has returned; the folder goes out by reference so that the test can check where the
    // dialog opened. A dialog that is not a file dialog is accepted as it is.
    auto choose = [&](const QString& name) {
        return [&dialogFolder, name](QWidget* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                dialogFolder = files->directory().absolutePath();
                files->selectFile(name);
                static_cast<QDialog*>(files)->accept(); // QFileDialog's own accept is protected
            } else {
                RawLinesHelperTesting::pressButton(dialog, true); // import options
            }
        };
    };
    {
        DialogWatch watch(choose(pyl));
        table->setFocus();
        QTest::keyClick(table, Qt::Key_O, Qt::ControlModifier);
        // A file in the node's own format needs only the file dialog. The SVG import below opens a
        // second one for its options, hence the 2 there.
        EXPECT_EQ(watch.modalCount, 1);
    }
    EXPECT_EQ(dialogFolder, start);
    // The write runs in the background.
    EXPECT_TRUE(waitFor([&]() { return simulatorValue(kData) == controllerBytes(pylWords); }));
    ASSERT_TRUE(waitFor([&]() { return table->model()->rowCount() == 3; }));
    EXPECT_EQ(cell(table, 2, 5), "9.000");
    // The import writes the node directly and puts nothing on the undo stack, so Undo does not
    // take a loaded file back.
    EXPECT_EQ(host.stack.count(), 0);

    options->runOptimize->setValue(false);
    {
        RawLinesHelperTesting::MessageCollector collector;
        DialogWatch watch(choose(svg));
        action(table, "Load vectorgraphics file...")->trigger();
        EXPECT_EQ(watch.modalCount, 2);
        // The import's report names the controller the drawing went to.
        ASSERT_EQ(collector.messages.size(), 1u);
        EXPECT_EQ(collector.messages.front().name, QStringLiteral("QWL_Information"));
        EXPECT_EQ(collector.messages.front().senderName, QStringLiteral("10.0.0.7 (QOR-7)"));
    }
    // The drawing has one start and three lines, so four rows replace the three from the first
    // file.
    ASSERT_TRUE(waitFor([&]() { return table->model()->rowCount() == 4; }));
    EXPECT_EQ(cell(table, 0, 2), QString());
    EXPECT_EQ(table->model()->index(0, 2).data(Qt::ToolTipRole).toString(), "LineStart");

    // Saved, loaded back: the same rows.
    const QByteArray shown = simulatorValue(kData);
    const QString saved = QString::fromStdString(folder.file("saved.pyl"));
    {
        DialogWatch watch(choose(saved));
        // The shortcut is ignored without the focus, which the dialogs before have taken away.
        focusTable(table);
        QTest::keyClick(table, Qt::Key_S, Qt::ControlModifier);
    }
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), shown);
    // Puts a different drawing of three rows into the node first. Otherwise loading the saved file
    // would change nothing and a load that failed would go unnoticed.
    writeAsOtherClient(kData, controllerBytes(pylWords));
    ASSERT_TRUE(waitFor([&]() { return table->model()->rowCount() == 3; }));
    {
        DialogWatch watch(choose(saved));
        action(table, "Load vectorgraphics file...")->trigger();
    }
    ASSERT_TRUE(waitFor([&]() { return table->model()->rowCount() == 4; }));
    EXPECT_EQ(simulatorValue(kData), shown);
}

TEST_F(RawLinesTableWidgetTest, ToolTipAndHelpListTheThirteenHotkeys)
{
    QorRawLinesTableWidget* table = bindTable();
    const QString tip = table->toolTip();
    EXPECT_TRUE(tip.startsWith("<P>usr.job.Lines..data</P><DIV>Use one of the following hotkeys to perform "
                               "extended actions:<TABLE><TR><TD>Enter</TD><TD>Start / stop editing</TD></TR>"))
        << tip.toStdString();
    // One table row for each hotkey. The copied help below has the same thirteen entries with tabs
    // in place of the markup, so a new shortcut has to be added to both expected texts.
    EXPECT_EQ(tip.count("<TR>"), 13);
    EXPECT_TRUE(tip.contains("<TR><TD>Shift + Insert &nbsp;&nbsp;&nbsp;</TD><TD>Add dot after current</TD></TR>"));
    EXPECT_TRUE(tip.endsWith("<TR><TD>Ctrl + H</TD><TD>Copy this help to the clipboard</TD></TR></TABLE></DIV>"));

    action(table, "Copy help to Clipboard")->trigger();
    const QString help = QApplication::clipboard()->text();
    EXPECT_EQ(help,
              "Enter\t\tStart / stop editing\n"
              "F2\t\tStart editing\n"
              "Escape\t\tAbort editing\n"
              "Insert\t\tInsert new vertex after current\n"
              "Ctrl + Insert\t\tInsert new path after current\n"
              "Shift + Insert\t\tAdd dot after current\n"
              "Delete\t\tDelete current dot/vertex\n"
              "Ctrl + Delete\t\tDelete current path\n"
              "Ctrl + C\t\tCopy value from current cell\n"
              "Ctrl + V\t\tPaste value into current cell\n"
              "Ctrl + O\t\tLoad vectorgraphics file...\n"
              "Ctrl + S\t\tSave to vectorgraphics file...\n"
              "Ctrl + H\t\tCopy this help to the clipboard\n");

    // Disconnecting disables the table and drops the name of the selection node, as the node
    // belonged to that controller. The node name set by the form stays until it is reset to
    // "data".
    proxy.disconnectExternalController(ctrl);
    QApplication::processEvents();
    EXPECT_FALSE(table->isEnabled());
    EXPECT_TRUE(table->selectionNodeName().isEmpty());
    table->reset_qor_node_name();
    EXPECT_EQ(table->get_qor_node_name(), "data");
}

TEST(RawLinesTableWidgetUnboundTest, ToolTipIsOnlyTheEscapedNodeName)
{
    QorRawLinesTableWidget table;
    EXPECT_FALSE(table.isEnabled());
    EXPECT_TRUE(table.isColumnHidden(0));
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::ExtendedSelection);
    table.set_qor_node_name("a<b>&c");
    // The base path is put in front of the node name before escaping, so the markup characters of
    // the name show as text. Without a controller the tool tip has no list of hotkeys.
    table.process_basePathChanged("usr.");
    EXPECT_EQ(table.toolTip(), "<P>usr.a&lt;b&gt;&amp;c</P>");
}

#include "RawLinesTableWidgetTest.moc"
