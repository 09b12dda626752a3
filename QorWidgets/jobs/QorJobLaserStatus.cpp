#include "QorWidgets/jobs/QorJobLaserStatus.h"

QorJobLaserStatus::QorJobLaserStatus(QWidget* parent)
    : QorFixedImageStatus(parent, "QorJobLaserStatus", "laser_status_label", "laser_status_led",
                          QStringLiteral(":/laser.png"))
{
}

bool QorJobLaserStatus::isLampGreen() const
{
    return !m_plcState.isJobReady() && !m_plcState.isDeviceFailure() && m_plcState.isJobActive();
}
