#pragma once

#include <QtPlugin>

namespace TLV_CAL {
class CAbstractSystemController;
}

// A view that follows the controller context; onControllerContextChanged is
// also a public slot of the implementing class (connected by signature).
class IControllerContextListener
{
public:
    virtual void onControllerContextChanged(TLV_CAL::CAbstractSystemController* currentContext,
                                            TLV_CAL::CAbstractSystemController* previousContext) = 0;
    virtual ~IControllerContextListener() = default;
};

#define IControllerContextListener_iid "telvor.widgets.IControllerContextListener/1.0"
Q_DECLARE_INTERFACE(IControllerContextListener, IControllerContextListener_iid)
