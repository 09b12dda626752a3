/*
 * Runs teach-in from a single button that both starts and aborts. A click first looks for the
 * pilot pen among the controller's nodes, then chooses between JobPilot and JobAbort from the PLC
 * state and the teach-in node. PLC state changes choose between the pilot and the pause look with
 * the same two sources. Both sheets are built by init_styles(), in the constructor and on each
 * connection change, before one of them is applied.
 */
#include "QorWidgets/jobs/QorJobTeachIn.h"

#include "QorWidgets/jobs/JobButtonSupport.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <vector>

using QorWidgets::JobSheet;

namespace {
// Serves both as the node whose children are listed and as the prefix of the pen name searched
// for.
const char* const kPens = "usr.pens";
const char* const kTeachInActive = "dev.sas.TeachIn.Active";
} // namespace

QorJobTeachIn::QorJobTeachIn(QWidget* parent)
    : QorPlcConsumerBase(parent)
    , m_layout(new QHBoxLayout(this))
{
    setWindowTitle(QStringLiteral("QorJobTeachIn"));
    resize(200, 200);
    reset_proxy_name();
    init_styles();
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_button = QorWidgets::addJobButton(this, m_layout, "teach_in_btn");
    m_button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->setStyleSheet(m_pilotSheet);
    // Connected to a virtual slot, so a derived class can replace the click action without
    // reconnecting.
    connect(m_button, &QPushButton::clicked, this, &QorJobTeachIn::job_pilot_clicked);
    // An empty tooltip still goes through the override, which needs m_button to exist.
    set_qor_tooltip(QString());
}

// The one place where m_scaledPixmap enters the sheets, so a new flag shows only after this has
// run and a sheet has been applied.
void QorJobTeachIn::init_styles()
{
    m_pauseSheet = QorWidgets::jobButtonSheet(JobSheet::Pause, m_scaledPixmap);
    m_pilotSheet = QorWidgets::jobButtonSheet(JobSheet::Pilot, m_scaledPixmap);
}

void QorJobTeachIn::set_qor_tooltip(QString tooltip)
{
    QorPlcConsumerBase::set_qor_tooltip(tooltip);
    m_button->setToolTip(tooltip);
}

void QorJobTeachIn::set_scaled_pixmap(bool scaled)
{
    m_scaledPixmap = scaled;
    m_button->setStyleSheet(m_pilotSheet);
}

void QorJobTeachIn::set_enabled(bool enabled)
{
    m_button->setEnabled(enabled);
}

void QorJobTeachIn::process_internalPlcStateChanged()
{
    QorPlcConsumerBase::process_internalPlcStateChanged();
    QorWidgets::runGuarded(this, "QorJobTeachIn::process_internalPlcStateChanged()", [&]() {
        // The order of the tests is the priority: ready, then device failure, then active. With
        // failure and active both set, the pause look is shown and the teach-in node is not asked.
        if (m_plcState.isJobReady()) {
            m_button->setStyleSheet(m_pilotSheet);
            set_enabled(true);
        } else if (m_plcState.isDeviceFailure()) {
            m_button->setStyleSheet(m_pauseSheet);
            set_enabled(true);
        } else if (m_plcState.isJobActive()) {
            // An active job may be an ordinary one, so the controller is asked; only this branch
            // costs a node read.
            m_button->setStyleSheet(is_teach_in_active() ? m_pauseSheet : m_pilotSheet);
            set_enabled(true);
        } else {
            m_button->setStyleSheet(m_pilotSheet);
            set_enabled(false);
        }
    });
}

void QorJobTeachIn::process_connectionStateChanged(HController hc)
{
    QorWidgets::runGuarded(this, "QorJobTeachIn::process_connectionStateChanged()", [&]() {
        QorPlcConsumerBase::process_connectionStateChanged(hc);
        init_styles();
        m_button->setStyleSheet(m_pilotSheet);
        // Any handle but -1 enables the button until a PLC state change decides again.
        set_enabled(hc != -1);
    });
}

void QorJobTeachIn::log_text(QString)
{
    update();
}

// Asks for the length of the name list first, then fetches the list and looks for one complete
// entry. For "usr.pens.a;usr.pens.pilot" the length is 25, the buffer holds 26 bytes, and the
// second entry matches; "usr.pens.pilot2" would not. No controller, a failed call or an empty list
// all give false.
bool QorJobTeachIn::has_pilot_pen()
{
    if (m_controllerHandle == -1)
        return false;
    int length = 0;
    if (GetSubnodesNamesLen(m_controllerHandle, kPens, &length) != 0 || length <= 0)
        return false;
    // The extra zero byte keeps the text terminated, which fromUtf8() relies on to find its end.
    std::vector<char> names(size_t(length) + 1, '\0');
    if (GetSubnodesNames(m_controllerHandle, kPens, names.data(), length + 1) != 0)
        return false;
    const QStringList pens = QString::fromUtf8(names.data()).split(QLatin1Char(';'));
    return pens.contains(QLatin1String(kPens) + QStringLiteral(".pilot"));
}

// Looks the node up, reads it and only then takes its value. No controller, an unknown node or a
// failed read or conversion counts as not active, so callers cannot tell "off" from "could not
// ask".
bool QorJobTeachIn::is_teach_in_active()
{
    if (m_controllerHandle == -1)
        return false;
    const HNodeObject node = GetNodeFromCache(m_controllerHandle, kTeachInActive);
    if (node == -1)
        return false;
    if (ReadNode(m_controllerHandle, node) != 0) {
        reportError("ERROR: cannot read node %s ", kTeachInActive);
        return false;
    }
    int value = 0;
    if (GetNodeValueBool(m_controllerHandle, node, &value) != 0)
        return false;
    // Not an error: the same channel also carries this trace of the value read.
    reportError("TeachIn %s=%d", kTeachInActive, value);
    return value != 0;
}

void QorJobTeachIn::job_pilot_clicked()
{
    QorWidgets::runGuarded(this, "QorJobTeachIn::job_pilot_clicked()", [&]() {
        // Each return leaves only the lambda, but nothing follows runGuarded in the slot, so it
        // ends the click as well.
        if (m_controllerHandle == -1)
            return;
        if (!has_pilot_pen()) {
            reportError("ERROR  Teach-In:  no 'pilot'-pen found !");
            return;
        }
        bool abort = false;
        // A ready state alone does not mean idle: with teach-in already active, the click aborts
        // instead of starting again. Without the ready state, the active flag alone decides, so a
        // click on an inactive job sends nothing.
        if (m_plcState.isJobReady()) {
            if (!is_teach_in_active()) {
                reportError("JobPilot  HC=%d", m_controllerHandle);
                JobPilot(m_controllerHandle);
                return;
            }
            abort = true;
        } else {
            abort = m_plcState.isJobActive();
        }
        if (abort) {
            reportError("JobAbort  HC=%d", m_controllerHandle);
            JobAbort(m_controllerHandle);
        }
    });
}
