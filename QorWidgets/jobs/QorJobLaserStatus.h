#pragma once

#include "QorWidgets/consumers/PlcConsumerBase.h"

class QLabel;
class QVBoxLayout;

// A lamp over the laser icon: green only while a job runs with neither ready
// nor failure set.
class QORWIDGETS_EXPORT QorJobLaserStatus : public QorPlcConsumerBase
{
    Q_OBJECT
    Q_PROPERTY(bool laserIconVisible READ isLaserIconVisible WRITE setLaserIconVisible RESET resetLaserIconVisible)

public:
    explicit QorJobLaserStatus(QWidget* parent = nullptr);

    void set_qor_tooltip(QString tooltip) override;
    bool isLaserIconVisible() const;
    void setLaserIconVisible(bool visible);
    void resetLaserIconVisible() { setLaserIconVisible(true); }
    QLabel* get_icon_label() const { return m_icon; }
    QLabel* get_lamp_label() const { return m_lamp; }

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_internalPlcStateChanged() override;
    virtual void log_text(QString text);

protected:
    void set_enabled(bool enabled);

private:
    QVBoxLayout* m_layout;
    QLabel* m_lamp;
    QLabel* m_icon;
};
