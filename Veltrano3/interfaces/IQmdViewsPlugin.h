#pragma once

#include <QtPlugin>

// A plug-in that follows one controller on its own.
class IQmdViewsPlugin
{
public:
    virtual ~IQmdViewsPlugin() = default;

    // The followed controller's handle, all ones for none.
    virtual quint32 getControllerHandle() = 0;
};

#define IQmdViewsPlugin_iid "telvor.IQmdViewsPlugin/1.0"
Q_DECLARE_INTERFACE(IQmdViewsPlugin, IQmdViewsPlugin_iid)
