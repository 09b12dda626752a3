#pragma once

#include <QtPlugin>

// What the selection actions may do in a view.
class ISelectionPermissions
{
public:
    virtual ~ISelectionPermissions() = default;
    virtual bool canSelectAll() = 0;
    virtual bool canDeselectAll() = 0;
    virtual bool canInvertSelection() = 0;
    virtual bool canSelectNext() = 0;
    virtual bool canSelectPrevious() = 0;
    virtual bool canDeleteSelection() = 0;
};

#define ISelectionPermissions_iid "telvor.widgets.ISelectionPermissions/1.0"
Q_DECLARE_INTERFACE(ISelectionPermissions, ISelectionPermissions_iid)
