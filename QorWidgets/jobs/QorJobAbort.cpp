#include "QorWidgets/jobs/QorJobAbort.h"

#include "QorWidgets/jobs/JobButtonSupport.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

QorJobAbort::QorJobAbort(QWidget* parent)
    : QorPlcConsumerBase(parent)
    , m_layout(new QHBoxLayout(this))
{
    setWindowTitle(QStringLiteral("QorJobAbort"));
    resize(200, 200);
    reset_proxy_name();
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_button = QorWidgets::addJobButton(this, m_layout, "job_abort_btn");
    m_button->setMinimumSize(64, 64);
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_button->setIcon(QIcon(QStringLiteral(":/resources/images/JobAbort.svg")));
    m_button->setIconSize(QSize(48, 48));
    connect(m_button, &QPushButton::clicked, this, &QorJobAbort::job_abort_clicked);
    set_qor_tooltip(tr("Abort job", "The tooltip for the QorJobAbort button"));
}

void QorJobAbort::set_qor_tooltip(QString tooltip)
{
    QorPlcConsumerBase::set_qor_tooltip(tooltip);
    m_button->setToolTip(tooltip);
}

void QorJobAbort::set_enabled(bool enabled)
{
    m_button->setEnabled(enabled);
}

void QorJobAbort::process_internalPlcStateChanged()
{
    QorPlcConsumerBase::process_internalPlcStateChanged();
    set_enabled(!m_plcState.isJobReady() && m_plcState.isJobActive());
}

void QorJobAbort::job_abort_clicked()
{
    QorWidgets::runGuarded(this, "QorJobAbort::job_abort_clicked()", [&]() {
        if (m_controllerHandle != -1)
            JobAbort(m_controllerHandle);
    });
}
