#include "QorWidgets/jobs/QorJobSelector.h"

#include "QorWidgets/constants/WidgetConstants.h"
#include "QorWidgets/helpers/FileChooser.h"
#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/jobs/JobButtonSupport.h"
#include "QorWidgets/jobs/QorJobSelectorComboBox.h"
#include "QorWidgets/container/ResourceRootFormBuilder.h"
#include "QorWidgets/messages/ExceptionGuard.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "TLV_Common/environment/ApplicationEnvironment.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/util/FileUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QTreeWidget>

#include <vector>

using QorWidgets::runGuarded;

namespace {

// Longer selected-node texts count as no selection.
constexpr int kMaxSelectedNameLength = 99999;

// Releases a node collection on every way out of the tree walk.
class CollectionGuard
{
public:
    CollectionGuard(HController hc, HNodeObjectCollection collection) : m_hc(hc), m_collection(collection) {}
    ~CollectionGuard() { DestroyNodeObjectCollection(m_hc, m_collection); }
    CollectionGuard(const CollectionGuard&) = delete;
    CollectionGuard& operator=(const CollectionGuard&) = delete;

private:
    HController m_hc;
    HNodeObjectCollection m_collection;
};

QString lastPart(const QString& name)
{
    return name.split(QLatin1Char('.')).last();
}

} // namespace

QorJobSelector::QorJobSelector(QWidget* parent)
    : QorPlcConsumerBase(parent)
    , m_combo(new QorJobSelectorComboBox(this))
    , m_layout(new QHBoxLayout(this))
{
    setWindowTitle(QStringLiteral("QorJobSelector"));
    resize(200, 200);
    reset_proxy_name();
    m_controllerHandle = -1;
    m_combo->setObjectName(QStringLiteral("job_selector_combobox"));
    m_combo->setMinimumSize(150, 0);
    m_combo->setFocusPolicy(Qt::StrongFocus);
    m_combo->setEditable(false);
    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, &QorJobSelector::job_changed);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetMaximumSize);
    m_layout->addWidget(m_combo);
    setProperty("controllerProxy", QStringLiteral("QorControllerProxy_1"));
    m_combo->setEnabled(false);
    set_qor_tooltip(QString());
    reset_current_index();
    m_menuFlags = MenuAll;
}

QorJobSelector::~QorJobSelector() = default;

void QorJobSelector::set_qor_tooltip(QString tooltip)
{
    QorPlcConsumerBase::set_qor_tooltip(tooltip);
    m_combo->setToolTip(tooltip);
}

void QorJobSelector::set_current_index(int index)
{
    m_currentIndex = index;
    m_combo->setCurrentIndex(index);
}

void QorJobSelector::reset_current_index()
{
    m_currentIndex = -1;
    m_combo->setCurrentIndex(-1);
}

void QorJobSelector::setMenuFlag(quint32 flag, bool on)
{
    if (on)
        m_menuFlags |= flag;
    else
        m_menuFlags &= ~flag;
}

void QorJobSelector::set_enabled(bool enabled)
{
    m_combo->setEnabled(enabled);
}

QString QorJobSelector::typeText(int code)
{
    static const char* const names[] = {"VT_INV", "VT_I32", "VT_I64", "VT_R32", "VT_R64", "VT_BOOLEAN",
                                        "VT_STR", "VT_SEL", "VT_SET", "VT_BIN", "VT_TEXT"};
    if (code == -15)
        return QStringLiteral("E_FAILURE");
    const QString bracketed = QStringLiteral("[%1]").arg(code);
    if (code >= 0 && code < int(sizeof names / sizeof names[0]))
        return bracketed + QLatin1String(names[code]);
    return bracketed;
}

QorJobSelector::SelectedRead QorJobSelector::readSelectedNode(QString& value, int& length)
{
    value.clear();
    length = 0;
    const QByteArray path = QorWidgets::selectedJobNodePath().toUtf8();
    const HNodeObject node = GetNodeFromCache(m_controllerHandle, path.constData());
    if (node == -1)
        return SelectedRead::NoNode;
    ReadNode(m_controllerHandle, node);
    length = GetNodeValueStringLen(m_controllerHandle, node);
    if (length < 1 || length > kMaxSelectedNameLength)
        return SelectedRead::BadLength;
    std::vector<char> buffer(size_t(length) + 2, '\0');
    GetNodeValueString(m_controllerHandle, node, buffer.data(), length + 1);
    buffer[size_t(length)] = '\0';
    value = QString::fromUtf8(buffer.data());
    return SelectedRead::Ok;
}

QString QorJobSelector::get_selected_job_name(bool full)
{
    QString value;
    int length = 0;
    switch (readSelectedNode(value, length)) {
    case SelectedRead::NoNode:
        reportError("Error: cannot read current jobname");
        return QString();
    case SelectedRead::BadLength:
        return QString();
    case SelectedRead::Ok:
        break;
    }
    return full ? value : lastPart(value);
}

void QorJobSelector::updateJobList()
{
    m_jobList.clear();
    const HController hc = m_controllerHandle;
    if (hc == -1)
        return;
    int length = 0;
    if (GetJobNamesLen(hc, &length) == 0 && length >= 0) {
        std::vector<char> buffer(size_t(length) + 1, '\0');
        if (GetJobNames(hc, buffer.data(), length + 1) == 0) {
            buffer.back() = '\0';
            const QStringList names = QString::fromUtf8(buffer.data()).split(QLatin1Char(';'));
            for (const QString& name : names)
                m_jobList << lastPart(name);
        }
    }
    // Filled in code: activated() is raised by the user only, so nothing is selected here.
    m_combo->clear();
    m_combo->addItem(QStringLiteral(" "));
    m_combo->addItems(m_jobList);
    if (m_currentIndex < 0)
        m_combo->setCurrentIndex(m_combo->findText(get_selected_job_name(false), Qt::MatchExactly | Qt::MatchCaseSensitive));
    else
        m_combo->setCurrentIndex(m_currentIndex);
}

void QorJobSelector::job_changed(int index)
{
    runGuarded(this, "QorJobSelector::job_changed()", [&]() {
        if (m_controllerHandle == -1)
            return;
        const QString text = m_combo->itemText(index);
        if (text == QLatin1String(" "))
            deselect_job();
        else
            select_job(text);
    });
}

void QorJobSelector::select_job(QString name)
{
    if (m_controllerHandle == -1)
        return;
    const QString full = name.startsWith(QorWidgets::jobPrefix()) ? name : QorWidgets::jobPrefix() + name;
    const QByteArray path = full.toUtf8();
    const HNodeObject node = GetNodeFromCache(m_controllerHandle, path.constData());
    if (node == -1) {
        reportError("ERROR: Failed to select Job %s\n", path.constData());
        return;
    }
    emit value_changed_by_user(name);
    SelectNode(m_controllerHandle, node);
    reportError("Job Selected: '%s'\n", path.constData());
}

void QorJobSelector::deselect_job()
{
    runGuarded(this, "QorJobSelector::deselect_job()", [&]() {
        if (m_controllerHandle == -1)
            return;
        const QByteArray full = get_selected_job_name(true).toUtf8();
        if (full.isEmpty())
            return;
        const HNodeObject node = GetNodeFromCache(m_controllerHandle, full.constData());
        if (node == -1)
            return;
        emit value_changed_by_user(QString());
        DeselectNode(m_controllerHandle, node);
        updateJobList();
    });
}

void QorJobSelector::delete_job()
{
    runGuarded(this, "QorJobSelector::delete_job()", [&]() {
        const QByteArray name = get_selected_job_name(false).toUtf8();
        if (!name.isEmpty())
            reportError("ERROR: delete_job '%s'. SORRY, NOT IMPLEMENTED YET.", name.constData());
    });
}

void QorJobSelector::delete_all_jobs()
{
    runGuarded(this, "QorJobSelector::delete_all_jobs()", [&]() {
        if (m_controllerHandle == -1)
            return;
        JobClearAll(m_controllerHandle);
        updateJobList();
    });
}

void QorJobSelector::start_job()
{
    runGuarded(this, "QorJobSelector::start_job()",
               [&]() { QorWidgets::pressStart(m_controllerHandle, m_plcState, true); });
}

void QorJobSelector::stop_job()
{
    runGuarded(this, "QorJobSelector::stop_job()", [&]() {
        if (m_controllerHandle != -1)
            JobAbort(m_controllerHandle);
    });
}

void QorJobSelector::load_job()
{
    runGuarded(this, "QorJobSelector::load_job()", [&]() {
        if (m_controllerHandle == -1)
            return;
        TLV_Common::CFileTypeManager types;
        const QString path = CFileChooser::getOpenFileName(
            QApplication::activeWindow(), tr("Load Job File"), TLV_Common::CApplicationEnvironment::userDocuments(),
            types.getFilterStringForCategory(TLV_Common::FileCategoryJob, true));
        if (path.isEmpty())
            return;
        load_job(path, 0, 0);
        updateJobList();
    });
}

void QorJobSelector::load_job(QString path, int clearFirst, int dependencyFlag)
{
    if (m_controllerHandle == -1)
        return;
    const QByteArray file = path.toUtf8();
    if (LoadJob(m_controllerHandle, file.constData(), clearFirst, dependencyFlag) != 0)
        reportError("ERROR: Failed to load Job %s\n", file.constData());
}

void QorJobSelector::upload_job_ui()
{
    runGuarded(this, "QorJobSelector::upload_job_ui()", [&]() {
        if (m_controllerHandle == -1)
            return;
        TLV_Common::CFileTypeManager types;
        const QString path = CFileChooser::getOpenFileName(
            QApplication::activeWindow(), tr("Load UI File"), TLV_Common::CApplicationEnvironment::userDocuments(),
            types.getFilterStringForCategory(TLV_Common::FileCategoryUserInterface, true));
        if (!path.isEmpty())
            upload_job_ui(path);
    });
}

void QorJobSelector::upload_job_ui(QString path)
{
    const HController hc = m_controllerHandle;
    if (hc == -1)
        return;
    const QString job = get_selected_job_name(true);
    const QByteArray jobName = job.toUtf8();
    const QByteArray fileName = path.toUtf8();
    reportError("upload_job_ui: current job name = '%s'", jobName.constData());
    // A job's form, under the bound of a controller's form.
    using TLV_Common::CFileUtil;
    QByteArray bytes;
    qint64 size = 0;
    const CFileUtil::ReadResult read =
        CFileUtil::readWholeFileWithin(path, CResourceRootFormBuilder::MaxFormBytes, bytes, &size);
    if (read == CFileUtil::ReadResult::TooLarge) {
        reportError("ERROR: Local UI-File %s holds %lld bytes, more than the %d bytes a form may hold\n",
                    fileName.constData(), static_cast<long long>(size), CResourceRootFormBuilder::MaxFormBytes);
        CWidgetsMessageHandler::instance()->appendMessage(
            QWL_FileTooLarge, this, QStringLiteral("QorJobSelector::upload_job_ui()"), QStringLiteral("FILE"), path,
            QStringLiteral("SIZE"), QString::number(size), QStringLiteral("LIMIT"),
            QString::number(CResourceRootFormBuilder::MaxFormBytes));
        return;
    }
    if (read != CFileUtil::ReadResult::Read) {
        reportError("ERROR: Failed to open local UI-File %s\n", fileName.constData());
        return;
    }
    const QString text = QString::fromLocal8Bit(bytes);
    reportError("upload_job_ui: current ui-file name = '%s'", fileName.constData());
    const QByteArray target = (job + QStringLiteral("..UI")).toUtf8();
    const HNodeObject node = GetNodeFromCache(hc, target.constData());
    if (node == -1) {
        reportError("ERROR: Invalide node '%s'\n", target.constData());
        return;
    }
    if (ReadNode(hc, node) != 0) {
        reportError("ERROR: Can not read node %s (handle:%d)", target.constData(), node);
        return;
    }
    int allowed = 0;
    ModifyAllowed(hc, node, &allowed);
    if (!allowed) {
        reportError("ERROR: Node '%s' is read-only!\n", target.constData());
        return;
    }
    // Success is reported only when the controller took the form.
    int result = SetNodeValueString(hc, node, text.toUtf8().constData());
    if (result == 0)
        result = WriteNode(hc, node);
    if (result == 0)
        reportError("ui-file '%s' successfully uploaded to '%s'!\n", fileName.constData(), target.constData());
    else
        reportError("ERROR: Failed to upload ui-file '%s' to '%s' (code %d)!\n", fileName.constData(),
                    target.constData(), result);
}

QTreeWidget* QorJobSelector::prepareInspector()
{
    // One dialog serves every inspection: a new one per request would keep a
    // whole job tree alive for each.
    if (!m_inspector) {
        m_inspector = new QDialog(this);
        m_inspector->setWindowTitle(QStringLiteral("Job Inspector"));
        auto* layout = new QHBoxLayout(m_inspector);
        auto* tree = new QTreeWidget(m_inspector);
        tree->setObjectName(QStringLiteral("job_selector_tree"));
        tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Value")});
        layout->addWidget(tree);
        connect(tree, &QTreeWidget::itemDoubleClicked, this, &QorJobSelector::treeitemDoubleClicked_slot);
        m_inspector->resize(600, 400);
    }
    auto* tree = m_inspector->findChild<QTreeWidget*>(QStringLiteral("job_selector_tree"));
    tree->clear();
    return tree;
}

void QorJobSelector::inspect_job()
{
    runGuarded(this, "QorJobSelector::inspect_job()", [&]() {
        if (m_controllerHandle == -1)
            return;
        QTreeWidget* tree = prepareInspector();
        QString name;
        int length = 0;
        const SelectedRead read = readSelectedNode(name, length);
        if (read == SelectedRead::NoNode)
            reportError("Error: cannot read current job node name");
        if (read == SelectedRead::BadLength) {
            reportError("ERROR: node value len invalid (%d)", length);
            m_inspector->hide();
            return;
        }
        if (name.isEmpty()) {
            reportError("ERROR: job node name empty ");
            m_inspector->hide();
            return;
        }
        populate_tree_node(tree, nullptr, name);
        m_inspector->show();
        m_inspector->raise();
    });
}

void QorJobSelector::populate_tree_node(QTreeWidget* tree, QTreeWidgetItem* parent, QString nodeName)
{
    const HController hc = m_controllerHandle;
    if (hc == -1)
        return;
    const HNodeObjectCollection collection = CreateNodeObjectCollection(hc);
    if (collection == -1) {
        reportError("ERROR: HNOC invalid");
        return;
    }
    CollectionGuard release(hc, collection);
    const QByteArray path = nodeName.toUtf8();
    const HNodeObject node = GetNodeFromCache(hc, path.constData());
    if (node == -1) {
        reportError("ERROR: HNO invalid");
        return;
    }
    if (ReadNode(hc, node) != 0) {
        reportError("ERROR: cannot read node %s ", path.constData());
        return;
    }
    const QStringList columns{nodeName, typeText(GetNodeType(hc, node)), CKovlinkQUtils::getValueAsString(hc, node)};
    QTreeWidgetItem* item = parent ? new QTreeWidgetItem(parent, columns) : new QTreeWidgetItem(tree, columns);
    if (GetSubnodes(hc, node, collection) != 0) {
        reportError("ERROR: GetSubnodes failed");
        return;
    }
    int count = 0;
    if (GetNodeObjectCount(hc, collection, &count) != 0) {
        reportError("ERROR: GetNodeObjectCount failed");
        return;
    }
    for (int index = 0; index < count; ++index) {
        HNodeObject child = -1;
        if (GetNodeObjectAtIndex(hc, collection, index, &child) != 0) {
            reportError("ERROR: GetNodeObjectAtIndex failed");
            break;
        }
        const int length = GetNodeNameLen(hc, child);
        if (length < 0) {
            reportError("ERROR: nodename len<1");
            break;
        }
        // A child without a name names no node of its own: skipped.
        if (length == 0)
            continue;
        std::vector<char> buffer(size_t(length) + 1, '\0');
        if (GetNodeName(hc, child, buffer.data(), length + 1) != 0) {
            reportError("ERROR: GetNodeName failed");
            continue;
        }
        buffer.back() = '\0';
        populate_tree_node(tree, item, QString::fromUtf8(buffer.data()));
    }
}

void QorJobSelector::treeitemDoubleClicked_slot(QTreeWidgetItem* item, int column)
{
    if (!item)
        return;
    const QString text = item->text(column);
    const QByteArray shown = text.toUtf8();
    reportError("QorJobSelector::treeitemDoubleClicked_slot ( QTreeWidgetItem * %p, int %d ) = %s",
                static_cast<void*>(item), column, shown.constData());
    QApplication::clipboard()->setText(text);
}

bool QorJobSelector::event(QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        requestContextMenu_slot(static_cast<QContextMenuEvent*>(event));
        return false;
    }
    return QorPlcConsumerBase::event(event);
}

void QorJobSelector::requestContextMenu_slot(QContextMenuEvent* event)
{
    runGuarded(this, "QorJobSelector::requestContextMenu_slot()", [&]() {
        if ((m_menuFlags & MenuAll) == 0)
            return;
        QMenu menu(this);
        const struct
        {
            quint32 flag;
            QString text;
            void (QorJobSelector::*slot)();
        } entries[] = {
            {MenuLoad, tr("Load job"), &QorJobSelector::load_job},
            {MenuUploadUi, tr("Upload job UI"), &QorJobSelector::upload_job_ui},
            {MenuDeselect, tr("Deselect job"), &QorJobSelector::deselect_job},
            {MenuDeleteAll, tr("Delete all jobs"), &QorJobSelector::delete_all_jobs},
            {MenuInspect, tr("Inspect job"), &QorJobSelector::inspect_job},
            {MenuStart, tr("Start job"), &QorJobSelector::start_job},
            {MenuStop, tr("Stop job"), &QorJobSelector::stop_job},
        };
        const bool connected = m_controllerHandle != -1;
        for (const auto& entry : entries) {
            if (!hasMenuFlag(entry.flag))
                continue;
            QAction* action = menu.addAction(entry.text);
            action->setShortcut(QKeySequence());
            connect(action, &QAction::triggered, this, entry.slot);
            bool enabled = connected || entry.flag == MenuInspect;
            if (connected && entry.flag == MenuStart)
                enabled = m_plcState.isJobReady();
            if (connected && entry.flag == MenuStop)
                enabled = !m_plcState.isJobReady() && m_plcState.isJobActive();
            action->setEnabled(enabled);
        }
        menu.exec(event ? event->globalPos() : QCursor::pos());
    });
}

void QorJobSelector::log_text(QString)
{
    update();
}

void QorJobSelector::process_connectionStateChanged(HController hc)
{
    QorPlcConsumerBase::process_connectionStateChanged(hc);
    runGuarded(this, "QorJobSelector::process_connectionStateChanged()", [&]() {
        if (hc == -1) {
            set_enabled(false);
            return;
        }
        emit register_node_name(this, QorWidgets::selectedJobNodePath(), QString());
        set_enabled(true);
        updateJobList();
        if (m_currentIndex >= 0 && m_currentIndex < m_jobList.size())
            m_combo->setCurrentIndex(m_currentIndex);
    });
}

void QorJobSelector::process_internalPlcStateChanged()
{
    QorPlcConsumerBase::process_internalPlcStateChanged();
}

void QorJobSelector::value_changed(QString)
{
    runGuarded(this, "QorJobSelector::value_changed()", [&]() {
        if (m_controllerHandle == -1)
            return;
        set_enabled(true);
        updateJobList();
    });
}
