/*
 * Lays a second table over the top rows of this one, so that they stay visible while the rest
 * scrolls. init() gives each view its model, links the horizontal scroll bars in both directions
 * and forwards header resizes to the overlay. placeOverlay() fits the overlay to the frozen rows
 * and runs again after a resize of the widget or of a frozen row. A selection change repaints the
 * overlay's cells in the affected columns. The setters for models and row count only store their
 * values, so they belong before init().
 */
#include "Veltrano3/widgets/FrozenRowsTableWidget.h"

#include "Veltrano3/interfaces/ISelectedColumn.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QHeaderView>
#include <QScrollBar>

// The overlay is a child created after the base class has made its viewport, so it is stacked
// above the viewport, and Qt deletes it together with this table.
CFrozenRowsTableWidget::CFrozenRowsTableWidget(QWidget* parent)
    : QTableView(parent)
    , m_overlay(new QTableView(this))
{
}

int CFrozenRowsTableWidget::getFixedRows() const
{
    return m_frozenRows;
}

void CFrozenRowsTableWidget::setFixedRows(int rows)
{
    if (rows != m_frozenRows)
        m_frozenRows = rows;
}

void CFrozenRowsTableWidget::setContentModel(QAbstractItemModel* model)
{
    m_contentModel = model;
}

void CFrozenRowsTableWidget::setHeaderModel(QAbstractItemModel* model)
{
    m_headerModel = model;
}

void CFrozenRowsTableWidget::reportMissingModel(const QString& cause)
{
    CVeltranoMessageHandler::instance()->appendMessage(VT_OperationFailed, nullptr,
                                                       QStringLiteral("CFrozenRowsTableWidget::init()"),
                                                       QStringLiteral("OPERATION"),
                                                       QStringLiteral("Init table widget failed"),
                                                       QStringLiteral("CAUSE"), cause);
}

void CFrozenRowsTableWidget::init()
{
    // Both checks come before any connection is made, so a call that fails here changes nothing
    // and init() can be called again once the models are set.
    if (!m_contentModel) {
        reportMissingModel(QStringLiteral("The contentModel member must be initialised before calling init()."));
        return;
    }
    if (!m_headerModel) {
        reportMissingModel(QStringLiteral("The headerModel member must be initialised before calling init()."));
        return;
    }

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            &CFrozenRowsTableWidget::updateHorizontalHeaderSectionWidth);
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            &CFrozenRowsTableWidget::updateVerticalHeaderSectionHeight);
    // The two bars can drive each other without a loop, because setValue emits valueChanged only
    // when the value really changes.
    connect(m_overlay->horizontalScrollBar(), &QAbstractSlider::valueChanged, horizontalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, m_overlay->horizontalScrollBar(),
            &QAbstractSlider::setValue);

    setSelectionBehavior(SelectItems);
    setSelectionMode(SingleSelection);
    m_overlay->setSelectionMode(NoSelection);

    // The models learn the row count before the views start reading them. A model that does not
    // implement IFixedRows is left alone.
    for (QAbstractItemModel* model : {m_contentModel, m_headerModel}) {
        if (auto* fixedRows = qobject_cast<IFixedRows*>(model))
            fixedRows->setFixedRows(m_frozenRows);
    }

    setModel(m_contentModel);
    m_overlay->setModel(m_headerModel);

    // Read before the header is hidden below; the frozen rows take its place and its height.
    const int headerHeight = horizontalHeader()->height();
    for (int row = 0; row < m_frozenRows; ++row) {
        setRowHeight(row, headerHeight);
        m_overlay->setRowHeight(row, headerHeight);
    }

    horizontalHeader()->hide();
    m_overlay->horizontalHeader()->hide();
    m_overlay->setFocusPolicy(Qt::NoFocus);
    m_overlay->setTabKeyNavigation(false);
    QHeaderView* overlayRows = m_overlay->verticalHeader();
    overlayRows->setSectionResizeMode(QHeaderView::Fixed);
    // The overlay's row header copies frame, font and style from the horizontal header, so the
    // frozen rows look like a header.
    overlayRows->setFrameStyle(horizontalHeader()->frameStyle());
    overlayRows->setFont(horizontalHeader()->font());
    overlayRows->setStyle(horizontalHeader()->style());
    m_overlay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_overlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both views scrolling by pixels, a value means the same offset in each, which the linked
    // horizontal bars rely on.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    m_overlay->setHorizontalScrollMode(ScrollPerPixel);

    placeOverlay();
}

int CFrozenRowsTableWidget::frozenHeight() const
{
    int height = 0;
    for (int row = 0; row < m_frozenRows; ++row)
        height += rowHeight(row);
    return height;
}

void CFrozenRowsTableWidget::placeOverlay()
{
    const int frame = frameWidth();
    m_overlay->verticalHeader()->setMinimumWidth(verticalHeader()->width());
    // With a frame of 1, a row header 30 wide, a viewport 400 wide and two frozen rows of 24, the
    // overlay sits at (1, 1) and measures 430 by 48. The vertical scroll bar stays uncovered
    // because the viewport's width excludes it.
    m_overlay->setGeometry(frame, frame, verticalHeader()->width() + viewport()->width(), frozenHeight());
}

void CFrozenRowsTableWidget::updateHorizontalHeaderSectionWidth(int logicalIndex, int /*oldSize*/, int newSize)
{
    m_overlay->setColumnWidth(logicalIndex, newSize);
}

void CFrozenRowsTableWidget::updateVerticalHeaderSectionHeight(int logicalIndex, int /*oldSize*/, int newSize)
{
    // Rows below the frozen ones do not exist for the overlay's layout, so their height does not
    // matter to it.
    if (logicalIndex >= m_frozenRows)
        return;
    m_overlay->setRowHeight(logicalIndex, newSize);
    placeOverlay();
}

void CFrozenRowsTableWidget::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    placeOverlay();
}

void CFrozenRowsTableWidget::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
}

QModelIndex CFrozenRowsTableWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    if (cursorAction == MoveUp && current.row() >= m_frozenRows) {
        // A row that would end up under the overlay is shown just below it.
        const int top = visualRect(current).top();
        // The base class knows nothing of the overlay and treats a row beneath it as visible. With
        // frozen rows 48 high and the row's top at 30, the bar moves back by 18 and the row starts
        // at 48.
        const int bottomOfFrozenRows = frozenHeight();
        if (top < bottomOfFrozenRows)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + top - bottomOfFrozenRows);
    }
    return current;
}

void CFrozenRowsTableWidget::updateFrozenCells(const QItemSelection& selection, bool tellHeaderModel)
{
    if (selection.isEmpty())
        return;
    const QItemSelectionRange& range = selection.first();
    // Only the first range is looked at, and only if it lies within one row, which fits the
    // single-cell selection set in init().
    if (range.top() != range.bottom() || !range.topLeft().isValid())
        return;
    const int column = range.topLeft().column();
    if (tellHeaderModel) {
        if (auto* selectedColumn = qobject_cast<ISelectedColumn*>(m_headerModel))
            selectedColumn->setSelectedColumn(column);
    }
    // The overlay has no model until init() has run, and then there is nothing to repaint.
    if (QAbstractItemModel* overlayModel = m_overlay->model()) {
        for (int row = 0; row < m_frozenRows; ++row)
            m_overlay->update(overlayModel->index(row, column));
    }
}

void CFrozenRowsTableWidget::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // Only the newly selected column goes to the header model; the deselected one is merely
    // repainted. Clearing the selection therefore leaves the model's column as it was.
    updateFrozenCells(selected, true);
    updateFrozenCells(deselected, false);
}
