#pragma once

#include "QorWidgets/interfaces/UndoStack.h"

#include <QObject>

// First base of the application object: answers the widget library's
// IUndoStack, whose one operation has the name of the application object's
// static undo-stack accessor (a static and a virtual function cannot share it).
class CUndoStackHost : public QObject
{
public:
    using QObject::QObject;

    void* qt_metacast(const char* name) override;

protected:
    // Null before the internal objects exist.
    virtual QUndoStack* hostUndoStack() const = 0;

private:
    class CAnswer : public IUndoStack
    {
    public:
        explicit CAnswer(const CUndoStackHost* host) : m_Host(host) { }
        QUndoStack* getUndoStack() override { return m_Host->hostUndoStack(); }

    private:
        const CUndoStackHost* m_Host;
    };
    CAnswer m_Answer{this};
};
