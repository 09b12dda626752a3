#pragma once

#include <QtPlugin>

class CFrustum;

// A 3D view that keeps the frustum of its content camera current.
class IViewFrustum
{
public:
    virtual ~IViewFrustum() = default;
    virtual CFrustum* getViewFrustum() = 0;
};

#define IViewFrustum_iid "telvor.widgets.IViewFrustum/1.0"
Q_DECLARE_INTERFACE(IViewFrustum, IViewFrustum_iid)
