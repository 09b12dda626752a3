/*
 * Drives the precession drill table and its button bar against a simulated controller and checks
 * both the rows and the node writes that result. A test usually puts a SPIRO text into the node,
 * binds the widget, acts through buttons, keys, menus or a dialog, then counts the recorded ND_Set
 * frames and reads the last text back. Add, paste, cell edits and the calculate action write the
 * whole table, while the row keys tried here and the CSV import change just the table. The final
 * test needs no controller and looks at what Designer sees.
 */
#include "QorWidgets/designer/DesignerPluginBase.h"
#include "QorWidgets/tables/PrecessionDrillModel.h"
#include "QorWidgets/tables/QorPrecessionDrill.h"
#include "QorWidgets/tables/QorPrecessionSpecWidget.h"
#include "TestSupport/ModalAnswer.h"
#include "simple/BoundWidgetFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QPushButton>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace FrameProxyTesting;

namespace {

const char* const g_Node = "usr.vars.String";
// The row that the Add button creates: zero throughout except rot2, which starts at 180.
const std::string g_Default =
    "<STATE revs=\"0\" rad1=\"0\" pha1=\"0\" rot1=\"0\" rad2=\"0\" pha2=\"0\" rot2=\"180\" z=\"0\" a=\"0\"/>";

// Differs from the default row in revs alone, so the tests can use revs as a label to follow rows
// through moves and inserts.
std::string stateWithRevs(int revs)
{
    return "<STATE revs=\"" + std::to_string(revs)
           + "\" rad1=\"0\" pha1=\"0\" rot1=\"0\" rad2=\"0\" pha2=\"0\" rot2=\"180\" z=\"0\" a=\"0\"/>";
}

// Cell columns follow the attribute order of a STATE: 0 revs, 1 rad1, 2 pha1, 3 rot1, 4 rad2, 5
// pha2, 6 rot2, 7 z, 8 a. The tests address cells by these numbers.
class PrecessionDrillEditorTest : public BoundWidgetTest
{
protected:
    // The node holds states whose revs are the given numbers.
    void nodeHolds(std::initializer_list<int> revs)
    {
        // The tests that use this call it before bound(), so the widget starts from this text. For
        // {0, 1} it is a SPIRO element with n="2" around two STATE elements.
        std::string text = "<SPIRO n=\"" + std::to_string(revs.size()) + "\">";
        for (int r : revs)
            text += stateWithRevs(r);
        controllerSets(g_Node, QorSim::CSimValue::string(text + "</SPIRO>"));
    }
    // Looks through the items of the last ND_Set for a string value that starts with an angle
    // bracket. Cutting 7 characters drops "STRING " and keeps the bracket; the result is empty
    // when no item matches.
    std::string lastText() const
    {
        for (const std::string& item : lastSet())
            if (item.rfind("STRING <", 0) == 0)
                return item.substr(7);
        return {};
    }
    // count is the total of ND_Set frames since the test began, not the number added by the last
    // action. The wait ends as soon as the total is reached; settling afterwards gives a surplus
    // write time to arrive, and the final comparison then fails on it.
    bool wroteAndSettled(size_t count)
    {
        const bool written = waitFor([&]() { return sets() >= count; });
        settle();
        return written && sets() == count;
    }
    static std::vector<double> revsOf(const QorPrecessionSpecWidget* table)
    {
        std::vector<double> result;
        for (int row = 0; row < table->drillModel()->rowCount(); ++row)
            result.push_back(table->drillModel()->item(row).getRevs());
        return result;
    }
    // Key events and the editor checks depend on real keyboard focus, which a widget gets only in
    // a shown, active window; hence the order show, activate, setFocus. The function returns void
    // because ASSERT_TRUE needs that.
    void focus(QWidget* widget)
    {
        proxy.resize(900, 400);
        proxy.show();
        QApplication::setActiveWindow(&proxy);
        widget->setFocus();
        ASSERT_TRUE(waitFor([&]() { return QApplication::focusWidget() == widget; }));
    }
    static void selectCell(QorPrecessionSpecWidget* table, int row, int column)
    {
        // ClearAndSelect drops any earlier selection, so the button states and row actions that
        // follow depend on this one cell.
        table->selectionModel()->setCurrentIndex(table->model()->index(row, column),
                                                 QItemSelectionModel::ClearAndSelect);
    }
    // Opens the cell's context menu and hands its one action to `check`.
    static void withCalculateAction(QorPrecessionSpecWidget* table, int row, int column,
                                    const std::function<void(QAction*)>& check)
    {
        bool seen = false;
        // The timer has to be armed before the menu is requested: the lambda must run inside the
        // customMenuRequested() call, since seen is checked directly after it. That also keeps the
        // captured references valid.
        QTimer::singleShot(50, [&]() {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            ASSERT_EQ(menu->actions().size(), 1);
            // Set only after both assertions hold. A failed ASSERT leaves just the lambda, and
            // seen then stays false for the check at the end.
            seen = true;
            QAction* action = menu->actions().first();
            // The menu closes before check runs, so a triggered action does not change the table
            // under an open popup.
            menu->close();
            check(action);
        });
        // visualRect gives viewport coordinates, so the request carries the centre of the cell as
        // a right click there would.
        table->customMenuRequested(table->visualRect(table->model()->index(row, column)).center());
        EXPECT_TRUE(seen);
    }
};

// The expected write totals run 1, 3, 4: the first click writes once, the cell edit and the second
// click write once each, and the third click once more.
TEST_F(PrecessionDrillEditorTest, AddButtonAppendsOrInsertsAndWrites)
{
    auto* drill = bound<QorPrecessionDrill>(g_Node);
    QorPrecessionSpecWidget* table = drill->table();
    // "text" holds no state: an empty table, still editable.
    ASSERT_TRUE(waitFor([&]() { return table->isEnabled() && drill->isEnabled(); }));
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_EQ(table->toolTip(), g_Node);
    EXPECT_TRUE(drill->addButton()->isEnabled());
    EXPECT_FALSE(drill->deleteButton()->isEnabled());
    EXPECT_TRUE(drill->pasteButton()->isEnabled());

    drill->addButton()->click();
    ASSERT_TRUE(wroteAndSettled(1));
    EXPECT_EQ(lastText(), "<SPIRO n=\"1\">" + g_Default + "</SPIRO>");
    EXPECT_TRUE(table->selectionModel()->isRowSelected(0, QModelIndex()));

    // A selected cell in the second row: the new row comes after it, selected.
    table->drillModel()->setData(table->model()->index(0, 1), 1.0);
    drill->addButton()->click();
    ASSERT_TRUE(wroteAndSettled(3));
    selectCell(table, 1, 2);
    drill->addButton()->click();
    ASSERT_TRUE(wroteAndSettled(4));
    // All three revs are 0, so this line shows just the row count. Row 0 is recognised by its rad1
    // of 1, and the new row sits at index 2, behind the selected row 1.
    EXPECT_EQ(revsOf(table), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(table->drillModel()->item(2).getRad1(), 0);
    EXPECT_EQ(table->drillModel()->item(0).getRad1(), 1);
    EXPECT_TRUE(table->selectionModel()->isRowSelected(2, QModelIndex()));
    EXPECT_EQ(table->currentIndex().row(), 2);
    // The buttons follow the current row: the last of three can only go up, the first only down,
    // the middle one both ways.
    EXPECT_TRUE(drill->upButton()->isEnabled());
    EXPECT_FALSE(drill->downButton()->isEnabled());

    selectCell(table, 0, 1);
    EXPECT_FALSE(drill->upButton()->isEnabled());
    EXPECT_TRUE(drill->downButton()->isEnabled());
    selectCell(table, 1, 1);
    EXPECT_TRUE(drill->upButton()->isEnabled());
    EXPECT_TRUE(drill->downButton()->isEnabled());
}

// Three pastes are tried: a good STATE without a selection, a SPIRO text with a selection, and a
// good STATE with a selection. Only the last changes the table.
TEST_F(PrecessionDrillEditorTest, PasteNeedsASelectionAndAStateElement)
{
    nodeHolds({0, 1});
    auto* drill = bound<QorPrecessionDrill>(g_Node);
    QorPrecessionSpecWidget* table = drill->table();
    ASSERT_EQ(table->model()->rowCount(), 2);

    selectCell(table, 1, 3);
    drill->copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), stateWithRevs(1));

    // The clipboard still holds the copied STATE, so the missing selection is the sole reason why
    // the first paste does nothing. The button stays enabled all the same.
    table->clearSelection();
    EXPECT_TRUE(drill->pasteButton()->isEnabled());
    drill->pasteButton()->click();
    QApplication::clipboard()->setText(QStringLiteral("  <SPIRO n=\"1\"><STATE revs=\"4\"/></SPIRO>"));
    selectCell(table, 0, 1);
    drill->pasteButton()->click();
    settle();
    // One check covers both refused pastes; settling comes first so that a late write would be
    // counted.
    EXPECT_EQ(sets(), 0u);
    EXPECT_EQ(table->model()->rowCount(), 2);

    // Leading blanks are accepted. The refused text had them too, so it was turned down for its
    // outer SPIRO element.
    QApplication::clipboard()->setText(QString::fromStdString("  " + stateWithRevs(7)));
    drill->pasteButton()->click();
    ASSERT_TRUE(wroteAndSettled(1));
    // Row 0 was selected, so the pasted row lands behind it: {0, 1} becomes {0, 7, 1}.
    EXPECT_EQ(revsOf(table), (std::vector<double>{0, 7, 1}));
    EXPECT_EQ(lastText(), "<SPIRO n=\"3\">" + stateWithRevs(0) + stateWithRevs(7) + stateWithRevs(1) + "</SPIRO>");
}

// A row added by the Insert key lives only in the table at first. Both ways on from there are
// shown: the controller's next value removes it, or the next cell edit writes it along with the
// other rows.
TEST_F(PrecessionDrillEditorTest, ActionsChangeTheTableUntilTheNextWriteOrNotification)
{
    nodeHolds({0, 1});
    auto* table = bound<QorPrecessionSpecWidget>(g_Node);
    focus(table);
    QSignalSpy added(table, &QorPrecessionSpecWidget::rowAdded);
    QTest::keyClick(table, Qt::Key_Insert);
    settle();
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(table->model()->rowCount(), 3);
    EXPECT_EQ(sets(), 0u);

    // The controller's value replaces the unwritten row.
    controllerSets(g_Node, QorSim::CSimValue::string(std::string("<SPIRO n=\"1\">") + stateWithRevs(5) + "</SPIRO>"));
    ASSERT_TRUE(waitFor([&]() { return table->model()->rowCount() == 1; }));
    EXPECT_EQ(sets(), 0u);

    QTest::keyClick(table, Qt::Key_Insert);
    ASSERT_EQ(table->model()->rowCount(), 2);
    // Column 7 is z. Its 12.5 goes into the text unscaled, unlike a radius, and this one edit also
    // carries the row that Insert had added.
    table->model()->setData(table->model()->index(1, 7), 12.5);
    ASSERT_TRUE(wroteAndSettled(1));
    EXPECT_EQ(lastText(), "<SPIRO n=\"2\">" + stateWithRevs(5)
                              + "<STATE revs=\"0\" rad1=\"0\" pha1=\"0\" rot1=\"0\" rad2=\"0\" pha2=\"0\" rot2=\"180\" "
                                "z=\"12.5\" a=\"0\"/></SPIRO>");
}

TEST_F(PrecessionDrillEditorTest, KeysMoveRowsAndReturnCommitsDownwards)
{
    nodeHolds({0, 1, 2, 3});
    auto* table = bound<QorPrecessionSpecWidget>(g_Node);
    focus(table);
    // Without a selection nothing moves.
    table->clearSelection();
    QTest::keyClick(table, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(revsOf(table), (std::vector<double>{0, 1, 2, 3}));

    selectCell(table, 2, 4);
    QTest::keyClick(table, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(revsOf(table), (std::vector<double>{0, 2, 1, 3}));
    // The selection travels with the moved row, from index 2 to index 1.
    EXPECT_TRUE(table->selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_FALSE(table->selectionModel()->isRowSelected(2, QModelIndex()));
    settle();
    // The move alone writes nothing; the cell edit below makes the first write.
    EXPECT_EQ(sets(), 0u);

    selectCell(table, 1, 1);
    // This Return opens the editor on row 1, column 1. The one after the typing commits the value
    // and moves on to row 2 in the same column.
    QTest::keyClick(table, Qt::Key_Return);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, table);
    // Focus may sit on the spin box itself or on the line edit inside it, whose parent is the spin
    // box.
    ASSERT_TRUE(qobject_cast<QDoubleSpinBox*>(editor) || qobject_cast<QDoubleSpinBox*>(editor->parentWidget()));
    // Selecting all first makes the typed text replace the old value. The comma counts as a
    // decimal sign: 25,5 becomes 25.5 and is written as 0.0255, because the text holds a radius at
    // a thousandth of the table's number.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "25,5");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(wroteAndSettled(1));
    EXPECT_NE(lastText().find("<STATE revs=\"2\" rad1=\"0.0255\""), std::string::npos) << lastText();
    EXPECT_EQ(table->currentIndex(), table->model()->index(2, 1));
}

TEST_F(PrecessionDrillEditorTest, CalculateLeavesMiddleValuesToTheController)
{
    nodeHolds({0, 1, 2});
    auto* table = bound<QorPrecessionSpecWidget>(g_Node);
    focus(table);
    // The action is disabled for rot1 in the first and last rows, and for revs in the middle row.
    for (auto cell : {std::make_pair(0, 3), std::make_pair(2, 3), std::make_pair(1, 0)})
        withCalculateAction(table, cell.first, cell.second, [](QAction* action) { EXPECT_FALSE(action->isEnabled()); });

    withCalculateAction(table, 1, 3, [](QAction* action) {
        EXPECT_TRUE(action->isEnabled());
        EXPECT_TRUE(action->isCheckable());
        EXPECT_FALSE(action->isChecked());
        action->trigger();
    });
    ASSERT_TRUE(wroteAndSettled(1));
    // A calculated value is expressed by leaving its attribute out: the middle state has no rot1,
    // while its neighbours keep all nine attributes.
    EXPECT_EQ(lastText(), "<SPIRO n=\"3\">" + stateWithRevs(0)
                              + "<STATE revs=\"1\" rad1=\"0\" pha1=\"0\" rad2=\"0\" pha2=\"0\" rot2=\"180\" z=\"0\" "
                                "a=\"0\"/>"
                              + stateWithRevs(2) + "</SPIRO>");
    // Read back from the echoed value the cell stays calculated.
    const QModelIndex cell = table->model()->index(1, 3);
    EXPECT_EQ(cell.data().toString(), "Calculated");
    EXPECT_FALSE(cell.flags() & Qt::ItemIsEditable);
    withCalculateAction(table, 1, 3, [](QAction* action) { EXPECT_TRUE(action->isChecked()); });
}

TEST_F(PrecessionDrillEditorTest, EditorsTakeTheColumnRange)
{
    nodeHolds({0, 1});
    auto* table = bound<QorPrecessionSpecWidget>(g_Node);
    QAbstractItemDelegate* delegate = table->itemDelegate();
    struct Case
    {
        int column;
        double minimum;
        double maximum;
    };
    for (const Case& c : {Case{1, 0, 5000}, Case{7, -999, 999}}) {
        const QModelIndex index = table->model()->index(1, c.column);
        // The editor comes straight from the delegate, without being opened in the view.
        // unique_ptr deletes it while the viewport still lives, which also takes it out of the
        // viewport's children.
        std::unique_ptr<QWidget> editor(delegate->createEditor(table->viewport(), QStyleOptionViewItem(), index));
        delegate->setEditorData(editor.get(), index);
        auto* spinBox = qobject_cast<QDoubleSpinBox*>(editor.get());
        ASSERT_NE(spinBox, nullptr);
        EXPECT_EQ(spinBox->minimum(), c.minimum);
        EXPECT_EQ(spinBox->maximum(), c.maximum);
        EXPECT_EQ(spinBox->decimals(), 3);
        EXPECT_EQ(spinBox->locale(), QLocale::c());
    }
}

TEST_F(PrecessionDrillEditorTest, ImportReplacesRowsThroughTheFileDialog)
{
    nodeHolds({0, 1});
    auto* table = bound<QorPrecessionSpecWidget>(g_Node);
    QTemporaryDir dir;
    const QString path = dir.filePath("drill.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0;1;0;0;0;0;180;0;0;\n3;2;0;0;0;0;180;0;0;\n4;3;0;0;0;0;180;0;0;\n");
    // Closing flushes the lines to disk before the widget opens the file by its path.
    file.close();
    QString title;
    // Installed before the import starts, because the dialog has to be answered while
    // importCsvFile() is still running. The title is read before the path is given.
    TestSupport::ModalAnswer answer([&](QWidget* dialog) {
        title = dialog->windowTitle();
        return TestSupport::ModalAnswer::fileDialogPath(path)(dialog);
    });
    table->importCsvFile();
    ASSERT_TRUE(answer.wasAnswered());
    EXPECT_EQ(title, "Import data from CSV File");
    EXPECT_EQ(revsOf(table), (std::vector<double>{0, 3, 4}));
    // The third line has 3 as its radius, and the table holds 1000 times the file's number.
    EXPECT_EQ(table->drillModel()->item(2).getRad1(), 3000);
    settle();
    // An import by itself does not write the node.
    EXPECT_EQ(sets(), 0u);
}

TEST(PrecessionDrillDesigner, FixedDescriptionsAndNodeNameReset)
{
    QorPrecessionDrill drill;
    QorPrecessionSpecWidget table;
    for (QObject* widget : {static_cast<QObject*>(&drill), static_cast<QObject*>(&table)}) {
        const QMetaObject* meta = widget->metaObject();
        const QMetaProperty property = meta->property(meta->indexOfProperty("qorNodeName"));
        ASSERT_TRUE(property.isResettable());
        // Writing another name first makes the reset observable; otherwise the default could
        // simply have been there already.
        property.write(widget, QStringLiteral("other"));
        property.reset(widget);
        EXPECT_EQ(property.read(widget).toString(), "spiro_spec") << meta->className();
    }
    // The table inside the drill widget has the same default name after the drill's own reset.
    EXPECT_EQ(drill.table()->get_qor_node_name(), "spiro_spec");

    std::map<QString, QString> expected = {
        {"QorPrecessionDrill",
         "<ui language=\"c++\">\n <widget class=\"QorPrecessionDrill\" name=\"QorPrecessionDrill_1\">\n </widget>\n</ui>"},
        {"QorPrecessionSpecWidget", "<ui language=\"c++\">\n <widget class=\"QorPrecessionSpecWidget\" "
                                    "name=\"QorPrecessionSpec_1\">\n </widget>\n</ui>"},
    };
    // Counts the matches, since the loop below would pass without a single check if neither class
    // were in the collection.
    int found = 0;
    // The rows as Designer finds them: in the built plug-in collection.
    static QPluginLoader loader(QStringLiteral(QORWIDGETS_PLUGIN_DIR "/designer/libQorWidgets.so"));
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
    // instance() is null when the library cannot be loaded, so the loader's error text goes into
    // the failure message.
    ASSERT_NE(collection, nullptr) << loader.errorString().toStdString();
    for (QDesignerCustomWidgetInterface* plugin : collection->customWidgets()) {
        const auto it = expected.find(plugin->name());
        if (it == expected.end())
            continue;
        ++found;
        EXPECT_EQ(plugin->domXml(), it->second);
        EXPECT_EQ(plugin->toolTip(), "An TELVOR widget to display the PrecessionDrill-Specification in a table");
    }
    EXPECT_EQ(found, 2);
}

} // namespace
