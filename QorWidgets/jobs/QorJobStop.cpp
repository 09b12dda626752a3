/*
 * Builds a button that sends JobStop for the current controller. Two inputs decide whether it can
 * be pressed: a connection change enables it for any handle other than -1, and each PLC state
 * change then decides again from the state flags. The style sheet is built once in the constructor
 * and again on each connection change.
 */
#include "QorWidgets/jobs/QorJobStop.h"

#include "QorWidgets/jobs/JobButtonSupport.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QHBoxLayout>
#include <QPushButton>

QorJobStop::QorJobStop(QWidget* parent)
    : QorPlcConsumerBase(parent)
    , m_layout(new QHBoxLayout(this))
{
    setWindowTitle(QStringLiteral("QorJobStop"));
    resize(200, 200);
    reset_proxy_name();
    // Must come before setStyleSheet below, which would otherwise apply an empty sheet.
    init_styles();
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_button = QorWidgets::addJobButton(this, m_layout, "job_stop_btn");
    m_button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_button->setStyleSheet(m_stopSheet);
    connect(m_button, &QPushButton::clicked, this, &QorJobStop::job_stop_clicked);
    set_qor_tooltip(tr("Stop marking", "The tooltip for the QorJobAbort button"));
}

// Only fills the string and leaves the button alone, so it can run before the button exists;
// callers apply the sheet themselves.
void QorJobStop::init_styles()
{
    m_stopSheet = QorWidgets::jobButtonSheet(QorWidgets::JobSheet::Stop, m_scaledPixmap);
}

void QorJobStop::set_qor_tooltip(QString tooltip)
{
    QorPlcConsumerBase::set_qor_tooltip(tooltip);
    m_button->setToolTip(tooltip);
}

void QorJobStop::set_scaled_pixmap(bool scaled)
{
    m_scaledPixmap = scaled;
    m_button->setStyleSheet(m_stopSheet);
}

void QorJobStop::set_enabled(bool enabled)
{
    m_button->setEnabled(enabled);
}

void QorJobStop::process_internalPlcStateChanged()
{
    QorPlcConsumerBase::process_internalPlcStateChanged();
    // A ready job is tested first and outweighs the other flags: ready together with active leaves
    // the button disabled, active alone enables it.
    if (m_plcState.isJobReady())
        set_enabled(false);
    else
        set_enabled(m_plcState.isDeviceFailure() || m_plcState.isJobActive());
}

void QorJobStop::process_connectionStateChanged(HController hc)
{
    QorWidgets::runGuarded(this, "QorJobStop::process_connectionStateChanged()", [&]() {
        QorPlcConsumerBase::process_connectionStateChanged(hc);
        init_styles();
        m_button->setStyleSheet(m_stopSheet);
        // The handle -1 stands for no controller. This setting holds until the next PLC state
        // change.
        set_enabled(hc != -1);
    });
}

void QorJobStop::log_text(QString)
{
    update();
}

void QorJobStop::job_stop_clicked()
{
    // The button is disabled while there is no controller.
    QorWidgets::runGuarded(this, "QorJobStop::job_stop_clicked()", [&]() { JobStop(m_controllerHandle); });
}
