#pragma once

#include <QtPlugin>

class QWidget;

// A view that follows the view context; onViewContextChanged is also a public
// slot of the implementing class (connected by signature).
class IViewContextListener
{
public:
    virtual void onViewContextChanged(QWidget* currentContext, QWidget* previousContext) = 0;
    virtual ~IViewContextListener() = default;
};

#define IViewContextListener_iid "telvor.widgets.IViewContextListener/1.0"
Q_DECLARE_INTERFACE(IViewContextListener, IViewContextListener_iid)
