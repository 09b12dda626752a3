#include "QorWidgets/jobs/QorJobAbortClassic.h"

#include "QorWidgets/jobs/JobButtonSupport.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QHBoxLayout>
#include <QPushButton>

using QorWidgets::JobSheet;

QorJobAbortClassic::QorJobAbortClassic(QWidget* parent)
    : QorPlcConsumerBase(parent)
    , m_layout(new QHBoxLayout(this))
    , m_abortSheet(QorWidgets::jobButtonSheet(JobSheet::Abort, false))
{
    setWindowTitle(QStringLiteral("QorJobAbortClassic"));
    resize(200, 200);
    reset_proxy_name();
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_button = QorWidgets::addJobButton(this, m_layout, "job_abort_btn");
    m_button->setMinimumSize(64, 64);
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_button->setStyleSheet(m_abortSheet);
    connect(m_button, &QPushButton::clicked, this, &QorJobAbortClassic::job_abort_clicked);
    set_qor_tooltip(tr("Abort job", "The tooltip for the QorJobAbortClassic button"));
}

void QorJobAbortClassic::set_qor_tooltip(QString tooltip)
{
    QorPlcConsumerBase::set_qor_tooltip(tooltip);
    m_button->setToolTip(tooltip);
}

void QorJobAbortClassic::set_scaled_pixmap(bool scaled)
{
    m_scaledPixmap = scaled;
    m_abortSheet = QorWidgets::jobButtonSheet(JobSheet::Abort, scaled);
    m_button->setStyleSheet(m_abortSheet);
}

void QorJobAbortClassic::set_enabled(bool enabled)
{
    m_button->setEnabled(enabled);
}

void QorJobAbortClassic::process_internalPlcStateChanged()
{
    QorPlcConsumerBase::process_internalPlcStateChanged();
    set_enabled(!m_plcState.isJobReady() && m_plcState.isJobActive());
}

void QorJobAbortClassic::log_text(QString)
{
    update();
}

void QorJobAbortClassic::job_abort_clicked()
{
    QorWidgets::runGuarded(this, "QorJobAbortClassic::job_abort_clicked()", [&]() {
        if (m_controllerHandle != -1)
            JobAbort(m_controllerHandle);
    });
}
