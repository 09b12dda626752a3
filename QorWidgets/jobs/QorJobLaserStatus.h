#pragma once

#include "QorWidgets/jobs/QorFixedImageStatus.h"

// The laser icon over a lamp: green only while a job runs with neither ready
// nor failure set.
class QORWIDGETS_EXPORT QorJobLaserStatus : public QorFixedImageStatus
{
    Q_OBJECT
    Q_PROPERTY(bool laserIconVisible READ isLaserIconVisible WRITE setLaserIconVisible RESET resetLaserIconVisible)

public:
    explicit QorJobLaserStatus(QWidget* parent = nullptr);

    bool isLaserIconVisible() const { return isIconVisible(); }
    void setLaserIconVisible(bool visible) { setIconVisible(visible); }
    void resetLaserIconVisible() { setIconVisible(true); }

protected:
    bool isLampGreen() const override;
};
