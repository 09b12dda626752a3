#pragma once

#include <QtPlugin>

class QObject;

// The host program's object, set on every object of a loaded form. The host
// outlives its forms and is never owned through this interface.
class IWidgetHost
{
public:
    virtual ~IWidgetHost() = default;
    virtual void setWidgetHost(QObject* host) = 0;
    // The host set last; null at first.
    virtual QObject* getWidgetHost() = 0;
};

// The identifier is a contract with existing forms, blank included.
#define IWidgetHost_iid "telvor.IWidgetHost /1.0"
Q_DECLARE_INTERFACE(IWidgetHost, IWidgetHost_iid)
