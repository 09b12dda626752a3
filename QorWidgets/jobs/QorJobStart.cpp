/*
 * Builds a one-button widget whose icon button starts a job through pressStart. A PLC state change
 * goes to the base class first and then enables the button only if m_plcState reports a ready job.
 * A click hands the controller handle and that same state on, inside runGuarded.
 */
#include "QorWidgets/jobs/QorJobStart.h"

#include "QorWidgets/jobs/JobButtonSupport.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

QorJobStart::QorJobStart(QWidget* parent)
    : QorPlcConsumerBase(parent)
    , m_layout(new QHBoxLayout(this))
{
    setWindowTitle(QStringLiteral("QorJobStart"));
    resize(200, 200);
    reset_proxy_name();
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_button = QorWidgets::addJobButton(this, m_layout, "job_start_btn");
    m_button->setMinimumSize(64, 64);
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_button->setIcon(QIcon(QStringLiteral(":/resources/images/JobStart.svg")));
    m_button->setIconSize(QSize(48, 48));
    // The slot is virtual, so an override in a derived class receives the click.
    connect(m_button, &QPushButton::clicked, this, &QorJobStart::job_start_clicked);
    // Has to follow addJobButton, because the override writes to m_button. The second tr()
    // argument is part of the translation lookup, so changing its wording detaches existing
    // translations.
    set_qor_tooltip(tr("Start job", "The tooltip for the QorJobStart button if the PLC state is readyForMarking"));
}

void QorJobStart::set_qor_tooltip(QString tooltip)
{
    QorPlcConsumerBase::set_qor_tooltip(tooltip);
    m_button->setToolTip(tooltip);
}

void QorJobStart::set_enabled(bool enabled)
{
    m_button->setEnabled(enabled);
}

void QorJobStart::process_internalPlcStateChanged()
{
    QorPlcConsumerBase::process_internalPlcStateChanged();
    set_enabled(m_plcState.isJobReady());
}

void QorJobStart::job_start_clicked()
{
    QorWidgets::runGuarded(this, "QorJobStart::job_start_clicked()",
                           [&]() { QorWidgets::pressStart(m_controllerHandle, m_plcState, false); });
}
