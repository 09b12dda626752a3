#pragma once

#include <QtPlugin>

// What a view lets the clipboard actions do.
class IClipboardPermissions
{
public:
    virtual bool canCut() = 0;
    virtual bool canCopy() = 0;
    virtual bool canPaste() = 0;

    virtual ~IClipboardPermissions() = default;
};

#define IClipboardPermissions_iid "telvor.widgets.IClipboardPermissions/1.0"
Q_DECLARE_INTERFACE(IClipboardPermissions, IClipboardPermissions_iid)
