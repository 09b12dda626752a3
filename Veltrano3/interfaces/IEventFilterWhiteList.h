#pragma once

#include <QStringList>
#include <QtPlugin>

// The class names of the objects inside a view whose events its dock may
// watch; empty means every widget. Objects that answer it announce changes
// with their signal classNamesWhiteListChanged(QObject*).
// The operations keep their order (the contract with plug-ins); the destructor
// comes last.
class IEventFilterWhiteList
{
public:
    virtual QStringList getClassNamesWhiteList() const = 0;

    virtual ~IEventFilterWhiteList() = default;
};

#define IEventFilterWhiteList_iid "telvor.widgets.IEventFilterWhiteList/1.0"
Q_DECLARE_INTERFACE(IEventFilterWhiteList, IEventFilterWhiteList_iid)
