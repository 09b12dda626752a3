#pragma once

#include <QtPlugin>

// Whether a view is locked to what it shows. Objects that answer it announce
// changes with their signal viewLockStateChanged(bool).
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class ILockView
{
public:
    virtual bool isViewLocked() const = 0;
    virtual void setViewLocked(bool locked) = 0;

    virtual ~ILockView() = default;
};

#define ILockView_iid "telvor.widgets.ILockView/1.0"
Q_DECLARE_INTERFACE(ILockView, ILockView_iid)
