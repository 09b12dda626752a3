#pragma once

#include "QorWidgets/consumers/PlcConsumerBase.h"

class QHBoxLayout;
class QPushButton;

// Aborts the running job; enabled while a job is active and none is ready.
class QORWIDGETS_EXPORT QorJobAbort : public QorPlcConsumerBase
{
    Q_OBJECT

public:
    explicit QorJobAbort(QWidget* parent = nullptr);

    void set_qor_tooltip(QString tooltip) override;
    QPushButton* get_abort_button() const { return m_button; }

public slots:
    void process_internalPlcStateChanged() override;
    virtual void job_abort_clicked();

protected:
    void set_enabled(bool enabled);

private:
    QHBoxLayout* m_layout;
    QPushButton* m_button;
};
