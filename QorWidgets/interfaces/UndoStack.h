#pragma once

#include <QtPlugin>

class QUndoStack;

// The undo stack that value changes of an object's widgets are pushed on.
class IUndoStack
{
public:
    // Null when there is none.
    virtual QUndoStack* getUndoStack() = 0;

protected:
    ~IUndoStack() = default;
};

#define IUndoStack_iid "telvor.widgets.IUndoStack/1.0"
Q_DECLARE_INTERFACE(IUndoStack, IUndoStack_iid)
