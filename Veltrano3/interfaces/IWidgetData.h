#pragma once

#include <QByteArray>
#include <QtPlugin>

// A widget's state to keep between sessions (stored per view in the layout
// file); setWidgetData answers false when it cannot take the state back.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IWidgetData
{
public:
    virtual QByteArray getWidgetData() const = 0;
    virtual bool setWidgetData(const QByteArray& data, int version) = 0;

    virtual ~IWidgetData() = default;
};

#define IWidgetData_iid "telvor.widgets.IWidgetData/1.0"
Q_DECLARE_INTERFACE(IWidgetData, IWidgetData_iid)
