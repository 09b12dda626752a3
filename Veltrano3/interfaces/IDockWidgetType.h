#pragma once

#include <QtPlugin>

// The view kind of a dock: 1 Inspector, 2 Job Control, 3 Messages, 4 Navigator,
// 5 Node Properties, 6 signal-stream recorder, 7 Plugin, 8 UI file container,
// 9 Vector Editor; 0 for a dock of no kind.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IDockWidgetType
{
public:
    virtual int getDockWidgetType() const = 0;

    virtual ~IDockWidgetType() = default;
};

#define IDockWidgetType_iid "telvor.widgets.IDockWidgetType/1.0"
Q_DECLARE_INTERFACE(IDockWidgetType, IDockWidgetType_iid)
