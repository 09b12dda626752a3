#pragma once

#include <QtPlugin>

// Clipboard commands of a view. The operations keep their order.
class IClipboardModifier
{
public:
    virtual ~IClipboardModifier() = default;
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
};

#define IClipboardModifier_iid "telvor.widgets.IClipboardModifier/1.0"
Q_DECLARE_INTERFACE(IClipboardModifier, IClipboardModifier_iid)
