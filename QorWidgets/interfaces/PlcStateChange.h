#pragma once

#include <QtPlugin>

// A widget that follows the controller's PLC state word.
class IPlcStateChange
{
public:
    virtual ~IPlcStateChange() = default;
    virtual void process_controllerPlcStateChanged(int ival) = 0;
};

#define IPlcStateChange_iid "telvor.widgets.IPlcStateChange/1.0"
Q_DECLARE_INTERFACE(IPlcStateChange, IPlcStateChange_iid)
