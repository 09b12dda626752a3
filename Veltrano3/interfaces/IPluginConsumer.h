#pragma once

#include <QtPlugin>

class QObject;

// A view that works with the loaded plug-ins (e.g. the navigator takes its
// filter from them).
class IPluginConsumer
{
public:
    virtual void attachPlugin(QObject* plugin) = 0;
    virtual void detachPlugin(QObject* plugin) = 0;

protected:
    ~IPluginConsumer() = default;
};

#define IPluginConsumer_iid "telvor.widgets.IPluginConsumer/1.0"
Q_DECLARE_INTERFACE(IPluginConsumer, IPluginConsumer_iid)
