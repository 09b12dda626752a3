#pragma once

#include "TLV_Common/graphics3d/Box3D.h"

#include <QtPlugin>

// The world-space box of a selection. The operations keep their order.
class ISelectionBoundsrect
{
public:
    // An empty box when nothing is selected.
    virtual CBox3D selectionBounds() = 0;
    // The next selectionBounds computes the box again.
    virtual void invalidateSelectionBounds() = 0;

protected:
    ~ISelectionBoundsrect() = default;
};

#define ISelectionBoundsrect_iid "telvor.widgets.ISelectionBoundsrect/1.0"
Q_DECLARE_INTERFACE(ISelectionBoundsrect, ISelectionBoundsrect_iid)
