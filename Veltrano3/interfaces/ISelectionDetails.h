#pragma once

#include <QtPlugin>

// How many objects of a view can be, are and lie marked under the mouse, and
// what the last press did to the selection. The operations keep their order.
class ISelectionDetails
{
public:
    virtual int selectableCount() = 0;
    virtual int selectedCount() = 0;
    virtual int markedObjectCount() = 0;
    // The selected object's position in the selectable list when exactly one
    // is selected; otherwise -1.
    virtual int selectedObjectIndex() = 0;
    // An object under the mouse ray is selected (a press there drags the
    // selection).
    virtual bool isMarkedObjectSelected() = 0;
    virtual bool selectionChangedOnPress() = 0;

protected:
    ~ISelectionDetails() = default;
};

#define ISelectionDetails_iid "telvor.widgets.ISelectionDetails/1.0"
Q_DECLARE_INTERFACE(ISelectionDetails, ISelectionDetails_iid)
