#pragma once

#include <QtPlugin>

// A view that zooms on request. The operations keep their order (the
// contract with plug-ins); the destructor comes first.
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
