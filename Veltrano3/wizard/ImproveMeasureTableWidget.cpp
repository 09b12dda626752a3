/*
 * Wires a grid table to its file actions, its grid parameters and its keyboard focus. The models
 * and the controller have to be set before init(), which reads the grid parameters from controller
 * nodes and gives them to both the content and the header model. File actions ask for a path and
 * hand it to the content model, whose reset comes back through restoreLayout() to realign the
 * header and the merged cells. Tab handling has two entries, keyPressEvent() without an open
 * editor and closeEditor() with one; both end in leaveTable() at the edge of the grid.
 */
#include "Veltrano3/wizard/ImproveMeasureTableWidget.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/FloatVariableNode.h"
#include "TLV_CAL/nodes/IntVariableNode.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "Veltrano3/interfaces/IScanfieldCorrectionGridData.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"
#include "Veltrano3/wizard/DoubleSpinBoxDelegate.h"
#include "Veltrano3/wizard/ImproveGrid.h"
#include "Veltrano3/wizard/ImproveMeasureTableModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>

namespace {

// Prefix of two node names: init() appends ".lines" for the dimension and ".size" for the grid
// size.
const char* const kImproveGridNode = "usr.job.SpecialJob.TestmarkImprove..tmgs";

// Without an environment the result is empty, and the file dialog then picks its starting folder
// itself.
QString distortionsFolder()
{
    CVeltranoEnvironment* environment = CVeltranoLifetimeManager::getEnvironment();
    return environment ? environment->getDistortionsPath() : QString();
}

// Open asks for an existing file, Save also accepts a new name.
enum class EDialog { Open, Save };

// The file chosen in a dialog of the given category and preselected group,
// or an empty string.
QString chooseFile(EDialog kind, const QString& caption, TLV_Common::VeltranoFileCategory category,
                   TLV_Common::VeltranoFileGroup group)
{
    // The dialog takes the preselected filter through selected and writes the user's choice back
    // to it; that choice is dropped here, so only the path reaches the caller.
    TLV_Common::CFileTypeManager types;
    QString selected = types.getFilterStringForGroup(group);
    const QString filter = types.getFilterStringForCategory(category, true);
    // May be null when no window of the program is active; the dialog then opens without a parent.
    QWidget* parent = QApplication::activeWindow();
    if (kind == EDialog::Open)
        return QFileDialog::getOpenFileName(parent, caption, distortionsFolder(), filter, &selected,
                                            TLV_Common::CFileTypeManager::getDefaultFileDialogOptions());
    return QFileDialog::getSaveFileName(parent, caption, distortionsFolder(), filter, &selected,
                                        TLV_Common::CFileTypeManager::getDefaultFileDialogOptions());
}

} // namespace

CImproveMeasureTableWidget::CImproveMeasureTableWidget(QWidget* parent)
    : CFrozenRowsTableWidget(parent)
{
    m_resizeAction = makeAction(tr("Resize columns to contents"), QKeySequence(Qt::CTRL | Qt::Key_R));
    m_loadZedAction = makeAction(tr("Load data from ZED file..."), QKeySequence(Qt::CTRL | Qt::Key_L));
    m_saveZedAction = makeAction(tr("Save data to ZED file..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    m_importDescendingAction =
        makeAction(tr("Import data from CSV file (Descending Y)..."), QKeySequence(Qt::CTRL | Qt::Key_I));
    m_importAscendingAction = makeAction(tr("Import data from CSV file (Ascending Y)..."),
                                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    m_exportDescendingAction =
        makeAction(tr("Export data to CSV file (Descending Y)..."), QKeySequence(Qt::CTRL | Qt::Key_E));
    m_exportAscendingAction = makeAction(tr("Export data to CSV file (Ascending Y)..."),
                                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    // Has no shortcut and stays out of the hotkey list, so no key press on the table can start the
    // deletion.
    m_resetAction = new QAction(tr("Reset data"), this);

    connect(m_resizeAction, &QAction::triggered, this, &CImproveMeasureTableWidget::resizeAllColumns);
    connect(m_loadZedAction, &QAction::triggered, this, &CImproveMeasureTableWidget::loadFromZedFile);
    connect(m_saveZedAction, &QAction::triggered, this, &CImproveMeasureTableWidget::writeToZedFile);
    // The flag is the model's reverse argument: false stands for descending Y, true for ascending
    // Y. Import and export use the same meaning.
    connect(m_importDescendingAction, &QAction::triggered, this, [this] { importFromCsvFile(false); });
    connect(m_importAscendingAction, &QAction::triggered, this, [this] { importFromCsvFile(true); });
    connect(m_exportDescendingAction, &QAction::triggered, this, [this] { exportToCsvFile(false); });
    connect(m_exportAscendingAction, &QAction::triggered, this, [this] { exportToCsvFile(true); });
    connect(m_resetAction, &QAction::triggered, this, &CImproveMeasureTableWidget::resetData);

    m_hotkeyActions = {m_resizeAction,          m_loadZedAction,          m_saveZedAction,
                       m_importDescendingAction, m_importAscendingAction,  m_exportDescendingAction,
                       m_exportAscendingAction};
    // An action's shortcut works only once the action has been added to a widget; being a child of
    // the table is not enough.
    for (QAction* action : qAsConst(m_hotkeyActions))
        QWidget::addAction(action);

    m_copyHotkeysAction = makeAction(tr("Copy this help to the clipboard"), QKeySequence(Qt::CTRL | Qt::Key_H));
    QWidget::addAction(m_copyHotkeysAction);
    connect(m_copyHotkeysAction, &QAction::triggered, this, &CImproveMeasureTableWidget::copyHotkeysToClipboard);

    // Comes last because the tooltip takes its descriptions from the actions created above.
    setToolTip(hotkeyToolTip());
}

// The table owns the returned action as its QObject parent, so nobody has to delete it.
QAction* CImproveMeasureTableWidget::makeAction(const QString& text, const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    // The shortcut fires only while the table itself has the focus. An open cell editor is a child
    // widget with its own focus, so these keys then go to the editor, and the same keys stay free
    // for the rest of the window.
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

// Takes effect with the next init(); the grid parameters are not read here. The pointer is guarded
// and becomes null when the controller is destroyed.
void CImproveMeasureTableWidget::setSystemController(TLV_CAL::CAbstractSystemController* controller)
{
    m_controller = controller;
}

QString CImproveMeasureTableWidget::loadActionText() const
{
    return m_loadZedAction ? m_loadZedAction->text() : QString();
}

QString CImproveMeasureTableWidget::saveActionText() const
{
    return m_saveZedAction ? m_saveZedAction->text() : QString();
}

QString CImproveMeasureTableWidget::resetActionText() const
{
    return m_resetAction ? m_resetAction->text() : QString();
}

// The key names are literals and not derived from the actions, so a shortcut changed in the
// constructor has to be changed here as well. The descriptions come from the actions, which must
// exist before the first call.
QList<CImproveMeasureTableWidget::CHotkey> CImproveMeasureTableWidget::hotkeys() const
{
    return {{QStringLiteral("Enter"), tr("Start / stop editing")},
            {QStringLiteral("F2"), tr("Start editing")},
            {QStringLiteral("Escape"), tr("Abort editing")},
            {QStringLiteral("Ctrl + R"), m_resizeAction->text()},
            {QStringLiteral("Ctrl + L"), m_loadZedAction->text()},
            {QStringLiteral("Ctrl + S"), m_saveZedAction->text()},
            {QStringLiteral("Ctrl + I"), m_importDescendingAction->text()},
            {QStringLiteral("Ctrl + E"), m_exportDescendingAction->text()},
            {QStringLiteral("Ctrl + H"), tr("Copy this help to the clipboard")}};
}

// The markup makes Qt show the tooltip as rich text with one table row per hotkey. The second
// argument of tr() only tells translators the context and is not displayed.
QString CImproveMeasureTableWidget::hotkeyToolTip() const
{
    QString text = QStringLiteral("<DIV>")
                   + tr("Use one of the following hotkeys to perform extended actions:",
                        "ImproveMeasureTableWidget toolTip")
                   + QStringLiteral("<TABLE>");
    for (const CHotkey& hotkey : hotkeys())
        text += QStringLiteral("<TR><TD>") + hotkey.key + QStringLiteral("</TD><TD>") + hotkey.description
                + QStringLiteral("</TD></TR>");
    return text + QStringLiteral("</TABLE></DIV>");
}

// Built from the same list as the tooltip, so both stay in step. The resize entry, for example,
// becomes "Ctrl + R", a tab, "Resize columns to contents" and a line feed.
QString CImproveMeasureTableWidget::hotkeyText() const
{
    QString text;
    for (const CHotkey& hotkey : hotkeys())
        text += hotkey.key + QLatin1Char('\t') + hotkey.description + QLatin1Char('\n');
    return text;
}

void CImproveMeasureTableWidget::copyHotkeysToClipboard()
{
    QApplication::clipboard()->setText(hotkeyText());
}

// Can be called again: the signal connection is unique and the delegate of the earlier call is
// disposed of.
void CImproveMeasureTableWidget::init()
{
    const QString place = QStringLiteral("CImproveMeasureTableWidget::init()");
    // The content model is tested first, so with both models absent only that one is reported.
    const QString missing = !m_contentModel ? QStringLiteral("The contentModel member must be initialised before "
                                                             "calling init().")
                            : !m_headerModel ? QStringLiteral("The headerModel member must be initialised before "
                                                              "calling init().")
                                             : QString();
    // Leaves before anything on the table is changed; the caller learns of it only through the
    // message.
    if (!missing.isEmpty()) {
        CVeltranoMessageHandler::instance()->appendMessage(VT_OperationFailed, nullptr, place,
                                                           QStringLiteral("OPERATION"),
                                                           QStringLiteral("Init table widget failed"),
                                                           QStringLiteral("CAUSE"), missing);
        return;
    }

    setAlternatingRowColors(true);
    // Rows 0 and 1 are frozen, so row 2 is the first grid row. The Tab handling relies on
    // getFixedRows() for this border.
    setFixedRows(2);

    // The defaults stay in force without a controller, and also for a single node that is absent
    // or of another type, because qobject_cast then gives null.
    int dimension = CImproveGrid::DefaultDimension;
    float gridSize = CImproveGrid::DefaultGridSize;
    if (m_controller) {
        // From the library's node cache: the job's variables are bound by the
        // test-mark page's widgets, which create no node objects.
        const QString grid = QLatin1String(kImproveGridNode);
        if (auto* lines = qobject_cast<TLV_CAL::CIntVariableNode*>(m_controller->getNode(grid + QStringLiteral(".lines"))))
            dimension = lines->getValue();
        if (auto* size = qobject_cast<TLV_CAL::CFloatVariableNode*>(m_controller->getNode(grid + QStringLiteral(".size"))))
            gridSize = size->getValue();
    }
    // Both models need the same dimension, otherwise the frozen header columns would not match the
    // columns below. A model without the grid interface is skipped.
    for (QAbstractItemModel* model : {m_contentModel, m_headerModel}) {
        if (auto* gridData = qobject_cast<IScanfieldCorrectionGridData*>(model)) {
            gridData->setDimension(dimension);
            gridData->setGridSize(gridSize);
        }
    }

    // Runs after the models have their dimension, so that the base class and the spans work with
    // the final column count.
    CFrozenRowsTableWidget::init();
    applySpans();
    // Connected only after the setDimension() calls, so that on the first init() they do not run
    // restoreLayout() halfway through. The unique connection keeps a repeated init() from running
    // it twice per reset.
    connect(m_contentModel, &QAbstractItemModel::modelReset, this, &CImproveMeasureTableWidget::restoreLayout,
            Qt::UniqueConnection);

    setTabKeyNavigation(true);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    // Includes the current-changed trigger: a cell opens its editor as soon as it becomes current,
    // so walking with Tab goes from editor to editor.
    setEditTriggers(AllEditTriggers);
    // Fetched before the replacement, since the view does not delete a delegate it is told to
    // drop.
    QAbstractItemDelegate* previous = itemDelegate();
    auto* delegate = new CDoubleSpinBoxDelegate(this);
    delegate->m_decimals = 6;
    delegate->m_minimum = -100.0;
    delegate->m_maximum = 100.0;
    setItemDelegate(delegate);
    // Only a spin box delegate that this table created is deleted; one with another parent belongs
    // to someone else. The deletion is deferred to the event loop because an editor may still
    // refer to the delegate.
    if (qobject_cast<CDoubleSpinBoxDelegate*>(previous) && previous->parent() == this)
        previous->deleteLater();
}

// Merges each dx and dy pair of the top header row into one cell. Four columns give spans at 0 and
// 2; an unpaired last column would stay single, as with three columns, where 2 + 1 < 3 fails.
void CImproveMeasureTableWidget::applySpans()
{
    // Old spans go first, because the column count may have shrunk since the last call.
    m_overlay->clearSpans();
    const int columns = m_headerModel ? m_headerModel->columnCount() : 0;
    for (int column = 0; column + 1 < columns; column += 2)
        m_overlay->setSpan(0, column, 1, 2);
}

void CImproveMeasureTableWidget::restoreLayout()
{
    auto* content = qobject_cast<IScanfieldCorrectionGridData*>(m_contentModel);
    auto* header = qobject_cast<IScanfieldCorrectionGridData*>(m_headerModel);
    // The content model leads: a loaded file may have brought another dimension, and the header
    // takes it over before the layout is rebuilt. Changing the header does not call this slot
    // again, as it is connected to the content model's reset.
    if (content && header) {
        header->setDimension(content->getDimension());
        header->setGridSize(content->getGridSize());
    }
    CFrozenRowsTableWidget::init();
    applySpans();
}

void CImproveMeasureTableWidget::resizeAllColumns()
{
    // One layout pass instead of one per column.
    hide();
    resizeColumnsToContents();
    show();
}

void CImproveMeasureTableWidget::loadFromZedFile()
{
    // Looked up on each call; with no model, or one of another class, the action does nothing.
    auto* model = qobject_cast<CImproveMeasureTableModel*>(this->model());
    if (!model)
        return;
    const QString path = chooseFile(EDialog::Open, tr("Load data from ZED File"),
                                    TLV_Common::FileCategoryExtrapolationData, TLV_Common::FileGroupZed);
    // An empty path means that the dialog was cancelled.
    if (path.isEmpty())
        return;
    // The result is not needed here: the model reports a failure itself and keeps its grid, so the
    // resize below then just measures the old values again.
    model->loadDataFromZedFile(path);
    resizeAllColumns();
}

void CImproveMeasureTableWidget::writeToZedFile()
{
    auto* model = qobject_cast<CImproveMeasureTableModel*>(this->model());
    if (!model)
        return;
    const QString path = chooseFile(EDialog::Save, tr("Save data to ZED File"),
                                    TLV_Common::FileCategoryExtrapolationData, TLV_Common::FileGroupZed);
    if (!path.isEmpty())
        model->saveDataToZedFile(path);
}

// With reverse set the rows are taken in ascending Y order; the dialog title calls this "Reverse"
// while the menu says "Ascending Y".
void CImproveMeasureTableWidget::importFromCsvFile(bool reverse)
{
    auto* model = qobject_cast<CImproveMeasureTableModel*>(this->model());
    if (!model)
        return;
    const QString path = chooseFile(EDialog::Open,
                                    reverse ? tr("Import data from CSV File (Reverse)") : tr("Import data from CSV File"),
                                    TLV_Common::FileCategoryCsv, TLV_Common::FileGroupCsv);
    if (path.isEmpty())
        return;
    // As with the Zed file, a failed import has already been reported by the model and leaves the
    // grid unchanged.
    model->importDataFromCsvFile(path, reverse);
    resizeAllColumns();
}

void CImproveMeasureTableWidget::exportToCsvFile(bool reverse)
{
    auto* model = qobject_cast<CImproveMeasureTableModel*>(this->model());
    if (!model)
        return;
    const QString path = chooseFile(EDialog::Save,
                                    reverse ? tr("Export data to CSV File (Reverse)") : tr("Export data to CSV File"),
                                    TLV_Common::FileCategoryCsv, TLV_Common::FileGroupCsv);
    if (!path.isEmpty())
        model->exportDataToCsvFile(path, reverse);
}

// Asks first, because the values are dropped without a copy being kept here.
void CImproveMeasureTableWidget::resetData()
{
    QMessageBox box;
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Question);
    box.setText(tr("Do you really want to delete all data you have already entered in the table?"));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // With No as the default, an unintended Enter keeps the data.
    box.setDefaultButton(QMessageBox::No);
    // Anything other than an explicit Yes counts as a refusal, closing the box included.
    if (box.exec() != QMessageBox::Yes)
        return;
    if (auto* model = qobject_cast<CImproveMeasureTableModel*>(this->model()))
        model->resetGrid();
}

void CImproveMeasureTableWidget::contextMenuEvent(QContextMenuEvent* pEvent)
{
    QMenu menu(this);
    menu.addAction(m_resizeAction);
    menu.addSeparator();
    menu.addAction(m_loadZedAction);
    menu.addAction(m_saveZedAction);
    menu.addSeparator();
    menu.addAction(m_importDescendingAction);
    menu.addAction(m_exportDescendingAction);
    menu.addSeparator();
    menu.addAction(m_importAscendingAction);
    menu.addAction(m_exportAscendingAction);
    // The event position is relative to the viewport, but mapToGlobal() below expects table
    // coordinates, so visible headers are added. A click at (10, 5) with a row header 30 wide and
    // a column header 20 high becomes (40, 25).
    QPoint position = pEvent->pos();
    if (verticalHeader()->isVisible())
        position.rx() += verticalHeader()->width();
    if (horizontalHeader()->isVisible())
        position.ry() += horizontalHeader()->height();
    // Blocks until the menu closes. The chosen action does its work through its triggered signal,
    // so the return value is not used.
    menu.exec(mapToGlobal(position));
    pEvent->accept();
}

QModelIndex CImproveMeasureTableWidget::lastCell() const
{
    const QAbstractItemModel* content = model();
    if (!content)
        return QModelIndex();
    return content->index(content->rowCount() - 1, content->columnCount() - 1);
}

// Validity is tested first: without a model lastCell() is invalid, and two invalid indexes compare
// equal.
bool CImproveMeasureTableWidget::isLastCell(const QModelIndex& index) const
{
    return index.isValid() && index == lastCell();
}

// The first cell that belongs to the grid and not to the frozen rows: row 2, column 0 with two
// fixed rows.
bool CImproveMeasureTableWidget::isFirstGridCell(const QModelIndex& index) const
{
    return index.isValid() && index.row() == getFixedRows() && index.column() == 0;
}

void CImproveMeasureTableWidget::keyPressEvent(QKeyEvent* event)
{
    // Stays invalid without a selection model; the tests below all refuse an invalid index.
    const QModelIndex current = selectionModel() ? selectionModel()->currentIndex() : QModelIndex();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key is consumed only if an editor really opens. In a read-only cell, or when edit()
        // refuses, it goes on to the base class.
        if (state() != EditingState && current.isValid() && (current.flags() & Qt::ItemIsEditable)
            && edit(current, EditKeyPressed, event)) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_Tab:
        // Tab arrives here while the table has the focus and no editor holds it; an editor's Tab
        // goes through closeEditor(). Before the last cell the base class simply moves on.
        if (isLastCell(current)) {
            // The table's own focusNextPrevChild would come back here.
            leaveTable(true);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Backtab:
        if (isFirstGridCell(current)) {
            leaveTable(false);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    CFrozenRowsTableWidget::keyPressEvent(event);
}

void CImproveMeasureTableWidget::focusInEvent(QFocusEvent* event)
{
    // Goes first, because the base class may choose a current cell of its own and the choice below
    // has to win.
    CFrozenRowsTableWidget::focusInEvent(event);
    if (!tabKeyNavigation() || !model() || !selectionModel())
        return;
    QModelIndex target;
    // Tab enters at the first grid cell and Backtab at the last one, so the walk continues in the
    // direction it came from.
    if (event->reason() == Qt::TabFocusReason) {
        target = model()->index(getFixedRows(), 0);
        if (!target.isValid())
            return;
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
        // The top of the table, not only the cell below the frozen rows.
        scrollTo(model()->index(0, 0));
    } else if (event->reason() == Qt::BacktabFocusReason) {
        target = lastCell();
        if (!target.isValid())
            return;
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
        scrollTo(target);
    } else {
        // A mouse click or a focus set by the program keeps the current cell. leaveTable() depends
        // on this: it sets the focus with OtherFocusReason, which must not open an editor again.
        return;
    }
    edit(target);
}

void CImproveMeasureTableWidget::leaveTable(bool next)
{
    // The move opened an editor on the cell it wrapped to; with the focus back
    // on the table that editor closes and the table's own place in the focus
    // chain decides where the focus goes.
    setFocus(Qt::OtherFocusReason);
    // The explicit QWidget call bypasses the item view's override, which with Tab navigation on
    // would turn the request into another Tab key press for this table.
    QWidget::focusNextPrevChild(next);
}

// The base class moves the current cell when the hint asks for it, so the cell is read before and
// after to see whether the move left the grid.
void CImproveMeasureTableWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex previous = currentIndex();
    CFrozenRowsTableWidget::closeEditor(editor, hint);
    const QModelIndex now = currentIndex();
    // Forward, the walk is over when the last cell wraps to (0, 0). Backward, it is over when a
    // step from the first grid row lands in a frozen row, for example from (2, 0) into row 1. All
    // other moves stay in the table.
    if (hint == QAbstractItemDelegate::EditNextItem && isLastCell(previous) && now.row() == 0 && now.column() == 0)
        leaveTable(true);
    else if (hint == QAbstractItemDelegate::EditPreviousItem && previous.isValid()
             && previous.row() == getFixedRows() && now.isValid() && now.row() < getFixedRows())
        leaveTable(false);
}
