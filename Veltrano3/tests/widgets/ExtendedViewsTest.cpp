/*
 * Checks what the extended list view, tab bar, tree view, text edit and combo box add to their Qt
 * base classes. Real mouse and key events are sent to shown widgets, and the signals, rows,
 * selection or painted regions that result are compared. Positions come from the widgets
 * themselves, so windows must be exposed first. The list and tree tests share a model of five
 * rows, which the test owns and the view only uses, so it is created before the view and outlives
 * it.
 */
#include "Veltrano3/widgets/ExtendedComboBox.h"
#include "Veltrano3/widgets/ExtendedListView.h"
#include "Veltrano3/widgets/ExtendedTabBar.h"
#include "Veltrano3/widgets/ExtendedTextEdit.h"
#include "Veltrano3/widgets/ExtendedTreeView.h"
#include "TestSupport/WaitBounds.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRegion>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Rows "A" to "E", each with display, tool-tip, user and check-state data.
std::unique_ptr<QStandardItemModel> makeRichModel()
{
    auto model = std::make_unique<QStandardItemModel>();
    for (const QString name : {"A", "B", "C", "D", "E"}) {
        auto* item = new QStandardItem(name);
        item->setToolTip("tip " + name);
        item->setData(name.toLower() + "-data", Qt::UserRole + 1);
        // Row C alone is checked, so a move that carried only the text along would show in the
        // comparison of all roles.
        item->setCheckState(name == "C" ? Qt::Checked : Qt::Unchecked);
        // The model owns the item from here on.
        model->appendRow(item);
    }
    return model;
}

QStringList namesOf(const QStandardItemModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data().toString();
    return names;
}

} // namespace

TEST(ExtendedListViewTest, MovesTheCurrentRowWithAllItsRoles)
{
    const auto model = makeRichModel();
    CExtendedListView view;
    EXPECT_EQ(view.objectName(), "CExtendedListView");
    EXPECT_EQ(view.windowTitle(), "Extended List View");
    EXPECT_FALSE(view.hasCurrentItem());
    view.setModel(model.get());
    EXPECT_FALSE(view.hasCurrentItem());
    // A copy of all roles of row C, taken before the moves, against which the row is compared at
    // its new places.
    const QMap<int, QVariant> middle = model->itemData(model->index(2, 0));

    view.setCurrentIndex(model->index(2, 0));
    EXPECT_TRUE(view.canMoveCurrentItemUp());
    EXPECT_TRUE(view.canMoveCurrentItemDown());
    // C goes from row 2 to row 1 and stays the current row. The later moves depend on that: each
    // acts on the current row, taking C to 2 and then to 3.
    view.moveCurrentItemUp();
    EXPECT_EQ(namesOf(*model), (QStringList{"A", "C", "B", "D", "E"}));
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(model->itemData(view.currentIndex()), middle);

    view.moveCurrentItemDown();
    view.moveCurrentItemDown();
    EXPECT_EQ(namesOf(*model), (QStringList{"A", "B", "D", "C", "E"}));
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_EQ(model->itemData(view.currentIndex()), middle);
    EXPECT_EQ(model->rowCount(), 5);
}

TEST(ExtendedListViewTest, LeavesTheEndsInPlace)
{
    const auto model = makeRichModel();
    CExtendedListView view;
    view.setModel(model.get());

    view.setCurrentIndex(model->index(0, 0));
    EXPECT_FALSE(view.canMoveCurrentItemUp());
    // A move past either end must do nothing. The check of the names after both attempts would
    // also catch a row that wrapped round.
    view.moveCurrentItemUp();
    view.setCurrentIndex(model->index(4, 0));
    EXPECT_FALSE(view.canMoveCurrentItemDown());
    view.moveCurrentItemDown();
    EXPECT_EQ(namesOf(*model), (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(view.currentIndex().row(), 4);

    // The last row moves up into the one before it.
    view.moveCurrentItemUp();
    EXPECT_EQ(namesOf(*model), (QStringList{"A", "B", "C", "E", "D"}));
    EXPECT_EQ(model->index(3, 0).data(Qt::ToolTipRole), "tip E");
}

TEST(ExtendedTabBarTest, ReportsClicksOnTabsAndLeavesSwitchingToItsOwner)
{
    CExtendedTabBar bar;
    bar.addTab("First");
    bar.addTab("Second");
    // Tabs keep their own width, which leaves an empty stretch in the 400 pixels of the bar. The
    // click near the right edge further down needs it.
    bar.setExpanding(false);
    bar.resize(400, bar.sizeHint().height());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // Qt::MouseButton is no registered meta type, so no QSignalSpy.
    using Click = std::pair<int, Qt::MouseButton>;
    std::vector<Click> clicked;
    std::vector<Click> doubleClicked;
    QObject::connect(&bar, &CExtendedTabBar::tabClicked,
                     [&](int index, Qt::MouseButton button) { clicked.emplace_back(index, button); });
    QObject::connect(&bar, &CExtendedTabBar::tabDoubleClicked,
                     [&](int index, Qt::MouseButton button) { doubleClicked.emplace_back(index, button); });
    const QPoint second = bar.tabRect(1).center();

    QTest::mouseClick(&bar, Qt::RightButton, {}, second);
    EXPECT_EQ(clicked, (std::vector<Click>{{1, Qt::RightButton}}));
    // The bar reports the click but keeps the first tab current, for the left button below as
    // well; changing tabs is up to whoever receives the signal.
    EXPECT_EQ(bar.currentIndex(), 0);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, second);
    EXPECT_EQ(clicked, (std::vector<Click>{{1, Qt::RightButton}, {1, Qt::LeftButton}}));
    EXPECT_EQ(bar.currentIndex(), 0);

    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 2, bar.height() / 2));
    // A click beside the tabs is not reported, so the count stays at two.
    EXPECT_EQ(clicked.size(), 2u);

    QTest::mouseDClick(&bar, Qt::LeftButton, {}, bar.tabRect(0).center());
    EXPECT_EQ(doubleClicked, (std::vector<Click>{{0, Qt::LeftButton}}));
}

TEST(ExtendedTreeViewTest, ReportsLeftClicksAndStillSelectsOnOtherButtons)
{
    const auto model = makeRichModel();
    CExtendedTreeView view;
    view.setModel(model.get());
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // 30 is 2 + 4 + 8 + 16 in Qt's edit triggers: double click, click on a selected item, edit key
    // and any key. Only the change of the current item, 1, starts no editing.
    EXPECT_EQ(int(view.editTriggers()), 30);
    QSignalSpy single(&view, &CExtendedTreeView::singleClicked);
    // The Qt base class has a doubleClicked signal with a model index, so the argument types pick
    // the one meant here.
    QSignalSpy doubled(&view, qOverload<QObject*, QPoint, QPoint>(&CExtendedTreeView::doubleClicked));
    // visualRect() gives viewport coordinates, so the mouse events are sent to the viewport and
    // not to the view.
    const QPoint second = view.visualRect(model->index(1, 0)).center();
    const QPoint fourth = view.visualRect(model->index(3, 0)).center();

    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, second);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, second);
    ASSERT_EQ(single.count(), 1);
    EXPECT_EQ(single.at(0).at(0).toPoint(), second);
    // The signal carries the point twice, first relative to the viewport and then in screen
    // coordinates.
    EXPECT_EQ(single.at(0).at(1).toPoint(), view.viewport()->mapToGlobal(second));
    EXPECT_EQ(view.currentIndex().row(), 1);

    QTest::mousePress(view.viewport(), Qt::RightButton, {}, fourth);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, fourth);
    // The right button adds no signal, but the current row still moves to 3, so the inherited
    // handling has run.
    EXPECT_EQ(single.count(), 1);
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_TRUE(view.selectionModel()->isSelected(model->index(3, 0)));

    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, second);
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled.at(0).at(0).value<QObject*>(), &view);
    EXPECT_EQ(doubled.at(0).at(1).toPoint(), second);
    EXPECT_EQ(doubled.at(0).at(2).toPoint(), view.viewport()->mapToGlobal(second));
    QTest::mouseDClick(view.viewport(), Qt::RightButton, {}, second);
    EXPECT_EQ(doubled.count(), 1);
}

// The region of every paint event of a widget.
class CPaintRecorder : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // False passes the event on, so the widget still paints itself and the recorder only
        // listens.
        return false;
    }
    // Grows with each paint event until a test sets it back to an empty region.
    QRegion painted;
};

TEST(ExtendedTreeViewTest, AChangeWithinOneRowRepaintsThatRowOnly)
{
    // Sixty rows do not fit into a height of 200, so row 50 is out of sight while row 2 is
    // visible.
    QStandardItemModel model(60, 3);
    CExtendedTreeView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Paint events left over from showing the window are handled before the recorder is installed,
    // or they would count as repaints.
    QCoreApplication::processEvents();
    CPaintRecorder recorder;
    view.viewport()->installEventFilter(&recorder);

    struct Case
    {
        int row;
        bool shown;
    };
    for (const Case& c : {Case{2, true}, Case{50, false}}) {
        recorder.painted = QRegion();
        // No data is changed; the signal alone makes the view decide what to repaint. Painting
        // follows in the event loop, hence the wait.
        emit model.dataChanged(model.index(c.row, 0), model.index(c.row, 2));
        QTest::qWait(50);
        QRect row = view.visualRect(model.index(c.row, 0));
        // visualRect() covers the cell in column 0 only. The rectangle is stretched over the whole
        // viewport width, as all three columns of the row may be repainted.
        row.setLeft(0);
        row.setRight(view.viewport()->width());
        // For the hidden row 50 nothing at all may be painted.
        EXPECT_EQ(recorder.painted.isEmpty(), !c.shown) << c.row;
        EXPECT_TRUE(QRegion(row).contains(recorder.painted.boundingRect()) || recorder.painted.isEmpty()) << c.row;
    }
    // A range over rows repaints as before.
    recorder.painted = QRegion();
    emit model.dataChanged(model.index(0, 0), model.index(3, 2));
    QTest::qWait(50);
    EXPECT_EQ(recorder.painted.boundingRect(), view.viewport()->rect());
}

TEST(ExtendedTextEditTest, ReportsLeftDoubleClicks)
{
    CExtendedTextEdit edit;
    edit.setPlainText("one two three");
    edit.resize(300, 100);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy doubled(&edit, &CExtendedTextEdit::doubleClicked);
    // The cursor returned by find() stands at the end of the match, so this point lies at the
    // right edge of "two".
    const QPoint word = edit.cursorRect(edit.document()->find("two")).center();

    QTest::mouseDClick(edit.viewport(), Qt::RightButton, {}, word);
    EXPECT_EQ(doubled.count(), 0);
    QTest::mouseDClick(edit.viewport(), Qt::LeftButton, {}, word);
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled.at(0).at(0).value<QObject*>(), &edit);
    EXPECT_EQ(doubled.at(0).at(1).toPoint(), word);
    // The inherited handling still runs: the word is selected.
    EXPECT_EQ(edit.textCursor().selectedText(), "two");
}

TEST(ExtendedComboBoxTest, OpensItsListAtTheFirstFocusOnly)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The line edit is there to hold the focus, so that the combo box can gain and lose it at
    // chosen moments.
    auto* other = new QLineEdit;
    auto* combo = new CExtendedComboBox;
    combo->addItems({"red", "green"});
    layout->addWidget(other);
    layout->addWidget(combo);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(combo->view()->isVisible());

    combo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, TestSupport::WaitBoundMs));
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !combo->view()->isVisible(); }, TestSupport::WaitBoundMs));
    // The offscreen platform leaves the closed list's window active.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    other->setFocus(Qt::TabFocusReason);
    // Events are run so that a list that opens with a delay would have done so before the checks.
    QApplication::processEvents();
    ASSERT_TRUE(other->hasFocus());
    // The second focus, given the same way as the first, must leave the list closed; the combo box
    // remembers that it has opened once.
    combo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(combo->hasFocus());
    EXPECT_FALSE(combo->view()->isVisible());
}
