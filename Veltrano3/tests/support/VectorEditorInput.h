#pragma once

#include "Veltrano3/editor/VectorEditorViewWidget.h"
#include "Veltrano3/editor/VectorEditorWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>

// Mouse and key input sent to a vector editor view's window as the window
// system delivers it, with the buttons held during moves.
namespace VectorEditorInput {

inline void mouse(CVectorEditorViewWidget& view, QEvent::Type type, const QPoint& position, Qt::MouseButton button,
                  Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
{
    QWindow* window = view.window3D();
    QMouseEvent event(type, QPointF(position), QPointF(position), QPointF(window->mapToGlobal(position)), button,
                      held, modifiers);
    QCoreApplication::sendEvent(window, &event);
}

inline void press(CVectorEditorViewWidget& view, const QPoint& position, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(view, QEvent::MouseButtonPress, position, button, button, modifiers);
}

inline void move(CVectorEditorViewWidget& view, const QPoint& position, Qt::MouseButtons held = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(view, QEvent::MouseMove, position, Qt::NoButton, held, modifiers);
}

inline void release(CVectorEditorViewWidget& view, const QPoint& position, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(view, QEvent::MouseButtonRelease, position, button, Qt::NoButton, modifiers);
}

// Press and release at one place; then the queued reactions run.
inline void click(CVectorEditorViewWidget& view, const QPoint& position, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    press(view, position, button, modifiers);
    release(view, position, button, modifiers);
    QCoreApplication::processEvents();
}

// A drag through the points, pressed at the first and released at the last.
inline void drag(CVectorEditorViewWidget& view, std::initializer_list<QPoint> path,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint* point = path.begin();
    press(view, *point, Qt::LeftButton, modifiers);
    for (++point; point != path.end(); ++point)
        move(view, *point, Qt::LeftButton, modifiers);
    release(view, *(path.end() - 1), Qt::LeftButton, modifiers);
    QCoreApplication::processEvents();
}

inline void key(CVectorEditorViewWidget& view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(view.window3D(), &event);
    QCoreApplication::processEvents();
}

} // namespace VectorEditorInput
