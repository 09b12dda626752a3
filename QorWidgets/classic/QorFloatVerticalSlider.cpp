/*
 * Fixes the vertical orientation and the slider's name; QorFloatSliderBase supplies the behaviour.
 */
#include "QorWidgets/classic/QorFloatVerticalSlider.h"

QorFloatVerticalSlider::QorFloatVerticalSlider(QWidget* parent)
    : QorFloatSliderBase(parent, Qt::Vertical, QStringLiteral("floatslider_vslider"))
{
    setWindowTitle(QStringLiteral("QorFloatVerticalSlider"));
}
