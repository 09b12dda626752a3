#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

class QDockWidget;
class QWidget;

// Where the program's windows open and come back: on a screen, whole.
namespace WindowPlacement {

// The frame moved (and, where larger than the area, shrunk) so that it lies
// whole inside `area`.
QRect fittedInto(const QRect& frame, const QRect& area);

// The frame on the first of `areas` that it overlaps most, whole; on
// `fallback` when it overlaps none of them.
QRect ontoScreen(const QRect& frame, const QList<QRect>& areas, const QRect& fallback);

// The frame of `size` centred over `over` and then fitted into `area`.
QRect centredOver(const QSize& size, const QRect& over, const QRect& area);

// The available areas of the screens the application has.
QList<QRect> availableAreas();

// Whether the window's frame lies whole inside the available area of one screen.
bool wholeOnAScreen(const QWidget* window);

// Brings a top-level window whole onto the screen it overlaps most, or
// onto the primary screen when it overlaps none.
void keepOnScreen(QWidget* window);

// Restores a geometry written by QWidget::saveGeometry: a normal window
// comes back with the frame exactly where it was and the size it had, whole
// on a screen. Qt's own restore shifts a window near the top of the screen
// down by a title bar's height each time, which without a window manager
// adds up run after run. False for data that is no such geometry.
bool restoreGeometry(QWidget* window, const QByteArray& geometry);

// Opens a floating dock over the central area of `mainWindow` (its central
// widget when it has one), whole on the main window's screen.
void placeOverCentre(QDockWidget* dock, QWidget* mainWindow);

} // namespace WindowPlacement
