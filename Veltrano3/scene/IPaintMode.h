#pragma once

#include <QtPlugin>

// A paint mode value (0 or 1) that the view hands to what it draws.
// Deliberately without a virtual destructor: nobody deletes through it.
class IPaintMode
{
public:
    virtual int paintMode() = 0;
    // Clamps 'index' to 0..1 and sets the result.
    virtual void setPaintModeIndex(int index) = 0;
    virtual void setPaintMode(int mode) = 0;
};

#define IPaintMode_iid "telvor.widgets.IPaintMode/1.0"
Q_DECLARE_INTERFACE(IPaintMode, IPaintMode_iid)
