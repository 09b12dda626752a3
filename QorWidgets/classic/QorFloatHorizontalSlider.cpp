/*
 * Fixes the float slider to horizontal orientation and names its slider.
 */
#include "QorWidgets/classic/QorFloatHorizontalSlider.h"

QorFloatHorizontalSlider::QorFloatHorizontalSlider(QWidget* parent)
    : QorFloatSliderBase(parent, Qt::Horizontal, QStringLiteral("floatslider_slider"))
{
}
