#pragma once
// Where a dock that opens floating lies: whole on the main window's screen and
// over the middle of what the screen shows of the central area (of the screen
// while the main window is hidden); one whose minimum is wider than the screen
// from the screen's left edge.
#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace FloatingPlacement {

inline ::testing::AssertionResult overTheCentralArea(const QWidget* dock, const QMainWindow* window)
{
    if (!dock || !window || !window->centralWidget() || !window->screen())
        return ::testing::AssertionFailure() << "no dock, or no main window with a central widget";
    const QWidget* central = window->centralWidget();
    const QRect screen = window->screen()->availableGeometry();
    const QRect area =
        window->isVisible() ? QRect(central->mapToGlobal(QPoint(0, 0)), central->size()) & screen : screen;
    const QRect frame = dock->frameGeometry();
    const bool whole = screen.contains(frame) || (frame.width() > screen.width() && frame.left() == screen.left() &&
                                                  frame.top() >= screen.top() && frame.bottom() <= screen.bottom());
    if (whole && (frame.contains(area.center()) || frame.width() > screen.width()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                         << frame.height() << ", central area " << area.x() << "," << area.y()
                                         << " " << area.width() << "x" << area.height();
}

} // namespace FloatingPlacement
