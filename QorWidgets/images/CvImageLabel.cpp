/*
 * Passes parent and flags on to QLabel and adds no state.
 */
#include "QorWidgets/images/CvImageLabel.h"

CCvImageLabel::CCvImageLabel(QWidget* parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
}
