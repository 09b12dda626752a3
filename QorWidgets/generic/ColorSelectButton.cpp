#include "QorWidgets/generic/ColorSelectButton.h"

CColorSelectButton::CColorSelectButton(QWidget* parent)
    : CGenericColorSelectButton(parent)
{
}

CColorSelectButton::~CColorSelectButton() = default;
