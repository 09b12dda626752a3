#pragma once

#include "QorWidgets/consumers/PlcConsumerBase.h"

class QLabel;
class QVBoxLayout;

// The devices icon over a lamp: green while a job is ready or active without
// a device failure, grey otherwise.
class QORWIDGETS_EXPORT QorJobDeviceStatus : public QorPlcConsumerBase
{
    Q_OBJECT
    Q_PROPERTY(bool deviceIconVisible READ isDeviceIconVisible WRITE setDeviceIconVisible
                   RESET resetDeviceIconVisible)

public:
    explicit QorJobDeviceStatus(QWidget* parent = nullptr);

    void set_qor_tooltip(QString tooltip) override;
    bool isDeviceIconVisible() const;
    void setDeviceIconVisible(bool visible);
    void resetDeviceIconVisible() { setDeviceIconVisible(true); }
    QLabel* get_icon_label() const { return m_icon; }
    QLabel* get_lamp_label() const { return m_lamp; }
    void set_enabled(bool enabled);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_internalPlcStateChanged() override;
    virtual void log_text(QString text);

private:
    QVBoxLayout* m_layout;
    QLabel* m_icon;
    QLabel* m_lamp;
};
