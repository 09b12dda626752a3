#pragma once

#include "TLV_Common/graphics3d/Generic3DWindow.h"

class CVectorEditorViewWidget;

// The native 3D window of a vector editor view. The docks hold their views as
// widgets, so the view is a widget that embeds this window; the window hands
// its size, show, zoom and rotation decisions to the view.
class CVectorEditorWindow : public CGeneric3DWindow
{
    Q_OBJECT

public:
    explicit CVectorEditorWindow(CVectorEditorViewWidget* view);
    ~CVectorEditorWindow() override;

    // The base window's zoom step for a wheel or key delta.
    QPointF zoomDelta(int steps) { return viewDelta(steps, steps); }
    void forgetView() { m_view = nullptr; }

    // The base window's input handling and press state, for the view's
    // handlers that run around it.
    void baseKeyPressEvent(QKeyEvent* event) { CGeneric3DWindow::keyPressEvent(event); }
    void baseProcessMousePressEvent(QMouseEvent* event) { CGeneric3DWindow::processMousePressEvent(event); }
    void baseProcessMouseMoveEvent(QMouseEvent* event) { CGeneric3DWindow::processMouseMoveEvent(event); }
    void baseProcessMouseReleaseEvent(QMouseEvent* event) { CGeneric3DWindow::processMouseReleaseEvent(event); }
    Qt::MouseButtons pressButtons() const { return m_pressButtons; }
    // (-1, -1) while no button is held.
    QPoint pressPosition() const { return m_pressPos; }
    void resetPressPosition() { m_pressPos = QPoint(-1, -1); }
    QPoint lastMousePosition() const { return m_lastPos; }
    void setLastMousePosition(const QPoint& position) { m_lastPos = position; }
    QPoint releasePosition() const { return m_releasePos; }

protected:
    // Qt hands drags over the embedded window to the window, not to the
    // widget around it: they go on to the view.
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void zoom(int delta, QPoint position, bool animated) override;
    bool isSceneRoationEnabled() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void processMousePressEvent(QMouseEvent* event) override;
    void processMouseMoveEvent(QMouseEvent* event) override;
    void processMouseReleaseEvent(QMouseEvent* event) override;

private:
    CVectorEditorViewWidget* m_view;
};
