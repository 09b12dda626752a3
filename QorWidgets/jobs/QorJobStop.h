/*
 * Declares a stop button widget that follows both the PLC state and the controller connection.
 */
#pragma once

#include "QorWidgets/consumers/PlcConsumerBase.h"

class QHBoxLayout;
class QPushButton;

// Stops the marking; enabled while a job runs or the devices fail.
class QORWIDGETS_EXPORT QorJobStop : public QorPlcConsumerBase
{
    Q_OBJECT
    Q_PROPERTY(bool scaledPixmap READ get_scaled_pixmap WRITE set_scaled_pixmap RESET reset_scaled_pixmap)

public:
    explicit QorJobStop(QWidget* parent = nullptr);

    // Needs m_button, so the constructor calls it only after creating the button.
    void set_qor_tooltip(QString tooltip) override;
    bool get_scaled_pixmap() const { return m_scaledPixmap; }
    // Takes effect with the next connection change.
    void set_scaled_pixmap(bool scaled);
    void reset_scaled_pixmap() { set_scaled_pixmap(false); }
    QPushButton* get_stop_button() const { return m_button; }

public slots:
    void process_internalPlcStateChanged() override;
    // Rebuilds the style sheet, which is where a changed scaledPixmap flag reaches the button.
    void process_connectionStateChanged(HController hc) override;
    virtual void log_text(QString text);
    virtual void job_stop_clicked();

protected:
    void set_enabled(bool enabled);
    // Returns the sheet as last built by init_styles(), which may still reflect the earlier
    // scaling flag.
    QString STOPBUTTON_CSS() const { return m_stopSheet; }

private:
    void init_styles();

    bool m_scaledPixmap = false;
    QHBoxLayout* m_layout;
    QPushButton* m_button;
    // Filled by init_styles() from m_scaledPixmap; empty until the constructor has called it.
    QString m_stopSheet;
};
