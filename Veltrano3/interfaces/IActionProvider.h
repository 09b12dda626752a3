#pragma once

#include <QMap>
#include <QString>
#include <QtPlugin>

class QAction;

// Offers menu actions by their identifiers (plug-ins and the application object).
class IActionProvider
{
public:
    // A copy of the action table.
    virtual QMap<QString, QAction*> getActions() = 0;

protected:
    ~IActionProvider() = default;
};

#define IActionProvider_iid "telvor.widgets.IActionProvider/1.0"
Q_DECLARE_INTERFACE(IActionProvider, IActionProvider_iid)
