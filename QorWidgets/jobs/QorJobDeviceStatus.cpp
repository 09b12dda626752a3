#include "QorWidgets/jobs/QorJobDeviceStatus.h"

QorJobDeviceStatus::QorJobDeviceStatus(QWidget* parent)
    : QorFixedImageStatus(parent, "QorJobDeviceStatus", "device_status_label", "device_status_led",
                          QStringLiteral(":/devices.png"))
{
}

bool QorJobDeviceStatus::isLampGreen() const
{
    if (m_plcState.isJobReady())
        return true;
    return !m_plcState.isDeviceFailure() && m_plcState.isJobActive();
}
