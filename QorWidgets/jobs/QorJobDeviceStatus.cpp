#include "QorWidgets/jobs/QorJobDeviceStatus.h"

#include "QorWidgets/jobs/StatusLampLabels.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

QorJobDeviceStatus::QorJobDeviceStatus(QWidget* parent)
    : QorPlcConsumerBase(parent)
    , m_layout(QorWidgets::makeStatusLayout(this))
    , m_icon(QorWidgets::makeStatusLabel(this, "device_status_label", QStringLiteral(":/devices.png")))
    , m_lamp(QorWidgets::makeStatusLabel(this, "device_status_led", QStringLiteral(":/LED_grey.png")))
{
    setWindowTitle(QStringLiteral("QorJobDeviceStatus"));
    reset_proxy_name();
    m_layout->addWidget(m_icon);
    m_layout->addWidget(m_lamp);
    set_qor_tooltip(QString());
}

void QorJobDeviceStatus::set_qor_tooltip(QString tooltip)
{
    QorPlcConsumerBase::set_qor_tooltip(tooltip);
    m_icon->setToolTip(tooltip);
    m_lamp->setToolTip(tooltip);
}

bool QorJobDeviceStatus::isDeviceIconVisible() const
{
    return !m_icon->isHidden();
}

void QorJobDeviceStatus::setDeviceIconVisible(bool visible)
{
    m_icon->setVisible(visible);
}

void QorJobDeviceStatus::set_enabled(bool enabled)
{
    m_icon->setEnabled(enabled);
    m_lamp->setEnabled(enabled);
}

void QorJobDeviceStatus::process_internalPlcStateChanged()
{
    QorPlcConsumerBase::process_internalPlcStateChanged();
    bool green = false;
    if (m_plcState.isJobReady())
        green = true;
    else if (m_plcState.isDeviceFailure())
        green = false;
    else
        green = m_plcState.isJobActive();
    m_lamp->setPixmap(QPixmap(green ? QStringLiteral(":/LED_green.png") : QStringLiteral(":/LED_grey.png")));
}

void QorJobDeviceStatus::process_connectionStateChanged(HController hc)
{
    QorWidgets::runGuarded(this, "QorJobDeviceStatus::process_connectionStateChanged()", [&]() {
        QorPlcConsumerBase::process_connectionStateChanged(hc);
        set_enabled(hc != -1);
        if (hc != -1)
            process_internalPlcStateChanged();
    });
}

void QorJobDeviceStatus::log_text(QString)
{
    update();
}
