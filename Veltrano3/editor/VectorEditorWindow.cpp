/*
 * Passes a native window's drag, resize, show, zoom, key and mouse events to the view while m_view
 * is set. Once forgetView() has cleared it, key presses and mouse press, move and release fall
 * back to the base class, while zoom and double clicks are dropped. The view's handlers can reach
 * the base behaviour through the header's base methods, which name CGeneric3DWindow outright and
 * so do not loop back here.
 */
#include "Veltrano3/editor/VectorEditorWindow.h"

#include "Veltrano3/editor/VectorEditorViewWidget.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QResizeEvent>

CVectorEditorWindow::CVectorEditorWindow(CVectorEditorViewWidget* view) : CGeneric3DWindow(nullptr), m_view(view) { }

CVectorEditorWindow::~CVectorEditorWindow() = default;

bool CVectorEditorWindow::event(QEvent* event)
{
    if (m_view) {
        // The event type settles the class, so the static_casts need no check. A leave is consumed
        // without telling the view.
        switch (event->type()) {
        case QEvent::DragEnter:
            m_view->dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            return true;
        case QEvent::DragMove:
            m_view->dragMoveEvent(static_cast<QDragMoveEvent*>(event));
            return true;
        case QEvent::DragLeave:
            return true;
        case QEvent::Drop:
            m_view->dropEvent(static_cast<QDropEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return CGeneric3DWindow::event(event);
}

void CVectorEditorWindow::resizeEvent(QResizeEvent* event)
{
    // A collapsed dock gives an empty window; its aspect ratio would spoil
    // the lens for good.
    if (event->size().width() < 1 || event->size().height() < 1) {
        // An event of 300x0 goes to QWindow alone, so neither CGeneric3DWindow nor the view hears
        // of it; 300x1 takes the full path below.
        QWindow::resizeEvent(event);
        return;
    }
    // The base class goes first, so windowResized() runs after it has handled the new size.
    CGeneric3DWindow::resizeEvent(event);
    if (m_view)
        m_view->windowResized(event->size(), event->oldSize());
}

void CVectorEditorWindow::showEvent(QShowEvent* event)
{
    CGeneric3DWindow::showEvent(event);
    if (m_view)
        m_view->windowShown();
}

void CVectorEditorWindow::zoom(int delta, QPoint position, bool animated)
{
    if (m_view)
        m_view->zoom(delta, position, animated);
}

bool CVectorEditorWindow::isSceneRoationEnabled()
{
    return m_view && m_view->getViewMode() == ViewMode3D;
}

void CVectorEditorWindow::keyPressEvent(QKeyEvent* event)
{
    if (m_view)
        m_view->keyPressEvent(event);
    else
        CGeneric3DWindow::keyPressEvent(event);
}

void CVectorEditorWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_view)
        m_view->mouseDoubleClickEvent(event);
}

void CVectorEditorWindow::processMousePressEvent(QMouseEvent* event)
{
    if (m_view)
        m_view->processMousePressEvent(event);
    else
        CGeneric3DWindow::processMousePressEvent(event);
}

void CVectorEditorWindow::processMouseMoveEvent(QMouseEvent* event)
{
    if (m_view)
        m_view->processMouseMoveEvent(event);
    else
        CGeneric3DWindow::processMouseMoveEvent(event);
}

void CVectorEditorWindow::processMouseReleaseEvent(QMouseEvent* event)
{
    if (m_view)
        m_view->processMouseReleaseEvent(event);
    else
        CGeneric3DWindow::processMouseReleaseEvent(event);
}
