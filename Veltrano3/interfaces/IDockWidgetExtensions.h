#pragma once

#include <QByteArray>
#include <QtPlugin>

// What the numbered docks of the dock manager add: extension data and the dock
// number.
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IDockWidgetExtensions
{
public:
    virtual QByteArray getExtensionData() const = 0;
    virtual bool setExtensionData(const QByteArray& data, int version) = 0;
    virtual int getDockNumber() const = 0;
    virtual bool setDockNumber(int number) = 0;

    virtual ~IDockWidgetExtensions() = default;
};

#define IDockWidgetExtensions_iid "telvor.widgets.IDockWidgetExtensions/2.0"
Q_DECLARE_INTERFACE(IDockWidgetExtensions, IDockWidgetExtensions_iid)
