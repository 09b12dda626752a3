/*
 * Shows the drill points of one controller node in a table view and turns hotkeys into edits of
 * that table. Node name, base path and handles are held by the node consumer, the rows and their
 * write-back by the model; the view passes the consumer's two handles to the model and moves the
 * cursor after an edit. Slots bring in changes of connection, base path, value and flags: a new
 * connection resolves the node first and then reloads the rows. The hotkey actions are switched on
 * and off with the keyboard focus.
 */
#include "QorWidgets/tables/QorRawDrillTableWidget.h"

#include "QorWidgets/consumers/SimpleNodeConsumer.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/tables/QorRawDrillTableDelegate.h"
#include "QorWidgets/tables/QorRawDrillTableModel.h"
#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/filetypes/FileTypes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>

// Consumer, model and delegate are children of the view. The model has to be set before the header
// is configured, because the header has no sections until then, and the actions have to exist
// before the focus check at the end can disable them.
QorRawDrillTableWidget::QorRawDrillTableWidget(QWidget* parent)
    : QorEditWalkTableView(parent)
    , m_consumer(new CSimpleNodeConsumer(this))
    , m_model(new QorRawDrillTableModel(this))
    , m_delegate(new QorRawDrillTableDelegate(this))
{
    m_consumer->setOwner(this);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Disabled until updateEnabledFromController() finds that the node may be modified.
    setEnabled(false);
    setModel(m_model);
    setItemDelegate(m_delegate);

    QHeaderView* header = horizontalHeader();
    header->setVisible(true);
    header->setStretchLastSection(false);
    // One width per model column, eight in both places; this array and the loop bound have to
    // follow a change of the model's column enum. Column 1, the type, keeps its 50 pixels, while
    // the stretching sections share the remaining width, so their entries do not last.
    const int widths[] = {50, 50, 120, 120, 80, 80, 80, 80};
    for (int c = 0; c < 8; ++c) {
        header->setSectionResizeMode(c, c == 1 ? QHeaderView::Fixed : QHeaderView::Stretch);
        header->resizeSection(c, widths[c]);
        header->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    verticalHeader()->setVisible(false);
    connect(this, &QAbstractItemView::clicked, this, &QAbstractItemView::setCurrentIndex);

    // Text, shortcut and slot of one hotkey stand in one row, so that the loop below can build the
    // actions alike. The texts are marked for translation here and translated by tr() when the
    // action is made.
    const struct
    {
        const char* text;
        QKeySequence key;
        void (QorRawDrillTableWidget::*slot)();
    } actions[] = {
        {QT_TR_NOOP("Insert new row after current"), QKeySequence(Qt::Key_Insert), &QorRawDrillTableWidget::appendLineAfterCurrent},
        {QT_TR_NOOP("Delete current row"), QKeySequence(Qt::Key_Delete), &QorRawDrillTableWidget::deleteCurrrentLine},
        {QT_TR_NOOP("Insert new path after current"), QKeySequence(Qt::CTRL + Qt::Key_Insert), &QorRawDrillTableWidget::appendPathAfterCurrent},
        {QT_TR_NOOP("Delete current path"), QKeySequence(Qt::CTRL + Qt::Key_Delete), &QorRawDrillTableWidget::deleteCurrrentPath},
        {QT_TR_NOOP("Copy value from current cell"), QKeySequence(Qt::CTRL + Qt::Key_C), &QorRawDrillTableWidget::copyValueFromCell},
        {QT_TR_NOOP("Paste value into current cell"), QKeySequence(Qt::CTRL + Qt::Key_V), &QorRawDrillTableWidget::pasteValueToCell},
        {QT_TR_NOOP("Import data from CSV file"), QKeySequence(Qt::CTRL + Qt::Key_I), &QorRawDrillTableWidget::importData},
        {QT_TR_NOOP("Export data to CSV file"), QKeySequence(Qt::CTRL + Qt::Key_E), &QorRawDrillTableWidget::exportData},
        {QT_TR_NOOP("Copy help to clipboard"), QKeySequence(Qt::CTRL + Qt::Key_H), &QorRawDrillTableWidget::copyHelpToClipboard},
    };
    for (const auto& a : actions) {
        auto* action = new QAction(tr(a.text), this);
        action->setShortcut(a.key);
        // The key answers while the table itself has the focus, so two tables in one window do not
        // make it ambiguous.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, a.slot);
        addAction(action);
        m_actions << action;
    }
    // Focus changes are reported for the whole application; process_focusChanged() picks out those
    // of this table.
    connect(qApp, &QApplication::focusChanged, this, &QorRawDrillTableWidget::process_focusChanged);
    // No signal comes for the focus as it already is, so the starting state is set by hand.
    if (QApplication::focusWidget() != this)
        disableActions();
}

// Disconnects first, since a focus change while the base classes are torn down would otherwise
// still reach a slot that walks m_actions. The consumer is deleted ahead of the automatic deletion
// of children, while the widget it was given as owner is still whole.
QorRawDrillTableWidget::~QorRawDrillTableWidget()
{
    disconnect(qApp, &QApplication::focusChanged, this, &QorRawDrillTableWidget::process_focusChanged);
    delete m_consumer;
    m_consumer = nullptr;
}

// The property accessors down to reset_read_only() forward to the consumer, which holds the
// values, so the view has no second copy to keep in step.
QString QorRawDrillTableWidget::get_proxy_name() { return m_consumer->get_proxy_name(); }
void QorRawDrillTableWidget::set_proxy_name(const QString& name) { m_consumer->set_proxy_name(name); }
void QorRawDrillTableWidget::reset_proxy_name() { m_consumer->reset_proxy_name(); }
QString QorRawDrillTableWidget::getBasePathProxy() { return m_consumer->getBasePathProxy(); }
void QorRawDrillTableWidget::setBasePathProxy(const QString& name) { m_consumer->setBasePathProxy(name); }
void QorRawDrillTableWidget::resetBasePathProxy() { m_consumer->resetBasePathProxy(); }
QString QorRawDrillTableWidget::get_qor_node_name() { return m_consumer->get_qor_node_name(); }
void QorRawDrillTableWidget::set_qor_node_name(const QString& name) { m_consumer->set_qor_node_name(name); }
// Resetting means setting the default name "data", through the same path as a normal change.
void QorRawDrillTableWidget::reset_qor_node_name() { m_consumer->set_qor_node_name(QStringLiteral("data")); }
void QorRawDrillTableWidget::set_read_only(bool readOnly) { m_consumer->set_read_only(readOnly); }
bool QorRawDrillTableWidget::get_read_only() { return m_consumer->get_read_only(); }
void QorRawDrillTableWidget::reset_read_only() { m_consumer->reset_read_only(); }

// Stores the new controller handle before the node is looked up, because the lookup works on it. A
// lost connection (-1) returns early, so the last rows stay readable in the disabled table. With a
// connection the rows are reloaded even if the node was not found, which lets the model react to a
// handle of -1.
void QorRawDrillTableWidget::process_connectionStateChanged(HController hc)
{
    m_consumer->process_connectionStateChanged(hc);
    if (hc == -1) {
        setEnabled(false); // the rows and the tool tip stay
        return;
    }
    m_consumer->updateNodeObject();
    // The old name is empty because this is a registration and not a renaming, unlike in
    // process_basePathChanged().
    emit register_node_name(this, m_consumer->full_node_name(), QString());
    const HNodeObject hno = m_consumer->getNodeObjectHandle();
    // The order of the test matters: ReadNode() is not called without a node, and a result other
    // than 0 counts as failure.
    if (hno == -1 || ReadNode(hc, hno) != 0) {
        setToolTip(QString());
        setEnabled(false);
    } else {
        setToolTip(getToolTip());
        updateEnabledFromController();
    }
    updateValueFromControllerValue();
}

void QorRawDrillTableWidget::process_basePathChanged(QString newBasePath)
{
    if (newBasePath == m_consumer->getBasePath())
        return;
    // Taken before the base path changes, since full_node_name() gives the new name afterwards and
    // receivers need both to replace the registration.
    const QString oldName = m_consumer->full_node_name();
    m_consumer->setBasePath(newBasePath);
    updateEnabledFromController();
    updateValueFromControllerValue();
    setToolTip(getToolTip());
    emit register_node_name(this, m_consumer->full_node_name(), oldName);
}

// Reloads the rows and puts the cursor back. Row and column are kept as plain numbers because a
// model reset makes the old index invalid and clears the selection. If row 5 was selected and the
// new value has fewer rows, no valid index results and the cursor is not restored.
void QorRawDrillTableWidget::value_changed(QString)
{
    const QModelIndex remembered = selectedCell();
    const int row = remembered.row(), column = remembered.column();
    updateValueFromControllerValue();
    const QModelIndex again = m_model->index(row, column);
    if (again.isValid())
        setCurrentIndex(again);
}

void QorRawDrillTableWidget::flags_changed(uint) { updateEnabledFromController(); }
// Creation and deletion of nodes are passed to the consumer; the rows are not reloaded here.
void QorRawDrillTableWidget::process_node_created_slot(QString varname) { m_consumer->process_node_created_slot(varname); }
void QorRawDrillTableWidget::process_node_deleted_slot(HNodeObject HNO) { m_consumer->process_node_deleted_slot(HNO); }

bool QorRawDrillTableWidget::event(QEvent* e) { return QorEditWalkTableView::event(e); }

// The table has no context menu.
void QorRawDrillTableWidget::contextMenuEvent(QContextMenuEvent*) {}

// Gives the model both handles as they are now; the model decides by node and value whether a
// reload is needed.
void QorRawDrillTableWidget::updateValueFromControllerValue()
{
    m_model->updateFromController(m_consumer->getControllerHandle(), m_consumer->getNodeObjectHandle());
}

void QorRawDrillTableWidget::updateEnabledFromController()
{
    // Starts as "not allowed", so a call that leaves the variable untouched disables the table.
    int allowed = 0;
    ModifyAllowed(m_consumer->getControllerHandle(), m_consumer->getNodeObjectHandle(), &allowed);
    setEnabled(allowed != 0 && !m_consumer->get_read_only());
}

// The single list behind the tool tip and the clipboard help. Keys may contain HTML entities, here
// to widen the first column of the tool tip; copyHelpToClipboard() has to strip them again. A
// hotkey added in the constructor needs its own entry here.
QList<QPair<QString, QString>> QorRawDrillTableWidget::getHotkeyDescriptions() const
{
    return {
        {QStringLiteral("Enter"), tr("Start / stop editing")},
        {QStringLiteral("F2"), tr("Start editing")},
        {QStringLiteral("Escape"), tr("Abort editing")},
        {QStringLiteral("Insert"), tr("Insert new row after current")},
        {QStringLiteral("Delete"), tr("Delete current row")},
        {QStringLiteral("Ctrl + Insert &nbsp;&nbsp;&nbsp;"), tr("Insert new path after current")},
        {QStringLiteral("Ctrl + Delete"), tr("Delete current path")},
        {QStringLiteral("Ctrl + C"), tr("Copy value from current cell")},
        {QStringLiteral("Ctrl + V"), tr("Paste value into current cell")},
        {QStringLiteral("Ctrl + I"), tr("Import data from CSV file")},
        {QStringLiteral("Ctrl + E"), tr("Export data to CSV file")},
        {QStringLiteral("Ctrl + H"), tr("Copy this help to the clipboard")},
    };
}

QString QorRawDrillTableWidget::getToolTip() const
{
    // The node name is escaped: it comes from a form and goes into HTML.
    QString tip = QStringLiteral("<P>") + m_consumer->full_node_name().toHtmlEscaped() + QStringLiteral("</P>");
    // Without a connection the hotkeys cannot change a node, so the tip ends after the name.
    if (!m_consumer->isConnected())
        return tip;
    tip += QStringLiteral("<DIV>") +
           tr("Use one of the following hotkeys to perform extended actions:", "QorRawDrillTableWidget toolTip") +
           QStringLiteral("<TABLE>");
    for (const auto& hotkey : getHotkeyDescriptions())
        tip += QStringLiteral("<TR><TD>") + hotkey.first + QStringLiteral("</TD><TD>") + hotkey.second +
               QStringLiteral("</TD></TR>");
    return tip + QStringLiteral("</TABLE></DIV>");
}

// Turns the HTML entries into plain text, one per line with two tabs between key and description.
// "Ctrl + Insert &nbsp;&nbsp;&nbsp;" loses its three entities and then the trailing blank, which
// leaves "Ctrl + Insert".
void QorRawDrillTableWidget::copyHelpToClipboard()
{
    QString help;
    for (const auto& hotkey : getHotkeyDescriptions()) {
        QString key = hotkey.first;
        QString description = hotkey.second;
        help += QStringLiteral("%1\t\t%2\n")
                    .arg(key.remove(QStringLiteral("&nbsp;")).trimmed(),
                         description.replace(QStringLiteral("<br>"), QStringLiteral(". ")).trimmed());
    }
    QApplication::clipboard()->setText(help);
}

// Works from the selection and not from the current index, so a cleared selection makes the
// hotkeys do nothing even if a current cell remains. Single selection mode leaves at most one
// index in the list.
QModelIndex QorRawDrillTableWidget::selectedCell() const
{
    if (!selectionModel())
        return QModelIndex();
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

// Moves the cursor, and with it the selection, if the model has that cell; otherwise the cursor
// stays, so callers may pass a row that no longer exists.
void QorRawDrillTableWidget::makeCurrent(int row, int column)
{
    const QModelIndex index = m_model->index(row, column);
    if (index.isValid())
        setCurrentIndex(index);
}

void QorRawDrillTableWidget::appendLineAfterCurrent()
{
    const QModelIndex cell = selectedCell();
    if (cell.isValid() && m_model->appendLineAfterCurrent(cell))
        makeCurrent(cell.row() + 1, cell.column());
}

void QorRawDrillTableWidget::deleteCurrrentLine()
{
    const QModelIndex cell = selectedCell();
    if (!cell.isValid())
        return;
    // Copied before the deletion, after which the index no longer describes the cell. Deleting row
    // 4 of rows 0 to 4 leaves a row count of 4, so the cursor goes to row 3; in the middle it
    // stays on the same row number, where the next point has moved up.
    const int row = cell.row(), column = cell.column();
    if (m_model->deleteCurrrentLine(cell))
        makeCurrent(row < m_model->rowCount() ? row : row - 1, column);
}

// Runs without a selection too, so a path can be put into an empty table; the cursor then takes
// column 2, the X coordinate. The model returns the row after which it inserted, and the cursor
// goes to the one below.
void QorRawDrillTableWidget::appendPathAfterCurrent()
{
    const QModelIndex cell = selectedCell();
    const int column = cell.isValid() ? cell.column() : 2;
    const int p = m_model->appendPathAfterCurrent(cell);
    makeCurrent(p + 1, column);
}

void QorRawDrillTableWidget::deleteCurrrentPath()
{
    const QModelIndex cell = selectedCell();
    if (!cell.isValid())
        return;
    const int column = cell.column();
    // The model returns the row where the path began, or a negative number if nothing was deleted.
    // The cursor goes to what follows the path, or to the row above if the path was the last.
    const int s = m_model->deleteCurrrentPath(cell);
    if (s >= 0)
        makeCurrent(s < m_model->rowCount() ? s : s - 1, column);
}

void QorRawDrillTableWidget::copyValueFromCell()
{
    const QModelIndex cell = selectedCell();
    if (cell.isValid())
        m_model->copyValueFromCell(cell);
}

void QorRawDrillTableWidget::pasteValueToCell()
{
    const QModelIndex cell = selectedCell();
    if (cell.isValid())
        m_model->pasteValueToCell(cell);
}

void QorRawDrillTableWidget::importData()
{
    TLV_Common::CFileTypeManager types;
    // Preselects the CSV filter in the dialog; the dialog writes the user's choice back into it,
    // which is not used further.
    QString selected = types.getFilterStringForGroup(TLV_Common::FileGroupCsv);
    const QString name = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), tr("Import data from CSV File"), TLV_Common::CApplicationEnvironment::userDocuments(),
        types.getFilterStringForCategory(TLV_Common::FileCategoryCsv, true), &selected,
        TLV_Common::CFileTypeManager::getDefaultFileDialogOptions());
    // An empty name means that the dialog was cancelled.
    if (!name.isEmpty())
        m_model->importData(name);
}

void QorRawDrillTableWidget::exportData()
{
    TLV_Common::CFileTypeManager types;
    QString selected = types.getFilterStringForGroup(TLV_Common::FileGroupCsv);
    const QString name = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), tr("Export data to CSV File"), TLV_Common::CApplicationEnvironment::userDocuments(),
        types.getFilterStringForCategory(TLV_Common::FileCategoryCsv, true), &selected,
        TLV_Common::CFileTypeManager::getDefaultFileDialogOptions());
    if (!name.isEmpty())
        m_model->exportData(name);
}

// Opening a cell editor moves the focus from the table to the editor, which disables the actions,
// so that Delete or Ctrl+C act on the text being edited. They come back when the focus returns to
// the table.
void QorRawDrillTableWidget::process_focusChanged(QWidget* old, QWidget* now)
{
    if (now == this && old != this)
        enableActions();
    else if (old == this && now != this)
        disableActions();
}

void QorRawDrillTableWidget::enableActions()
{
    // Runs from a signal, and an exception must not travel through Qt's signal delivery, so it is
    // reported here.
    try {
        for (QAction* action : qAsConst(m_actions))
            action->setEnabled(true);
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(this, QStringLiteral("QorRawDrillTableWidget::enableActions()"));
    }
}

void QorRawDrillTableWidget::disableActions()
{
    try {
        for (QAction* action : qAsConst(m_actions))
            action->setEnabled(false);
    } catch (...) {
        CWidgetsMessageHandler::instance()->appendException(this, QStringLiteral("QorRawDrillTableWidget::disableActions()"));
    }
}
