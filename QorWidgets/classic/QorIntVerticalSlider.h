#pragma once

#include "QorWidgets/classic/QorIntSliderBase.h"

// A vertical slider with a spin box below it for one INT32 or INT64 node.
class QORWIDGETS_EXPORT QorIntVerticalSlider : public QorIntSliderBase
{
    Q_OBJECT
    Q_PROPERTY(QorNumericSliderBase::VertTicksAlign sliderTicksPosition READ verticalTicksPosition
                   WRITE setVerticalTicksPosition RESET resetTicksPosition)

public:
    explicit QorIntVerticalSlider(QWidget* parent = nullptr);
};
