#pragma once

#include <QtPlugin>

class QObject;

// A plug-in that wants the application object; it asks the host for the
// application's interfaces by their identifiers.
class IPluginHost
{
public:
    virtual ~IPluginHost() = default;

    virtual void setPluginHost(QObject* host) = 0;
    virtual QObject* getPluginHost() = 0;
};

// The blank before the slash belongs to the identifier.
#define IPluginHost_iid "telvor.IPluginHost /1.0"
Q_DECLARE_INTERFACE(IPluginHost, IPluginHost_iid)
