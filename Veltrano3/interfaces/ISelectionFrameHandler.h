#pragma once

#include <QtPlugin>

class CFrustum;
class QRectF;

// Selection by a rubber band: a rectangle in world x/y of the 2D top view, or
// the frustum under the band in 3D. The operations keep their order.
class ISelectionFrameHandler
{
public:
    virtual ~ISelectionFrameHandler() = default;
    virtual void selectInRect(const QRectF& rect) = 0;
    virtual void deselectInRect(const QRectF& rect) = 0;
    virtual void extendInRect(const QRectF& rect) = 0;
    virtual void toggleInRect(const QRectF& rect) = 0;
    virtual void selectInFrustum(const CFrustum& frustum) = 0;
    virtual void deselectInFrustum(const CFrustum& frustum) = 0;
    virtual void extendInFrustum(const CFrustum& frustum) = 0;
    virtual void toggleInFrustum(const CFrustum& frustum) = 0;
};

#define ISelectionFrameHandler_iid "telvor.widgets.ISelectionFrameHandler/1.0"
Q_DECLARE_INTERFACE(ISelectionFrameHandler, ISelectionFrameHandler_iid)
