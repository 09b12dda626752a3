#pragma once

#include <QtPlugin>

// Called once per dock view at the end of the start-up, after the
// controllers to connect have been asked to.
class IViewInitialisation
{
public:
    virtual void initialiseView() = 0;
    virtual ~IViewInitialisation() = default;
};

#define IViewInitialisation_iid "telvor.widgets.IViewInitialisation/1.0"
Q_DECLARE_INTERFACE(IViewInitialisation, IViewInitialisation_iid)
