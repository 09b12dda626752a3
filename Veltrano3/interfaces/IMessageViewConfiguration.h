#pragma once

#include <QtPlugin>

// On a custom-user-interface plug-in: whether the main window goes without
// its message dock.
class IMessageViewConfiguration
{
public:
    virtual ~IMessageViewConfiguration() = default;

    virtual bool isMessageViewSuppressed() = 0;
};

#define IMessageViewConfiguration_iid "telvor.IMessageViewConfiguration/1.0"
Q_DECLARE_INTERFACE(IMessageViewConfiguration, IMessageViewConfiguration_iid)
