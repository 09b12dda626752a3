#pragma once

#include "Veltrano3/interfaces/ITelvorPlugin.h"

#include <QStringList>

// A plug-in that hides node classes in the navigator. Its root object also
// has the signal configurationHasChanged(QObject*), after which both lists
// are read again. Slots continue those of ITelvorPlugin.
class INavigatorFilter : public ITelvorPlugin
{
public:
    // Called once at acceptance with the class names the navigator knows
    // beyond the controller's own.
    virtual void setAdditionalClassNames(const QStringList& classNames) = 0;
    virtual QStringList getHiddenNodeClassNames() = 0;
    // Nodes of these classes are hidden together with everything below them.
    virtual QStringList getHiddenSubtreeClassNames() = 0;
};

#define INavigatorFilter_iid "telvor.INavigatorFilter/1.1"
Q_DECLARE_INTERFACE(INavigatorFilter, INavigatorFilter_iid)
