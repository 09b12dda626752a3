#pragma once

#include "QorWidgets/classic/QorIntSliderBase.h"

// A horizontal slider with a spin box for one INT32 or INT64 node.
class QORWIDGETS_EXPORT QorIntHorizontalSlider : public QorIntSliderBase
{
    Q_OBJECT

public:
    explicit QorIntHorizontalSlider(QWidget* parent = nullptr);
};
