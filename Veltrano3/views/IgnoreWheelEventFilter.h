#pragma once

#include <QEvent>
#include <QObject>

// Swallows wheel events, so that scrolling over a form does not change the
// value under the mouse.
class CIgnoreWheelEventFilter : public QObject
{
public:
    explicit CIgnoreWheelEventFilter(QObject* parent = nullptr) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel)
            return true;
        return QObject::eventFilter(watched, event);
    }
};
