#include "QorWidgets/jobs/QorJobControl.h"

#include "QorWidgets/jobs/JobButtonSupport.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QHBoxLayout>
#include <QPushButton>

using QorWidgets::JobSheet;

QorJobControl::QorJobControl(QWidget* parent)
    : QorPlcConsumerBase(parent)
    , m_layout(new QHBoxLayout(this))
{
    setWindowTitle(QStringLiteral("QorJobControl"));
    resize(200, 200);
    reset_proxy_name();
    init_styles();
    m_startButton = QorWidgets::addJobButton(this, m_layout, "job_start_btn");
    m_startButton->setFixedSize(64, 64);
    m_startButton->setFocusPolicy(Qt::StrongFocus);
    m_abortButton = QorWidgets::addJobButton(this, m_layout, "job_abort_btn");
    m_abortButton->setFixedSize(64, 64);
    m_stopButton = QorWidgets::addJobButton(this, m_layout, "job_stop_btn");
    m_stopButton->setFixedSize(48, 48);
    applyStandingSheets();
    connect(m_startButton, &QPushButton::clicked, this, &QorJobControl::job_start_clicked);
    connect(m_abortButton, &QPushButton::clicked, this, &QorJobControl::job_abort_clicked);
    connect(m_stopButton, &QPushButton::clicked, this, &QorJobControl::job_stop_clicked);
    set_qor_tooltip(QString());
}

void QorJobControl::init_styles()
{
    m_startSheet = QorWidgets::jobControlSheet(JobSheet::Start);
    m_pauseSheet = QorWidgets::jobControlSheet(JobSheet::Pause);
    m_stopSheet = QorWidgets::jobControlSheet(JobSheet::Stop);
    m_abortSheet = QorWidgets::jobControlSheet(JobSheet::Abort);
}

void QorJobControl::applyStandingSheets()
{
    m_startButton->setStyleSheet(m_startSheet);
    m_abortButton->setStyleSheet(m_abortSheet);
    m_stopButton->setStyleSheet(m_stopSheet);
}

void QorJobControl::set_qor_tooltip(QString tooltip)
{
    QorPlcConsumerBase::set_qor_tooltip(tooltip);
    m_startButton->setToolTip(tooltip);
    m_abortButton->setToolTip(tooltip);
}

void QorJobControl::set_stop_button_visible(bool visible)
{
    m_stopVisible = visible;
    m_stopButton->setVisible(visible);
}

void QorJobControl::set_abort_button_visible(bool visible)
{
    m_abortVisible = visible;
    m_abortButton->setVisible(visible);
}

void QorJobControl::set_start_button_visible(bool visible)
{
    m_startVisible = visible;
    m_startButton->setVisible(visible);
}

void QorJobControl::set_enabled(bool enabled)
{
    m_startButton->setEnabled(enabled);
    m_abortButton->setEnabled(enabled);
    m_stopButton->setEnabled(enabled);
}

void QorJobControl::process_internalPlcStateChanged()
{
    QorPlcConsumerBase::process_internalPlcStateChanged();
    if (m_plcState.isJobReady()) {
        m_startButton->setStyleSheet(m_startSheet);
        m_startButton->setEnabled(true);
        m_abortButton->setEnabled(false);
        m_stopButton->setEnabled(false);
    } else if (m_plcState.isJobActive()) {
        m_startButton->setStyleSheet(m_pauseSheet);
        set_enabled(true);
    } else {
        m_startButton->setStyleSheet(m_startSheet);
        set_enabled(false);
    }
}

void QorJobControl::process_connectionStateChanged(HController hc)
{
    QorWidgets::runGuarded(this, "QorJobControl::process_connectionStateChanged()", [&]() {
        QorPlcConsumerBase::process_connectionStateChanged(hc);
        init_styles();
        applyStandingSheets();
        set_enabled(hc != -1);
    });
}

void QorJobControl::log_text(QString)
{
    update();
}

void QorJobControl::job_start_clicked()
{
    QorWidgets::runGuarded(this, "QorJobControl::job_start_clicked()",
                           [&]() { QorWidgets::pressStart(m_controllerHandle, m_plcState, true); });
}

void QorJobControl::job_abort_clicked()
{
    // The buttons are disabled while there is no controller.
    QorWidgets::runGuarded(this, "QorJobControl::job_abort_clicked()", [&]() { JobAbort(m_controllerHandle); });
}

void QorJobControl::job_stop_clicked()
{
    QorWidgets::runGuarded(this, "QorJobControl::job_stop_clicked()", [&]() { JobStop(m_controllerHandle); });
}
