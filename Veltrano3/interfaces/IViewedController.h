#pragma once

#include <QtPlugin>

namespace TLV_CAL {
class CAbstractSystemController;
}

// The controller a view shows, or null. Objects that answer it announce changes
// with their signal viewedControllerChanged(current, previous controller).
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IViewedController
{
public:
    virtual TLV_CAL::CAbstractSystemController* getViewedController() const = 0;
    virtual void setViewedController(TLV_CAL::CAbstractSystemController* controller) = 0;

    virtual ~IViewedController() = default;
};

#define IViewedController_iid "telvor.widgets.IViewedController/1.0"
Q_DECLARE_INTERFACE(IViewedController, IViewedController_iid)
