/*
 * Edits a precession drill that is stored as text in a controller node. Incoming text is cut into
 * STATE elements that become model rows; in the other direction saveToVariable turns the whole
 * table into text and writes it to the node. Cell edits get there through the model's dataChanged
 * signal, while the button slots and the calculate menu call it themselves. Row commands start
 * from the current selection and reselect by row number, because changing the model can outdate an
 * index. The keyboard actions are switched on and off with the focus.
 */
#include "QorWidgets/tables/QorPrecessionSpecWidget.h"

#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/tables/PrecessionDrillModel.h"
#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/filetypes/FileTypeManager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include <memory>
#include <set>

// isValidNodeType accepts these node types and no others.
const QList<int> QorPrecessionSpecWidget::g_validNodeTypes = {6, 10};

namespace {
const QString g_DefaultNodeName = QStringLiteral("spiro_spec");
}

QorPrecessionSpecWidget::QorPrecessionSpecWidget(QWidget* parent)
    : QTableView(parent)
    , m_consumer(new CSimpleNodeConsumer())
    , m_model(new CPrecessionDrillModel(this))
    , m_delegate(this)
{
    m_consumer->setOwner(this);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Stays disabled until updateEnabledFromController finds that the node may be changed.
    setEnabled(false);
    enableContextMenu();

    // The model comes before the header calls below, since setting a resize mode needs a section
    // that exists.
    setModel(m_model);
    // A view doesn't take ownership of its delegate, so a member can serve.
    setItemDelegate(&m_delegate);
    horizontalHeader()->setVisible(true);
    for (int column = 0; column < m_model->columnCount(); ++column)
        horizontalHeader()->setSectionResizeMode(column, QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignTop);
    resizeColumnsToContents();

    connect(m_model, &QAbstractItemModel::dataChanged, this, &QorPrecessionSpecWidget::onDataChanged);
    // Slots run in the order they were connected, so the clicked cell is current before the next
    // connection opens its editor.
    connect(this, &QAbstractItemView::clicked, this, &QAbstractItemView::setCurrentIndex);
    connect(this, SIGNAL(clicked(const QModelIndex)), this, SLOT(edit(const QModelIndex)));

    struct ActionRow
    {
        const char* text;
        QKeySequence shortcut;
        void (QorPrecessionSpecWidget::*slot)();
    };
    // QT_TR_NOOP just marks the texts for translation; tr() in the loop translates them. Delete
    // and Backspace get separate actions that share a slot.
    const ActionRow rows[] = {
        {QT_TR_NOOP("Move row up"), QKeySequence(Qt::CTRL | Qt::Key_Up), &QorPrecessionSpecWidget::moveRowUp},
        {QT_TR_NOOP("Move row down"), QKeySequence(Qt::CTRL | Qt::Key_Down), &QorPrecessionSpecWidget::moveRowDown},
        {QT_TR_NOOP("Add row"), QKeySequence(Qt::Key_Insert), &QorPrecessionSpecWidget::addRow},
        {QT_TR_NOOP("Copy rows"), QKeySequence(Qt::ALT | Qt::Key_Up), &QorPrecessionSpecWidget::copyRow},
        {QT_TR_NOOP("Paste rows"), QKeySequence(Qt::ALT | Qt::Key_Down), &QorPrecessionSpecWidget::pasteRow},
        {QT_TR_NOOP("Export CSV"), QKeySequence(Qt::CTRL | Qt::Key_E), &QorPrecessionSpecWidget::exportCsvFile},
        {QT_TR_NOOP("Import CSV"), QKeySequence(Qt::CTRL | Qt::Key_I), &QorPrecessionSpecWidget::importCsvFile},
        {QT_TR_NOOP("Delete selected rows"), QKeySequence(Qt::Key_Delete),
         &QorPrecessionSpecWidget::deleteSelectedRows},
        {QT_TR_NOOP("Delete selected rows"), QKeySequence(Qt::Key_Backspace),
         &QorPrecessionSpecWidget::deleteSelectedRows},
    };
    for (const ActionRow& row : rows) {
        auto* action = new QAction(tr(row.text), this);
        action->setShortcut(row.shortcut);
        connect(action, &QAction::triggered, this, row.slot);
        addAction(action);
        m_actions << action;
        // A shortcut then fires when the table itself has the focus, which leaves the same keys
        // free for other widgets in the window.
        action->setShortcutContext(Qt::WidgetShortcut);
    }

    connect(qApp, &QApplication::focusChanged, this, &QorPrecessionSpecWidget::process_focusChanged);
    // focusChanged reports later changes, so the starting state is set by hand.
    if (QApplication::focusWidget() != this)
        disableActions();
}

QorPrecessionSpecWidget::~QorPrecessionSpecWidget()
{
    // QObject would drop this connection too, but not until the members are gone. A focus change
    // during teardown could then still reach process_focusChanged and use m_actions.
    disconnect(qApp, &QApplication::focusChanged, this, &QorPrecessionSpecWidget::process_focusChanged);
    delete m_consumer;
}

void QorPrecessionSpecWidget::reset_qor_node_name() { m_consumer->set_qor_node_name(g_DefaultNodeName); }

bool QorPrecessionSpecWidget::event(QEvent* e) { return QTableView::event(e); }

// The menu doesn't come through this handler but through the signal connected in
// enableContextMenu.
void QorPrecessionSpecWidget::contextMenuEvent(QContextMenuEvent*) {}

// Asks the model and leaves the delegate out. A hint that is missing or not really a QSize gives
// the invalid size (-1, -1).
QSize QorPrecessionSpecWidget::sizeHintForIndex(const QModelIndex& index) const
{
    if (!model())
        return QSize(-1, -1);
    const QVariant hint = model()->data(index, Qt::SizeHintRole);
    return hint.canConvert<QSize>() && hint.type() == QVariant::Size ? hint.toSize() : QSize(-1, -1);
}

// The handles are tested first, so GetNodeType isn't called with a handle of -1.
bool QorPrecessionSpecWidget::isValidNodeType() const
{
    const HController hc = m_consumer->getControllerHandle();
    const HNodeObject hno = m_consumer->getNodeObjectHandle();
    return hc != -1 && hno != -1 && g_validNodeTypes.contains(GetNodeType(hc, hno));
}

void QorPrecessionSpecWidget::updateEnabledFromController()
{
    // Starts as not allowed, so the table ends up disabled if ModifyAllowed doesn't fill it in.
    int allowed = 0;
    ModifyAllowed(m_consumer->getControllerHandle(), m_consumer->getNodeObjectHandle(), &allowed);
    setEnabled(allowed != 0 && !m_consumer->get_read_only());
}

// The consumer takes the new handle first, because the node lookup depends on it. Without a
// connection the rows stay on display and the table is just disabled; if the node is unknown or
// can't be read, the rows are cleared as well, so values from an earlier node don't remain.
void QorPrecessionSpecWidget::process_connectionStateChanged(HController hc)
{
    m_consumer->process_connectionStateChanged(hc);
    if (hc == -1) {
        setEnabled(false);
        return;
    }
    m_consumer->updateNodeObject();
    emit register_node_name(this, m_consumer->full_node_name(), QString());
    const HNodeObject hno = m_consumer->getNodeObjectHandle();
    if (hno != -1 && ReadNode(hc, hno) == 0) {
        setToolTip(m_consumer->full_node_name());
        updateValueFromControllerValue();
        updateEnabledFromController();
        resizeColumnsToContents();
        return;
    }
    setToolTip(QString());
    m_model->clearRows();
    setEnabled(false);
}

void QorPrecessionSpecWidget::process_basePathChanged(QString newBasePath)
{
    if (newBasePath == m_consumer->getBasePath())
        return;
    // Must be read before setBasePath, or the signal would report the new name twice.
    const QString oldName = m_consumer->full_node_name();
    m_consumer->setBasePath(newBasePath);
    updateEnabledFromController();
    updateValueFromControllerValue();
    resizeColumnsToContents();
    emit register_node_name(this, m_consumer->full_node_name(), oldName);
}

// Rebuilds all rows from the node's text, so indexes taken before the call are outdated after it.
// Pieces that don't start with a STATE tag are skipped: "<A><STATE x/>" splits into "<A", "<STATE
// x/" and an empty piece, and the middle one goes to the parser.
void QorPrecessionSpecWidget::updateValueFromControllerValue()
{
    m_model->clearRows();
    if (!m_consumer->isConnected())
        return;
    const QStringList pieces = m_consumer->getNodeValue().split(QLatin1Char('>'), Qt::KeepEmptyParts);
    for (const QString& piece : pieces) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.startsWith(QStringLiteral("<STATE ")))
            continue;
        // The split took away the '>', so it is put back to hand over a complete element. A null
        // result adds no row.
        std::unique_ptr<CPrecessionDrillItem> item(CPrecessionDrillItem::fromStateElement(trimmed + QLatin1Char('>')));
        if (item)
            m_model->appendItem(*item);
    }
}

void QorPrecessionSpecWidget::value_changed(QString)
{
    // Row and column are noted now because the reload below clears the model. The old index is
    // used afterwards just to tell whether there was a selection, and the cell is selected again
    // if it still exists.
    const QModelIndex selected = firstSelectedCell();
    const int row = selected.row();
    const int column = selected.column();
    updateValueFromControllerValue();
    const QModelIndex again = m_model->index(row, column);
    if (selected.isValid() && again.isValid())
        selectionModel()->setCurrentIndex(again, QItemSelectionModel::ClearAndSelect);
}

void QorPrecessionSpecWidget::flags_changed(uint) { updateEnabledFromController(); }

// Without a selection the result is invalid, and its row and column are -1.
QModelIndex QorPrecessionSpecWidget::firstSelectedCell() const
{
    const QModelIndexList selected = selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

// The Rows flag widens the selection to the full row although the view selects single items, while
// the given column stays the current one. A cell that doesn't exist leaves the selection as it
// was.
void QorPrecessionSpecWidget::selectWholeRow(int row, int column)
{
    const QModelIndex current = m_model->index(row, column);
    if (!current.isValid())
        return;
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void QorPrecessionSpecWidget::keyPressEvent(QKeyEvent* e)
{
    const bool commitKey = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // With an editor already open the key goes to the base class instead, so a second edit isn't
    // started.
    if (commitKey && state() != QAbstractItemView::EditingState && currentIndex().isValid()
        && (m_model->flags(currentIndex()) & Qt::ItemIsEditable)) {
        edit(currentIndex(), QAbstractItemView::EditKeyPressed, e);
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

// After a committed edit the cell below becomes current, without opening its editor. With five
// rows, row 3 moves on to row 4, and row 4 stays where it is.
void QorPrecessionSpecWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    const QModelIndex current = currentIndex();
    if (hint == QAbstractItemDelegate::SubmitModelCache && current.isValid()
        && current.row() < m_model->rowCount() - 1)
        setCurrentIndex(m_model->index(current.row() + 1, current.column()));
}

// Writes the whole table, not just the changed row. The value has to be set on the node before
// WriteNode is called, and without a connection or node nothing happens.
void QorPrecessionSpecWidget::saveToVariable()
{
    const HController hc = m_consumer->getControllerHandle();
    const HNodeObject hno = m_consumer->getNodeObjectHandle();
    if (!m_model || hc == -1 || hno == -1)
        return;
    // Kept in a local variable so that the pointer from constData() stays valid during the call
    // below.
    const QByteArray text = m_model->toSpiroText().toUtf8();
    SetNodeValueString(hc, hno, text.constData());
    WriteNode(hc, hno);
}

void QorPrecessionSpecWidget::onDataChanged(const QModelIndex&, const QModelIndex&, const QVector<int>&)
{
    // New text may need more room, so the columns are fitted again after an edit.
    resizeColumnsToContents();
    saveToVariable();
}

// With nothing selected a default row is added and the last row selected at column 1. Otherwise
// the selection goes to the row after the old one; selected still holds the old row number, which
// is what the sum needs.
void QorPrecessionSpecWidget::insertNewRow()
{
    const QModelIndex selected = firstSelectedCell();
    if (!selected.isValid()) {
        m_model->addDefaultRow();
        selectWholeRow(m_model->rowCount() - 1, 1);
    } else if (m_model->insertRows(selected.row(), 1)) {
        selectWholeRow(selected.row() + 1, selected.column());
    }
    saveToVariable();
}

void QorPrecessionSpecWidget::deleteCurrentRow()
{
    const QModelIndex selected = firstSelectedCell();
    if (selected.isValid())
        m_model->removeRows(selected.row(), 1);
    saveToVariable();
}

// offset is -1 or 1. The limits are left to swapRows: moving row 0 up passes -1 as the target.
void QorPrecessionSpecWidget::moveCurrentRow(int offset)
{
    const QModelIndex selected = firstSelectedCell();
    if (selected.isValid())
        m_model->swapRows(selected.row(), selected.row() + offset);
    saveToVariable();
}

void QorPrecessionSpecWidget::moveCurrentRowUp() { moveCurrentRow(-1); }
void QorPrecessionSpecWidget::moveCurrentRowDown() { moveCurrentRow(1); }

void QorPrecessionSpecWidget::deleteSelectedRows()
{
    // While a cell is being edited, the delete keys belong to its text.
    if (state() == QAbstractItemView::EditingState)
        return;
    // A fully selected row yields an index per cell; the set reduces them to one row number.
    std::set<int> rows;
    for (const QModelIndex& index : selectedIndexes())
        rows.insert(index.row());
    // Runs from the highest row down, because a removal shifts the rows below it. For rows 1 and
    // 3, removing 1 first would turn 3 into 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_model->removeRows(*row, 1);
}

// Works on exactly one row, however many of its cells are selected. The moved row is selected
// again at its new place, so repeating the shortcut carries the same row further: row 2 moved up
// is selected as row 1 and goes to row 0 next.
void QorPrecessionSpecWidget::moveSelectedRow(int offset)
{
    std::set<int> rows;
    const QModelIndexList selected = selectedIndexes();
    for (const QModelIndex& index : selected)
        rows.insert(index.row());
    if (rows.size() != 1)
        return;
    const int row = *rows.begin();
    if (!m_model->swapRows(row, row + offset))
        return;
    const int column = selected.first().column();
    clearSelection();
    selectWholeRow(row + offset, column);
}

void QorPrecessionSpecWidget::moveRowUp() { moveSelectedRow(-1); }
void QorPrecessionSpecWidget::moveRowDown() { moveSelectedRow(1); }

void QorPrecessionSpecWidget::addRow()
{
    m_model->addDefaultRow();
    emit rowAdded();
}

// Puts the row on the clipboard as its state element, the form that pasteRow parses. Without a
// selection the clipboard is left alone.
void QorPrecessionSpecWidget::copyRow()
{
    const QModelIndex selected = firstSelectedCell();
    if (selected.isValid())
        QApplication::clipboard()->setText(m_model->rowStateElement(selected));
}

void QorPrecessionSpecWidget::pasteRow()
{
    // The clipboard may hold any text; if the parser returns null, nothing is pasted. The pointer
    // frees the item on every return path, so the model can't rely on it afterwards.
    std::unique_ptr<CPrecessionDrillItem> item(CPrecessionDrillItem::fromStateElement(QApplication::clipboard()->text()));
    const QModelIndex selected = firstSelectedCell();
    if (!item || !selected.isValid())
        return;
    if (!m_model->insertItemAfter(selected.row(), *item))
        return;
    // A paste at row 2 puts the new row at 3 and selects it.
    selectWholeRow(selected.row() + 1, selected.column());
    saveToVariable();
}

namespace {
// Returns an empty string when the dialog is cancelled, which both callers test before touching a
// file. As a free function it borrows the widget's tr(), so the titles are translated in that
// class's context.
QString chooseCsvFile(bool save)
{
    TLV_Common::CFileTypeManager types;
    const QString filter = types.getFilterStringForCategory(TLV_Common::FileCategoryCsv, true);
    // Chooses the filter that is active when the dialog opens; the dialog may overwrite it with
    // the user's choice.
    QString selectedFilter = types.getFilterStringForGroup(TLV_Common::FileGroupCsv);
    const QString start = TLV_Common::CApplicationEnvironment::userDocuments();
    const auto options = TLV_Common::CFileTypeManager::getDefaultFileDialogOptions();
    if (save)
        return QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                            QorPrecessionSpecWidget::tr("Export data to CSV File"), start, filter,
                                            &selectedFilter, options);
    return QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                        QorPrecessionSpecWidget::tr("Import data from CSV File"), start, filter,
                                        &selectedFilter, options);
}
} // namespace

void QorPrecessionSpecWidget::exportCsvFile()
{
    if (!m_model)
        return;
    const QString path = chooseCsvFile(true);
    if (!path.isEmpty())
        m_model->writeCsvFile(path);
}

void QorPrecessionSpecWidget::importCsvFile()
{
    if (!m_model)
        return;
    const QString path = chooseCsvFile(false);
    if (!path.isEmpty())
        m_model->readCsvFile(path);
}

// The first row, the last row and column 0 can't be toggled: with five rows the action is enabled
// in rows 1 to 3. The caller has to dispose of the action, as its parent is the table and not the
// menu.
QAction* QorPrecessionSpecWidget::createCalculateAction(const QModelIndex& index)
{
    auto* action = new QAction(tr("Calculate", "Calculate-Action for PrecessionDrill"), this);
    connect(action, &QAction::triggered, this, &QorPrecessionSpecWidget::onCalculatePressed);
    // A persistent index follows its cell if rows shift while the menu is open, and turns invalid
    // if the cell is removed.
    action->setData(QVariant::fromValue(QPersistentModelIndex(index)));
    action->setCheckable(true);
    action->setEnabled(index.row() != 0 && index.row() != m_model->rowCount() - 1 && index.column() != 0);
    // Setting the check mark doesn't emit triggered, so showing the state doesn't toggle it.
    action->setChecked(m_model->isCalculated(index));
    return action;
}

void QorPrecessionSpecWidget::customMenuRequested(const QPoint& pos)
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return;
    QMenu menu(this);
    QAction* action = createCalculateAction(index);
    menu.addAction(action);
    // pos is relative to the viewport, but mapToGlobal here belongs to the whole table, so the
    // header sizes are added. exec() returns after the menu has closed.
    menu.exec(mapToGlobal(pos + QPoint(verticalHeader()->width(), horizontalHeader()->height())));
    // A new action is made for every request; don't let them pile up.
    action->deleteLater();
}

// Finds the cell through the action that sent the signal, so it does nothing when called directly.
void QorPrecessionSpecWidget::onCalculatePressed()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QPersistentModelIndex index = action->data().value<QPersistentModelIndex>();
    if (!index.isValid())
        return;
    m_model->toggleCalculated(index);
    // Repaints the visible cells, since the toggle can change how they look.
    viewport()->update();
    saveToVariable();
}

void QorPrecessionSpecWidget::enableContextMenu()
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    // UniqueConnection lets this method run again without the menu opening twice for a click.
    connect(this, &QWidget::customContextMenuRequested, this, &QorPrecessionSpecWidget::customMenuRequested,
            Qt::UniqueConnection);
}

// Opening a cell editor moves the focus to a child widget, which counts as leaving the table. The
// actions are then off, so keys like Delete and Backspace reach the editor.
void QorPrecessionSpecWidget::process_focusChanged(QWidget* old, QWidget* now)
{
    if (now == this && old != this)
        enableActions();
    else if (old == this && now != this)
        disableActions();
}

// caller is the text that goes into the message if an exception is caught here; the exception
// doesn't travel on into Qt's signal handling.
void QorPrecessionSpecWidget::setActionsEnabled(bool enabled, const char* caller)
{
    try {
        for (QAction* action : qAsConst(m_actions))
            action->setEnabled(enabled);
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(nullptr, QString::fromLatin1(caller));
    }
}

void QorPrecessionSpecWidget::enableActions() { setActionsEnabled(true, "QorPrecessionSpecWidget::enableActions()"); }
void QorPrecessionSpecWidget::disableActions()
{
    setActionsEnabled(false, "QorPrecessionSpecWidget::disableActions()");
}
