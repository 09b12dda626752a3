// The improve grid table as the operator meets it: its grid from the improve
// job, editing and Tab walking, the shortcuts, the context menu and the file
// dialogs; and the protocol library reading the Zed file that it writes.
#include "support/FileDialogChoice.h"
#include "support/RecordedReports.h"
#include "wizard/WizardSetup.h"

#include "QorSim/CorrectionCommands.h"
#include "QorSim/FrameLog.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "TestSupport/ModalAnswer.h"
#include "TestSupport/TemporaryFolder.h"
#include "Veltrano3/widgets/DoubleSpinBox.h"
#include "Veltrano3/wizard/ImproveMeasureHeaderModel.h"
#include "Veltrano3/wizard/ImproveMeasureTableModel.h"
#include "Veltrano3/wizard/ImproveMeasureTableWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

using TestSupport::ModalAnswer;

namespace {

// Path of the improve job in the simulated node tree. Its last part has to match the name given to
// makeCorrectionSpecialJob(), and the grid values sit below it under "..tmgs".
const char* const kImproveJob = "usr.job.SpecialJob.TestmarkImprove";

// The table between two buttons in a dialog, as on the improve page.
struct CTableDialog
{
    // Builds the widgets in the order before, table, after. Qt's default tab order follows the
    // order of creation, so this order is what makes Tab lead from the first button into the table
    // and from there to the last one. The dialog is the parent of all three and deletes them.
    CTableDialog()
    {
        auto* layout = new QVBoxLayout(&dialog);
        before = new QPushButton(QStringLiteral("before"), &dialog);
        table = new CImproveMeasureTableWidget(&dialog);
        after = new QPushButton(QStringLiteral("after"), &dialog);
        layout->addWidget(before);
        layout->addWidget(table);
        layout->addWidget(after);
        dialog.resize(900, 500);
    }

    // Sets the models, initialises the table and shows the dialog active.
    bool open(TLV_CAL::CAbstractSystemController* controller = nullptr)
    {
        // The controller and both models have to be set before init(), which reports a failure and
        // sets nothing up when a model is missing. A null controller is allowed and gives the
        // default grid.
        table->setSystemController(controller);
        table->setContentModel(&model);
        table->setHeaderModel(&header);
        table->init();
        dialog.show();
        // Qt reports no focus widget while the application has no active window, so every focus
        // check in these tests depends on this. The wait returns false when it times out, which is
        // why callers assert on open().
        QApplication::setActiveWindow(&dialog);
        return QTest::qWaitForWindowActive(&dialog);
    }

    // The view that shows the frozen rows on top of the table. It is found as a child of the table
    // and runs on the header model, not on the content model.
    QTableView* overlay() const { return table->findChild<QTableView*>(); }
    QModelIndex cell(int row, int column) const { return model.index(row, column); }
    // Worked out anew on each call, because loading a job or a file changes the grid. With the
    // default grid of 57 it is row 2 + 57 - 1 = 58 and column 2 * 57 - 1 = 113.
    QModelIndex lastCell() const { return model.index(model.rowCount() - 1, model.columnCount() - 1); }
    // The shown cell editor; a closed one may linger until it is deleted.
    CDoubleSpinBox* editor() const
    {
        // The search covers children at any depth, which is needed because an item view places its
        // editors on the viewport and not directly on itself.
        for (CDoubleSpinBox* box : table->findChildren<CDoubleSpinBox*>())
            if (box->isVisible())
                return box;
        return nullptr;
    }
    // The focus on the table itself, without an open editor (a new current
    // cell opens one by itself).
    bool focusTable()
    {
        QApplication::setActiveWindow(&dialog);
        // Asked for once only. If an editor takes the focus instead, the polling below closes it
        // and then waits for the focus to come back to the table.
        table->setFocus(Qt::OtherFocusReason);
        return TLV_CAL_Tests::waitUntil(
            [this] {
                QWidget* focus = QApplication::focusWidget();
                if (focus == table)
                    return true;
                CDoubleSpinBox* box = editor();
                // Escape drops the edit, so the cell keeps its value. It is sent only when the
                // focus is in the editor, since Escape closes a QDialog when nothing in it uses
                // the key.
                if (box && focus && (box == focus || box->isAncestorOf(focus)))
                    QTest::keyClick(focus, Qt::Key_Escape);
                // Also returned right after Escape: the next poll decides whether the focus has
                // really gone back to the table.
                return false;
            },
            10000);
    }
    // The open cell editor, once it has the focus.
    CDoubleSpinBox* focusedEditor() const
    {
        // Filled by the polling lambda through its reference capture. It may hold an editor that
        // never got the focus, so it is returned only if the wait succeeded.
        CDoubleSpinBox* box = nullptr;
        const bool focused = TLV_CAL_Tests::waitUntil(
            [&] {
                box = editor();
                QWidget* focus = QApplication::focusWidget();
                return box && box->isVisible() && (box == focus || box->isAncestorOf(focus));
            },
            10000);
        return focused ? box : nullptr;
    }
    bool focusReaches(QWidget* widget)
    {
        // A closed file dialog may leave no window active.
        QApplication::setActiveWindow(&dialog);
        return TLV_CAL_Tests::waitUntil([widget] { return QApplication::focusWidget() == widget; }, 10000);
    }
    // Replaces the content of the open editor and ends the edit with the key given: Tab and
    // Backtab commit and move on, Enter commits and stays. A failed assertion leaves only this
    // helper, so the calling test goes on and fails at its own checks.
    void typeIntoEditor(const QString& text, Qt::Key leave)
    {
        CDoubleSpinBox* box = focusedEditor();
        ASSERT_NE(box, nullptr);
        // Without the selection the typed digits would be mixed into the number already shown.
        box->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), text);
        // The focus widget is looked up again for each step, so the keys go where an operator's
        // keys would go.
        QTest::keyClick(QApplication::focusWidget(), leave);
    }
    // Rows count from the top of the model, fixed rows included: with two fixed rows the first
    // grid row is row 2. A cell without a number reads as 0.
    float value(int row, int column) const { return model.data(model.index(row, column), Qt::EditRole).toFloat(); }

    // Members are destroyed in reverse order, so the dialog and the table in it are gone before
    // the two models that the table uses. Keep the models declared ahead of the dialog.
    CImproveMeasureTableModel model{nullptr};
    CImproveMeasureHeaderModel header;
    QDialog dialog;
    QPushButton* before;
    CImproveMeasureTableWidget* table;
    QPushButton* after;
};

// Closes and records any modal dialog that shows up while it lives, so that
// a dialog that should not open cannot hang the test.
class DialogWatch
{
public:
    // A modal dialog runs its own event loop, in which this timer still fires. That lets the watch
    // close a dialog even while the test is blocked in the call that opened it.
    DialogWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // The title is noted before closing. A dialog that stays open past one tick would
                // be listed again, so the list serves to tell whether anything opened, not how
                // often.
                titles << modal->windowTitle();
                modal->close();
            }
        });
        m_timer.start(20);
    }
    QStringList titles;

private:
    QTimer m_timer;
};

} // namespace

// Runs through the sources of the grid in turn: no controller, a controller without the job, and a
// controller with it. The first two have to end in the same default grid.
TEST(ImproveTableWidget, TheGridComesFromTheImproveJobOrTheDefaults)
{
    {
        SCOPED_TRACE("no controller");
        CTableDialog table;
        ASSERT_TRUE(table.open());
        EXPECT_EQ(table.model.getDimension(), 57);
        EXPECT_FLOAT_EQ(table.model.getGridSize(), 100.0f);
        EXPECT_EQ(table.model.getFixedRows(), 2);
        EXPECT_EQ(table.header.columnCount(), 114);
        // Each grid column takes two table columns, so 57 give 114. The header cell at 112 spans
        // the last pair, 112 and 113. With 5 grid columns the last pair starts at 8.
        EXPECT_EQ(table.overlay()->columnSpan(0, 112), 2);
    }

    {
        SCOPED_TRACE("no improve job");
        CWizardSetup setup;
        ASSERT_TRUE(setup.start());
        CTableDialog table;
        ASSERT_TRUE(table.open(setup.controller));
        EXPECT_EQ(table.model.getDimension(), 57);
        EXPECT_FLOAT_EQ(table.model.getGridSize(), 100.0f);
    }

    CWizardSetup setup;
    QorSim::CNodeTree& tree = setup.sim.nodes->tree();
    ASSERT_FALSE(QorSim::makeCorrectionSpecialJob(tree, "TestmarkImprove").empty());
    // 5 lines and a size of 20 both differ from the defaults 57 and 100, so finding them in the
    // model proves that they were read from the job.
    tree.setValue(std::string(kImproveJob) + "..tmgs.lines", QorSim::CSimValue::int32(5));
    tree.setValue(std::string(kImproveJob) + "..tmgs.size", QorSim::CSimValue::real32(20.0f));
    ASSERT_TRUE(setup.start());
    ASSERT_NE(setup.controller->getNode(QStringLiteral("%1..tmgs").arg(kImproveJob)), nullptr);
    {
        SCOPED_TRACE("improve job");
        CTableDialog table;
        // Entered while the model still has its default grid, which marks it as modified. Opening
        // the table with the job's grid has to clear that mark again.
        table.model.setData(table.model.index(3, 3), 1.0, Qt::EditRole);
        ASSERT_TRUE(table.open(setup.controller));
        EXPECT_EQ(table.model.getDimension(), 5);
        EXPECT_FLOAT_EQ(table.model.getGridSize(), 20.0f);
        EXPECT_FALSE(table.model.isDataModified());
        EXPECT_EQ(table.model.rowCount(), 7);
        // Row 2 is the first grid row below the two fixed rows. With a size of 20 it lies at Y =
        // 10, and the leftmost column at X = -10, half the size from the middle.
        EXPECT_EQ(table.model.headerData(2, Qt::Vertical).toString(), "Y = 10.000 mm");
        EXPECT_EQ(table.header.columnCount(), 10);
        EXPECT_EQ(table.header.data(table.header.index(0, 0)).toString(), "X = -10.000 mm");
        EXPECT_EQ(table.overlay()->model(), &table.header);
        EXPECT_EQ(table.overlay()->columnSpan(0, 8), 2);

        // A second initialisation with the same grid keeps what was entered.
        table.model.setData(table.model.index(4, 1), 2.5, Qt::EditRole);
        table.table->init();
        EXPECT_FLOAT_EQ(table.value(4, 1), 2.5f);
    }
}

TEST(ImproveTableWidget, InitWithoutAModelIsReportedAndLeavesTheTableEmpty)
{
    struct Case
    {
        bool content;
        bool header;
        const char* cause;
    };
    for (const Case& c : std::vector<Case>{
             {false, true, "The contentModel member must be initialised before calling init()."},
             {true, false, "The headerModel member must be initialised before calling init()."}}) {
        SCOPED_TRACE(c.cause);
        CImproveMeasureTableModel model(nullptr);
        CImproveMeasureHeaderModel header;
        CImproveMeasureTableWidget table;
        // Exactly one of the two models is missing in each case, so the cause in the report has to
        // name the right one.
        table.setContentModel(c.content ? &model : nullptr);
        table.setHeaderModel(c.header ? &header : nullptr);
        // Has to exist before init() is called, so that it is there to record the report.
        RecordedReports reports;
        table.init();
        ASSERT_EQ(reports.reports.size(), 1u);
        const RecordedReport& report = reports.reports.front();
        EXPECT_EQ(report.sender, nullptr);
        EXPECT_EQ(report.identifier, "VT_OperationFailed");
        EXPECT_EQ(report.place, "CImproveMeasureTableWidget::init()");
        EXPECT_EQ(report.parameter("OPERATION"), "Init table widget failed");
        EXPECT_EQ(report.parameter("CAUSE"), c.cause);
        EXPECT_EQ(table.model(), nullptr);
        // A successful init() raises the fixed rows to 2. Still finding 1 shows that init() gave
        // up before it touched the content model, even in the case where that model was set.
        EXPECT_EQ(model.getFixedRows(), 1);
    }
}

TEST(ImproveTableWidget, TabWalksIntoThroughAndOutOfTheGrid)
{
    CTableDialog table;
    ASSERT_TRUE(table.open());

    // In by Tab: the top-left grid cell opens, with the top of the table in view.
    table.before->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(table.focusReaches(table.before));
    QTest::keyClick(table.before, Qt::Key_Tab);
    ASSERT_NE(table.focusedEditor(), nullptr);
    // Rows 0 and 1 are the frozen header rows and are skipped, so the walk starts at row 2.
    EXPECT_EQ(table.table->currentIndex(), table.cell(2, 0));
    EXPECT_EQ(table.table->rowAt(table.table->rowViewportPosition(0)), 0);
    table.typeIntoEditor(QStringLiteral("1.5"), Qt::Key_Tab);
    EXPECT_FLOAT_EQ(table.value(2, 0), 1.5f);
    ASSERT_NE(table.focusedEditor(), nullptr);
    EXPECT_EQ(table.table->currentIndex(), table.cell(2, 1));

    // Out by Tab after the bottom-right cell.
    table.table->setCurrentIndex(table.lastCell());
    table.table->edit(table.lastCell());
    table.typeIntoEditor(QStringLiteral("-2.25"), Qt::Key_Tab);
    EXPECT_TRUE(table.focusReaches(table.after));
    EXPECT_FLOAT_EQ(table.value(58, 113), -2.25f);

    // In by Backtab: the bottom-right cell opens.
    QTest::keyClick(table.after, Qt::Key_Backtab);
    ASSERT_NE(table.focusedEditor(), nullptr);
    EXPECT_EQ(table.table->currentIndex(), table.lastCell());

    // Out by Backtab before the first grid cell.
    table.table->setCurrentIndex(table.cell(2, 0));
    table.table->edit(table.cell(2, 0));
    // The cell still holds 1.5 from the first step, so reading 3 afterwards proves that Backtab
    // committed the edit before leaving.
    table.typeIntoEditor(QStringLiteral("3"), Qt::Key_Backtab);
    EXPECT_TRUE(table.focusReaches(table.before));
    EXPECT_FLOAT_EQ(table.value(2, 0), 3.0f);

    // Without an editor, Tab and Backtab at the ends leave the table as well.
    struct Case
    {
        QModelIndex current;
        Qt::Key key;
        QWidget* reached;
    };
    for (const Case& c : std::vector<Case>{{table.lastCell(), Qt::Key_Tab, table.after},
                                           {table.cell(2, 0), Qt::Key_Backtab, table.before}}) {
        table.table->setCurrentIndex(c.current);
        // Making a cell current opens its editor. focusTable() closes it again, so that the key
        // below is handled by the table itself and not by an editor.
        ASSERT_TRUE(table.focusTable());
        QTest::keyClick(table.table, c.key);
        EXPECT_TRUE(table.focusReaches(c.reached));
    }
}

TEST(ImproveTableWidget, EnterOpensTheCellAndEnterCommits)
{
    CTableDialog table;
    ASSERT_TRUE(table.open());
    table.table->setCurrentIndex(table.cell(5, 3));
    ASSERT_TRUE(table.focusTable());
    EXPECT_EQ(table.editor(), nullptr);
    QTest::keyClick(table.table, Qt::Key_Return);
    CDoubleSpinBox* box = table.focusedEditor();
    ASSERT_NE(box, nullptr);
    // The value typed below, -0.012345, needs all six decimals; with fewer it would be rounded and
    // the comparison would fail.
    EXPECT_EQ(box->decimals(), 6);
    EXPECT_DOUBLE_EQ(box->minimum(), -100.0);
    EXPECT_DOUBLE_EQ(box->maximum(), 100.0);
    // The cell was opened with Return and is committed with the Enter key of the number pad, so
    // both keys are covered.
    table.typeIntoEditor(QStringLiteral("-0.012345"), Qt::Key_Enter);
    // The cell editor commits after the key has reached it.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return table.editor() == nullptr; }, 10000));
    EXPECT_FLOAT_EQ(table.value(5, 3), -0.012345f);
    EXPECT_EQ(table.model.data(table.cell(5, 3)).toString(), "-0.012345");
    EXPECT_TRUE(table.model.isDataModified());
    // Unlike Tab, Enter does not move on to the next cell.
    EXPECT_EQ(table.table->currentIndex(), table.cell(5, 3));
}

TEST(ImproveTableWidget, TheContextMenuOffersTheFileActionsWithoutReset)
{
    CTableDialog table;
    ASSERT_TRUE(table.open());
    QStringList entries;
    // Set up before the event is sent, because the menu opens while sendEvent() is still running.
    // The entries are collected before the menu is closed, with "-" for a separator.
    ModalAnswer answer([&entries](QWidget* widget) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (!menu)
            return false;
        for (QAction* action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        menu->close();
        return true;
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 80));
    // Scroll areas receive their context menu events through the viewport, so the event goes there
    // and not to the table.
    QApplication::sendEvent(table.table->viewport(), &event);
    EXPECT_TRUE(answer.wasAnswered());
    EXPECT_EQ(entries, QStringList({"Resize columns to contents", "-", "Load data from ZED file...",
                                    "Save data to ZED file...", "-", "Import data from CSV file (Descending Y)...",
                                    "Export data to CSV file (Descending Y)...", "-",
                                    "Import data from CSV file (Ascending Y)...",
                                    "Export data to CSV file (Ascending Y)..."}));
    EXPECT_EQ(table.table->loadActionText(), "Load data from ZED file...");
    EXPECT_EQ(table.table->saveActionText(), "Save data to ZED file...");
    // The reset action has a text of its own, although the menu entries above do not contain it.
    EXPECT_EQ(table.table->resetActionText(), "Reset data");
}

TEST(ImproveTableWidget, FileShortcutsOpenTheirDialogsOnlyWhileTheTableHasTheFocus)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* title;
        const char* pattern;
    };
    // Shift selects the reversed row order of the same CSV action. The title is the only thing
    // checked here that tells the two apart.
    const std::vector<Case> cases = {
        {Qt::Key_L, Qt::ControlModifier, "Load data from ZED File", "*.zed"},
        {Qt::Key_S, Qt::ControlModifier, "Save data to ZED File", "*.zed"},
        {Qt::Key_I, Qt::ControlModifier, "Import data from CSV File", "*.csv"},
        {Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier, "Import data from CSV File (Reverse)", "*.csv"},
        {Qt::Key_E, Qt::ControlModifier, "Export data to CSV File", "*.csv"},
        {Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier, "Export data to CSV File (Reverse)", "*.csv"},
    };
    CTableDialog table;
    ASSERT_TRUE(table.open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        {
            table.before->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(table.focusReaches(table.before));
            // Kept in its own block so that it is gone before the second half; otherwise its timer
            // could close the very dialog that is expected there.
            DialogWatch watch;
            QTest::keyClick(table.before, c.key, c.modifiers);
            // Longer than the 20 ms period of the watch, so a dialog opened by mistake is noticed
            // before the list is checked.
            QTest::qWait(50);
            EXPECT_TRUE(watch.titles.isEmpty()) << watch.titles.join(", ").toStdString();
        }
        ASSERT_TRUE(table.focusTable());
        QList<ShownDialog> shown;
        {
            ModalAnswer answer(chooseFile(QString(), &shown));
            QTest::keyClick(table.table, c.key, c.modifiers);
        }
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.front().title, c.title);
        EXPECT_TRUE(shown.front().selectedFilter.contains(QLatin1String(c.pattern)));
        EXPECT_TRUE(shown.front().filters.last().contains(QLatin1String("*")));
    }
    // Six dialogs were opened without a file being chosen, and neither the grid nor the modified
    // mark may have changed.
    EXPECT_EQ(table.model.getDimension(), 57);
    EXPECT_FALSE(table.model.isDataModified());
}

TEST(ImproveTableWidget, ImportingWithAscendingYPutsTheFirstLineAtTheBottom)
{
    TestSupport::TemporaryFolder folder;
    const QString file = QString::fromStdString(folder.file("grid.csv"));
    // Two lines of 2 * 2 = 4 values each. As every value occurs once, a swapped row or column
    // would show up.
    ASSERT_TRUE(TestSupport::writeFile(file.toStdString(), "dimension=2\ngridsize=10\n1;2;3;4\n5;6;7;8\n"));
    CTableDialog table;
    ASSERT_TRUE(table.open());
    ASSERT_TRUE(table.focusTable());
    {
        ModalAnswer answer(chooseFile(file));
        QTest::keyClick(table.table, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // Fatal on purpose: the rows 2 and 3 read below are the two grid rows only if the grid really
    // became 2.
    ASSERT_EQ(table.model.getDimension(), 2);
    EXPECT_TRUE(table.model.isDataModified());
    // Storage row 1 is the bottom grid row.
    const float bottom[4] = {1, 2, 3, 4};
    const float top[4] = {5, 6, 7, 8};
    for (int column = 0; column < 4; ++column) {
        EXPECT_FLOAT_EQ(table.value(3, column), bottom[column]);
        EXPECT_FLOAT_EQ(table.value(2, column), top[column]);
    }
    // The frozen rows follow the new grid.
    EXPECT_EQ(table.header.getDimension(), 2);
    EXPECT_FLOAT_EQ(table.header.getGridSize(), 10.0f);
    EXPECT_EQ(table.overlay()->model()->columnCount(), 4);
    EXPECT_EQ(table.header.data(table.header.index(0, 2)).toString(), "X = 10.000 mm");
    EXPECT_EQ(table.overlay()->columnSpan(0, 2), 2);
    // The overlay covers the table's own first two rows. Different heights would shift the frozen
    // rows against the grid rows below them.
    EXPECT_EQ(table.table->rowHeight(0), table.overlay()->rowHeight(0));
    EXPECT_EQ(table.table->rowHeight(1), table.overlay()->rowHeight(1));
}

TEST(ImproveTableWidget, ResetDataAsksFirstAndNoKeepsTheData)
{
    CTableDialog table;
    ASSERT_TRUE(table.open());
    table.model.setData(table.cell(10, 10), 4.5, Qt::EditRole);
    struct Case
    {
        QMessageBox::StandardButton button;
        float remaining;
    };
    // No has to come first: it needs the 4.5 to be still there, while Yes deletes it.
    for (const Case& c : std::vector<Case>{{QMessageBox::No, 4.5f}, {QMessageBox::Yes, 0.0f}}) {
        QString text;
        bool noIsDefault = false;
        ModalAnswer answer([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box)
                return false;
            text = box->text();
            // With No as the default button, an Enter pressed too quickly does not delete the
            // data.
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            box->button(c.button)->click();
            return true;
        });
        table.table->resetData();
        EXPECT_TRUE(answer.wasAnswered());
        EXPECT_EQ(text, "Do you really want to delete all data you have already entered in the table?");
        EXPECT_TRUE(noIsDefault);
        EXPECT_FLOAT_EQ(table.value(10, 10), c.remaining);
        // Declining leaves the model marked as modified, while a reset also clears the mark.
        EXPECT_EQ(table.model.isDataModified(), c.button == QMessageBox::No);
    }
}

TEST(ImproveTableWidget, TheHotkeysAreInTheToolTipAndCtrlHCopiesThem)
{
    CTableDialog table;
    ASSERT_TRUE(table.open());
    const QString tip = table.table->toolTip();
    EXPECT_TRUE(tip.startsWith("<DIV>Use one of the following hotkeys to perform extended actions:<TABLE><TR><TD>Enter"
                               "</TD><TD>Start / stop editing</TD></TR>"));
    EXPECT_TRUE(tip.endsWith("<TR><TD>Ctrl + H</TD><TD>Copy this help to the clipboard</TD></TR></TABLE></DIV>"));
    EXPECT_TRUE(tip.contains("<TR><TD>Ctrl + I</TD><TD>Import data from CSV file (Descending Y)...</TD></TR>"));
    // The import and export with ascending Y are in the context menu but are left out of this
    // help.
    EXPECT_FALSE(tip.contains("Ascending"));

    // Emptied first, so that text from an earlier copy cannot pass for the result of the shortcut.
    QApplication::clipboard()->clear();
    ASSERT_TRUE(table.focusTable());
    QTest::keyClick(table.table, Qt::Key_H, Qt::ControlModifier);
    // A line break at the end would add an empty entry and spoil the count of nine hotkeys;
    // skipping empty parts avoids that.
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.first(), "Enter\tStart / stop editing");
    EXPECT_EQ(lines.at(4), "Ctrl + L\tLoad data from ZED file...");
    EXPECT_EQ(lines.last(), "Ctrl + H\tCopy this help to the clipboard");
}

TEST(ImproveTableWidget, TheProtocolLibraryImprovesFromTheWrittenZedFile)
{
    CWizardSetup setup;
    QorSim::CNodeTree& tree = setup.sim.nodes->tree();
    // The shared pointer points at the tree but shares ownership with the nodes object that
    // contains it, so the tree stays alive as long as the correction commands hold on to it.
    const auto correction = QorSim::installCorrectionCommands(
        setup.sim.simulator, std::shared_ptr<QorSim::CNodeTree>(setup.sim.nodes, &tree), setup.sim.commands.session);
    ASSERT_TRUE(setup.start());
    const HController handle = setup.controller->getControllerHandle();
    TestSupport::TemporaryFolder folder;

    // The table writes (ND_Set frames) of the improvement from a grid; none
    // when the library refused the file.
    auto improve = [&](CImproveMeasureTableModel& model, const char* name) {
        const QString file = QString::fromStdString(folder.file(name));
        EXPECT_TRUE(model.saveDataToZedFile(file));
        // Marks where the recording stands now, so that only frames caused by this call are
        // collected and not those of the start or of an earlier call.
        const size_t before = setup.sim.simulator.frames().size();
        const int result =
            ImproveScanfieldCorrection(handle, GetActiveScanfieldCorrection(handle, GetHead(handle, 0)),
                                       file.toUtf8().constData());
        // Not fatal, because the lambda returns a value and gtest's fatal assertions work only in
        // functions returning void. The caller notices a refused file by the number of writes.
        EXPECT_EQ(result, 0) << name;
        std::vector<std::vector<uint16_t>> writes;
        const auto frames = setup.sim.simulator.frames().frames();
        for (size_t i = before; i < frames.size(); ++i)
            if (frames[i].isRequest() && frames[i].command == "ND_Set")
                writes.push_back(frames[i].words);
        return writes;
    };
    CImproveMeasureTableModel zero(nullptr);
    // The improvement from an all-zero grid is the baseline against which the measured one is
    // compared.
    const auto uncorrected = improve(zero, "zero.zed");
    ASSERT_EQ(uncorrected.size(), 2u);

    CImproveMeasureTableModel measured(nullptr);
    // No table is involved that would set the fixed rows, so it is done here. The row offsets of 2
    // in the next lines rely on it.
    measured.setFixedRows(2);
    // Grid row 28 and grid column 28 are the middle of 0 to 56. The even table column 56 is the
    // first of that column's pair.
    measured.setData(measured.index(2 + 28, 2 * 28), 0.5, Qt::EditRole);
    // Table column 2 * 40 + 1 = 81 is the second of its pair. The value is so small that the
    // general number format would write it with an exponent, so it also tries out how small
    // numbers get through the file.
    measured.setData(measured.index(2 + 10, 2 * 40 + 1), -1.5e-05, Qt::EditRole);
    const auto corrected = improve(measured, "measured.zed");
    ASSERT_EQ(corrected.size(), 2u);
    EXPECT_NE(corrected[0], uncorrected[0]);
    // One concatenation for each of the two improvements, the one with zeros included.
    EXPECT_EQ(correction->concatenations().size(), 2u);
}
