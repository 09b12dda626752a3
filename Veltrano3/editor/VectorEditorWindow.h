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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void zoom(int delta, QPoint position, bool animated) override;
    bool isSceneRoationEnabled() override;

private:
    CVectorEditorViewWidget* m_view;
};
