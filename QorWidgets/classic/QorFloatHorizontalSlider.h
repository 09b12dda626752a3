#pragma once

#include "QorWidgets/classic/QorFloatSliderBase.h"

// A horizontal slider with a spin box for one REAL32 or REAL64 node.
class QORWIDGETS_EXPORT QorFloatHorizontalSlider : public QorFloatSliderBase
{
    Q_OBJECT

public:
    explicit QorFloatHorizontalSlider(QWidget* parent = nullptr);
};
