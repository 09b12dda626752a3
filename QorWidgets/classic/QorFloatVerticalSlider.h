#pragma once

#include "QorWidgets/classic/QorFloatSliderBase.h"

// A vertical slider with a spin box below it for one REAL32 or REAL64 node.
class QORWIDGETS_EXPORT QorFloatVerticalSlider : public QorFloatSliderBase
{
    Q_OBJECT
    Q_PROPERTY(QorNumericSliderBase::VertTicksAlign sliderTicksPosition READ verticalTicksPosition
                   WRITE setVerticalTicksPosition RESET resetTicksPosition)

public:
    explicit QorFloatVerticalSlider(QWidget* parent = nullptr);
};
