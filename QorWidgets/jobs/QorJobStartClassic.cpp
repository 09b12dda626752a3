/*
 * Builds a start button whose look comes from a style sheet. The sheet text is made before the
 * button exists and made anew whenever the scaling flag is set. PLC state changes enable or
 * disable the button, and a click hands the controller handle and the PLC state to pressStart.
 */
#include "QorWidgets/jobs/QorJobStartClassic.h"

#include "QorWidgets/jobs/JobButtonSupport.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QHBoxLayout>
#include <QPushButton>

using QorWidgets::JobSheet;

QorJobStartClassic::QorJobStartClassic(QWidget* parent)
    : QorPlcConsumerBase(parent)
    , m_layout(new QHBoxLayout(this))
    , m_startSheet(QorWidgets::jobButtonSheet(JobSheet::Start, false))
{
    setWindowTitle(QStringLiteral("QorJobStartClassic"));
    resize(200, 200);
    reset_proxy_name();
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_button = QorWidgets::addJobButton(this, m_layout, "job_start_btn");
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_button->setStyleSheet(m_startSheet);
    connect(m_button, &QPushButton::clicked, this, &QorJobStartClassic::job_start_clicked);
    set_qor_tooltip(
        tr("Start job", "The tooltip for the QorJobStartClassic button if the PLC state is readyForMarking"));
}

void QorJobStartClassic::set_qor_tooltip(QString tooltip)
{
    QorPlcConsumerBase::set_qor_tooltip(tooltip);
    m_button->setToolTip(tooltip);
}

// The scaling is part of the sheet text, so the sheet is rebuilt and applied at once; storing the
// flag alone would leave the button as it was.
void QorJobStartClassic::set_scaled_pixmap(bool scaled)
{
    m_scaledPixmap = scaled;
    m_startSheet = QorWidgets::jobButtonSheet(JobSheet::Start, scaled);
    m_button->setStyleSheet(m_startSheet);
}

void QorJobStartClassic::set_enabled(bool enabled)
{
    m_button->setEnabled(enabled);
}

void QorJobStartClassic::process_internalPlcStateChanged()
{
    // The base handler runs first, so the ready check sees m_plcState as the base leaves it.
    QorPlcConsumerBase::process_internalPlcStateChanged();
    set_enabled(m_plcState.isJobReady());
}

// The text itself is dropped; update() only queues a repaint.
void QorJobStartClassic::log_text(QString)
{
    update();
}

void QorJobStartClassic::job_start_clicked()
{
    QorWidgets::runGuarded(this, "QorJobStartClassic::job_start_clicked()",
                           [&]() { QorWidgets::pressStart(m_controllerHandle, m_plcState, false); });
}
