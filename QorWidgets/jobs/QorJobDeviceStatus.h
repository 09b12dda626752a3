#pragma once

#include "QorWidgets/jobs/QorFixedImageStatus.h"

// The devices icon over a lamp: green while a job is ready or active without
// a device failure, grey otherwise.
class QORWIDGETS_EXPORT QorJobDeviceStatus : public QorFixedImageStatus
{
    Q_OBJECT
    Q_PROPERTY(bool deviceIconVisible READ isDeviceIconVisible WRITE setDeviceIconVisible
                   RESET resetDeviceIconVisible)

public:
    explicit QorJobDeviceStatus(QWidget* parent = nullptr);

    bool isDeviceIconVisible() const { return isIconVisible(); }
    void setDeviceIconVisible(bool visible) { setIconVisible(visible); }
    void resetDeviceIconVisible() { setIconVisible(true); }
    using QorFixedImageStatus::set_enabled;

protected:
    bool isLampGreen() const override;
};
