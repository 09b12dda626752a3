#pragma once

#include "QorWidgets/classic/QorIntSliderBase.h"

// A vertical slider with a spin box below it for one INT32 or INT64 node.
class QORWIDGETS_EXPORT QorIntVerticalSlider : public QorIntSliderBase
{
    Q_OBJECT
    Q_PROPERTY(VertTicksAlign sliderTicksPosition READ verticalTicksPosition WRITE setVerticalTicksPosition
                   RESET resetTicksPosition)

public:
    enum VertTicksAlign { NoTicks = QSlider::NoTicks, TicksLeft = QSlider::TicksLeft,
                          TicksRight = QSlider::TicksRight, TicksBothSides = QSlider::TicksBothSides };
    Q_ENUM(VertTicksAlign)

    explicit QorIntVerticalSlider(QWidget* parent = nullptr);

    VertTicksAlign verticalTicksPosition() const { return VertTicksAlign(ticksPosition()); }
    void setVerticalTicksPosition(VertTicksAlign position) { setTicksPosition(HorzTicksAlign(position)); }
};
