/*
 * Computes where a window's frame should lie and moves it there, so that it ends up whole inside a
 * screen's available area. The rectangle functions fittedInto, ontoScreen and centredOver work on
 * plain values and touch no window; keepOnScreen, restoreGeometry and placeOverCentre collect the
 * frame and the screens, pass them through those functions and give the result to moveFrameTo.
 * Sizes are frame sizes, decorations included, until moveFrameTo turns them back into a client
 * size. No state is kept between calls.
 */
#include "Veltrano3/docks/WindowPlacement.h"

#include <QDataStream>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace WindowPlacement {

namespace {

// What QWidget::saveGeometry writes, versions 1 to 3.
struct SavedGeometry
{
    QRect frame;
    QRect normal;
    bool maximized = false;
    bool fullScreen = false;
};

bool readSavedGeometry(const QByteArray& data, SavedGeometry& saved)
{
    QDataStream stream(data);
    // The stream version decides how the two rectangles are decoded, and the fields must be read
    // in the order Qt wrote them. What versions 2 and 3 append after the full-screen byte stays
    // unread.
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0, minor = 0;
    qint32 screenNumber = 0;
    quint8 maximized = 0, fullScreen = 0;
    stream >> magic >> major >> minor >> saved.frame >> saved.normal >> screenNumber >> maximized >> fullScreen;
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB || major < 1 || major > 3)
        return false;
    saved.maximized = maximized != 0;
    saved.fullScreen = fullScreen != 0;
    return saved.frame.isValid() && saved.normal.isValid();
}

int overlap(const QRect& a, const QRect& b)
{
    const QRect common = a.intersected(b);
    return common.isValid() ? common.width() * common.height() : 0;
}

QRect primaryArea()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

// The frame's extra size around the client area; none before a window manager framed it.
QSize frameExtra(const QWidget* window)
{
    const QSize extra = window->frameGeometry().size() - window->size();
    return QSize(qMax(0, extra.width()), qMax(0, extra.height()));
}

void moveFrameTo(QWidget* window, const QRect& frame)
{
    // Resized only where needed: a window not shown yet keeps the size that showing gives it.
    const QSize extra = frameExtra(window);
    // resize() takes the client size, so the extra comes off again: a frame of 816 x 639 with 16 x
    // 39 around the client area gives 800 x 600.
    if (frame.size() != window->frameGeometry().size())
        window->resize(frame.size() - extra);
    // A window's position is that of its frame.
    window->move(frame.topLeft());
}

} // namespace

QRect fittedInto(const QRect& frame, const QRect& area)
{
    if (!area.isValid())
        return frame;
    // Shrinking comes first, because qBound needs a lower limit that is not above the upper one.
    // In an area from 0 that is 1920 wide, a frame 800 wide at 1500 is moved back to 1920 - 800 =
    // 1120.
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    fitted.moveLeft(qBound(area.left(), fitted.left(), area.left() + area.width() - fitted.width()));
    fitted.moveTop(qBound(area.top(), fitted.top(), area.top() + area.height() - fitted.height()));
    return fitted;
}

QRect ontoScreen(const QRect& frame, const QList<QRect>& areas, const QRect& fallback)
{
    QRect best;
    int most = 0;
    for (const QRect& area : areas) {
        const int shared = overlap(frame, area);
        // Strictly greater, so that of two areas sharing equally much the earlier one stays.
        if (shared > most) {
            most = shared;
            best = area;
        }
    }
    return fittedInto(frame, most > 0 ? best : fallback);
}

QRect centredOver(const QSize& size, const QRect& over, const QRect& area)
{
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(over.center());
    return fittedInto(frame, area);
}

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

bool wholeOnAScreen(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    for (const QRect& area : availableAreas())
        if (area.contains(frame))
            return true;
    return false;
}

void keepOnScreen(QWidget* window)
{
    if (!window)
        return;
    const QRect frame = window->frameGeometry();
    const QRect placed = ontoScreen(frame, availableAreas(), primaryArea());
    if (placed != frame)
        moveFrameTo(window, placed);
}

bool restoreGeometry(QWidget* window, const QByteArray& geometry)
{
    if (!window)
        return false;
    SavedGeometry saved;
    if (!readSavedGeometry(geometry, saved))
        return false;
    // Qt has to bring back these states itself, so the bytes go to its own restore and only the
    // resulting frame is corrected.
    if (saved.maximized || saved.fullScreen) {
        if (!window->restoreGeometry(geometry))
            return false;
        keepOnScreen(window);
        return true;
    }
    window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    // The frame as it was saved: its corner, the client size and the frame
    // around it that the window has now.
    const QRect frame(saved.frame.topLeft(), saved.normal.size() + frameExtra(window));
    // With a saved corner of (100, 50), a normal size of 800 x 600 and 16 x 39 around it now, the
    // frame asked for is 816 x 639 at that corner, and ontoScreen changes it only where it would
    // stick out.
    moveFrameTo(window, ontoScreen(frame, availableAreas(), primaryArea()));
    return true;
}

void placeOverCentre(QDockWidget* dock, QWidget* mainWindow)
{
    if (!dock || !dock->isFloating())
        return;
    QWidget* over = mainWindow;
    if (auto* main = qobject_cast<QMainWindow*>(mainWindow); main && main->centralWidget() &&
                                                             main->centralWidget()->isVisible())
        over = main->centralWidget();
    const QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : primaryArea();
    // Without a visible widget to centre over, the dock is centred in the screen's available area
    // instead.
    const QRect overArea =
        over && over->isVisible() ? QRect(over->mapToGlobal(QPoint(0, 0)), over->size()) : area;
    const QRect frame = centredOver(dock->frameGeometry().size(), overArea, area);
    if (frame != dock->frameGeometry())
        moveFrameTo(dock, frame);
}

} // namespace WindowPlacement
