#pragma once

#include <QtPlugin>

class QObject;

// A manipulator that can drag the selection from anywhere over it, not only
// from its grips. The operations keep their order.
class IDirectObjectManipulator
{
public:
    // While true, the grip search answers directManipulationHandle wherever
    // the mouse is.
    virtual bool isDirectManipulation() = 0;
    virtual void setDirectManipulation(bool direct) = 0;
    // Null when there is none.
    virtual QObject* directManipulationHandle() = 0;

protected:
    ~IDirectObjectManipulator() = default;
};

#define IDirectObjectManipulator_iid "telvor.widgets.IDirectObjectManipulator/1.0"
Q_DECLARE_INTERFACE(IDirectObjectManipulator, IDirectObjectManipulator_iid)
