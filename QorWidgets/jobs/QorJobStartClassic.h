/*
 * Declares a start button widget whose scaledPixmap property chooses which form of the style sheet
 * the button wears.
 */
#pragma once

#include "QorWidgets/consumers/PlcConsumerBase.h"

class QHBoxLayout;
class QPushButton;

// The skinned start button: starts a ready job, stops a running one.
class QORWIDGETS_EXPORT QorJobStartClassic : public QorPlcConsumerBase
{
    Q_OBJECT
    Q_PROPERTY(bool scaledPixmap READ get_scaled_pixmap WRITE set_scaled_pixmap RESET reset_scaled_pixmap)

public:
    explicit QorJobStartClassic(QWidget* parent = nullptr);

    void set_qor_tooltip(QString tooltip) override;
    bool get_scaled_pixmap() const { return m_scaledPixmap; }
    void set_scaled_pixmap(bool scaled);
    // Goes through the setter so that the button is restyled too; resetting the field alone would
    // change nothing on screen.
    void reset_scaled_pixmap() { set_scaled_pixmap(false); }
    QPushButton* get_start_button() const { return m_button; }

public slots:
    void process_internalPlcStateChanged() override;
    virtual void log_text(QString text);
    virtual void job_start_clicked();

protected:
    void set_enabled(bool enabled);
    void setStartTooltip() {}

private:
    bool m_scaledPixmap = false;
    QHBoxLayout* m_layout;
    // Set in the constructor body, not in the initializer list, so nothing before addJobButton may
    // use it.
    QPushButton* m_button;
    // Matches m_scaledPixmap: the constructor builds it with false, the setter with the new flag.
    QString m_startSheet;
};
