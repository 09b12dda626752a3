#pragma once

#include <QtPlugin>

// An object that knows whether it lies under the mouse ray (and may draw
// itself highlighted then). The operations keep their order.
class IMarkableObject
{
public:
    virtual bool isMarked() = 0;
    virtual void setMarked(bool marked) = 0;

protected:
    ~IMarkableObject() = default;
};

#define IMarkableObject_iid "telvor.widgets.IMarkableObject/1.0"
Q_DECLARE_INTERFACE(IMarkableObject, IMarkableObject_iid)
