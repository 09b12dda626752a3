#pragma once

#include <QtPlugin>

// Zooming of a view; the zoom actions forward to it.
class IZoomHandler
{
public:
    virtual ~IZoomHandler() = default;
    virtual void zoomIn() = 0;
    virtual void zoomOut() = 0;
    virtual void zoomToSelection() = 0;
    virtual void zoomToAllObjects() = 0;
    virtual void zoomToPage() = 0;
};

#define IZoomHandler_iid "telvor.widgets.IZoomHandler/1.0"
Q_DECLARE_INTERFACE(IZoomHandler, IZoomHandler_iid)
