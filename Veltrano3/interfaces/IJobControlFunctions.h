#pragma once

#include <QtPlugin>

// The main window's fixed job-control dock: created on demand and put back
// above the navigator after a layout was restored.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IJobControlFunctions
{
public:
    virtual void createJobControlDock() = 0;
    virtual void placeJobControlDock() = 0;
    virtual ~IJobControlFunctions() = default;
};

#define IJobControlFunctions_iid "telvor.widgets.IJobControlFunctions/1.0"
Q_DECLARE_INTERFACE(IJobControlFunctions, IJobControlFunctions_iid)
