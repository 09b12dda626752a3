/*
 * Shows the points and dots of a raw-lines data node in a table and shares the selected rows with
 * other views through a string node of the same job. The consumer resolves the node;
 * updateValueFromControllerValue hands its handles to the model, then binds the selection node. A
 * row selection goes out as opcode indices through writeSelection. A change of that node arrives
 * on the protocol library's thread, is matched to a token, is queued to the GUI thread and ends in
 * onSelectedIndizesChanged. Cell edits go through the model, while file loading and saving work on
 * the job node directly.
 */
#include "QorWidgets/tables/QorRawLinesTableWidget.h"

#include "QorWidgets/consumers/SimpleNodeConsumer.h"
#include "QorWidgets/helpers/ControllerSender.h"
#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/helpers/OpcodeIndexList.h"
#include "QorWidgets/helpers/SelectionNodeCreationGuard.h"
#include "QorWidgets/interfaces/ApplicationEnvironmentReader.h"
#include "QorWidgets/interfaces/ApplicationOptionsReader.h"
#include "QorWidgets/interfaces/ExtendedApplicationEnvironment.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/tables/QorRawLinesTableDelegate.h"
#include "QorWidgets/tables/QorRawLinesTableModel.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "QorWidgets/vectorfiles/RawLinesOffsetWidget.h"
#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/filetypes/FileTypes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMutex>
#include <QMutexLocker>
#include <QScrollBar>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <future>
#include <map>

namespace {

// Appended to the job node's name: a job "Work.Lines" shares its selection in
// "Work.Lines..opt.selectedOpcodeIndices".
const char* const kSelectionNodeSuffix = "..opt.selectedOpcodeIndices";
// How long a new selection node may take to appear in the node cache.
constexpr int kSelectionNodeWaitMs = 330;

// Declared ahead because the class below passes its address when registering, while its body in
// turn needs the complete class.
void onSelectionValueChanged(HController hc, HNodeObject hno, void* user);
// A deletion needs no action at this point: bindSelectionNode compares the cached handle with the
// bound one each time it runs and binds anew when they differ.
void onSelectionNodeDeleted(HController, HNodeObject, void*) {}

// The table widgets of this process that share a selection node. The protocol
// library gets one registration per node and a token as its user data, never
// a widget's address: a notification for a token that is gone finds nothing,
// and widgets are only reached on the GUI thread.
class CSelectionSubscriptions
{
public:
    static CSelectionSubscriptions& instance()
    {
        // Built on first use; the language guards this first construction against two threads
        // entering at once.
        static CSelectionSubscriptions subscriptions;
        return subscriptions;
    }

    // Returns the token for this controller, path and node, which the widget must hand back to
    // unsubscribe. Two tables on the same node get the same token, say 1, and the second one joins
    // the first one's entry instead of registering again.
    quintptr subscribe(QorRawLinesTableWidget* widget, HController hc, const QByteArray& path, HNodeObject node)
    {
        quintptr token = 0;
        {
            QMutexLocker locker(&m_mutex);
            for (auto& [key, entry] : m_entries)
                if (entry.controller == hc && entry.path == path && entry.node == node) {
                    entry.widgets << widget;
                    return key;
                }
            // Tokens count up from 1 and are not handed out again. So 0 can mean "not subscribed"
            // in the widget, and a late notification for an erased token cannot hit a newer entry.
            token = m_next++;
            // The entry has to be in the map before the registration below: the call back made
            // while registering looks the token up through matches and would be dropped without
            // it.
            m_entries[token] = SEntry{hc, path, node, {widget}};
        }
        // Outside the lock: registering calls back at once for a known node.
        RegisterOnValueChangedExt(hc, path.constData(), &onSelectionValueChanged, reinterpret_cast<void*>(token));
        RegisterOnNodeDeletedExt(hc, node, &onSelectionNodeDeleted, reinterpret_cast<void*>(token));
        return token;
    }

    // Takes the widget off the entry; the last one to leave ends the registration. With tables A
    // and B on one token, A's leaving returns early and keeps the entry, B's leaving erases it and
    // unregisters. An unknown token changes nothing.
    void unsubscribe(QorRawLinesTableWidget* widget, quintptr token)
    {
        // Holds a copy of the entry, because controller, path and node are still needed for
        // unregistering after the map entry is erased.
        SEntry gone;
        {
            QMutexLocker locker(&m_mutex);
            auto it = m_entries.find(token);
            if (it == m_entries.end())
                return;
            it->second.widgets.removeAll(widget);
            if (!it->second.widgets.isEmpty())
                return;
            gone = it->second;
            // Erased before unregistering, so a notification that arrives in between finds no
            // token and is dropped.
            m_entries.erase(it);
        }
        // Done after the lock is released: a callback running at this moment may need the mutex in
        // matches, and would block both threads if the library waited for it to finish.
        UnregisterOnValueChangedSingleExt(gone.controller, gone.path.constData(), &onSelectionValueChanged);
        UnregisterOnNodeDeletedSingleExt(gone.controller, gone.node, &onSelectionNodeDeleted);
    }

    // Any thread.
    bool matches(quintptr token, HController hc, HNodeObject node)
    {
        // The handle has to fit as well as the token. A node with the same path but a new handle
        // is therefore ignored until the widget has bound to it.
        QMutexLocker locker(&m_mutex);
        auto it = m_entries.find(token);
        return it != m_entries.end() && it->second.controller == hc && it->second.node == node;
    }

    // GUI thread.
    void deliver(quintptr token)
    {
        // The list is copied under the lock and walked without it. A slot reached by the signal
        // may subscribe or unsubscribe, and the mutex is not recursive, so emitting under the lock
        // could deadlock.
        QList<QPointer<QorRawLinesTableWidget>> widgets;
        {
            QMutexLocker locker(&m_mutex);
            auto it = m_entries.find(token);
            if (it == m_entries.end())
                return;
            widgets = it->second.widgets;
        }
        // The copy holds guarded pointers: a table destroyed by a slot earlier in this loop reads
        // as null and is skipped.
        for (const auto& widget : widgets)
            if (widget)
                emit widget->selectedIndizesChanged();
    }

private:
    // One registration with the protocol library, identified by controller, path and node
    // together. While an entry is in the map its widget list is not empty: subscribe creates it
    // with one widget and unsubscribe erases it with the last.
    struct SEntry
    {
        HController controller = -1;
        QByteArray path;
        HNodeObject node = -1;
        QList<QPointer<QorRawLinesTableWidget>> widgets;
    };

    // Guards the map and the token counter, since matches reads the map on the dispatcher thread
    // while the GUI thread changes it.
    QMutex m_mutex;
    std::map<quintptr, SEntry> m_entries;
    quintptr m_next = 1;
};

// Called on the protocol library's dispatcher thread (and once on the GUI
// thread while registering).
void onSelectionValueChanged(HController hc, HNodeObject hno, void* user)
{
    if (hc == -1 || hno == -1)
        return;
    const quintptr token = reinterpret_cast<quintptr>(user);
    // Filters stale notifications before they cost an event. deliver looks the token up once more,
    // because the last table may unsubscribe while the queued call waits.
    if (!CSelectionSubscriptions::instance().matches(token, hc, hno))
        return;
    // The application object is the context, so the lambda runs on the GUI thread and is discarded
    // if the application goes first. It captures the token alone, no widget. Without an
    // application object the notification is dropped.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [token]() { CSelectionSubscriptions::instance().deliver(token); }, Qt::QueuedConnection);
}

// Runs the body of an action slot and turns whatever it throws into a message that names the
// caller. Exceptions must not leave a slot, as Qt's event loop does not support them passing
// through.
template <class Body>
void guarded(QObject* sender, const char* caller, Body&& body)
{
    try {
        body();
    } catch (...) {
        // The exception is not passed as an argument; it is still the current one here, which
        // holds only inside the catch block.
        CWidgetsMessageHandler::instance()->appendException(sender, QString::fromLatin1(caller));
    }
}

// Reduces cell indexes to distinct rows in ascending order. A selected row contributes an index
// per column, so rows 4 and 2 of a seven-column table arrive as 14 indexes and leave as {2, 4}.
// The sort has to come first, because std::unique drops only neighbouring duplicates.
QList<int> sortedRows(const QModelIndexList& indexes)
{
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

// The order inside matters: makeAction fills the lists that initializeActions works through, and
// the hotkey list reads the texts of actions that must exist by then.
QorRawLinesTableWidget::QorRawLinesTableWidget(QWidget* parent)
    : QorEditWalkTableView(parent)
    , m_consumer(new CSimpleNodeConsumer(this))
    , m_model(new QorRawLinesTableModel(this))
    , m_delegate(new QorRawLinesTableDelegate(this))
{
    m_consumer->setOwner(this);

    m_copyValue = makeAction(QT_TR_NOOP("Copy value from current cell"), QKeySequence(Qt::CTRL + Qt::Key_C), QString(),
                             &QorRawLinesTableWidget::copyValueFromCell);
    m_pasteValue = makeAction(QT_TR_NOOP("Paste value into current cell"), QKeySequence(Qt::CTRL + Qt::Key_V),
                              QString(), &QorRawLinesTableWidget::pasteValueToCell);
    m_loadFile = makeAction(QT_TR_NOOP("Load vectorgraphics file..."), QKeySequence(Qt::CTRL + Qt::Key_O), QString(),
                            &QorRawLinesTableWidget::loadFromFile);
    m_saveFile = makeAction(QT_TR_NOOP("Save to vectorgraphics file..."), QKeySequence(Qt::CTRL + Qt::Key_S),
                            QString(), &QorRawLinesTableWidget::saveToFile);
    m_copyHelp = makeAction(QT_TR_NOOP("Copy help to Clipboard"), QKeySequence(Qt::CTRL + Qt::Key_H), QString(),
                            &QorRawLinesTableWidget::copyHelpToClipboard);
    m_addDot = makeAction(QT_TR_NOOP("Add dot after current"), QKeySequence(Qt::SHIFT + Qt::Key_Insert),
                          QStringLiteral(":/Resources/Icons/RawLines/AddDot.svg"), &QorRawLinesTableWidget::addDot);
    m_addVertex = makeAction(QT_TR_NOOP("Insert new vertex after current"), QKeySequence(Qt::Key_Insert),
                             QStringLiteral(":/Resources/Icons/RawLines/InsertVertex.svg"),
                             &QorRawLinesTableWidget::addVertex);
    m_addPath = makeAction(QT_TR_NOOP("Insert new path after current"), QKeySequence(Qt::CTRL + Qt::Key_Insert),
                           QStringLiteral(":/Resources/Icons/RawLines/NewLine.svg"), &QorRawLinesTableWidget::addPath);
    m_deleteCurrent = makeAction(QT_TR_NOOP("Delete current dot/vertex"), QKeySequence(Qt::Key_Delete), QString(),
                                 &QorRawLinesTableWidget::deleteCurrent);
    m_deletePath = makeAction(QT_TR_NOOP("Delete current path"), QKeySequence(Qt::CTRL + Qt::Key_Delete), QString(),
                              &QorRawLinesTableWidget::deletePath);
    m_clearData = makeAction(QT_TR_NOOP("Clear data"), QKeySequence(), QString(), &QorRawLinesTableWidget::clearData);
    m_createFromSubnodes =
        makeAction(QT_TR_NOOP("Create from subnodes"), QKeySequence(),
                   QStringLiteral(":/Resources/Icons/RawLines/CreateFromSubnodes.svg"),
                   &QorRawLinesTableWidget::createFromSubnodes);
    m_optimize = makeAction(QT_TR_NOOP("Optimize..."), QKeySequence(), QString(), &QorRawLinesTableWidget::optimize);
    m_shuffle = makeAction(QT_TR_NOOP("Shuffle"), QKeySequence(), QString(), &QorRawLinesTableWidget::shuffle);
    m_addOffset =
        makeAction(QT_TR_NOOP("Add offset..."), QKeySequence(), QString(), &QorRawLinesTableWidget::addOffset);
    m_setPenId = makeAction(QT_TR_NOOP("Set pen ID..."), QKeySequence(), QString(), &QorRawLinesTableWidget::setPenId);
    m_selectPath = makeAction(QT_TR_NOOP("Select current path"), QKeySequence(), QString(),
                              &QorRawLinesTableWidget::selectCurrentPath);
    // The context menu offers these only while exactly one row is selected.
    m_singleRowActions = {m_addDot, m_addVertex, m_addPath, m_deleteCurrent, m_deletePath};
    m_multiRowActions = {m_addOffset, m_setPenId};
    // Feeds both the tool tip and the clipboard help. The "&nbsp;" entities widen the key column
    // in the HTML tool tip, and copyHelpToClipboard strips them. The action texts are copied here,
    // so a later change of an action's text would not show up.
    m_hotkeys = {
        {QStringLiteral("Enter"), tr("Start / stop editing")},
        {QStringLiteral("F2"), tr("Start editing")},
        {QStringLiteral("Escape"), tr("Abort editing")},
        {QStringLiteral("Insert"), m_addVertex->text()},
        {QStringLiteral("Ctrl + Insert"), m_addPath->text()},
        {QStringLiteral("Shift + Insert &nbsp;&nbsp;&nbsp;"), m_addDot->text()},
        {QStringLiteral("Delete"), m_deleteCurrent->text()},
        {QStringLiteral("Ctrl + Delete"), m_deletePath->text()},
        {QStringLiteral("Ctrl + C"), m_copyValue->text()},
        {QStringLiteral("Ctrl + V"), m_pasteValue->text()},
        {QStringLiteral("Ctrl + O"), m_loadFile->text()},
        {QStringLiteral("Ctrl + S"), m_saveFile->text()},
        {QStringLiteral("Ctrl + H"), tr("Copy this help to the clipboard")},
    };

    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Stays disabled until a connected node has been found that the controller allows to be
    // modified.
    setEnabled(false);
    // The model has to be set before initializeHeader, which addresses header sections by number;
    // without a model there are none.
    setModel(m_model);
    setItemDelegate(m_delegate);
    initializeHeader();
    initializeActions();

    // Both deliver and fireSelectedIndizesChanged end up here. Being queued, the shared selection
    // is applied in a later pass of the event loop and not in the middle of the code that emitted
    // the signal.
    connect(this, &QorRawLinesTableWidget::selectedIndizesChanged, this,
            &QorRawLinesTableWidget::onSelectedIndizesChanged, Qt::QueuedConnection);
    // The clicked cell becomes current; the click itself already selected,
    // so Ctrl and Shift clicks keep the rows they added.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (selectionModel())
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    });
    connect(qApp, &QApplication::focusChanged, this, &QorRawLinesTableWidget::process_focusChanged);
    // focusChanged reports only changes, so a table that starts without the focus has to be put
    // into the unfocused state by hand.
    if (QApplication::focusWidget() != this) {
        setCustomStyleSheet();
        disableActions();
    }
    connect(m_model, &QorRawLinesTableModel::rawLinesInfoChanged, this, &QorRawLinesTableWidget::rawLinesInfoChanged);
}

QorRawLinesTableWidget::~QorRawLinesTableWidget()
{
    // Cut before anything is torn down: the base class destructors can still move the focus, and
    // the slot would then run on a partly destroyed widget.
    disconnect(qApp, &QApplication::focusChanged, this, &QorRawLinesTableWidget::process_focusChanged);
    // Has to happen in this destructor. The guarded pointers in the subscription list still hold
    // this widget's address here; Qt clears them in the base class destructors, after which
    // unsubscribe could no longer find the widget.
    unbindSelectionNode();
    // The consumer is deleted by hand so that it goes while this class's members still exist,
    // ahead of the automatic deletion of child objects.
    delete m_consumer;
    m_consumer = nullptr;
}

// Creates the action as a child of the table and only records its slot and shortcut; both take
// effect in initializeActions. The texts are marked with QT_TR_NOOP at the call and translated
// here. An empty key sequence leaves the action without a shortcut.
QAction* QorRawLinesTableWidget::makeAction(const char* text, const QKeySequence& key, const QString& icon,
                                            void (QorRawLinesTableWidget::*slot)())
{
    // The icons belong to the host program; in Qt Designer they are empty.
    auto* action = new QAction(tr(text), this);
    if (!icon.isEmpty() && QFile::exists(icon))
        action->setIcon(QIcon(icon));
    m_allActions << action;
    m_slots << qMakePair(action, slot);
    m_shortcuts << qMakePair(action, key);
    return action;
}

void QorRawLinesTableWidget::initializeActions()
{
    for (const auto& shortcut : qAsConst(m_shortcuts))
        shortcut.first->setShortcut(shortcut.second);
    // The unique connection keeps a repeated call from connecting a slot twice, which would run
    // the edit twice for one trigger.
    for (const auto& slot : qAsConst(m_slots))
        connect(slot.first, &QAction::triggered, this, slot.second, Qt::UniqueConnection);
    for (QAction* action : qAsConst(m_allActions)) {
        // A shortcut works only for an action that belongs to a widget, so being in the context
        // menu would not be enough.
        addAction(action);
        // The shortcut fires only while the table itself has the focus. Two tables in one window
        // therefore do not compete for the same keys, and an open cell editor, being a child
        // widget, keeps Delete and Ctrl+C for itself.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
}

void QorRawLinesTableWidget::initializeHeader()
{
    QHeaderView* header = horizontalHeader();
    header->setVisible(true);
    header->setStretchLastSection(false);
    // The numbers used here are the model's Column values: 0 is the number, 2 the type, 3 to 6 are
    // X, Y, Z and pen. A change to that enum has to be followed here.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    for (int c = 3; c <= 6; ++c)
        header->setSectionResizeMode(c, QHeaderView::Stretch);
    const QPair<int, int> widths[] = {{0, 50}, {2, 50}, {3, 100}, {4, 100}, {5, 100}, {6, 50}};
    for (const auto& width : widths)
        header->resizeSection(width.first, width.second);
    header->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The hidden column still takes part in row selections, which is why firstSelectedIndex has to
    // skip hidden columns.
    setColumnHidden(0, true);
    verticalHeader()->setVisible(true);
    verticalHeader()->setDefaultSectionSize(24);
}

// The accessors from here on store nothing in the table. Names, base path and the read-only state
// live in the consumer, which also resolves the node handle from them.
QString QorRawLinesTableWidget::get_proxy_name() { return m_consumer->get_proxy_name(); }
void QorRawLinesTableWidget::set_proxy_name(const QString& name) { m_consumer->set_proxy_name(name); }
void QorRawLinesTableWidget::reset_proxy_name() { m_consumer->reset_proxy_name(); }
QString QorRawLinesTableWidget::getBasePathProxy() { return m_consumer->getBasePathProxy(); }
void QorRawLinesTableWidget::setBasePathProxy(const QString& name) { m_consumer->setBasePathProxy(name); }
void QorRawLinesTableWidget::resetBasePathProxy() { m_consumer->resetBasePathProxy(); }
QString QorRawLinesTableWidget::get_qor_node_name() { return m_consumer->get_qor_node_name(); }
void QorRawLinesTableWidget::set_qor_node_name(const QString& name) { m_consumer->set_qor_node_name(name); }
// The default is the name of the data node below a raw-lines job, not an empty name.
void QorRawLinesTableWidget::reset_qor_node_name() { m_consumer->set_qor_node_name(QStringLiteral("data")); }
void QorRawLinesTableWidget::set_read_only(bool readOnly) { m_consumer->set_read_only(readOnly); }
bool QorRawLinesTableWidget::get_read_only() { return m_consumer->get_read_only(); }
void QorRawLinesTableWidget::reset_read_only() { m_consumer->reset_read_only(); }

void QorRawLinesTableWidget::setWidgetHost(QObject* host)
{
    if (host == m_widgetHost)
        return;
    m_widgetHost = host;
    // The model needs the host as well, because it takes the undo stack from there; the table
    // itself asks the host for file options and the last used folder.
    m_model->setWidgetHost(host);
}

void QorRawLinesTableWidget::process_connectionStateChanged(HController hc)
{
    // The consumer must learn the new controller first, since the handles and names used below are
    // all taken from it.
    m_consumer->process_connectionStateChanged(hc);
    if (hc == -1) {
        // The rows stay until the next update; the shared selection ends.
        setEnabled(false);
        unbindSelectionNode();
        return;
    }
    m_consumer->updateNodeObject();
    // Emitted before the handle is checked, so the name is announced even when the node does not
    // exist yet.
    emit register_node_name(this, m_consumer->full_node_name(), QString());
    const HNodeObject hno = m_consumer->getNodeObjectHandle();
    // A node counts as usable only after a successful read. If it is missing or cannot be read,
    // the table is disabled and loses its tool tip, but the update still runs so that model and
    // selection binding follow the consumer's handles.
    if (hno != -1 && ReadNode(hc, hno) == 0) {
        setToolTip(getToolTip());
        updateEnabledFromController();
        updateValueFromControllerValue();
        return;
    }
    setToolTip(QString());
    setEnabled(false);
    updateValueFromControllerValue();
}

void QorRawLinesTableWidget::process_basePathChanged(QString newBasePath)
{
    if (newBasePath == m_consumer->getBasePath())
        return;
    // Must be read before the base path is set, because the full name changes with it. The signal
    // at the end carries both names, so a receiver can replace the old registration.
    const QString oldName = m_consumer->full_node_name();
    m_consumer->setBasePath(newBasePath);
    updateEnabledFromController();
    updateValueFromControllerValue();
    setToolTip(getToolTip());
    emit register_node_name(this, m_consumer->full_node_name(), oldName);
}

// The text in the signal is ignored; the model reads the value itself through the node handles.
void QorRawLinesTableWidget::value_changed(QString) { updateValueFromControllerValue(); }
void QorRawLinesTableWidget::flags_changed(uint) { updateEnabledFromController(); }
void QorRawLinesTableWidget::process_node_created_slot(QString varname) { m_consumer->process_node_created_slot(varname); }
void QorRawLinesTableWidget::process_node_deleted_slot(HNodeObject HNO) { m_consumer->process_node_deleted_slot(HNO); }

void QorRawLinesTableWidget::updateEnabledFromController()
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Starts at 0, so a query that fails without setting it leaves the table disabled. The
    // read-only property wins even where the controller permits changes.
    int allowed = 0;
    ModifyAllowed(m_consumer->getControllerHandle(), m_consumer->getNodeObjectHandle(), &allowed);
    setEnabled(allowed != 0 && !m_consumer->get_read_only());
}

void QorRawLinesTableWidget::updateValueFromControllerValue()
{
    if (!m_model)
        return;
    // Copies the consumer's current handles, which the selection code checks on its own. The model
    // is updated before the selection node is bound, because opcode indices from that node can be
    // mapped only onto current rows.
    m_controllerHandle = m_consumer->getControllerHandle();
    m_dataNodeHandle = m_consumer->getNodeObjectHandle();
    m_model->setNodeHandles(m_controllerHandle, m_dataNodeHandle);
    if (m_controllerHandle != -1 && m_dataNodeHandle != -1) {
        bindSelectionNode();
        return;
    }
    unbindSelectionNode();
    // Cleared even when only the node is missing: with controller 5 and node -1 the table ends up
    // with -1, and the selection methods return at their first check.
    m_controllerHandle = -1;
}

// Goes up two levels, from the data node to the unnamed set and from there to the job. If either
// step finds no parent the result is -1.
HNodeObject QorRawLinesTableWidget::rawLinesNode(HController hc, HNodeObject dataNode) const
{
    if (hc == -1 || dataNode == -1)
        return -1;
    // The data node lies in the job node's unnamed variable set.
    const HNodeObject set = GetParentNode(hc, dataNode);
    return set == -1 ? -1 : GetParentNode(hc, set);
}

// Runs on every value update, so an unchanged binding must end early. Without a job node there is
// nowhere to keep a selection, and an existing binding is dropped.
void QorRawLinesTableWidget::bindSelectionNode()
{
    const HController hc = m_controllerHandle;
    const HNodeObject job = rawLinesNode(hc, m_dataNodeHandle);
    if (job == -1) {
        unbindSelectionNode();
        return;
    }
    // The first attempt has room for 256 bytes and a terminating zero. Only if that fails is the
    // length asked for and the call repeated with a buffer of that length plus one, so longer
    // names work too.
    QByteArray buffer(257, '\0');
    QString jobName;
    if (GetNodeName(hc, job, buffer.data(), buffer.size()) == 0) {
        jobName = QString::fromUtf8(buffer.constData());
    } else {
        const int length = GetNodeNameLen(hc, job);
        if (length > 0) {
            buffer = QByteArray(length + 1, '\0');
            if (GetNodeName(hc, job, buffer.data(), buffer.size()) == 0)
                jobName = QString::fromUtf8(buffer.constData());
        }
    }
    const QString name = jobName + QLatin1String(kSelectionNodeSuffix);
    const QByteArray path = name.toUtf8();
    // Registered once per binding, not again on every value change.
    if (m_selectionToken != 0 && name == m_selectionNodeName &&
        GetNodeFromCache(hc, path.constData()) == m_selectionNodeHandle)
        return;
    // Reached when the name or the node handle differs from the bound one. The old subscription
    // has to end first, as the token member can hold only one.
    unbindSelectionNode();

    HNodeObject selection = GetNodeFromCache(hc, path.constData());
    // A failed creation is remembered by name and controller, because each attempt can block the
    // GUI thread for about a third of a second and value changes may come often. The cache lookup
    // above still runs each time, so a node that appears later is picked up.
    if (selection == -1 && !(name == m_selectionCreationFailed && hc == m_selectionCreationController)) {
        selection = createSelectionNode(hc, path);
        if (selection == -1) {
            m_selectionCreationFailed = name;
            m_selectionCreationController = hc;
        }
    }
    if (selection == -1)
        return; // the table works without a shared selection
    m_selectionNodeName = name;
    m_selectionNodeHandle = selection;
    m_selectionToken = CSelectionSubscriptions::instance().subscribe(this, hc, path, selection);
}

// Can be called repeatedly: token 0 means there is nothing to unsubscribe, and the remaining lines
// only reset members.
void QorRawLinesTableWidget::unbindSelectionNode()
{
    if (m_selectionToken != 0)
        CSelectionSubscriptions::instance().unsubscribe(this, m_selectionToken);
    m_selectionToken = 0;
    // These texts were written to the old node. Left in place, an equal text read from the next
    // node would be taken for an echo of our own.
    m_unconfirmedWrites.clear();
    m_selectionNodeName.clear();
    m_selectionNodeHandle = -1;
}

// Returns the handle of the new node, or -1 if it does not show up in time. The caller's thread
// blocks until the pool task has finished, so the GUI stands still for the duration of the
// creation call plus the waiting time.
HNodeObject QorRawLinesTableWidget::createSelectionNode(HController hc, const QByteArray& path) const
{
    CSelectionNodeCreationGuard guard;
    // False while another instance creates the node: then only wait for it.
    const bool creator = guard.acquire();
    // A packaged_task can only be moved, while the function object given to the thread pool has to
    // be copyable; the shared pointer bridges the two and keeps the task alive until it has run.
    auto task = std::make_shared<std::packaged_task<HNodeObject()>>([hc, path, creator]() -> HNodeObject {
        // A refusal is waited out too: another instance may have created the
        // node a moment ago, its announcement still on the way.
        if (creator && CreateNodeOnController(hc, path.constData(), VAR_TYPE_STRING, 0) == 0)
            QThread::msleep(1);
        QElapsedTimer polling;
        polling.start();
        // The cache is asked before the clock, so at least one lookup takes place even when the
        // creation call itself was slow.
        for (;;) {
            const HNodeObject node = GetNodeFromCache(hc, path.constData());
            if (node != -1)
                return node;
            if (polling.elapsed() > kSelectionNodeWaitMs)
                return -1;
            QThread::msleep(1);
        }
    });
    std::future<HNodeObject> result = task->get_future();
    QThreadPool::globalInstance()->start([task]() { (*task)(); });
    const HNodeObject node = result.get();
    // Held until the node is visible or the wait is over, so that another instance does not start
    // creating it in between.
    guard.release();
    return node;
}

void QorRawLinesTableWidget::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QorEditWalkTableView::selectionChanged(selected, deselected);
    // The flag keeps a selection that came from the node from being written straight back to it.
    if (m_controllerHandle == -1 || m_selectionNodeHandle == -1 || m_applyingSelection)
        return;
    writeSelection();
}

void QorRawLinesTableWidget::writeSelection()
{
    // The whole selection, as opcode indices: rows skip unsupported elements,
    // the vector editor's vertices do not.
    QList<quint32> opcodes;
    // With an unsupported element at opcode 2, rows 1 and 2 stand for opcodes 1 and 3, so writing
    // row numbers would mark the wrong vertex in other views.
    for (int row : sortedRows(selectionModel()->selectedIndexes())) {
        const qint64 opcode = m_model->opcodeIndexOfRow(row);
        if (opcode >= 0)
            opcodes << quint32(opcode);
    }
    const QString text = OpcodeIndexList::format(opcodes, QStringLiteral(", "));
    // An equal text is not sent, so no echo is expected for it and nothing is added to the
    // unconfirmed list.
    if (text == CKovlinkQUtils::getValueAsString(m_controllerHandle, m_selectionNodeHandle))
        return;
    // The value is set on the node first and then sent by WriteNode. Only a result of 0 is
    // remembered as a write whose echo is to come.
    SetNodeValueString(m_controllerHandle, m_selectionNodeHandle, text.toLocal8Bit().constData());
    if (WriteNode(m_controllerHandle, m_selectionNodeHandle) == 0) {
        m_unconfirmedWrites << text;
        // A controller that does not echo must not make the list grow.
        while (m_unconfirmedWrites.size() > 32)
            m_unconfirmedWrites.removeFirst();
    }
}

void QorRawLinesTableWidget::fireSelectedIndizesChanged() { emit selectedIndizesChanged(); }

void QorRawLinesTableWidget::onSelectedIndizesChanged()
{
    if (m_controllerHandle == -1 || m_selectionNodeHandle == -1 || !selectionModel())
        return;
    // Reads the node now, not at the time of the notification, so several queued notifications may
    // all see the latest text.
    const QString text = CKovlinkQUtils::getValueAsString(m_controllerHandle, m_selectionNodeHandle);
    const int confirmed = m_unconfirmedWrites.indexOf(text);
    if (confirmed >= 0) {
        // An echo confirms its own write and the older ones before it. With "1", "1, 2" and "1, 2,
        // 3" pending, reading "1, 2" leaves only the last, and the method returns without setting
        // the table back to two rows. A text from elsewhere is not in the list and is applied.
        m_unconfirmedWrites.erase(m_unconfirmedWrites.begin(), m_unconfirmedWrites.begin() + confirmed + 1);
        if (!m_unconfirmedWrites.isEmpty())
            return; // a newer write of ours is on its way
    }
    // Built once as the reverse of opcodeIndexOfRow, so that each index in the text is a hash
    // lookup instead of a scan over all rows.
    QHash<quint32, int> rowOfOpcode;
    const int rows = m_model->rowCount();
    rowOfOpcode.reserve(rows);
    for (int row = 0; row < rows; ++row)
        rowOfOpcode.insert(quint32(m_model->opcodeIndexOfRow(row)), row);
    // Keeps the order of the text, since its first known entry becomes the current row. Indices
    // without a row, such as unsupported elements, are skipped, and repeated ones count once.
    QList<int> wanted;
    for (quint32 opcode : OpcodeIndexList::parse(text)) {
        const auto it = rowOfOpcode.constFind(opcode);
        if (it != rowOfOpcode.constEnd() && !wanted.contains(it.value()))
            wanted << it.value();
    }
    // Our own write coming back changes nothing.
    QList<int> sortedWanted = wanted;
    // Only the copy is sorted, for the comparison with the ascending selected rows; the original
    // order is still needed below.
    std::sort(sortedWanted.begin(), sortedWanted.end());
    if (sortedWanted == sortedRows(selectionModel()->selectedIndexes()))
        return;

    // The calls below trigger selectionChanged at once. Without the flag, the empty selection left
    // by clearSelection would be written to the shared node before the wanted rows are selected.
    m_applyingSelection = true;
    selectionModel()->clearSelection();
    selectionModel()->clearCurrentIndex();
    QModelIndex first;
    QItemSelection others;
    for (int row : qAsConst(wanted)) {
        const QModelIndex index = m_model->index(row, QorRawLinesTableModel::ColumnX);
        if (!first.isValid())
            first = index;
        else
            others.select(index, index);
    }
    if (first.isValid()) {
        // One cell per row is enough, as the Rows flag extends it to the whole row. The other rows
        // follow in a single call that leaves the current cell alone. If no index matched, the
        // table stays without a selection and without a current cell.
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selectionModel()->select(others, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        scrollTo(first, QAbstractItemView::PositionAtCenter);
    }
    m_applyingSelection = false;
}

// True as soon as a single row is selected, and also true for several.
bool QorRawLinesTableWidget::hasMultipleSelection() const
{
    return selectionModel() && !selectionModel()->selectedIndexes().isEmpty();
}

// The row of the current cell, which may lie outside the selection; -1 when there is no current
// cell.
int QorRawLinesTableWidget::getCurrentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

// One index per selected row, top to bottom, each in column 0. That column is hidden in the view
// but valid in the model, so the index serves only to name the row.
QModelIndexList QorRawLinesTableWidget::selectedRowIndexes() const
{
    QModelIndexList result;
    if (!selectionModel())
        return result;
    for (int row : sortedRows(selectionModel()->selectedIndexes()))
        result << m_model->index(row, 0);
    return result;
}

// The selection model lists its indexes in no useful order, so the topmost row and in it the
// leftmost visible column are searched for. With rows 3 and 5 selected the result is row 3, column
// 1, because column 0 is hidden.
QModelIndex QorRawLinesTableWidget::firstSelectedIndex() const
{
    if (!selectionModel())
        return QModelIndex();
    QModelIndex first;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (isColumnHidden(index.column()))
            continue;
        if (!first.isValid() || index.row() < first.row() ||
            (index.row() == first.row() && index.column() < first.column()))
            first = index;
    }
    return first;
}

void QorRawLinesTableWidget::makeCurrent(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The view's setCurrentIndex also updates the selection, so a move made here reaches the
    // shared node through selectionChanged.
    setCurrentIndex(index);
    scrollTo(index);
}

void QorRawLinesTableWidget::contextMenuEvent(QContextMenuEvent* pEvent)
{
    auto* menu = new QMenu(this);
    menu->addAction(m_addOffset);
    menu->addAction(m_setPenId);
    menu->addSeparator();
    for (QAction* action : {m_addDot, m_addVertex, m_addPath, m_deleteCurrent, m_deletePath})
        menu->addAction(action);
    menu->addSeparator();
    for (QAction* action : {m_clearData, m_createFromSubnodes, m_optimize, m_shuffle, m_selectPath})
        menu->addAction(action);
    menu->addSeparator();
    for (QAction* action : {m_copyValue, m_pasteValue, m_loadFile, m_saveFile})
        menu->addAction(action);
    if (m_consumer) {
        menu->addSeparator();
        menu->addAction(m_consumer->valueToClipBoardAction());
        menu->addAction(m_consumer->nodeNameToClipBoardAction());
        menu->addAction(m_consumer->nodePathToClipBoardAction());
    }
    // Counts rows, not cells: one selected row already consists of several indexes.
    const bool oneRow = selectedRowIndexes().size() == 1;
    for (QAction* action : qAsConst(m_singleRowActions))
        action->setEnabled(oneRow);
    for (QAction* action : qAsConst(m_multiRowActions))
        action->setEnabled(true);
    QPoint position = viewport()->mapTo(this, pEvent->pos());
    if (horizontalHeader()->isVisible())
        position.ry() += horizontalHeader()->height();
    if (verticalHeader()->isVisible())
        position.rx() += verticalHeader()->width();
    // exec runs its own event loop, in which the table can be destroyed together with the menu,
    // its child. In that case no member may be touched afterwards.
    QPointer<QorRawLinesTableWidget> alive(this);
    menu->exec(mapToGlobal(position));
    if (!alive)
        return;
    // Lifts the single-row restriction again once the menu has closed; otherwise the shortcuts of
    // those actions would stay dead after a right click on several rows.
    enableActions();
    delete menu;
}

void QorRawLinesTableWidget::addDot()
{
    guarded(this, "QorRawLinesTableWidget::addDot()", [this]() {
        const QModelIndex ci = firstSelectedIndex();
        // The row to show after the insertion: row 4 selected gives 5, no selection gives 0. An
        // empty selection does not end the method, it is passed to the model as an invalid index.
        const int a = ci.isValid() ? ci.row() + 1 : 0;
        // An index is a plain value, so its column can still be read after the rows have changed.
        // The check against rowCount covers the case that the model holds fewer rows than
        // expected.
        if (m_model->addDotAfter(ci) && a < m_model->rowCount())
            makeCurrent(m_model->index(a, ci.isValid() ? ci.column() : QorRawLinesTableModel::ColumnX));
    });
}

void QorRawLinesTableWidget::addPath()
{
    guarded(this, "QorRawLinesTableWidget::addPath()", [this]() {
        // As in addDot, an empty selection is handed on as an invalid index, so the request also
        // works from a table without rows.
        const QModelIndex ci = firstSelectedIndex();
        const int a = ci.isValid() ? ci.row() + 1 : 0;
        if (m_model->addPathAfter(ci) && a < m_model->rowCount())
            makeCurrent(m_model->index(a, ci.isValid() ? ci.column() : QorRawLinesTableModel::ColumnX));
    });
}

void QorRawLinesTableWidget::addVertex()
{
    guarded(this, "QorRawLinesTableWidget::addVertex()", [this]() {
        // Unlike a dot or a path, a vertex needs a selected row to start from; without one nothing
        // happens. Afterwards the X cell of the next row becomes current, whatever column was used
        // before.
        const QModelIndexList rows = selectedRowIndexes();
        if (rows.isEmpty())
            return;
        const QModelIndex ci = rows.first();
        if (m_model->addVertexAfter(ci) && ci.row() + 1 < m_model->rowCount())
            makeCurrent(m_model->index(ci.row() + 1, QorRawLinesTableModel::ColumnX));
    });
}

void QorRawLinesTableWidget::deleteCurrent()
{
    guarded(this, "QorRawLinesTableWidget::deleteCurrent()", [this]() {
        const QModelIndex ci = firstSelectedIndex();
        if (!ci.isValid())
            return;
        const int column = ci.column();
        int b = ci.row();
        if (!m_model->deleteCurrent(ci))
            return;
        // Keeps the current cell at the same height, or on the new last row. Deleting row 4 of
        // five leaves four rows, so 4 becomes 3. After the only row is gone the result is -1 and
        // no cell is made current.
        b = std::min(b, m_model->rowCount() - 1);
        if (b >= 0 && b < m_model->rowCount())
            makeCurrent(m_model->index(b, column));
    });
}

void QorRawLinesTableWidget::deletePath()
{
    guarded(this, "QorRawLinesTableWidget::deletePath()", [this]() {
        const QModelIndex ci = firstSelectedIndex();
        if (ci.isValid())
            m_model->deletePath(ci);
    });
}

void QorRawLinesTableWidget::clearData()
{
    guarded(this, "QorRawLinesTableWidget::clearData()", [this]() { m_model->clearData(); });
}

void QorRawLinesTableWidget::createFromSubnodes()
{
    guarded(this, "QorRawLinesTableWidget::createFromSubnodes()", [this]() { m_model->createFromSubnodes(); });
}

void QorRawLinesTableWidget::optimize()
{
    guarded(this, "QorRawLinesTableWidget::optimize()", [this]() { m_model->optimize(); });
}

void QorRawLinesTableWidget::shuffle()
{
    guarded(this, "QorRawLinesTableWidget::shuffle()", [this]() { m_model->shuffle(); });
}

void QorRawLinesTableWidget::addOffset()
{
    guarded(this, "QorRawLinesTableWidget::addOffset()", [this]() {
        // The dialog is a child of the table and runs its own event loop, so it can be deleted
        // along with the table while open. A null pointer afterwards means that neither may be
        // used any more.
        QPointer<CRawLinesOffsetWidget> dialog = new CRawLinesOffsetWidget(this);
        dialog->exec();
        if (!dialog)
            return;
        // The selection is read after the dialog has closed, so the offset applies to the rows
        // selected at that time. The values are narrowed to float, the type the model takes.
        if (!dialog->m_canceled)
            m_model->addOffset(selectedRowIndexes(), float(dialog->xOffset()), float(dialog->yOffset()),
                               float(dialog->zOffset()));
        delete dialog;
    });
}

void QorRawLinesTableWidget::setPenId()
{
    guarded(this, "QorRawLinesTableWidget::setPenId()", [this]() {
        bool ok = false;
        // Accepts -1 to 32 and starts at -1. Cancelling leaves ok false, which tells it apart from
        // an entered -1.
        const int pen = QInputDialog::getInt(this, tr("Enter Pen ID"), tr("Pen ID"), -1, -1, 32, 1, &ok);
        if (ok)
            m_model->setPenIds(selectedRowIndexes(), pen);
    });
}

void QorRawLinesTableWidget::selectCurrentPath()
{
    const QModelIndexList rows = selectedRowIndexes();
    if (rows.isEmpty())
        return;
    // The topmost selected row decides which path is meant when the selection spans several. No
    // range means there is no path at that row, and the selection stays as it is.
    const auto range = m_model->findPathRange(rows.first().row());
    if (!range)
        return;
    // The range is in opcode indices; rows skip unsupported elements.
    int start = -1, end = -1;
    // Finds the first and last row whose opcode lies in the range. For the range 10 to 14 with 12
    // unsupported, the rows of 10, 11, 13 and 14 match, and the selection runs from the first to
    // the last of them.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const qint64 opcode = m_model->opcodeIndexOfRow(row);
        if (opcode < qint64(range->first) || opcode > qint64(range->second))
            continue;
        if (start == -1)
            start = row;
        end = row;
    }
    if (start == -1)
        return;
    selectionModel()->clearSelection();
    selectionModel()->select(QItemSelection(m_model->index(start, 0), m_model->index(end, 0)),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void QorRawLinesTableWidget::copyValueFromCell()
{
    const QModelIndex cell = currentIndex();
    if (!cell.isValid())
        return;
    // Takes the value an editor would get, which may differ from the text shown in the cell. A
    // cell without one leaves the clipboard as it was.
    const QVariant value = m_model->data(cell, Qt::EditRole);
    if (value.isValid())
        QApplication::clipboard()->setText(value.toString());
}

void QorRawLinesTableWidget::pasteValueToCell()
{
    const QModelIndex cell = currentIndex();
    if (!cell.isValid())
        return;
    QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    // Lets numbers with a decimal comma through: ",5" becomes ".5" and then "0.5". Text with both
    // separators, such as "1,234.5", turns into "1.234.5", fails the check below and is ignored.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    bool ok = false;
    // Serves only as a check, in the C locale so that the user's settings do not matter. The model
    // receives the text, not the converted number.
    QLocale::c().toFloat(text, &ok);
    if (ok)
        m_model->setData(cell, text, Qt::EditRole);
}

void QorRawLinesTableWidget::loadFromFile()
{
    guarded(this, "QorRawLinesTableWidget::loadFromFile()", [this]() {
        // The host is optional and may offer only some of the interfaces. A cast that fails gives
        // null, and the code below then works without options or falls back to the user's
        // documents folder.
        TLV_Common::CApplicationOptions* options = nullptr;
        if (auto* reader = qobject_cast<IApplicationOptionsReader*>(m_widgetHost.data()))
            options = reader->getApplicationOptions();
        IExtendedApplicationEnvironment* environment = nullptr;
        if (auto* reader = qobject_cast<IApplicationEnvironmentReader*>(m_widgetHost.data()))
            environment = qobject_cast<IExtendedApplicationEnvironment*>(reader->getApplicationEnvironment());
        TLV_Common::CFileTypeManager types;
        QString selected = types.getFilterStringForGroup(TLV_Common::FileGroupAllVectorImport);
        const QString name = QFileDialog::getOpenFileName(
            QApplication::activeWindow(), tr("Load Vectorgraphics File"),
            environment ? environment->getVectorGraphicsPath() : TLV_Common::CApplicationEnvironment::userDocuments(),
            types.getFilterStringForCategory(TLV_Common::FileCategoryVectorGraphicImport, true), &selected,
            TLV_Common::CFileTypeManager::getDefaultFileDialogOptions());
        if (name.isEmpty())
            return;
        // Fetched after the dialog has closed, because the connection may have changed while it
        // was open.
        const HController hc = m_consumer->getControllerHandle();
        // The controller the drawing is loaded into names the reports, as from the program's own menus.
        const std::unique_ptr<QObject> sender = controllerSender(m_widgetHost, hc);
        // Loads into the job node and not into the model; the table's rows follow when the data
        // node reports its new value.
        CRawLinesHelper::loadRawLinesFromFile(hc, rawLinesNode(hc, m_consumer->getNodeObjectHandle()), name, options,
                                              sender.get());
        // Comes after the load, so the folder is not remembered if the load throws.
        if (environment)
            environment->setVectorGraphicsPath(QFileInfo(name).absolutePath());
    });
}

void QorRawLinesTableWidget::saveToFile()
{
    guarded(this, "QorRawLinesTableWidget::saveToFile()", [this]() {
        IExtendedApplicationEnvironment* environment = nullptr;
        if (auto* reader = qobject_cast<IApplicationEnvironmentReader*>(m_widgetHost.data()))
            environment = qobject_cast<IExtendedApplicationEnvironment*>(reader->getApplicationEnvironment());
        TLV_Common::CFileTypeManager types;
        QString selected = types.getFilterStringForGroup(TLV_Common::FileGroupAllVectorExport);
        const QString name = QFileDialog::getSaveFileName(
            QApplication::activeWindow(), tr("Save As Vectorgraphics File"),
            environment ? environment->getVectorGraphicsPath() : TLV_Common::CApplicationEnvironment::userDocuments(),
            types.getFilterStringForCategory(TLV_Common::FileCategoryVectorGraphicExport, true), &selected,
            TLV_Common::CFileTypeManager::getDefaultFileDialogOptions());
        if (name.isEmpty())
            return;
        const HController hc = m_consumer->getControllerHandle();
        // The source is the job node on the controller, named by its handle, not the rows held by
        // the model.
        CRawLinesHelper::saveRawLinesToFile(hc, rawLinesNode(hc, m_consumer->getNodeObjectHandle()), name);
        if (environment)
            environment->setVectorGraphicsPath(QFileInfo(name).absolutePath());
    });
}

QList<QPair<QString, QString>> QorRawLinesTableWidget::getHotkeyDescriptions() const { return m_hotkeys; }

QString QorRawLinesTableWidget::getToolTip() const
{
    // The node name is escaped: it comes from a form and goes into HTML.
    QString tip = QStringLiteral("<P>") + m_consumer->full_node_name().toHtmlEscaped() + QStringLiteral("</P>");
    if (!m_consumer || !m_consumer->isConnected())
        return tip;
    tip += QStringLiteral("<DIV>") +
           tr("Use one of the following hotkeys to perform extended actions:", "QorRawLinesTableWidget toolTip") +
           QStringLiteral("<TABLE>");
    // The hotkey texts go in without escaping, because they carry markup of their own such as
    // "&nbsp;".
    for (const auto& hotkey : m_hotkeys)
        tip += QStringLiteral("<TR><TD>") + hotkey.first + QStringLiteral("</TD><TD>") + hotkey.second +
               QStringLiteral("</TD></TR>");
    return tip + QStringLiteral("</TABLE></DIV>");
}

void QorRawLinesTableWidget::copyHelpToClipboard()
{
    QString help;
    for (const auto& hotkey : qAsConst(m_hotkeys)) {
        // Copies, because remove and replace change a string in place and the list also serves the
        // tool tip. "Shift + Insert &nbsp;&nbsp;&nbsp;" becomes plain "Shift + Insert".
        QString key = hotkey.first;
        QString description = hotkey.second;
        help += QStringLiteral("%1\t\t%2\n")
                    .arg(key.remove(QStringLiteral("&nbsp;")).trimmed(),
                         description.replace(QStringLiteral("<br>"), QStringLiteral(". ")).trimmed());
    }
    QApplication::clipboard()->setText(help);
}

void QorRawLinesTableWidget::process_focusChanged(QWidget* old, QWidget* now)
{
    // The signal covers the whole application, so only moves to or from this table count. An open
    // cell editor takes the focus, which makes the table count as unfocused and disables its
    // actions while the user types.
    if (now == this && old != this) {
        resetCustomStyleSheet();
        enableActions();
    } else if (old == this && now != this) {
        setCustomStyleSheet();
        disableActions();
    }
}

void QorRawLinesTableWidget::setCustomStyleSheet()
{
    // An unfocused table shows its selection in light grey.
    const QColor grey(Qt::lightGray);
    // Each arg call fills the lowest placeholder left, so the order has to be red, green, blue;
    // light grey gives rgb(192, 192, 192).
    setStyleSheet(QStringLiteral("       QTableView::item {          selection-background-color:  rgb(%1, %2, %3);"
                                 "        }")
                      .arg(grey.red())
                      .arg(grey.green())
                      .arg(grey.blue()));
}

// An empty style sheet removes the grey rule, and the selection takes its normal colour again.
void QorRawLinesTableWidget::resetCustomStyleSheet() { setStyleSheet(QString()); }

void QorRawLinesTableWidget::enableActions()
{
    for (QAction* action : qAsConst(m_allActions))
        action->setEnabled(true);
}

void QorRawLinesTableWidget::disableActions()
{
    // A disabled action also ignores its shortcut, so the keys have no effect here until the table
    // gets the focus back.
    for (QAction* action : qAsConst(m_allActions))
        action->setEnabled(false);
}
