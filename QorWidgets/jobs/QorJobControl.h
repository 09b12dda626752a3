#pragma once

#include "QorWidgets/consumers/PlcConsumerBase.h"

class QHBoxLayout;
class QPushButton;

// Start/pause, abort and stop in one row. While a job runs the start button
// shows the pause face and aborts the job.
class QORWIDGETS_EXPORT QorJobControl : public QorPlcConsumerBase
{
    Q_OBJECT
    Q_PROPERTY(bool stopButtonVisible READ get_stop_button_visible WRITE set_stop_button_visible
                   RESET reset_stop_button_visible)
    Q_PROPERTY(bool abortButtonVisible READ get_abort_button_visible WRITE set_abort_button_visible
                   RESET reset_abort_button_visible)
    Q_PROPERTY(bool startButtonVisible READ get_start_button_visible WRITE set_start_button_visible
                   RESET reset_start_button_visible)

public:
    explicit QorJobControl(QWidget* parent = nullptr);

    void set_qor_tooltip(QString tooltip) override;
    bool get_stop_button_visible() const { return m_stopVisible; }
    void set_stop_button_visible(bool visible);
    void reset_stop_button_visible() { set_stop_button_visible(true); }
    bool get_abort_button_visible() const { return m_abortVisible; }
    void set_abort_button_visible(bool visible);
    void reset_abort_button_visible() { set_abort_button_visible(true); }
    bool get_start_button_visible() const { return m_startVisible; }
    void set_start_button_visible(bool visible);
    void reset_start_button_visible() { set_start_button_visible(true); }

    QPushButton* get_start_button() const { return m_startButton; }
    QPushButton* get_abort_button() const { return m_abortButton; }
    QPushButton* get_stop_button() const { return m_stopButton; }

public slots:
    void process_internalPlcStateChanged() override;
    void process_connectionStateChanged(HController hc) override;
    virtual void log_text(QString text);
    virtual void job_start_clicked();
    virtual void job_abort_clicked();
    virtual void job_stop_clicked();

protected:
    void set_enabled(bool enabled);

private:
    void init_styles();
    void applyStandingSheets();

    bool m_startVisible = true;
    bool m_stopVisible = true;
    bool m_abortVisible = true;
    QHBoxLayout* m_layout;
    QPushButton* m_startButton;
    QPushButton* m_abortButton;
    QPushButton* m_stopButton;
    QString m_startSheet;
    QString m_pauseSheet;
    QString m_stopSheet;
    QString m_abortSheet;
};
