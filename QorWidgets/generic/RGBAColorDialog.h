#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QColor>
#include <QDialog>

class QDoubleSpinBox;
class QFrame;
class QSpinBox;

// Edits the four channels of a colour in per cent, each in a double spin box
// (dsp_red, dsp_green, dsp_blue, dsp_alpha) and an integer control, with a
// preview frame.
class QORWIDGETS_EXPORT CRGBAColorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CRGBAColorDialog(QWidget* parent = nullptr);
    ~CRGBAColorDialog() override;

    QColor getColor() const { return m_color; }
    void setColor(const QColor& color);

private slots:
    void on_dsp_red_valueChanged();
    void on_dsp_green_valueChanged();
    void on_dsp_blue_valueChanged();
    void on_dsp_alpha_valueChanged();

private:
    enum Channel { Red, Green, Blue, Alpha, ChannelCount };
    static double channelOf(const QColor& color, int channel);
    static void setChannel(QColor& color, int channel, double value);
    void channelChanged(int channel);
    void syncControls();

    QColor m_color;
    QDoubleSpinBox* m_percent[ChannelCount] = {};
    QSpinBox* m_integer[ChannelCount] = {};
    QFrame* m_preview = nullptr;
};
