#pragma once

#include "QorWidgets/classic/QorFloatSliderBase.h"

// A vertical slider with a spin box below it for one REAL32 or REAL64 node.
class QORWIDGETS_EXPORT QorFloatVerticalSlider : public QorFloatSliderBase
{
    Q_OBJECT
    Q_PROPERTY(VertTicksAlign sliderTicksPosition READ verticalTicksPosition WRITE setVerticalTicksPosition
                   RESET resetTicksPosition)

public:
    enum VertTicksAlign { NoTicks = QSlider::NoTicks, TicksLeft = QSlider::TicksLeft,
                          TicksRight = QSlider::TicksRight, TicksBothSides = QSlider::TicksBothSides };
    Q_ENUM(VertTicksAlign)

    explicit QorFloatVerticalSlider(QWidget* parent = nullptr);

    VertTicksAlign verticalTicksPosition() const { return VertTicksAlign(ticksPosition()); }
    void setVerticalTicksPosition(VertTicksAlign position) { setTicksPosition(HorzTicksAlign(position)); }
};
