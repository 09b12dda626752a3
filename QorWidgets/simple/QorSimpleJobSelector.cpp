/*
 * Keeps a combo box in step with the controller's job list and its selected job. A connection, or
 * a job created, deleted or renamed, leads to updateContents, which merges the fresh names into
 * m_entries and announces the selection. The announcement goes out as selectedJobChanged, and the
 * box follows it through its own connection to that signal. A user's choice is only sent as a
 * request, and the box returns to m_currentSelection until the controller reports the change.
 */
#include "QorWidgets/simple/QorSimpleJobSelector.h"

#include "QorWidgets/constants/WidgetConstants.h"
#include "QorWidgets/simple/JobSelectorModel.h"

#include <QWheelEvent>

#include <memory>

namespace {

struct JobInfoDeleter
{
    // Frees the job info on each way out of a function; unique_ptr does not call this for a null
    // pointer.
    void operator()(TLV_JOBINFO* info) const { DestroyJobInfo(info); }
};
using JobInfo = std::unique_ptr<TLV_JOBINFO, JobInfoDeleter>;

QString textOf(const char* text) { return QString::fromUtf8(text ? text : ""); }

} // namespace

QorSimpleJobSelector::QorSimpleJobSelector(QWidget* parent)
    : QComboBox(parent)
    , m_model(new CJobSelectorModel(this))
{
    reset_proxy_name();
    reset_read_only();
    resetPlaceHolderText();
    setModel(m_model);
}

QorSimpleJobSelector::~QorSimpleJobSelector() = default;

void QorSimpleJobSelector::reset_proxy_name() { m_proxyName = QStringLiteral("QorControllerProxy_1"); }

void QorSimpleJobSelector::setPlaceHolderText(QString text)
{
    // Entries already listed keep the old text until the next updateContents.
    m_placeHolderText = text;
    emit placeHolderTextChanged(text);
}

void QorSimpleJobSelector::resetPlaceHolderText()
{
    setPlaceHolderText(QStringLiteral("> ") + tr("No job selected") + QStringLiteral(" <"));
}

void QorSimpleJobSelector::process_connectionStateChanged(HController hc)
{
    m_controllerHandle = hc;
    if (hc == -1) {
        disconnect(this, &QComboBox::textActivated, this, &QorSimpleJobSelector::onActivated);
        disconnect(this, &QorSimpleJobSelector::selectedJobChanged, this, &QComboBox::setCurrentText);
        setEnabled(false);
        // Forgotten so that the next controller's jobs start in their own order instead of being
        // merged into this one's.
        m_entries.clear();
        m_jobHandles.clear();
        clear();
        return;
    }
    // Held once however often the proxy re-announces its controller.
    connect(this, &QComboBox::textActivated, this, &QorSimpleJobSelector::onActivated, Qt::UniqueConnection);
    // Must be in place before updateContents, whose closing announcement reaches the box only
    // through this connection.
    connect(this, &QorSimpleJobSelector::selectedJobChanged, this, &QComboBox::setCurrentText, Qt::UniqueConnection);
    setEnabled(true);
    updateContents();
}

void QorSimpleJobSelector::updateContents()
{
    if (m_controllerHandle == -1)
        return;
    // If the info cannot be read, entries and handles stay as they were.
    const JobInfo info(GetJobInfo(m_controllerHandle));
    if (!info)
        return;
    // The place-holder is an entry of its own; choosing it is how a user deselects the job.
    QStringList fresh{m_placeHolderText};
    m_jobHandles.clear();
    for (int i = 0; i < info->count; ++i) {
        fresh << textOf(info->names ? info->names[i] : nullptr);
        const char* path = info->paths ? info->paths[i] : nullptr;
        // A job with no path gets -1, so the handle list keeps one item per job.
        m_jobHandles << (path ? GetNodeFromCache(m_controllerHandle, path) : HNodeObject(-1));
    }
    // Kept entries keep their places; new ones go to the end.
    for (const QString& entry : qAsConst(fresh)) {
        // With P, C, A, D held and P, A, B, C fresh, B is appended and D then removed, leaving P,
        // C, A, B.
        if (!m_entries.contains(entry))
            m_entries << entry;
    }
    // Runs backwards so that a removal does not shift entries still to be checked.
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        if (!fresh.contains(m_entries.at(i)))
            m_entries.removeAt(i);
    }
    m_entries.removeDuplicates();
    m_model->setStringList(m_entries);
    if (model() != m_model)
        setModel(m_model);
    // Comes last because setCurrentText can only select an entry the model already holds.
    announceSelection(shownSelection(textOf(info->selected)));
}

QString QorSimpleJobSelector::shownSelection(const QString& fullName) const
{
    QString shortName = fullName;
    shortName.remove(QorWidgets::jobPrefix());
    return shortName.isEmpty() ? m_placeHolderText : shortName;
}

void QorSimpleJobSelector::announceSelection(const QString& shown)
{
    // Stored before the emit, so a slot that leads back into this class finds the new selection.
    m_currentSelection = shown;
    emit selectedJobChanged(shown);
}

void QorSimpleJobSelector::onActivated(QString text)
{
    const HController hc = m_controllerHandle;
    if (const JobInfo info{GetJobInfo(hc)}) {
        const QString selected = textOf(info->selected);
        // The place-holder stands for no job, so choosing it deselects the current one; if none is
        // selected, job stays -1 and nothing is sent.
        if (text.isEmpty() || text == m_placeHolderText) {
            const QByteArray path = selected.toUtf8();
            const HNodeObject job = selected.isEmpty() ? -1 : GetNodeFromCache(hc, path.constData());
            if (job != -1)
                DeselectNode(hc, job);
        } else {
            // The list holds short names, so the prefix is put back to get the full name. A job
            // that is already selected is not selected again.
            const QString path = QorWidgets::jobPrefix() + text;
            if (path != selected)
                SelectNodeByName(hc, path.toUtf8().constData());
        }
    }
    // The box shows the controller's selection; the new one arrives with its report.
    setCurrentText(m_currentSelection);
}

void QorSimpleJobSelector::process_node_created_slot(const QString& path)
{
    // Only a job itself counts, not the nodes below it: after the prefix there must be text
    // without a dot. With prefix P, PA passes, while P and PA.B do not.
    const QString& prefix = QorWidgets::jobPrefix();
    if (path.startsWith(prefix) && path.size() > prefix.size() && !path.midRef(prefix.size()).contains(QLatin1Char('.')))
        updateContents();
}

void QorSimpleJobSelector::process_node_deleted_slot(HNodeObject node)
{
    // Only a handle comes in, so it is looked up among those stored by the last updateContents;
    // other nodes cause no reload.
    if (m_jobHandles.contains(node))
        updateContents();
}

void QorSimpleJobSelector::process_node_renamed_slot(HNodeObject node)
{
    if (m_jobHandles.contains(node))
        updateContents();
}

void QorSimpleJobSelector::process_selected_job_changed_slot(QString value)
{
    // The list is left alone here; only the selection changes.
    announceSelection(shownSelection(value));
}

// The wheel never changes the controller's job.
void QorSimpleJobSelector::wheelEvent(QWheelEvent* e) { e->accept(); }
