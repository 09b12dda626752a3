#pragma once

#include <QtPlugin>

class CGenericManipulator;

// An object that a 2D manipulator works on. The operations keep their order.
class IManipulableObject
{
public:
    // May be null: no manipulator works on the object any more.
    virtual void setManipulator(CGenericManipulator* manipulator) = 0;
    // transformationMode: 0 none, 1 move, 2 rotate, 3 scale.
    virtual bool canManipulate(int transformationMode) = 0;

protected:
    ~IManipulableObject() = default;
};

#define IManipulableObject_iid "telvor.widgets.IManipulableObject/1.0"
Q_DECLARE_INTERFACE(IManipulableObject, IManipulableObject_iid)
