#pragma once

#include "QorWidgets/consumers/PlcConsumerBase.h"

class QHBoxLayout;
class QPushButton;

// Starts the selected job while the PLC reports it ready; a press while a job
// runs stops it.
class QORWIDGETS_EXPORT QorJobStart : public QorPlcConsumerBase
{
    Q_OBJECT

public:
    explicit QorJobStart(QWidget* parent = nullptr);

    void set_qor_tooltip(QString tooltip) override;
    QPushButton* get_start_button() const { return m_button; }

public slots:
    void process_internalPlcStateChanged() override;
    virtual void job_start_clicked();

protected:
    void set_enabled(bool enabled);

private:
    QHBoxLayout* m_layout;
    QPushButton* m_button;
};
