#include "QorWidgets/jobs/QorJobLaserStatus.h"

#include "QorWidgets/jobs/StatusLampLabels.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

QorJobLaserStatus::QorJobLaserStatus(QWidget* parent)
    : QorPlcConsumerBase(parent)
    , m_layout(QorWidgets::makeStatusLayout(this))
    , m_lamp(QorWidgets::makeStatusLabel(this, "laser_status_led", QStringLiteral(":/LED_grey.png")))
    , m_icon(QorWidgets::makeStatusLabel(this, "laser_status_label", QStringLiteral(":/laser.png")))
{
    setWindowTitle(QStringLiteral("QorJobLaserStatus"));
    reset_proxy_name();
    m_layout->addWidget(m_icon);
    m_layout->addWidget(m_lamp);
    set_qor_tooltip(QString());
}

void QorJobLaserStatus::set_qor_tooltip(QString tooltip)
{
    QorPlcConsumerBase::set_qor_tooltip(tooltip);
    m_icon->setToolTip(tooltip);
    m_lamp->setToolTip(tooltip);
}

bool QorJobLaserStatus::isLaserIconVisible() const
{
    return !m_icon->isHidden();
}

void QorJobLaserStatus::setLaserIconVisible(bool visible)
{
    m_icon->setVisible(visible);
}

void QorJobLaserStatus::set_enabled(bool enabled)
{
    m_icon->setEnabled(enabled);
    m_lamp->setEnabled(enabled);
}

void QorJobLaserStatus::process_internalPlcStateChanged()
{
    QorPlcConsumerBase::process_internalPlcStateChanged();
    const bool green = !m_plcState.isJobReady() && !m_plcState.isDeviceFailure() && m_plcState.isJobActive();
    m_lamp->setPixmap(QPixmap(green ? QStringLiteral(":/LED_green.png") : QStringLiteral(":/LED_grey.png")));
}

void QorJobLaserStatus::process_connectionStateChanged(HController hc)
{
    QorWidgets::runGuarded(this, "QorJobLaserStatus::process_connectionStateChanged()", [&]() {
        QorPlcConsumerBase::process_connectionStateChanged(hc);
        set_enabled(hc != -1);
        if (hc != -1)
            process_internalPlcStateChanged();
    });
}

void QorJobLaserStatus::log_text(QString)
{
    update();
}
