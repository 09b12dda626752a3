#pragma once

#include <QString>
#include <QtPlugin>

// A dock's view title without decoration, and its window title.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IDockWidgetTitle
{
public:
    virtual QString getPlainTitle() const = 0;
    virtual QString getCaption() const = 0;

    virtual ~IDockWidgetTitle() = default;
};

#define IDockWidgetTitle_iid "telvor.widgets.IDockWidgetTitle/1.0"
Q_DECLARE_INTERFACE(IDockWidgetTitle, IDockWidgetTitle_iid)
