/*
 * Fixes the vertical orientation and replaces the window title set by QorIntSliderBase.
 */
#include "QorWidgets/classic/QorIntVerticalSlider.h"

QorIntVerticalSlider::QorIntVerticalSlider(QWidget* parent)
    : QorIntSliderBase(parent, Qt::Vertical, QStringLiteral("intslider_vslider"))
{
    setWindowTitle(QStringLiteral("QorIntVerticalSlider"));
}
