#pragma once

#include "QorWidgets/consumers/PlcConsumerBase.h"

class QHBoxLayout;
class QPushButton;

// Starts the job in teach-in (pilot) mode with the pen "usr.pens.pilot"; while
// teach-in runs the same button aborts it.
class QORWIDGETS_EXPORT QorJobTeachIn : public QorPlcConsumerBase
{
    Q_OBJECT
    Q_PROPERTY(bool scaledPixmap READ get_scaled_pixmap WRITE set_scaled_pixmap RESET reset_scaled_pixmap)

public:
    explicit QorJobTeachIn(QWidget* parent = nullptr);

    void set_qor_tooltip(QString tooltip) override;
    bool get_scaled_pixmap() const { return m_scaledPixmap; }
    // Takes effect with the next connection change.
    void set_scaled_pixmap(bool scaled);
    void reset_scaled_pixmap() { set_scaled_pixmap(false); }
    QPushButton* get_start_button() const { return m_button; }

public slots:
    void process_internalPlcStateChanged() override;
    void process_connectionStateChanged(HController hc) override;
    virtual void log_text(QString text);
    virtual void job_pilot_clicked();

protected:
    void set_enabled(bool enabled);
    bool has_pilot_pen();
    bool is_teach_in_active();
    QString PILOTBUTTON_CSS() const { return m_pilotSheet; }
    QString PAUSEBUTTON_CSS() const { return m_pauseSheet; }

private:
    void init_styles();

    bool m_scaledPixmap = false;
    QHBoxLayout* m_layout;
    QPushButton* m_button;
    QString m_pauseSheet;
    QString m_pilotSheet;
};
