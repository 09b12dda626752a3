/*
 * Drives CFrozenRowsTableWidget with models that record what the widget tells them and a subclass
 * that opens up its content model and overlay. The content model goes in through the constructor
 * and the header model through setHeaderModel(), both before init(). The fixture shows the table
 * and then calls init(); its tests act on the table or the overlay and check that the other side
 * followed. The missing-model test builds its own tables and collects init()'s error messages with
 * a recorder.
 */
#include "Veltrano3/widgets/FrozenRowsTableWidget.h"

#include "Veltrano3/interfaces/IFixedRows.h"
#include "Veltrano3/interfaces/ISelectedColumn.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A table model that learns the frozen-row count.
class ContentModel : public QStandardItemModel, public IFixedRows
{
    Q_OBJECT
    Q_INTERFACES(IFixedRows)

public:
    ContentModel(int rows, int columns) : QStandardItemModel(rows, columns)
    {
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                setItem(row, column, new QStandardItem(QString("%1/%2").arg(row).arg(column)));
    }
    int getFixedRows() const override { return fixedRows; }
    void setFixedRows(int rows) override { fixedRows = rows; }
    // -1 means that no count has arrived yet, which lets a test tell a failed init() from one that
    // announced its rows.
    int fixedRows = -1;
};

// The overlay's model: learns the frozen-row count and the selected column.
class HeaderModel : public ContentModel, public ISelectedColumn
{
    Q_OBJECT
    Q_INTERFACES(IFixedRows ISelectedColumn)

public:
    explicit HeaderModel(int columns) : ContentModel(2, columns) {}
    int getSelectedColumn() const override { return selectedColumn; }
    void setSelectedColumn(int column) override { selectedColumn = column; }
    int selectedColumn = -1;
};

// The owner of the content model, as the correction wizard's table is.
class MeasurementTable : public CFrozenRowsTableWidget
{
public:
    explicit MeasurementTable(QAbstractItemModel* content) { m_contentModel = content; }
    QTableView* overlay() const { return m_overlay; }
};

struct Report
{
    QObject* sender;
    QString identifier;
    QString place;
    TLV_Common::TMessageParameters parameters;
};

// Records what the program's message handler sends out while it lives.
class ReportRecorder : public QObject
{
public:
    ReportRecorder()
    {
        // The direct connection runs the lambda inside the emit, so reports is filled when init()
        // returns and no event loop is needed. Passing this as the context drops the connection
        // with the recorder, so the lambda cannot touch a dead one.
        connect(CVeltranoMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage, this,
                [this](QObject* sender, QDate, QTime, TLV_Common::TMessageTime, QString identifier, QString place,
                       TLV_Common::TMessageParameters parameters) {
                    reports.push_back({sender, identifier, place, parameters});
                },
                Qt::DirectConnection);
        // Whatever earlier tests left pending is delivered at once.
        reports.clear();
    }
    std::vector<Report> reports;
};

const int Columns = 12;
const int Rows = 40;

} // namespace

TEST(FrozenRowsTableWidgetTest, InitReportsAMissingModelAndLeavesTheTableEmpty)
{
    ContentModel content(Rows, Columns);
    HeaderModel header(Columns);
    struct Case
    {
        QAbstractItemModel* content;
        QAbstractItemModel* header;
        const char* cause;
    };
    const Case cases[] = {
        {nullptr, &header, "The contentModel member must be initialised before calling init()."},
        {&content, nullptr, "The headerModel member must be initialised before calling init()."},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.cause);
        // A fresh recorder for each case keeps the count below at one message per init(); it has
        // to be connected before init() sends it.
        ReportRecorder recorder;
        MeasurementTable table(entry.content);
        table.setHeaderModel(entry.header);
        table.init();
        ASSERT_EQ(recorder.reports.size(), 1u);
        const Report& report = recorder.reports.front();
        EXPECT_EQ(report.sender, nullptr);
        EXPECT_EQ(report.identifier, "VT_OperationFailed");
        EXPECT_EQ(report.place, "CFrozenRowsTableWidget::init()");
        EXPECT_EQ(report.parameters.value("OPERATION").toString(), "Init table widget failed");
        EXPECT_EQ(report.parameters.value("CAUSE").toString(), entry.cause);
        EXPECT_EQ(table.model(), nullptr);
        EXPECT_EQ(table.overlay()->model(), nullptr);
    }
    EXPECT_EQ(content.fixedRows, -1);
    EXPECT_EQ(header.fixedRows, -1);
}

class InitialisedTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.setHeaderModel(&header);
        table.resize(700, 300);
        table.show();
        // init() runs on a window already on screen, and the events processed after it settle the
        // layout before the tests read any geometry. A failed assertion here makes gtest skip the
        // test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        table.init();
        QApplication::processEvents();
    }

    int frozenHeight() const { return table.rowHeight(0) + table.rowHeight(1); }

    // The models are declared before the table, whose constructor takes the content's address, and
    // so they are destroyed after it.
    ContentModel content{Rows, Columns};
    HeaderModel header{Columns};
    MeasurementTable table{&content};
};

TEST_F(InitialisedTableTest, ShowsTheHeaderModelOverTheFrozenRows)
{
    EXPECT_EQ(content.fixedRows, 2);
    EXPECT_EQ(header.fixedRows, 2);
    EXPECT_EQ(table.getFixedRows(), 2);
    EXPECT_EQ(table.model(), &content);
    QTableView* overlay = table.overlay();
    EXPECT_EQ(overlay->model(), &header);
    EXPECT_TRUE(table.horizontalHeader()->isHidden());
    EXPECT_TRUE(overlay->horizontalHeader()->isHidden());
    EXPECT_EQ(overlay->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(overlay->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);
    // The overlay starts inside the frame and spans the row header as well as the viewport, so it
    // covers the frozen rows' own header cells too.
    EXPECT_EQ(overlay->geometry(),
              QRect(table.frameWidth(), table.frameWidth(),
                    table.verticalHeader()->width() + table.viewport()->width(), frozenHeight()));
    EXPECT_EQ(overlay->rowHeight(1), table.rowHeight(1));

    // A frozen row that grows takes the overlay with it.
    table.setRowHeight(1, 50);
    EXPECT_EQ(overlay->rowHeight(1), 50);
    EXPECT_EQ(overlay->height(), frozenHeight());
    table.setRowHeight(5, 70);
    EXPECT_NE(overlay->rowHeight(5), 70);
}

TEST_F(InitialisedTableTest, OverlayFollowsColumnWidthsAndSidewaysScrolling)
{
    QTableView* overlay = table.overlay();
    table.setColumnWidth(3, 171);
    EXPECT_EQ(overlay->columnWidth(3), 171);

    // The columns must overflow the width by more than 50 scroll steps; setValue() would otherwise
    // be clamped to the maximum.
    ASSERT_GT(table.horizontalScrollBar()->maximum(), 50);
    table.horizontalScrollBar()->setValue(50);
    EXPECT_EQ(overlay->horizontalScrollBar()->value(), 50);
    overlay->horizontalScrollBar()->setValue(20);
    EXPECT_EQ(table.horizontalScrollBar()->value(), 20);

    // The overlay is resized with the table.
    table.resize(500, 300);
    QApplication::processEvents();
    EXPECT_EQ(overlay->width(), table.verticalHeader()->width() + table.viewport()->width());
}

TEST_F(InitialisedTableTest, TellsTheHeaderModelTheSelectedColumn)
{
    const QModelIndex cell = content.index(5, 4);
    table.scrollTo(cell);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(cell).center());
    EXPECT_TRUE(table.selectionModel()->isSelected(cell));
    EXPECT_EQ(header.selectedColumn, 4);
}

TEST_F(InitialisedTableTest, MovingUpShowsTheRowJustBelowTheOverlay)
{
    table.setFocus();
    // Rows 0 to 3 scrolled away; rows 4 and beyond start under the overlay.
    table.verticalScrollBar()->setValue(table.rowViewportPosition(4) + table.verticalScrollBar()->value());
    int firstUnfrozen = 4;
    // Finds the first row whose top edge clears the overlay, with row 4 now at the top of the
    // viewport. With rows 30 high the overlay ends at 60, rows 4, 5 and 6 start at 0, 30 and 60,
    // and the search stops at 6.
    while (table.rowViewportPosition(firstUnfrozen) < frozenHeight())
        ++firstUnfrozen;
    ASSERT_GT(firstUnfrozen, 4);
    const int scrolled = table.verticalScrollBar()->value();
    table.setCurrentIndex(content.index(firstUnfrozen, 1));
    // Making the row current must not scroll by itself, or the scrolling checked below could not
    // be put down to the key.
    ASSERT_EQ(table.verticalScrollBar()->value(), scrolled);

    QTest::keyClick(&table, Qt::Key_Up);
    EXPECT_EQ(table.currentIndex().row(), firstUnfrozen - 1);
    // In the same example row 5 sat at 30, hidden by the overlay; the table has to scroll back by
    // 30 so that it starts at 60.
    EXPECT_EQ(table.rowViewportPosition(firstUnfrozen - 1), frozenHeight());
}

#include "FrozenRowsTableWidgetTest.moc"
