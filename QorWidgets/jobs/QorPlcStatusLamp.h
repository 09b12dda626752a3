/*
 * Declares a lamp widget that can be set to follow one of two statuses and caches the sheets for
 * each look.
 */
#pragma once

#include "QorWidgets/consumers/PlcConsumerBase.h"

class QLabel;
class QVBoxLayout;

// One skinned icon with its lamp, showing either the laser or the device
// status of the PLC state word.
class QORWIDGETS_EXPORT QorPlcStatusLamp : public QorPlcConsumerBase
{
    Q_OBJECT

public:
    // These values select a status and are not bit positions or masks in the PLC state word.
    enum PlcBit : qint32 { LaserStatus = 0, DeviceStatus = 1 };
    Q_ENUM(PlcBit)

private:
    // Despite its name, the property holds which status is shown, not the PLC state itself.
    Q_PROPERTY(PlcBit plcState READ get_plc_bit WRITE set_plc_bit RESET reset_plc_bit)

public:
    explicit QorPlcStatusLamp(QWidget* parent = nullptr);

    void set_qor_tooltip(QString tooltip) override;
    PlcBit get_plc_bit() const { return m_plcBit; }
    void set_plc_bit(PlcBit bit);
    // Uses the setter so that icon and lamp are redrawn for the laser status.
    void reset_plc_bit() { set_plc_bit(LaserStatus); }
    // The labels are children of this widget and are deleted with it; callers must not delete
    // them.
    QLabel* get_icon_label() const { return m_icon; }
    QLabel* get_lamp_label() const { return m_lamp; }

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_internalPlcStateChanged() override;
    virtual void log_text(QString text);

protected:
    void set_enabled(bool enabled);
    void update_tooltip() {}

private:
    void init_styles();
    void update_icon();
    void update_led();

    PlcBit m_plcBit = LaserStatus;
    QVBoxLayout* m_layout;
    QLabel* m_lamp;
    QLabel* m_icon;
    // The lamp and icon sheets hold the skin text or, where that is empty, the built-in one.
    QString m_greenLamp;
    QString m_redLamp;
    QString m_greyLamp;
    QString m_laserIcon;
    QString m_deviceIcon;
    // Skin texts exactly as read, before any fallback, so they can be empty.
    QString m_rawGreen;
    QString m_rawRed;
    QString m_rawYellow;
    QString m_rawGrey;
};
