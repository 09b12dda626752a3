/*
 * Operates the drill table widget as a user would, with keys and events sent to a visible window,
 * and checks the editors, the current cell, the actions and the texts it shows. The fixture binds
 * the widget to a simulated node with one path of three rows, so edits pass through the model to
 * the undo stack. One test uses a widget without any controller.
 */
#include "QorWidgets/tables/QorRawDrillTableWidget.h"

#include "QorWidgets/tables/QorRawDrillTableModel.h"
#include "QorWidgets/tables/RawDrillFormat.h"
#include "simple/BoundWidgetFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using P = CRawDrillPoint;

class RawDrillTableWidgetTest : public FrameProxyTesting::BoundWidgetTest
{
protected:
    // The node gets its value before the base SetUp, and the widget is bound after it. The window
    // must be exposed before the focus is set, as a hidden window cannot take it. If that wait
    // fails, the test body does not run.
    void SetUp() override
    {
        const QByteArray initial = CRawDrillFormat::writeControllerValue(
            {P(P::LineStart, 1, 2), P(P::LineJoin, 3, 4), P(P::LineEnd, 5, 6)});
        nodes->tree().loadRawLinesJobFixture(std::vector<uint8_t>(initial.begin(), initial.end()));
        writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(nodes, &nodes->tree()));
        BoundWidgetTest::SetUp();
        table = bound<QorRawDrillTableWidget>("usr.job.Lines..data");
        proxy.resize(900, 400);
        proxy.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&proxy));
        table->setFocus();
        QApplication::processEvents();
    }
    // The open editor; closed ones are only hidden until their deferred deletion.
    QDoubleSpinBox* editor() const
    {
        // The search covers all levels below the table, since item views place their editors in
        // the viewport.
        for (QDoubleSpinBox* box : table->findChildren<QDoubleSpinBox*>())
            if (box->isVisible())
                return box;
        return nullptr;
    }

    QorRawDrillTableWidget* table = nullptr;
};

} // namespace

TEST_F(RawDrillTableWidgetTest, ReturnWalksDownThenToTheNextColumnAndStopsAfterPy)
{
    ASSERT_EQ(table->model()->rowCount(), 3);
    ASSERT_TRUE(table->isEnabled());
    table->setCurrentIndex(table->model()->index(0, 2));
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_NE(editor(), nullptr);
    // Column 2 is edited with six decimals and a wide range; column 4 further down has two
    // decimals and a range of -100 to 100.
    EXPECT_EQ(editor()->decimals(), 6);
    EXPECT_EQ(editor()->minimum(), -10000000);
    EXPECT_EQ(editor()->maximum(), 10000000);

    // While an editor is open the actions are off.
    for (QAction* action : table->tableActions())
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();

    QList<QPair<int, int>> visited;
    // Three rows times six editable columns. The bound also ends the loop if the walk should start
    // over.
    for (int step = 0; step < 3 * 6 && editor(); ++step) {
        visited << qMakePair(table->currentIndex().row(), table->currentIndex().column());
        QTest::keyClick(editor(), Qt::Key_Return);
        // Lets the move to the next cell finish before its position is read.
        QApplication::processEvents();
    }
    ASSERT_EQ(visited.size(), 18);
    // The walk goes down column 2 through rows 0, 1 and 2, then on to row 0 of column 3. The
    // eighteenth Return, in row 2 of column 7, closes the editor for good.
    EXPECT_EQ(visited[2], qMakePair(2, 2));
    EXPECT_EQ(visited[3], qMakePair(0, 3));
    EXPECT_EQ(visited.last(), qMakePair(2, 7));
    EXPECT_EQ(editor(), nullptr);

    table->setCurrentIndex(table->model()->index(1, 4));
    QTest::keyClick(table, Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->decimals(), 2);
    EXPECT_EQ(editor()->minimum(), -100);
    EXPECT_EQ(editor()->maximum(), 100);
    // Closes the editor so that the checks below do not find this one.
    QTest::keyClick(editor(), Qt::Key_Escape);

    // The first two columns cannot be edited, so Return opens nothing there.
    for (int column : {0, 1}) {
        table->setCurrentIndex(table->model()->index(0, column));
        QTest::keyClick(table, Qt::Key_Return);
        EXPECT_EQ(editor(), nullptr) << column;
    }
}

TEST_F(RawDrillTableWidgetTest, HotkeysHelpToolTipMenuAndDisconnection)
{
    table->setFocus();
    QApplication::processEvents();
    for (QAction* action : table->tableActions())
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();

    // Insert on a selected cell goes through the model and the undo stack.
    table->setCurrentIndex(table->model()->index(2, 2));
    QTest::keyClick(table, Qt::Key_Insert);
    EXPECT_EQ(table->model()->rowCount(), 4);
    EXPECT_EQ(host.stack.count(), 1);
    // The new row is inserted below row 2 and becomes the current one.
    EXPECT_EQ(table->currentIndex().row(), 3);

    QTest::keyClick(table, Qt::Key_H, Qt::ControlModifier);
    const QStringList help = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    // One line for each hotkey; the tool tip below must list the same number as table rows.
    ASSERT_EQ(help.size(), 12);
    EXPECT_EQ(help[0], "Enter\t\tStart / stop editing");
    EXPECT_EQ(help[5], "Ctrl + Insert\t\tInsert new path after current");

    const QString tip = table->toolTip();
    EXPECT_TRUE(tip.startsWith("<P>usr.job.Lines..data</P><DIV>")) << tip.toStdString();
    EXPECT_EQ(tip.count("<TR>"), 12);

    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10));
    // Sent to the viewport because scroll areas receive their context menu events there.
    QApplication::sendEvent(table->viewport(), &menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    proxy.disconnectExternalController(ctrl);
    QApplication::processEvents();
    EXPECT_FALSE(table->isEnabled());
    // Losing the controller disables the table but keeps its rows, unlike an update without a
    // node, which empties the model.
    EXPECT_EQ(table->model()->rowCount(), 4);

    table->reset_qor_node_name();
    EXPECT_EQ(table->get_qor_node_name(), "data");
}

// Without a controller the tool tip has no hotkey table, just the base path and the node name. The
// angle brackets must be escaped, or the rich text would take them for a tag.
TEST(RawDrillTableWidgetUnboundTest, ToolTipIsOnlyTheEscapedNodeName)
{
    QorRawDrillTableWidget table;
    table.set_qor_node_name("a<b>");
    table.setBasePathProxy(QString());
    EXPECT_FALSE(table.isEnabled());
    table.process_basePathChanged("usr.");
    EXPECT_EQ(table.toolTip(), "<P>usr.a&lt;b&gt;</P>");
}
