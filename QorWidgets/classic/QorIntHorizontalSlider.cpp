/*
 * Fixes orientation and slider name; QorIntSliderBase supplies the behaviour.
 */
#include "QorWidgets/classic/QorIntHorizontalSlider.h"

QorIntHorizontalSlider::QorIntHorizontalSlider(QWidget* parent)
    : QorIntSliderBase(parent, Qt::Horizontal, QStringLiteral("intslider_slider"))
{
}
