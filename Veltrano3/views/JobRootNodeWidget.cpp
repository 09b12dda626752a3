/*
 * Lists the jobs a controller mirrors and shows the HTML description of the highlighted one beside
 * them. setController hooks the controller's node signals, and these lead to updateJobsList, which
 * rebuilds the list from getJobNodes instead of patching single rows. A rebuild restores the
 * earlier highlight by name, and that selection change refills the description. The highlighted
 * row and the job selected on the controller are separate states: user input changes the latter
 * through selectJob and deselectJob, and the colours follow once the controller signals back.
 */
#include "Veltrano3/views/JobRootNodeWidget.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/JobNode.h"
#include "TLV_CAL/nodes/StringVariableNode.h"
#include "Veltrano3/mainwindow/Toast.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

// Full path of a job is this prefix plus the name shown in the list, so a row text can be turned
// into a path and back without further data.
const QString g_JobPrefix = QStringLiteral("usr.job.");

// A description comes from the controller: its HTML may name images, but
// nothing outside the program's own resources is ever loaded for it.
class CDescriptionDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        // A name such as qrc:/a.png goes on to the base class. A name with another scheme, or with
        // none, gets an invalid QVariant, which the document treats as a resource it does not
        // have.
        if (name.scheme() == QLatin1String("qrc"))
            return QTextDocument::loadResource(type, name);
        return QVariant();
    }
};

} // namespace

CJobRootNodeWidget::CJobRootNodeWidget(QWidget* parent) : QWidget(parent)
{
    // The list has to exist before its signals can be connected.
    setupUi();
    connect(m_ui.lw_Jobs, &QListWidget::itemSelectionChanged, this, [this] { process_itemSelectionChanged(); });
    connect(m_ui.lw_Jobs, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { process_itemDoubleClicked(item); });
}

void CJobRootNodeWidget::setupUi()
{
    setObjectName(QStringLiteral("CJobRootNodeWidget"));
    resize(800, 406);
    m_ui.verticalLayout = new QVBoxLayout(this);
    m_ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_ui.verticalLayout->setSpacing(6);
    m_ui.verticalLayout->setContentsMargins(11, 11, 11, 11);
    m_ui.label = new QLabel(this);
    m_ui.label->setObjectName(QStringLiteral("label"));
    m_ui.verticalLayout->addWidget(m_ui.label);
    m_ui.horizontalLayout = new QHBoxLayout();
    m_ui.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_ui.horizontalLayout->setSpacing(6);
    m_ui.lw_Jobs = new QListWidget(this);
    m_ui.lw_Jobs->setObjectName(QStringLiteral("lw_Jobs"));
    m_ui.lw_Jobs->setMinimumSize(200, 100);
    m_ui.lw_Jobs->setMaximumSize(200, 16777215);
    m_ui.lw_Jobs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui.lw_Jobs->setProperty("showDropIndicator", false);
    m_ui.lw_Jobs->setAlternatingRowColors(true);
    m_ui.horizontalLayout->addWidget(m_ui.lw_Jobs);
    m_ui.te_description = new QTextEdit(this);
    m_ui.te_description->setObjectName(QStringLiteral("te_description"));
    // Set before the first setHtml, so that every description passes the resource filter. The edit
    // is the parent and frees the document.
    m_ui.te_description->setDocument(new CDescriptionDocument(m_ui.te_description));
    m_ui.te_description->setMinimumWidth(200);
    m_ui.te_description->setReadOnly(true);
    m_ui.horizontalLayout->addWidget(m_ui.te_description);
    // Item 1 is the description. The list is held at 200 pixels by equal minimum and maximum
    // widths, so extra width goes to the text.
    m_ui.horizontalLayout->setStretch(1, 1);
    m_ui.verticalLayout->addLayout(m_ui.horizontalLayout);
    m_ui.verticalLayout->setStretch(1, 1);

    setWindowTitle(QCoreApplication::translate("CJobRootNodeWidget", "CJobRootNodeWidget"));
    m_ui.label->setText(QCoreApplication::translate("CJobRootNodeWidget", "Jobs"));
}

QColor CJobRootNodeWidget::selectedJobColor()
{
    return QColor(Qt::blue);
}

QColor CJobRootNodeWidget::jobColor()
{
    return QColor(Qt::black);
}

void CJobRootNodeWidget::setNode(CAbstractNode* node)
{
    // A null node ends in a null controller, which empties the page.
    setController(node ? node->getControllerContext() : nullptr);
}

void CJobRootNodeWidget::setController(CAbstractSystemController* controller)
{
    // The page is shown again while the controller announces a deletion (the
    // navigator moves its selection off the deleted row) and rebuilds the list
    // from the controller, which still names the job. The connections made
    // before that announcement stay, so that it reaches this page and takes
    // the job out; new ones would hear only the next.
    if (controller && controller != m_followed) {
        if (m_followed)
            disconnect(m_followed, nullptr, this, nullptr);
        m_followed = controller;
        connect(controller, &CAbstractSystemController::nodeCreated, this,
                [this](CAbstractSystemController* sender, QString name) { process_nodeCreated(sender, name); });
        connect(controller, &CAbstractSystemController::nodeDeleting, this,
                [this](CAbstractSystemController* sender, CAbstractNode* node) { process_nodeDeleting(sender, node); });
        connect(controller, &CAbstractSystemController::nodeRenamed, this, [this] { process_jobsChanged(); });
        connect(controller, &CAbstractSystemController::nodeMoved, this, [this] { process_jobsChanged(); });
        connect(controller, &CAbstractSystemController::selectedNodeChanged, this, [this] { process_jobsChanged(); });
    }
    // Also set when null, while m_followed and its connections stay. The creation and deletion
    // handlers test m_controller and so do nothing while there is none.
    m_controller = controller;
    updateJobsList();
}

bool CJobRootNodeWidget::isSelectedJob(const QString& fullName) const
{
    // The cast yields null for no selection and for a selected node that is not a job, so both
    // count as not selected.
    auto* selected = m_controller ? qobject_cast<TLV_CAL::CJobNode*>(m_controller->getSelectedNode()) : nullptr;
    return selected && selected->getFullName() == fullName;
}

void CJobRootNodeWidget::updateJobsList(const CAbstractNode* leaving)
{
    // The name has to be read before clear() deletes the items. It is a copy, and it is a null
    // string if nothing was highlighted.
    const QList<QListWidgetItem*> selection = m_ui.lw_Jobs->selectedItems();
    const QString remembered = selection.isEmpty() ? QString() : selection.first()->text();
    m_ui.lw_Jobs->clear();
    m_ui.te_description->clear();
    if (!m_controller)
        return;
    // The mirrored jobs, in the navigator's order: the list shows what the
    // navigator shows, also after an undone delete or a loaded job.
    for (CAbstractNode* job : m_controller->getJobNodes()) {
        // `leaving` is compared by pointer because the controller still lists a node while it
        // announces the deletion. Nodes already marked for deletion, unnamed ones, those of
        // another top type and the job named Default get no row.
        if (job == leaving || job->willBeDeleted() || job->getName().isEmpty() ||
            job->getTopType() != QLatin1String("JOB") || job->getName() == QLatin1String("Default"))
            continue;
        auto* item = new QListWidgetItem(job->getName());
        item->setForeground(isSelectedJob(job->getFullName()) ? selectedJobColor() : jobColor());
        m_ui.lw_Jobs->addItem(item);
    }
    // If the remembered job is still listed, making it current fires itemSelectionChanged, and
    // process_itemSelectionChanged fills in the description cleared above. If it is gone, the
    // description stays empty.
    const QList<QListWidgetItem*> matches = m_ui.lw_Jobs->findItems(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!remembered.isNull() && !matches.isEmpty())
        m_ui.lw_Jobs->setCurrentItem(matches.first());
}

void CJobRootNodeWidget::process_itemDoubleClicked(QListWidgetItem* item)
{
    if (item && m_controller)
        m_controller->selectJob(g_JobPrefix + item->text());
}

void CJobRootNodeWidget::process_itemSelectionChanged()
{
    if (!m_controller)
        return;
    for (QListWidgetItem* item : m_ui.lw_Jobs->selectedItems()) {
        // The description is looked up by path: for a row "weld" it is usr.job.weld..description.
        // A missing node or one that is not a string variable blanks the text, so the previous
        // job's description does not linger.
        CAbstractNode* node = m_controller->findExistingNode(g_JobPrefix + item->text() + QStringLiteral("..description"));
        if (auto* text = qobject_cast<TLV_CAL::CStringVariableNode*>(node))
            m_ui.te_description->setHtml(text->getValue());
        else
            m_ui.te_description->setText(QString());
    }
}

void CJobRootNodeWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return;
    // The Enter key of the number pad carries KeypadModifier. Masking it lets Ctrl with either
    // Enter key pass, while Ctrl+Shift+Enter still differs from plain Ctrl and brings up the hint.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::ControlModifier) {
        CToast::showToast(QCoreApplication::translate("CJobRootNodeWidget", "Please use Ctrl-Enter to select a job"));
        return;
    }
    const QList<QListWidgetItem*> selection = m_ui.lw_Jobs->selectedItems();
    if (selection.isEmpty() || !m_controller)
        return;
    const QString path = g_JobPrefix + selection.first()->text();
    // No recolouring here: selectedNodeChanged leads to process_jobsChanged, which rebuilds the
    // list with the new colours.
    if (isSelectedJob(path))
        m_controller->deselectJob(path);
    else
        m_controller->selectJob(path);
}

void CJobRootNodeWidget::process_nodeCreated(CAbstractSystemController* controller, const QString& nodeName)
{
    if (!m_controller || controller != m_controller || !nodeName.startsWith(g_JobPrefix, Qt::CaseSensitive))
        return;
    // Three parts mean the job node itself: usr.job.weld splits into 3. Nodes inside a job are
    // longer, as usr.job.weld..description gives 5 with the empty part kept, and they need no
    // rebuild.
    if (nodeName.split(QLatin1Char('.'), Qt::KeepEmptyParts).size() != 3)
        return;
    // Rebuilt once the new job has its place in the mirrored tree.
    QMetaObject::invokeMethod(this, [this] { updateJobsList(); }, Qt::QueuedConnection);
}

void CJobRootNodeWidget::process_nodeDeleting(CAbstractSystemController*, CAbstractNode* node)
{
    // Only direct children of the job root concern the list. The parent is compared by handle, not
    // by pointer.
    CAbstractNode* jobs = m_controller ? m_controller->getSubNode_UsrJob() : nullptr;
    if (!node || !jobs || node->getParentNodeHandle() != jobs->getNodeHandle())
        return;
    // The node is still in the controller's tree at this point, so it is passed along to be left
    // out of the rebuild.
    updateJobsList(node);
}

void CJobRootNodeWidget::process_jobsChanged()
{
    updateJobsList();
}
