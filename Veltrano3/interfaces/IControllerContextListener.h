#pragma once

#include <QtPlugin>

namespace TLV_CAL {
class CAbstractSystemController;
}

// Follows the application's controller context. The implementing class also
// declares onControllerContextChanged as a public Qt slot, which the lifetime
// manager connects by signature.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IControllerContextListener
{
public:
    virtual void onControllerContextChanged(TLV_CAL::CAbstractSystemController* currentContext,
                                            TLV_CAL::CAbstractSystemController* previousContext) = 0;
    virtual ~IControllerContextListener() = default;
};

#define IControllerContextListener_iid "telvor.widgets.IControllerContextListener/1.0"
Q_DECLARE_INTERFACE(IControllerContextListener, IControllerContextListener_iid)
