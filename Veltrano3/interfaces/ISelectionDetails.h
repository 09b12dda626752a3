#pragma once

#include <QtPlugin>

// How many objects of a view can be and are selected.
class ISelectionDetails
{
public:
    virtual int selectableCount() = 0;
    virtual int selectedCount() = 0;

protected:
    ~ISelectionDetails() = default;
};

#define ISelectionDetails_iid "telvor.widgets.ISelectionDetails/1.0"
Q_DECLARE_INTERFACE(ISelectionDetails, ISelectionDetails_iid)
