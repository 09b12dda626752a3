// The pincushion measurement table: its cell editor, the model with its
// table text against a simulated controller, and the squares graphic.
#include "wizard/WizardSetup.h"

#include "Veltrano3/widgets/DoubleSpinBox.h"
#include "Veltrano3/wizard/DoubleSpinBoxDelegate.h"
#include "Veltrano3/wizard/MeasuredSquaresGraphic.h"
#include "Veltrano3/wizard/TestmarkMeasureTableModel.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestmarkModel = C2DTestmarkMeasureTableModel;

// A connected controller whose test mark has `squares` squares, and the
// model reading it.
struct CTable
{
    explicit CTable(int squares)
    {
        // Set before start(), because the model takes its number of rows from the value the
        // controller has mirrored.
        setup.sim.nodes->tree().setValue("dev.dist_xy.mrk_sqr", QorSim::CSimValue::int32(squares));
    }
    // Reports failure by its result because GoogleTest's fatal assertions work only in functions
    // returning void. Callers wrap the call in ASSERT_TRUE.
    bool start()
    {
        if (!setup.start())
            return false;
        // The model uses only what the controller has mirrored already.
        if (!setup.controller->getNode(QStringLiteral("dev.dist_xy.mrk_sqr"))
            || !setup.controller->getNode(QLatin1String(kPincushionTable)))
            return false;
        // The controller must be set before the rows are read; without one, resetRows() leaves the
        // model empty.
        model.setController(setup.controller);
        model.resetRows();
        return true;
    }
    // Polls because an edit reaches the simulator some time after setData() has returned.
    bool simulatorHolds(const QString& text)
    {
        return TLV_CAL_Tests::waitUntil([&] { return setup.value(kPincushionTable) == text.toStdString(); });
    }

    // Declared before the model, so it is destroyed after it. The controller the model refers to
    // thus outlives the model.
    CWizardSetup setup;
    TestmarkModel model;
};

// ---- cell editor

struct CEditorOpening
{
    double minimum;
    double maximum;
    double shown;
};

TEST(PincushionCellEditor, ACellThatIsNoNumberOpensAtZeroOrTheNearerBound)
{
    // Text that is no number counts as 0 and is then brought into the range: -1000 to 1000 holds
    // 0, 5 to 10 gives 5, and -10 to -2 gives -2.
    for (const CEditorOpening& c : std::vector<CEditorOpening>{{-1000, 1000, 0}, {5, 10, 5}, {-10, -2, -2}}) {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QStringLiteral("abc"), Qt::EditRole);
        CDoubleSpinBoxDelegate delegate;
        delegate.m_minimum = c.minimum;
        delegate.m_maximum = c.maximum;
        QWidget parent;
        // The editor is also a child of parent. It is declared later and so deleted first, which
        // takes it out of the parent's children and avoids a second deletion.
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
        auto* box = qobject_cast<CDoubleSpinBox*>(editor.get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->decimals(), 3);
        delegate.setEditorData(box, model.index(0, 0));
        EXPECT_DOUBLE_EQ(box->value(), c.shown) << c.minimum << ".." << c.maximum;
    }
}

TEST(PincushionCellEditor, TypingAndLeavingWithTabStoresTheTypedValue)
{
    QStandardItemModel model(2, 2);
    QTableView view;
    view.setModel(&model);
    CDoubleSpinBoxDelegate delegate;
    delegate.m_minimum = -1000;
    delegate.m_maximum = 1000;
    view.setItemDelegate(&delegate);
    view.show();
    QApplication::setActiveWindow(&view);
    view.setCurrentIndex(model.index(0, 0));
    view.edit(model.index(0, 0));
    // The open editor is a child of the view, and just one cell is being edited, so the search by
    // type finds the right box.
    auto* box = view.findChild<CDoubleSpinBox*>();
    ASSERT_NE(box, nullptr);
    // Typing then replaces the text already in the box instead of being inserted into it.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("-12.5"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(model.data(model.index(0, 0), Qt::EditRole).toDouble(), -12.5);
}

// A number outside the editor's range is refused: the cell keeps its value
// instead of taking the nearer bound.
TEST(PincushionCellEditor, ANumberTypedOutsideTheRangeIsRefusedNotClamped)
{
    const struct
    {
        const char* typed;
        // The cell starts at 10. Clamping would turn "-500" into -360 and "360.5" into 360, while
        // refusing leaves 10. The bound itself is accepted, as "-360" shows, and a comma works as
        // decimal separator.
        double kept;
    } cases[] = {{"-500", 10.0}, {"360.5", 10.0}, {"999999", 10.0}, {"-360", -360.0}, {"12,5", 12.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QStandardItemModel model(2, 1);
        // Model and view are built anew for each case, so a value accepted in one cannot pass for
        // the kept value of the next.
        model.setData(model.index(0, 0), 10.0, Qt::EditRole);
        QTableView view;
        view.setModel(&model);
        CDoubleSpinBoxDelegate delegate;
        delegate.m_minimum = -360;
        delegate.m_maximum = 360;
        view.setItemDelegate(&delegate);
        view.show();
        QApplication::setActiveWindow(&view);
        view.setCurrentIndex(model.index(0, 0));
        view.edit(model.index(0, 0));
        auto* box = view.findChild<CDoubleSpinBox*>();
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(model.data(model.index(0, 0), Qt::EditRole).toDouble(), c.kept);
    }
}

TEST(PincushionCellEditor, ArrowKeysMoveBetweenCellsAndChangeNoValue)
{
    QStandardItemModel model(5, 1);
    model.setData(model.index(0, 0), 1.5, Qt::EditRole);
    QTableView view;
    view.setModel(&model);
    // With every trigger on, moving to a cell opens its editor at once. The arrow keys then arrive
    // at a spin box, which by its own nature would step its number instead of changing the cell.
    view.setEditTriggers(QAbstractItemView::AllEditTriggers);
    CDoubleSpinBoxDelegate delegate;
    delegate.m_minimum = -1000;
    delegate.m_maximum = 1000;
    view.setItemDelegate(&delegate);
    view.show();
    QApplication::setActiveWindow(&view);
    view.setCurrentIndex(model.index(0, 0));
    view.edit(model.index(0, 0));
    // Asked again for each key, since the focus goes from one editor to the next as the current
    // cell moves.
    const auto focused = [] { return QApplication::focusWidget(); };
    QTest::keyClick(focused(), Qt::Key_Escape);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(focused(), Qt::Key_Down);
    // Three presses from row 0 lead to row 3, one row for each key.
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_DOUBLE_EQ(model.data(model.index(0, 0), Qt::EditRole).toDouble(), 1.5);
    // An untouched cell of this model holds no value at all, so even a stored 0 would be noticed
    // here.
    for (int row = 1; row < 5; ++row)
        EXPECT_FALSE(model.data(model.index(row, 0), Qt::EditRole).isValid()) << "row " << row;

    // What is typed is kept when an arrow key moves on.
    auto* box = qobject_cast<CDoubleSpinBox*>(focused());
    ASSERT_NE(box, nullptr);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("2.5"));
    // Up stores 2.5 in row 3 and moves to row 2. The empty cell reached that way must stay empty
    // although its editor opens.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(model.data(model.index(3, 0), Qt::EditRole).toDouble(), 2.5);
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_FALSE(model.data(model.index(2, 0), Qt::EditRole).isValid());
}

TEST(PincushionCellEditor, AnInvalidIndexOrAMissingModelWritesNothing)
{
    QStandardItemModel model(1, 1);
    CDoubleSpinBoxDelegate delegate;
    // Delegate and box share the limit of 100, so the 7 is in range and cannot be the reason for a
    // refusal.
    delegate.m_maximum = 100;
    CDoubleSpinBox box;
    box.setMaximum(100);
    box.setValue(7);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    delegate.setModelData(&box, &model, QModelIndex());
    delegate.setModelData(&box, nullptr, model.index(0, 0));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());
    // The counter-check: the same box with a valid index and model does write, so the two calls
    // above were stopped by their arguments.
    delegate.setModelData(&box, &model, model.index(0, 0));
    EXPECT_DOUBLE_EQ(model.data(model.index(0, 0), Qt::EditRole).toDouble(), 7.0);
}

// ---- model and table text

TEST(PincushionTableModel, EditsAreWrittenAsTableTextToTheController)
{
    CTable table(9);
    ASSERT_TRUE(table.start());
    TestmarkModel& model = table.model;
    ASSERT_EQ(model.rowCount(), 9);
    ASSERT_EQ(model.columnCount(), 8);
    // The order of the columns matters beyond the headings: the other tests address +H as column 4
    // and -H as column 6.
    const QStringList headers = {"+X", "+Y", "-X", "-Y", "+H", "+W", "-H", "-W"};
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), headers[column] + QStringLiteral("\nin mm"));
    // Column 8 lies one past the last, and its heading must be an invalid value rather than a
    // text.
    EXPECT_FALSE(model.headerData(8, Qt::Horizontal).isValid());
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toInt(), 1);
    // The controller's empty table: read, and not written back unchanged.
    model.loadFromController();

    EXPECT_TRUE(model.setData(model.index(0, 0), 10.0));
    EXPECT_TRUE(model.setData(model.index(1, 3), -0.25));
    // The value is accepted for editing, which is setData()'s default role, and refused for
    // display.
    EXPECT_FALSE(model.setData(model.index(1, 1), 3.0, Qt::DisplayRole));
    const QString text = QStringLiteral("[PincushionTestmarkTable]\n+X1=10.000\n-Y2=-0.250");
    EXPECT_EQ(model.toText(), text);
    // Waiting for the final text first makes sure that both writes have arrived before the list of
    // writes is examined.
    EXPECT_TRUE(table.simulatorHolds(text));
    std::vector<std::string> tableWrites;
    for (const auto& write : table.setup.firmware->writes())
        if (write.first == kPincushionTable)
            tableWrites.push_back(write.second);
    // Exactly two writes, one for each accepted edit and each with the whole table. Reading the
    // controller's table and the refused display role must have added none.
    EXPECT_EQ(tableWrites, (std::vector<std::string>{"[PincushionTestmarkTable]\n+X1=10.000", text.toStdString()}));
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("10.000"));
    EXPECT_TRUE(model.hasValue(TestmarkModel::ST_MINUS_Y, 1));
    EXPECT_FALSE(model.hasValue(TestmarkModel::ST_PLUS_Y, 1));

    // An editor that closes on a cell as it reads changes nothing.
    model.setModified(false);
    // Created after the real edits, so it counts just the signals of the calls below.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const struct
    {
        int row;
        int column;
        double value;
    } unchanged[] = {{0, 0, 10.0}, {1, 3, -0.2501}, {2, 2, 0.0}};
    // Compared as the cell reads: -0.2501 rounds to the -0.250 already there, and 0 in an empty
    // cell means empty. The calls still return true, because the value was accepted even though
    // nothing changed.
    for (const auto& c : unchanged)
        EXPECT_TRUE(model.setData(model.index(c.row, c.column), c.value)) << c.row << "," << c.column;
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(model.toText(), text);

    // Typing 0 empties the cell again.
    EXPECT_TRUE(model.setData(model.index(0, 0), 0.0));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString());
    // The hint belongs to empty cells; a cell with a value has none.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::ToolTipRole).toString(), QStringLiteral("No data entered yet."));
    EXPECT_FALSE(model.data(model.index(1, 3), Qt::ToolTipRole).isValid());
    EXPECT_TRUE(table.simulatorHolds(QStringLiteral("[PincushionTestmarkTable]\n-Y2=-0.250")));

    // Two edits in one round trip, the second back to the text the controller had.
    model.setData(model.index(2, 2), 7.0);
    // The controller may still show the old text here, because the first write is on its way.
    // Comparing with that text alone would drop this second write and leave -X3=7.000 in the
    // controller.
    model.setData(model.index(2, 2), 0.0);
    // Waits until the 7.000 has really been written. Without this, the final check could pass on
    // the text from before both edits.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        for (const auto& write : table.setup.firmware->writes())
            if (write.first == kPincushionTable && write.second.find("-X3=7.000") != std::string::npos)
                return true;
        return false;
    }));
    EXPECT_TRUE(table.simulatorHolds(QStringLiteral("[PincushionTestmarkTable]\n-Y2=-0.250")));
}

struct CTextCase
{
    const char* text;
    // What the model holds after reading, written in its own format.
    const char* stored;
};

TEST(PincushionTableModel, ReadingTableTextKeepsOnlyWellFormedCellsAndWritesTheResultBack)
{
    // Ten squares, so that the two-digit -H10 is valid while +X99 is not.
    CTable table(10);
    ASSERT_TRUE(table.start());
    TestmarkModel& model = table.model;
    // In the first case, +x2 has a valid name, so it is kept with 0 for its unreadable value;
    // square 0, a missing sign, a surplus equals sign and a leading blank are dropped. After that,
    // the last of two equal names wins, nothing counts without the section line, text before that
    // line is skipped, and the model's own output reads back unchanged.
    const std::vector<CTextCase> cases = {
        {"[PincushionTestmarkTable]\n+x2=abc\n+X0=5\nXX1=5\n+X99=5\na=b=c\n +X1=4",
         "[PincushionTestmarkTable]\n+X2=0.000"},
        {"[PincushionTestmarkTable]\n+Y3=1.5\n+Y3=2.25", "[PincushionTestmarkTable]\n+Y3=2.250"},
        {"+X1=5\n-W2=3", "[PincushionTestmarkTable]"},
        {"junk\n  [PincushionTestmarkTable]  \r\n+X1=10.012\r\n+Y1=9.998\n-W3=58.1\n-H10=-1",
         "[PincushionTestmarkTable]\n+X1=10.012\n+Y1=9.998\n-W3=58.100\n-H10=-1.000"},
        {"[PincushionTestmarkTable]\n+X1=10.012\n+Y1=9.998\n-W3=58.100\n-H10=-1.000",
         "[PincushionTestmarkTable]\n+X1=10.012\n+Y1=9.998\n-W3=58.100\n-H10=-1.000"},
    };
    for (const CTextCase& c : cases) {
        // Fills +H5, which none of the texts names. It must be gone afterwards, which shows that
        // fromText() empties the table first.
        model.setData(model.index(4, 4), 99.0);
        // Cleared so that the check below sees fromText() itself set the state.
        model.setModified(false);
        model.fromText(QString::fromUtf8(c.text));
        EXPECT_EQ(model.rowCount(), 10);
        EXPECT_TRUE(model.isModified());
        EXPECT_EQ(model.toText(), QString::fromUtf8(c.stored)) << c.text;
        EXPECT_TRUE(table.simulatorHolds(QString::fromUtf8(c.stored))) << c.text;
    }
}

TEST(PincushionTableModel, WithoutAControllerThereAreNoRows)
{
    TestmarkModel model;
    model.resetRows();
    // With no rows there is no square the +X1 could belong to, so the text leaves the model empty.
    // The calls below must cope with the invalid index this leads to.
    model.fromText(QStringLiteral("[PincushionTestmarkTable]\n+X1=1"));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.index(0, 0).isValid());
    EXPECT_FALSE(model.setData(model.index(0, 0), 1.0));
}

// ---- graphic

bool isWhitePixel(QRgb pixel)
{
    // The limits stay below full white so that slight differences in rendering do not matter.
    return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240;
}
bool isRedPixel(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}
bool darkGreen(QRgb pixel)
{
    return qGreen(pixel) > 80 && qRed(pixel) < 60 && qBlue(pixel) < 60;
}

// Renders into an image without showing the widget. The image is black beforehand and the window
// background is not drawn, so a pixel the graphic does not paint stays black and can be told from
// its white area.
QImage paint(CEnter2DMeasuredSquaresGraphic& graphic, int width = 300, int height = 300)
{
    graphic.resize(width, height);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    graphic.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Dark columns of row y between x0 and x1 (runs of adjacent columns count once).
std::vector<int> ticksAt(const QImage& image, int y, int x0, int x1)
{
    // The inside flag remembers whether the column before was dark, so a line two pixels wide at
    // 156 and 157 is reported once, as 156.
    std::vector<int> found;
    bool inside = false;
    for (int x = x0; x <= x1; ++x) {
        const bool dark = !isWhitePixel(image.pixel(x, y));
        if (dark && !inside)
            found.push_back(x);
        inside = dark;
    }
    return found;
}

TEST(PincushionSquaresGraphic, WithoutRowsOnlyTheWhiteSquareIsDrawn)
{
    CEnter2DMeasuredSquaresGraphic graphic;
    QImage image = paint(graphic);
    // Checks every third pixel in both directions, first with no model at all and further down
    // with a model that has no rows.
    for (int y = 0; y < 300; y += 3)
        for (int x = 0; x < 300; x += 3)
            ASSERT_TRUE(isWhitePixel(image.pixel(x, y))) << x << "," << y;
    CTable table(0);
    ASSERT_TRUE(table.start());
    graphic.m_model = &table.model;
    image = paint(graphic);
    // The centre, and a point to its left on the same row, are where the centre cross would show
    // if it were drawn.
    EXPECT_TRUE(isWhitePixel(image.pixel(149, 149)));
    EXPECT_TRUE(isWhitePixel(image.pixel(100, 149)));
}

TEST(PincushionSquaresGraphic, OneSquareHasStep28OneNumberingTickAndItsMeasuredAndSelectedSegments)
{
    CTable table(1);
    ASSERT_TRUE(table.start());
    CEnter2DMeasuredSquaresGraphic graphic;
    graphic.m_model = &table.model;
    // Square 0 runs from 33 to 266; the centre is 149.
    QImage image = paint(graphic);
    // Row 100 is away from the centre cross, so what is dark here belongs to the sides of the
    // square, and column 20 is outside it.
    EXPECT_FALSE(isWhitePixel(image.pixel(33, 100)));
    EXPECT_FALSE(isWhitePixel(image.pixel(266, 100)));
    EXPECT_TRUE(isWhitePixel(image.pixel(20, 100)));
    // The search starts at column 152, to the right of the centre line at 149, so that the line is
    // not taken for a tick.
    EXPECT_EQ(ticksAt(image, 258, 152, 200), (std::vector<int>{156}));
    EXPECT_FALSE(isWhitePixel(image.pixel(149, 262)));

    table.model.setData(table.model.index(0, 4), 5.0); // +H: the right side
    table.model.setData(table.model.index(0, 6), 5.0); // -H: the left side
    // Both sides are measured now, but one is selected as well. The selection's red must win over
    // the green on the left, while the right side stays green.
    graphic.setSegmentType(TestmarkModel::ST_MINUS_H);
    graphic.setRectangleNr(0);
    image = paint(graphic);
    EXPECT_TRUE(darkGreen(image.pixel(266, 100)));
    EXPECT_TRUE(isRedPixel(image.pixel(33, 100)));
    EXPECT_TRUE(isRedPixel(image.pixel(34, 100))) << "selected pen is wider";
    EXPECT_FALSE(isRedPixel(image.pixel(200, 150)));

    // Moves the selection to the right arm of the cross, checked on both sides of its centre row
    // at 148 and 150. The left side is still measured and must turn from red to green.
    graphic.setSegmentType(TestmarkModel::ST_PLUS_X);
    image = paint(graphic);
    for (int x : {160, 200, 250})
        for (int y : {148, 150})
            EXPECT_TRUE(isRedPixel(image.pixel(x, y))) << x << "," << y;
    EXPECT_TRUE(darkGreen(image.pixel(33, 100)));
}

struct CTickCase
{
    int squares;
    int y;
    // Columns where a tick begins. Within a group of five they are 3 apart, and 6 lies between
    // groups: 168 is followed by 174, and 186 by 192.
    std::vector<int> ticks;
};

TEST(PincushionSquaresGraphic, NumberingTicksStandInGroupsOfFiveAndOnlyElevenSquaresShow)
{
    // Six squares: step 18, square 5 ends at 276 with six ticks; twelve
    // squares: step 8, eleven squares, the outermost ending at 286.
    for (const CTickCase& c : std::vector<CTickCase>{{6, 271, {156, 159, 162, 165, 168, 174}},
                                                       {12, 284, {156, 159, 162, 165, 168, 174, 177, 180, 183, 186, 192}}}) {
        // Twelve squares yield eleven ticks, because the twelfth square is not drawn although the
        // model has a row for it.
        CTable table(c.squares);
        ASSERT_TRUE(table.start());
        CEnter2DMeasuredSquaresGraphic graphic;
        graphic.m_model = &table.model;
        const QImage image = paint(graphic);
        EXPECT_EQ(ticksAt(image, c.y, 152, 200), c.ticks) << c.squares;
        // The centre cross reaches the inner square's edge only beyond eleven rows.
        EXPECT_EQ(isWhitePixel(image.pixel(149, 8)), c.squares <= 11) << c.squares;
        EXPECT_TRUE(isWhitePixel(image.pixel(5, 100)));
    }
}

TEST(PincushionSquaresGraphic, AWideWidgetKeepsTheSchematicAtTheLeft)
{
    CTable table(3);
    ASSERT_TRUE(table.start());
    CEnter2DMeasuredSquaresGraphic graphic;
    graphic.m_model = &table.model;
    const QImage image = paint(graphic, 500, 300);
    // The schematic takes a square as high as the widget, here 300 by 300. Column 298 is still its
    // white edge, while column 320 keeps the black from before painting.
    EXPECT_TRUE(isWhitePixel(image.pixel(298, 150)));
    EXPECT_EQ(image.pixel(320, 150), QColor(Qt::black).rgb());
    EXPECT_FALSE(isWhitePixel(image.pixel(149, 149)));
}

// What the window system shows of a top-level widget now, not a fresh rendering.
QImage shownOnScreen(QWidget& widget)
{
    QWindow* window = widget.windowHandle();
    if (!window || !window->screen())
        return {};
    // Takes what is on the screen without asking the widget to paint, so a change that triggers no
    // repaint is noticed.
    return window->screen()->grabWindow(window->winId()).toImage();
}

int darkGreenPixels(const QImage& image)
{
    // A null image has no rows, so it counts as 0.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += darkGreen(image.pixel(x, y)) ? 1 : 0;
    return count;
}

TEST(PincushionSquaresGraphic, EveryChangeOfTheValuesIsShownWithoutACellChange)
{
    CTable table(3);
    ASSERT_TRUE(table.start());
    CEnter2DMeasuredSquaresGraphic graphic;
    // The other tests assign m_model and render on demand. Here the model goes in through
    // setModel(), because the repaints set off by its changes are what is tested.
    graphic.setModel(&table.model);
    graphic.resize(300, 300);
    graphic.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graphic));
    // An exposed window need not have been painted yet. The dark centre of the cross shows that
    // the schematic is on the screen, so the zero count below is not taken from an empty window.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        const QImage shown = shownOnScreen(graphic);
        return !shown.isNull() && !isWhitePixel(shown.pixel(149, 149));
    }));
    EXPECT_EQ(darkGreenPixels(shownOnScreen(graphic)), 0);

    // Each change reaches the screen by itself: nobody moves the current cell.
    const struct
    {
        const char* what;
        std::function<void()> change;
        bool measured; // some segment is drawn as measured afterwards
    } changes[] = {
        {"a loaded table", [&] { table.model.fromText(QStringLiteral("[PincushionTestmarkTable]\n+H1=5")); }, true},
        {"the rows read again", [&] { table.model.resetRows(); }, false},
        {"an entered value", [&] { table.model.setData(table.model.index(2, 6), 1.5); }, true},
    };
    // The expected states alternate between measured, not measured and measured. Each step
    // therefore has to change the picture, and a missing repaint would leave the state of the step
    // before and fail.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(TLV_CAL_Tests::waitUntil(
            [&] { return (darkGreenPixels(shownOnScreen(graphic)) > 0) == c.measured; }));
    }
}

} // namespace
